/*
 * Builds the advanced member query dialog. Each criterion row has a checkbox made by tick, which
 * enables the row's inputs only while it is checked. criteria() turns every row into an
 * AdvancedCriteria entry holding the tick as its on flag plus the value. askAdvancedCriteria keeps
 * one dialog and resets its lists, dates, numbers and ticks on each call; it fills the caller's
 * criteria only when the dialog is accepted. btnSaveClick checks the ticked number fields with
 * wholeNumberRefusal before accepting and stops at the first refusal.
 */
#include "members/tf_hygl_cx.h"

#include "members/core/cardtypes.h"
#include "members/core/fitnessneeds.h"
#include "members/core/staff.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {
namespace {

// Text criteria cap their length and pass through ui::ignorePunctuation.
QLineEdit *textBox(const char *name, int maxLength)
{
    auto *edit = ui::named(new QLineEdit, name);
    edit->setMaxLength(maxLength);
    ui::ignorePunctuation(edit);
    return edit;
}

// digits caps how many digits can be typed. A width of 0 leaves the box at its layout width.
QLineEdit *numberBox(const char *name, int digits, int width = 0)
{
    auto *edit = ui::named(new QLineEdit, name);
    ui::digitsOnly(edit, digits);
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

QDateEdit *dateBox(const char *name)
{
    auto *edit = ui::named(new QDateEdit, name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

// The chosen symbol's text itself, not its index, goes into NumberCriterion.
QComboBox *comparisonBox(const char *name)
{
    auto *list = ui::named(new QComboBox, name);
    list->addItems({QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")});
    list->setFixedWidth(50);
    return list;
}

// The value is carried even when the row is unticked, and the tick travels alongside as the on
// flag.
AdvancedCriteria::Text text(const QCheckBox *box, const QString &value) { return {box->isChecked(), value}; }

NumberCriterion number(const QCheckBox *box, const QComboBox *op, const QLineEdit *value)
{
    // toLongLong gives 0 for an empty or non-numeric text, for example "" gives 0. Only ticked
    // fields were checked in btnSaveClick.
    return {box->isChecked(), op->currentText(), value->text().toLongLong()};
}

DateRange range(const QCheckBox *box, const QDateEdit *from, const QDateEdit *to)
{
    return {box->isChecked(), from->date(), to->date()};
}

}  // namespace

TF_Hygl_Cx::TF_Hygl_Cx(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Cx"));
    setWindowTitle(QStringLiteral("高级查询"));
    setModal(true);

    hy_bh = textBox("hy_bh", 16);
    hy_name = textBox("hy_name", 16);
    hy_jm = textBox("hy_jm", 16);
    hy_mobile = textBox("hy_mobile", 16);
    hy_tele = textBox("hy_tele", 16);
    yg_sn = textBox("yg_sn", 8);
    hy_note = textBox("hy_note", 32);
    comJsxq = ui::named(new QComboBox, "comJsxq");
    comJsxq->setEditable(true);
    comJsxq->lineEdit()->setMaxLength(32);
    comHylx = ui::named(new QComboBox, "comHylx");
    comSex = ui::named(new QComboBox, "comSex");
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    ComZt = ui::named(new QComboBox, "ComZt");
    ComZt->addItems({QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("禁用"), QStringLiteral("注销")});
    comJl = ui::named(new QComboBox, "comJl");
    comHjgw = ui::named(new QComboBox, "comHjgw");
    hy_jrrq1 = dateBox("hy_jrrq1");
    hy_jrrq2 = dateBox("hy_jrrq2");
    hy_kkrq1 = dateBox("hy_kkrq1");
    hy_kkrq2 = dateBox("hy_kkrq2");
    hy_dqrq1 = dateBox("hy_dqrq1");
    hy_dqrq2 = dateBox("hy_dqrq2");
    tYue1 = numberBox("tYue1", 2, 36);
    tRi1 = numberBox("tRi1", 2, 36);
    tYue2 = numberBox("tYue2", 2, 36);
    tRi2 = numberBox("tRi2", 2, 36);
    comXfcs = comparisonBox("comXfcs");
    comZje = comparisonBox("comZje");
    comJf = comparisonBox("comJf");
    hy_xfcs = numberBox("hy_xfcs", 5);
    hy_zje = numberBox("hy_zje", 7);
    hy_jf = numberBox("hy_jf", 6);

    auto *grid = new QGridLayout;
    int row = 0;
    // line puts the tick in column 0 and the inputs in column 1. Only rows with more than one
    // input get a trailing stretch, so a single box fills its cell.
    auto line = [&](QCheckBox *box, QList<QWidget *> inputs) {
        grid->addWidget(box, row, 0);
        auto *cells = new QHBoxLayout;
        for (QWidget *w : inputs) cells->addWidget(w);
        if (inputs.size() > 1) cells->addStretch();
        grid->addLayout(cells, row, 1);
        ++row;
    };
    auto word = [](const QString &t) { return new QLabel(t); };
    // Each tick is given only the inputs it controls. The 至, 月 and 日 labels in the range rows are
    // shown but never disabled.
    line(chkBh = tick("chkBh", QStringLiteral("会员卡号："), {hy_bh}), {hy_bh});
    line(chkName = tick("chkName", QStringLiteral("会员姓名："), {hy_name}), {hy_name});
    line(chkJm = tick("chkJm", QStringLiteral("姓名简码："), {hy_jm}), {hy_jm});
    line(chkMobile = tick("chkMobile", QStringLiteral("移动电话："), {hy_mobile}), {hy_mobile});
    line(chkTele = tick("chkTele", QStringLiteral("固定电话："), {hy_tele}), {hy_tele});
    line(chkYg = tick("chkYg", QStringLiteral("衣柜编号："), {yg_sn}), {yg_sn});
    line(chkNote = tick("chkNote", QStringLiteral("备注信息："), {hy_note}), {hy_note});
    line(chkJsxq = tick("chkJsxq", QStringLiteral("健身需求："), {comJsxq}), {comJsxq});
    line(chkHylx = tick("chkHylx", QStringLiteral("会员类型："), {comHylx}), {comHylx});
    line(chkSex = tick("chkSex", QStringLiteral("会员性别："), {comSex}), {comSex});
    line(chkZt = tick("chkZt", QStringLiteral("会员状态："), {ComZt}), {ComZt});
    line(chkJl = tick("chkJl", QStringLiteral("健身教练："), {comJl}), {comJl});
    line(chkHjgw = tick("chkHjgw", QStringLiteral("会籍顾问："), {comHjgw}), {comHjgw});
    line(chkJrrq = tick("chkJrrq", QStringLiteral("加入时间："), {hy_jrrq1, hy_jrrq2}),
         {hy_jrrq1, word(QStringLiteral("至")), hy_jrrq2});
    line(chkKkrq = tick("chkKkrq", QStringLiteral("开卡日期："), {hy_kkrq1, hy_kkrq2}),
         {hy_kkrq1, word(QStringLiteral("至")), hy_kkrq2});
    line(chkDqrq = tick("chkDqrq", QStringLiteral("到期日期："), {hy_dqrq1, hy_dqrq2}),
         {hy_dqrq1, word(QStringLiteral("至")), hy_dqrq2});
    line(chkSr = tick("chkSr", QStringLiteral("会员生日："), {tYue1, tRi1, tYue2, tRi2}),
         {tYue1, word(QStringLiteral("月")), tRi1, word(QStringLiteral("日")), word(QStringLiteral("至")), tYue2,
          word(QStringLiteral("月")), tRi2, word(QStringLiteral("日"))});
    line(chkXfcs = tick("chkXfcs", QStringLiteral("刷卡次数："), {comXfcs, hy_xfcs}), {comXfcs, hy_xfcs});
    line(chkZje = tick("chkZje", QStringLiteral("消费金额："), {comZje, hy_zje}), {comZje, hy_zje});
    line(chkJf = tick("chkJf", QStringLiteral("会员积分："), {comJf, hy_jf}), {comJf, hy_jf});
    // chkGmsj has no inputs, but tick still adds it to ticks so that reset clears it.
    line(chkGmsj = tick("chkGmsj", QStringLiteral("未购买私教会员"), {}), {});

    auto *btnSave = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Cx::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
}

void TF_Hygl_Cx::btnSaveClick()
{
    // Each entry ties a number box to the tick that activates it, the caption used in the refusal,
    // and the same digit limit given to numberBox. The four birthday boxes share chkSr.
    const struct {
        const QCheckBox *tick;
        QString caption;
        QLineEdit *box;
        int digits;
    } numbers[] = {
        {chkSr, QStringLiteral("会员生日"), tYue1, 2},    {chkSr, QStringLiteral("会员生日"), tRi1, 2},
        {chkSr, QStringLiteral("会员生日"), tYue2, 2},    {chkSr, QStringLiteral("会员生日"), tRi2, 2},
        {chkXfcs, QStringLiteral("刷卡次数"), hy_xfcs, 5}, {chkZje, QStringLiteral("消费金额"), hy_zje, 7},
        {chkJf, QStringLiteral("会员积分"), hy_jf, 6},
    };
    for (const auto &n : numbers) {
        // Unticked fields are skipped, so text left in an inactive box never blocks the query.
        if (!n.tick->isChecked()) continue;
        // The first refusal is shown and focus moves to its box. The remaining fields are checked
        // again on the next click.
        if (const QString refusal = wholeNumberRefusal(n.caption, n.box->text(), n.digits); !refusal.isEmpty()) {
            ui::showInfo(refusal, this);
            n.box->setFocus();
            return;
        }
    }
    accept();
}

QCheckBox *TF_Hygl_Cx::tick(const char *name, const QString &caption, QList<QWidget *> inputs)
{
    auto *box = ui::named(new QCheckBox(caption), name);
    for (QWidget *w : inputs) {
        // Inputs start disabled and then follow toggled, which matches the tick's unchecked start.
        w->setEnabled(false);
        connect(box, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    // ticks collects every box so that reset can uncheck them all.
    ticks << box;
    return box;
}

void TF_Hygl_Cx::reset()
{
    // The lists are refilled on each reset so that entries added since the last open appear. A
    // failure is left to runAction, and the rest of the reset still runs.
    ui::runAction(this, [this] {
        ui::fillComboKeyed(comHylx, cardTypeItems());
        ui::fillComboPlain(comJsxq, fitnessNeeds(), QString(), false);
        ui::fillComboPlain(comJl, coachNames(), QString(), false);
        ui::fillComboPlain(comHjgw, consultantNames(), QString(), false);
    });
    // A list with entries starts on its first item. An empty list is set to -1 so no stale choice
    // remains.
    comHylx->setCurrentIndex(comHylx->count() > 0 ? 0 : -1);
    comSex->setCurrentIndex(0);
    ComZt->setCurrentIndex(0);
    comJl->setCurrentIndex(comJl->count() > 0 ? 0 : -1);
    comHjgw->setCurrentIndex(comHjgw->count() > 0 ? 0 : -1);
    const QDate today = db::Clock::today();
    // Every date range starts as today to today.
    for (QDateEdit *d : {hy_jrrq1, hy_jrrq2, hy_kkrq1, hy_kkrq2, hy_dqrq1, hy_dqrq2}) d->setDate(today);
    // Number boxes start at "0", so a field that is ticked but untouched gives 0.
    for (QLineEdit *n : {hy_xfcs, hy_zje, hy_jf, tYue1, tRi1, tYue2, tRi2}) n->setText(QStringLiteral("0"));
    for (QLineEdit *t : {hy_bh, hy_name, hy_jm, hy_mobile, hy_tele, yg_sn, hy_note}) t->clear();
    for (QCheckBox *box : ticks) box->setChecked(false);
}

AdvancedCriteria TF_Hygl_Cx::criteria() const
{
    AdvancedCriteria c;
    c.cardNo = text(chkBh, hy_bh->text());
    c.name = text(chkName, hy_name->text());
    c.shortCode = text(chkJm, hy_jm->text());
    c.mobile = text(chkMobile, hy_mobile->text());
    c.tele = text(chkTele, hy_tele->text());
    c.locker = text(chkYg, yg_sn->text());
    c.note = text(chkNote, hy_note->text());
    c.need = text(chkJsxq, comJsxq->currentText());
    // The card type criterion carries the combo's key, not its shown caption.
    c.cardType = text(chkHylx, ui::comboKey(comHylx, comHylx->currentIndex()));
    c.sex = text(chkSex, comSex->currentText());
    // Status is kept as ComZt's index with its own on flag, in the same order the member list's
    // status filter uses (0 is 全部).
    c.statusOn = chkZt->isChecked();
    c.statusIndex = ComZt->currentIndex();
    c.coach = text(chkJl, comJl->currentText());
    c.consultant = text(chkHjgw, comHjgw->currentText());
    c.joined = range(chkJrrq, hy_jrrq1, hy_jrrq2);
    c.opened = range(chkKkrq, hy_kkrq1, hy_kkrq2);
    c.expires = range(chkDqrq, hy_dqrq1, hy_dqrq2);
    c.birthdayOn = chkSr->isChecked();
    // The birthday bounds go in as month and day numbers, and an empty box gives 0.
    c.month1 = tYue1->text().toInt();
    c.day1 = tRi1->text().toInt();
    c.month2 = tYue2->text().toInt();
    c.day2 = tRi2->text().toInt();
    c.visits = number(chkXfcs, comXfcs, hy_xfcs);
    c.spent = number(chkZje, comZje, hy_zje);
    c.points = number(chkJf, comJf, hy_jf);
    c.withoutCoach = chkGmsj->isChecked();
    return c;
}

bool askAdvancedCriteria(QWidget *parent, AdvancedCriteria &criteria)
{
    // One dialog is kept across calls through this function-local QPointer, and reset runs before
    // every exec.
    static QPointer<TF_Hygl_Cx> screen;
    TF_Hygl_Cx *dialog = ui::keptScreen(screen, parent);
    dialog->reset();
    // On a cancel, criteria is left untouched and the caller gets false.
    if (dialog->exec() != QDialog::Accepted) return false;
    criteria = dialog->criteria();
    return true;
}

}  // namespace members
