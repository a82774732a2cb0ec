/*
 * Builds the form shared by the new member and edit dialogs. The constructor creates every
 * control, limits its input, lays the controls out in a grid beside a photo panel, and puts a
 * MemberPicker below the buttons; the picker hides itself when it is created. Derived dialogs call
 * fillLists to load the type, staff and need lists, takeTypeValues to copy a card type's counts
 * and price, and collect to turn the controls into a MemberData when saving. The introducer and
 * the photo live in introducerSn_ and pictureName_ rather than in controls. The picker's picked
 * signal sets the introducer, and takePhoto sets the photo. While the picker is shown, it receives
 * F5 and Esc.
 */
#include "members/memberdialog.h"
#include "members/tf_hygl_pic.h"
#include "app/core/session.h"

#include "members/core/cardtypes.h"
#include "members/core/fitnessneeds.h"
#include "members/core/staff.h"
#include "members/memberpicker.h"

#include "db/sql.h"
#include "ui/action.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"
#include "ui/inputrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace members {
namespace {

using ui::named;

// A line edit passed through named, which accepts at most maxLength characters.
QLineEdit *textEdit(const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit, name);
    edit->setMaxLength(maxLength);
    return edit;
}

// A spin box limited to 0..max, so a negative count or day number cannot be entered.
QSpinBox *numberBox(const char *name, int max)
{
    auto *box = named(new QSpinBox, name);
    box->setRange(0, max);
    return box;
}

// Buttons are not auto-default, so pressing Enter in a field does not press whichever button last
// had focus.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

// The most characters the note keeps; the textChanged handler in the constructor cuts back
// anything longer.
const int noteMaxLength = 200;

}  // namespace

