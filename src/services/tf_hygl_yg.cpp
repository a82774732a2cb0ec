/*
 * Picks a locker from a list and rents it to a member. In Desk mode it rents either for the day or
 * long-term; in NewMember mode it stages a long-term rental under the placeholder "temp". prepare
 * must run before exec: it resets the inputs, loads the member in Desk mode, drops the operator's
 * staged rentals, and sets up the tabs. lockers_ holds the rows read from the database and shown_
 * holds the ones matching the key. Row i of the grid is always shown_[i], and takeLocker and
 * btnSaveClick both rely on that. A save checks the choice and the dates first, then rents or
 * stages. On success it can print a receipt before accepting.
 */
#include "services/tf_hygl_yg.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "members/core/memberrecords.h"
#include "services/lockerscreens.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace services {

namespace {

QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// Formats a day in the same yyyy-MM-dd form as the date boxes.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

TF_Hygl_Yg::TF_Hygl_Yg(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Yg"));
    setWindowTitle(QStringLiteral("选择衣柜"));

    auto *lockerGroup = new QGroupBox(QStringLiteral("衣柜信息"), this);
    tKey = ui::named(new QLineEdit(lockerGroup), "tKey");
    tKey->setMaxLength(8);
    ui::ignorePunctuation(tKey);
    chkAll = ui::named(new QCheckBox(QStringLiteral("显示所有衣柜"), lockerGroup), "chkAll");
    // The five columns match the order of the cells filled in showLockers.
    cxGrid = ui::named(new QTableWidget(0, 5, lockerGroup), "cxGrid");
    cxGrid->setHorizontalHeaderLabels({QStringLiteral("衣柜编号"), QStringLiteral("衣柜名称"), QStringLiteral("衣柜押金"),
                                       QStringLiteral("状态"), QStringLiteral("备注")});
    cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid->verticalHeader()->hide();
    cxGrid->horizontalHeader()->setStretchLastSection(true);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("衣柜编号："), lockerGroup));
    keyRow->addWidget(tKey, 1);
    keyRow->addWidget(chkAll);
    auto *lockerLayout = new QVBoxLayout(lockerGroup);
    lockerLayout->addLayout(keyRow);
    lockerLayout->addWidget(cxGrid, 1);

    // cxTab1 is built here but not added to the tab widget. prepare inserts it or removes it
    // according to the mode.
    cxPage = ui::named(new QTabWidget(this), "cxPage");
    cxTab1 = ui::named(new QWidget(cxPage), "cxTab1");
    yg_snls = readOnlyBox(cxTab1, "yg_snls");
    yg_namels = readOnlyBox(cxTab1, "yg_namels");
    yc_yjls = readOnlyBox(cxTab1, "yc_yjls");
    yc_notels = ui::named(new QLineEdit(cxTab1), "yc_notels");
    yc_notels->setMaxLength(64);
    auto *hint = new QLabel(lockermsg::temporaryHint(), cxTab1);
    hint->setWordWrap(true);
    auto *tempForm = new QFormLayout(cxTab1);
    tempForm->addRow(QStringLiteral("衣柜编号："), yg_snls);
    tempForm->addRow(QStringLiteral("衣柜名称："), yg_namels);
    tempForm->addRow(QStringLiteral("押金："), yc_yjls);
    tempForm->addRow(QStringLiteral("备　　注："), yc_notels);
    tempForm->addRow(hint);

    cxTab2 = ui::named(new QWidget(cxPage), "cxTab2");
    yg_sn = readOnlyBox(cxTab2, "yg_sn");
    yg_name = readOnlyBox(cxTab2, "yg_name");
    yc_yj = readOnlyBox(cxTab2, "yc_yj");
    yc_zj = ui::named(new QLineEdit(cxTab2), "yc_zj");
    ui::moneyInput(yc_zj, 7);
    tJe = readOnlyBox(cxTab2, "tJe");
    yc_begin = dateBox(cxTab2, "yc_begin");
    yc_end = dateBox(cxTab2, "yc_end");
    yc_note = ui::named(new QLineEdit(cxTab2), "yc_note");
    yc_note->setMaxLength(64);
    auto *longForm = new QFormLayout(cxTab2);
    longForm->addRow(QStringLiteral("衣柜编号："), yg_sn);
    longForm->addRow(QStringLiteral("衣柜名称："), yg_name);
    longForm->addRow(QStringLiteral("押金："), yc_yj);
    longForm->addRow(QStringLiteral("租金："), yc_zj);
    longForm->addRow(QStringLiteral("金额合计："), tJe);
    longForm->addRow(QStringLiteral("起始日期："), yc_begin);
    longForm->addRow(QStringLiteral("结束日期："), yc_end);
    longForm->addRow(QStringLiteral("备　　注："), yc_note);
    cxPage->addTab(cxTab2, QStringLiteral("长期租用衣柜登记"));

    chkPrin = ui::named(new QCheckBox(QStringLiteral("打印出租小票"), this), "chkPrin");
    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkPrin);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnExit);

    auto *middle = new QHBoxLayout;
    middle->addWidget(lockerGroup, 3);
    middle->addWidget(cxPage, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(760, 400);

    connect(tKey, &QLineEdit::textChanged, this, &TF_Hygl_Yg::showLockers);
    // Toggling "all lockers" reads the list from the database again, while the key only filters
    // the list already held.
    connect(chkAll, &QCheckBox::toggled, this, &TF_Hygl_Yg::loadLockers);
    connect(cxGrid, &QTableWidget::currentCellChanged, this, &TF_Hygl_Yg::takeLocker);
    // A double-click moves focus to the note of the day tab, or to the start date of the long-term
    // tab.
    connect(cxGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cxPage->currentWidget() == cxTab1) yc_notels->setFocus();
        else yc_begin->setFocus();
    });
    connect(yc_zj, &QLineEdit::textChanged, this, &TF_Hygl_Yg::updateTotal);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Yg::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Hygl_Yg::prepare(Mode mode, const QString &hySn, const QString &cardNo, const QString &name,
                         const QString &typeName)
{
    // The texts passed in are kept for the receipt. In Desk mode they are overwritten by the
    // loaded member row.
    mode_ = mode;
    hySn_ = hySn;
    cardNo_ = cardNo;
    name_ = name;
    typeName_ = typeName;
    // The expiry is cleared here and is filled only in Desk mode, so a NewMember receipt has an
    // empty expiry.
    hkExpiry_.clear();
    chosen_.clear();
    longTerm_ = false;
    const QDate today = db::Clock::today();
    yc_begin->setDate(today);
    // The period defaults to today through defaultRentalEnd(today).
    yc_end->setDate(defaultRentalEnd(today));
    yc_zj->setText(QStringLiteral("0"));
    yc_note->clear();
    yc_notels->clear();
    chkPrin->setChecked(false);
    {
        // The blockers keep the reset from starting showLockers and loadLockers, which then run
        // once at the end.
        const QSignalBlocker blockKey(tKey), blockAll(chkAll);
        tKey->clear();
        chkAll->setChecked(false);
    }
    const bool read = ui::runAction(this, [&] {
        if (mode == Mode::Desk) {
            const QVariantMap row = members::loadMember(hySn);
            cardNo_ = row.value(QStringLiteral("hy_bh")).toString();
            name_ = row.value(QStringLiteral("hy_name")).toString();
            typeName_ = row.value(QStringLiteral("hk_name")).toString();
            hkExpiry_ = row.value(QStringLiteral("hy_dqrq")).toString();
        }
        // In both modes, rentals left staged by this operator are dropped.
        dropStagedRentals(app::session().currentOperator);
    });
    if (!read) return false;
    // The day's locker is rented only to a member at the desk.
    const int tempIndex = cxPage->indexOf(cxTab1);
    // The day tab is inserted only when it is missing, so repeated Desk prepares never add it
    // twice.
    if (mode == Mode::Desk && tempIndex < 0) cxPage->insertTab(0, cxTab1, QStringLiteral("临时租用衣柜登记"));
    if (mode == Mode::NewMember && tempIndex >= 0) cxPage->removeTab(tempIndex);
    cxPage->setCurrentWidget(mode == Mode::Desk ? cxTab1 : cxTab2);
    loadLockers();
    return true;
}

void TF_Hygl_Yg::loadLockers()
{
    // showLockers runs even if the read fails, redrawing from whatever lockers_ holds.
    ui::runAction(this, [&] { lockers_ = pickableLockers(chkAll->isChecked()); });
    showLockers();
}

void TF_Hygl_Yg::showLockers()
{
    // The trimmed key is matched case-insensitively against the number, name or note, and an empty
    // key keeps every row. For example, "a1" matches the number "A12".
    const QString key = tKey->text().trimmed();
    shown_.clear();
    for (const LockerRow &r : std::as_const(lockers_))
        if (key.isEmpty() || r.sn.contains(key, Qt::CaseInsensitive) || r.name.contains(key, Qt::CaseInsensitive)
            || r.note.contains(key, Qt::CaseInsensitive))
            shown_ << r;
    // Signals stay blocked while the rows are rebuilt, so takeLocker runs once at the end rather
    // than on each cell change.
    const QSignalBlocker block(cxGrid);
    cxGrid->setRowCount(int(shown_.size()));
    for (int i = 0; i < shown_.size(); ++i) {
        const LockerRow &r = shown_[i];
        const QStringList cells{r.sn, r.name, r.deposit.display(), r.stateText, r.note};
        for (int c = 0; c < cells.size(); ++c) cxGrid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // The first row becomes current, or no row when the list is empty. takeLocker then clears the
    // fields.
    cxGrid->setCurrentCell(shown_.isEmpty() ? -1 : 0, 0);
    takeLocker();
}

void TF_Hygl_Yg::takeLocker()
{
    const int row = cxGrid->currentRow();
    // A row outside shown_ gives an empty LockerRow, so all the fields go blank.
    const LockerRow r = row >= 0 && row < shown_.size() ? shown_[row] : LockerRow();
    yg_snls->setText(r.sn);
    yg_sn->setText(r.sn);
    yg_namels->setText(r.name);
    yg_name->setText(r.name);
    yc_yjls->setText(r.sn.isEmpty() ? QString() : r.deposit.toFixed2());
    yc_yj->setText(r.sn.isEmpty() ? QString() : r.deposit.toFixed2());
    updateTotal();
}

void TF_Hygl_Yg::updateTotal()
{
    // The total is rent plus the deposit box, so 100.00 and 50.00 show 150.00.
    tJe->setText((ui::typedAmount(yc_zj) + ui::typedAmount(yc_yj)).toFixed2());
}

void TF_Hygl_Yg::btnSaveClick()
{
    const QDate today = db::Clock::today();
    // A day rental is possible only in Desk mode with the day tab current. Any other case is
    // long-term.
    const bool temporary = mode_ == Mode::Desk && cxPage->currentWidget() == cxTab1;
    const int row = cxGrid->currentRow();
    const LockerRow locker = row >= 0 && row < shown_.size() ? shown_[row] : LockerRow();
    RentRequest r;
    r.lockerSn = locker.sn;
    r.hySn = mode_ == Mode::NewMember ? QStringLiteral("temp") : hySn_;
    r.begin = yc_begin->date();
    r.end = yc_end->date();
    r.rent = ui::typedAmount(yc_zj);
    // The deposit comes from the locker row, not from the text box.
    r.deposit = locker.deposit;
    r.note = temporary ? yc_notels->text() : yc_note->text();
    r.operatorName = app::session().currentOperator;
    r.temporary = temporary;
    bool notFree = false;
    const bool saved = ui::runAction(this, [&]() -> QString {
        // The checks run in order: a missing locker, then the dates, then the rental itself. The
        // first non-empty text stops the save.
        if (shown_.isEmpty() || locker.sn.isEmpty()) return lockermsg::noLockers();
        const QString dates = checkRentalDates(r.begin, r.end, today);
        if (!dates.isEmpty()) return dates;
        const QString refusal = mode_ == Mode::NewMember ? stageRental(r, today) : rentLocker(r, today).refusal;
        // A locker that is no longer free makes the list reload, so the taken locker drops out.
        notFree = refusal == lockermsg::notFree();
        return refusal;
    });
    if (!saved) {
        if (notFree) loadLockers();
        return;
    }
    // chosen_ and longTerm_ change only after a successful save.
    chosen_ = locker.sn;
    longTerm_ = !temporary;
    if (chkPrin->isChecked()) {
        QMap<QString, QString> vars{{QStringLiteral("hybh"), cardNo_},      {QStringLiteral("hyname"), name_},
                                    {QStringLiteral("hkname"), typeName_},  {QStringLiteral("hydqrq"), hkExpiry_},
                                    {QStringLiteral("ygsn"), locker.sn},    {QStringLiteral("ygname"), locker.name},
                                    {QStringLiteral("ycyj"), r.deposit.toFixed2()}, {QStringLiteral("ycnote"), r.note}};
        // A long-term receipt also carries the rent, the total and the period, and it uses the
        // template "ygxp" instead of "ygxp_ls".
        if (!temporary) {
            vars.insert(QStringLiteral("yczj"), r.rent.toFixed2());
            vars.insert(QStringLiteral("zje"), (r.rent + r.deposit).toFixed2());
            vars.insert(QStringLiteral("ycbegin"), day(r.begin));
            vars.insert(QStringLiteral("ycend"), day(r.end));
        }
        showLockerReceipt(this, temporary ? QStringLiteral("ygxp_ls") : QStringLiteral("ygxp"), vars);
    }
    // The dialog is accepted whether or not a receipt was printed.
    accept();
}

}  // namespace services