MemberDialog::MemberDialog(QWidget *parent) : ui::BaseDialog(parent)
{
    setModal(true);
    hy_bh = textEdit("hy_bh", 32);
    hy_name = textEdit("hy_name", 16);
    comHylx = named(new QComboBox, "comHylx");
    hy_yxcs = numberBox("hy_yxcs", 9999);
    hy_yxts = numberBox("hy_yxts", 9999);
    tJe = textEdit("tJe", 7);
    ui::moneyInput(tJe, 7);
    comJzfs = named(new QComboBox, "comJzfs");
    comJzfs->addItems({QStringLiteral("现金"), QStringLiteral("银行卡")});
    hy_jrrq = named(new QDateEdit, "hy_jrrq");
    hy_jrrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    hy_jrrq->setCalendarPopup(true);
    hy_mm = textEdit("hy_mm", 16);
    hy_mm1 = textEdit("hy_mm1", 16);
    ui::starMasked(hy_mm);
    ui::starMasked(hy_mm1);
    hy_tele = textEdit("hy_tele", 32);
    hy_mobile = textEdit("hy_mobile", 16);
    tYue = numberBox("tYue", 99);
    tRi = numberBox("tRi", 99);
    comSex = named(new QComboBox, "comSex");
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    comJl = named(new QComboBox, "comJl");
    comHjgw = named(new QComboBox, "comHjgw");
    comJsxq = named(new QComboBox, "comJsxq");
    // The need list takes free text but never adds what is typed as a new item, and the typed text
    // is capped at 32 characters.
    comJsxq->setEditable(true);
    comJsxq->setInsertPolicy(QComboBox::NoInsert);
    comJsxq->lineEdit()->setMaxLength(32);
    hy_jsr = textEdit("hy_jsr", 32);
    hy_jsr->setReadOnly(true);
    btnJsr = button(QStringLiteral("..."), "btnJsr");
    btnJsr->setFixedWidth(32);
    yg_sn = textEdit("yg_sn", 8);
    yg_sn->setReadOnly(true);
    btnYg = button(QStringLiteral("..."), "btnYg");
    btnYg->setFixedWidth(32);
    hy_note = named(new QPlainTextEdit, "hy_note");
    hy_note->setFixedHeight(60);
    ui::memoBox(hy_note);
    // A typed or pasted note longer than noteMaxLength is cut back to 200 characters. setPlainText
    // fires textChanged again, but the text is then within the limit, so the handler does not
    // loop.
    connect(hy_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = hy_note->toPlainText();
        if (text.size() > noteMaxLength) hy_note->setPlainText(text.left(noteMaxLength));
    });
    groupPic = named(new QGroupBox(QStringLiteral("会员照片")), "groupPic");
    Image_Pic = named(new QLabel, "Image_Pic");
    Image_Pic->setFixedSize(120, 150);
    // The photo is stretched to the fixed 120×150 label whatever its own size.
    Image_Pic->setScaledContents(true);
    (new QVBoxLayout(groupPic))->addWidget(Image_Pic);
    chkKk = named(new QCheckBox(QStringLiteral("保存后按加入时间开卡")), "chkKk");
    btnPhoto = button(QStringLiteral("照片(F4)"), "btnPhoto");
    connect(btnPhoto, &QPushButton::clicked, this, &MemberDialog::takePhoto);
    btnSave = button(QStringLiteral("保存(F5)"), "btnSave");
    btnExit = button(QStringLiteral("退出(Esc)"), "btnExit");
    hy_kkrq = named(new QLabel, "hy_kkrq");
    hy_dqrq = named(new QLabel, "hy_dqrq");
    hy_zt = named(new QLabel, "hy_zt");

    // Locker choice comes with the locker rental screens.
    yg_sn->hide();
    btnYg->hide();

    auto *grid = new QGridLayout;
    // Each pair takes two grid columns: the label goes in column*2 and the field in column*2+1, so
    // pair column 1 lands in grid columns 2 and 3.
    auto addPair = [grid](int row, int column, const QString &label, QWidget *field) {
        grid->addWidget(new QLabel(label), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    // Puts a field and its "..." button in one cell; the field takes the stretch, so the button
    // keeps its fixed 32 pixel width.
    auto pair = [](QWidget *a, QWidget *b) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, 1);
        l->addWidget(b);
        return w;
    };
    addPair(0, 0, QStringLiteral("会员卡号："), hy_bh);
    addPair(0, 1, QStringLiteral("会员姓名："), hy_name);
    addPair(1, 0, QStringLiteral("会员类型："), comHylx);
    addPair(1, 1, QStringLiteral("加入日期："), hy_jrrq);
    addPair(2, 0, QStringLiteral("有效次数："), hy_yxcs);
    addPair(2, 1, QStringLiteral("有效天数："), hy_yxts);
    addPair(3, 0, QStringLiteral("售　　价："), tJe);
    addPair(3, 1, QStringLiteral("结帐方式："), comJzfs);
    addPair(4, 0, QStringLiteral("会员密码："), hy_mm);
    addPair(4, 1, QStringLiteral("确认密码："), hy_mm1);
    addPair(5, 0, QStringLiteral("固定电话："), hy_tele);
    addPair(5, 1, QStringLiteral("移动电话："), hy_mobile);
    auto *birthday = new QWidget;
    auto *birthdayLayout = new QHBoxLayout(birthday);
    birthdayLayout->setContentsMargins(0, 0, 0, 0);
    birthdayLayout->addWidget(tYue);
    birthdayLayout->addWidget(new QLabel(QStringLiteral("月")));
    birthdayLayout->addWidget(tRi);
    birthdayLayout->addWidget(new QLabel(QStringLiteral("日")));
    addPair(6, 0, QStringLiteral("会员生日："), birthday);
    addPair(6, 1, QStringLiteral("会员性别："), comSex);
    addPair(7, 0, QStringLiteral("健身教练："), comJl);
    addPair(7, 1, QStringLiteral("会籍顾问："), comHjgw);
    addPair(8, 0, QStringLiteral("健身需求："), comJsxq);
    addPair(8, 1, QStringLiteral("介绍人："), pair(hy_jsr, btnJsr));
    // Row 9 stays in the grid but its label and fields are hidden, so the note still sits in row
    // 10.
    auto *lockerLabel = new QLabel(QStringLiteral("衣柜编号："));
    lockerLabel->setObjectName(QStringLiteral("lockerLabel"));
    grid->addWidget(lockerLabel, 9, 0);
    grid->addWidget(pair(yg_sn, btnYg), 9, 1);
    lockerLabel->hide();
    grid->addWidget(new QLabel(QStringLiteral("备注信息：")), 10, 0);
    // The note spans grid columns 1 to 3, under both field columns.
    grid->addWidget(hy_note, 10, 1, 1, 3);

    // The card dates and status are labels in a row of their own below the form, kept in the
    // protected datesRow.
    datesRow = new QWidget;
    auto *dates = new QHBoxLayout(datesRow);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("开卡日期：")));
    dates->addWidget(hy_kkrq);
    dates->addWidget(new QLabel(QStringLiteral("到期日期：")));
    dates->addWidget(hy_dqrq);
    dates->addWidget(new QLabel(QStringLiteral("会员状态：")));
    dates->addWidget(hy_zt);
    dates->addStretch();

    auto *side = new QVBoxLayout;
    side->addWidget(groupPic);
    side->addWidget(btnPhoto);
    side->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addLayout(side);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkKk);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    // The picker is added last, below the buttons. It starts hidden and appears only when it is
    // opened.
    picker = new MemberPicker;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(datesRow);
    layout->addLayout(buttons);
    layout->addWidget(picker);

    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A chosen member's running number and name become the introducer.
    connect(picker, &MemberPicker::picked, this, &MemberDialog::setIntroducer);
}

void MemberDialog::fillLists()
{
    // Signals of the type list stay blocked until fillLists returns, so refilling it fires no
    // change of the current type.
    const QSignalBlocker blockType(comHylx);
    ui::fillComboKeyed(comHylx, cardTypeItems());
    // Choosing nobody is the blank item after the staff.
    ui::fillComboKeyedFiltered(comJl, coachNames(), QStringLiteral(" "), true);
    ui::fillComboKeyedFiltered(comHjgw, consultantNames(), QStringLiteral(" "), true);
    ui::fillComboPlain(comJsxq, fitnessNeeds(), QString(), false);
}

void MemberDialog::takeTypeValues()
{
    // An empty key (no type or a blank item chosen) returns at once and leaves the counts and
    // price as they are.
    const QString key = ui::comboKey(comHylx, comHylx->currentIndex());
    if (key.isEmpty()) return;
    // The lookup runs through ui::runAction. A key that finds no card type leaves the controls
    // unchanged.
    ui::runAction(this, [&] {
        const std::optional<CardType> type = findCardType(key);
        if (!type) return;
        hy_yxcs->setValue(type->visits);
        hy_yxts->setValue(type->days);
        tJe->setText(type->price.toFixed2());
    });
}

MemberData MemberDialog::collect() const
{
    MemberData m;
    m.operatorName = app::session().currentOperator;
    m.cardNo = hy_bh->text();
    m.name = hy_name->text();
    m.password = hy_mm->text();
    m.confirm = hy_mm1->text();
    m.typeKey = ui::comboKey(comHylx, comHylx->currentIndex());
    m.typeName = comHylx->currentText();
    m.visits = hy_yxcs->value();
    m.days = hy_yxts->value();
    m.price = ui::typedAmount(tJe);
    m.payMethod = comJzfs->currentText();
    m.joinDate = hy_jrrq->date();
    m.tele = hy_tele->text();
    m.mobile = hy_mobile->text();
    m.birthMonth = tYue->value();
    m.birthDay = tRi->value();
    m.sex = comSex->currentText();
    m.coach = comJl->currentText();
    m.consultant = comHjgw->currentText();
    m.need = comJsxq->currentText();
    // The introducer's running number comes from introducerSn_, because hy_jsr is read-only and
    // only setIntroducer and clearIntroducer change the two together.
    m.introducerSn = introducerSn_;
    m.introducerName = hy_jsr->text();
    m.note = hy_note->toPlainText();
    m.openCard = chkKk->isChecked();
    // Empty unless takePhoto stored a picture in this dialog, because showPhoto clears
    // pictureName_.
    m.photo = pictureName_;
    return m;
}

void MemberDialog::selectText(QComboBox *list, const QString &text)
{
    // Both sides are trimmed, so a stored "Li " matches the item "Li". An empty text matches an
    // item that trims to empty, such as the " " staff blank.
    const QString wanted = text.trimmed();
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).trimmed() == wanted) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // With no match, an editable list shows the untrimmed text as typed, and any other list is
    // left with no item selected.
    if (list->isEditable())
        list->setCurrentText(text);
    else
        list->setCurrentIndex(-1);
}

void MemberDialog::clearIntroducer()
{
    introducerSn_.clear();
    hy_jsr->clear();
}

void MemberDialog::setIntroducer(const QString &hySn, const QString &name)
{
    introducerSn_ = hySn;
    hy_jsr->setText(name);
}

void MemberDialog::showPhoto(const QString &fileName)
{
    // Showing a stored photo does not count as taking one, so pictureName_ is cleared before
    // anything is shown.
    pictureName_.clear();
    Image_Pic->clear();
    if (fileName.isEmpty()) return;
    const QString path = pictureFolder() + QLatin1Char('/') + fileName;
    // A missing file leaves the picture empty.
    if (QFileInfo::exists(path)) Image_Pic->setPixmap(QPixmap(path));
}

void MemberDialog::takePhoto()
{
    // An empty name leaves the current picture and pictureName_ as they were.
    const QString file = takeMemberPhoto(this, photoBase());
    if (file.isEmpty()) return;
    showPhoto(file);
    // This must come after showPhoto, which clears pictureName_.
    pictureName_ = file;
}

void MemberDialog::keyPressEvent(QKeyEvent *event)
{
    // F4 takes a photo only while the picker is hidden and the photo button is enabled.
    if (picker->isHidden() && event->key() == Qt::Key_F4 && btnPhoto->isEnabled()) {
        takePhoto();
        event->accept();
        return;
    }
    // While the picker is shown, F5 and Esc confirm or cancel the picker instead of reaching
    // BaseDialog, so Esc closes the picker and not the dialog.
    if (!picker->isHidden()) {
        if (event->key() == Qt::Key_F5) {
            picker->confirm();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            picker->cancel();
            event->accept();
            return;
        }
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace members
