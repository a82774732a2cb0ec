/*
 * Manages prospective members: a list dialog filtered by a date range and a name, and an edit
 * dialog for one prospect. activate enables buttons from the current role's rights, resets the
 * filter to this month and searches. A search rebuilds the grid query through prospectQuery. Add
 * and modify open a fresh TF_Yxhy_Sele, which saves through addProspect or changeProspect, and the
 * list refreshes only when that dialog is accepted. openProspects reuses one list dialog through a
 * static QPointer.
 */
#include "members/tf_yxhy.h"

#include "admin/core/rights.h"

#include "members/core/prospects.h"
#include "members/core/staff.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

TF_Yxhy::TF_Yxhy(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("意向客户管理"));
    resize(860, 520);
    btn_Add = ui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"));
    btn_Modi = ui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"));
    btn_Dele = ui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"));
    btn_Export = ui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"));
    btn_Prin = ui::button(QStringLiteral("打印"), QStringLiteral("btn_Prin"));
    auto *btn_Exit = ui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"));
    connect(btn_Add, &QPushButton::clicked, this, &TF_Yxhy::addClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Yxhy::modifyClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Yxhy::deleteClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Yxhy::exportClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Yxhy::printClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    // The stretch after the buttons keeps them packed to the left.
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Export, btn_Prin, btn_Exit}) buttons->addWidget(b);
    buttons->addStretch();

    tdate11 = ui::named(new QDateEdit, "tdate11");
    tdate12 = ui::named(new QDateEdit, "tdate12");
    for (QDateEdit *edit : {tdate11, tdate12}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    auto *btnMenu = ui::named(new QToolButton, "btnMenu");
    btnMenu->setText(QStringLiteral("▼"));
    // PeriodMenu is given both date boxes and the ▼ button; a chosen period starts a search at
    // once.
    periodMenu = new ui::PeriodMenu(tdate11, tdate12, btnMenu);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_Yxhy::btnSearch1Click);
    tName1 = ui::named(new QLineEdit, "tName1");
    auto *btnSearch1 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), nullptr, false);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Yxhy::btnSearch1Click);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询日期：")));
    filter->addWidget(tdate11);
    filter->addWidget(new QLabel(QStringLiteral("至")));
    filter->addWidget(tdate12);
    filter->addWidget(btnMenu);
    filter->addWidget(new QLabel(QStringLiteral("会员姓名：")));
    filter->addWidget(tName1);
    filter->addWidget(btnSearch1);
    filter->addStretch();

    grid = ui::named(new ui::ListGrid, "grid");
    // These column keys are the names that modifyClick and printClick read back. currentValue also
    // reads id, which has no column here.
    grid->setColumns({{QStringLiteral("yx_name"), QStringLiteral("会员姓名"), ui::ColumnKind::Text, 100},
                      {QStringLiteral("yx_tele"), QStringLiteral("类型电话"), ui::ColumnKind::Text, 110},
                      {QStringLiteral("yx_address"), QStringLiteral("类型地址"), ui::ColumnKind::Text, 180},
                      {QStringLiteral("yx_rq"), QStringLiteral("增加日期"), ui::ColumnKind::Text, 140},
                      {QStringLiteral("yx_hjgw"), QStringLiteral("会籍顾问"), ui::ColumnKind::Text, 80},
                      {QStringLiteral("yx_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 200}});
    // A modify request from the grid is honoured only when activate left 修改 enabled, so it cannot
    // get past the role's rights.
    connect(grid, &ui::ListGrid::modifyRequested, this, [this] {
        if (btn_Modi->isEnabled()) modifyClick();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(filter);
    layout->addWidget(grid, 1);
}

void TF_Yxhy::activate()
{
    using admin::Right;
    // Rights are checked against the session's current role at each activation, so a role change
    // shows the next time the list opens.
    const auto granted = [](Right right) { return admin::granted(app::session().currentRole, right); };
    btn_Add->setEnabled(granted(Right::AddProspect));
    btn_Modi->setEnabled(granted(Right::ModifyProspect));
    btn_Dele->setEnabled(granted(Right::DeleteProspect));
    // Export and print share the PrintProspects right.
    btn_Export->setEnabled(granted(Right::PrintProspects));
    btn_Prin->setEnabled(granted(Right::PrintProspects));
    const QDate today = db::Clock::today();
    // The range runs from day 1 of the current month to today; on the 15th, for example, it covers
    // days 1 to 15.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    tName1->clear();
    btnSearch1Click();
}

void TF_Yxhy::btnSearch1Click()
{
    // The name filter is passed to prospectQuery as typed, an empty name included.
    ui::runAction(this, [&] {
        const db::Statement list = prospectQuery(tdate11->date(), tdate12->date(), tName1->text());
        grid->setQuery(list.sql, list.binds);
    });
}

void TF_Yxhy::keyPressEvent(QKeyEvent *event)
{
    // F2 searches like the 查询(F2) button; every other key goes to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

void TF_Yxhy::addClick()
{
    // A fresh dialog each time; id 0 marks a new prospect, and passing no fields leaves every box
    // empty.
    TF_Yxhy_Sele dialog(this);
    dialog.prepare(0);
    // The grid reloads only after a save, and the refresh runs inside runAction so a failure is
    // reported.
    if (dialog.exec() == QDialog::Accepted) ui::runAction(this, [&] { grid->refresh(); });
}

void TF_Yxhy::modifyClick()
{
    if (grid->currentRow() < 0) return;
    QStringList fields;
    // The order name, phone, address, note, consultant matches the four boxes and the fifth
    // consultant field that TF_Yxhy_Sele::prepare expects.
    for (const char *field : {"yx_name", "yx_tele", "yx_address", "yx_note", "yx_hjgw"})
        fields << grid->currentValue(QString::fromLatin1(field)).toString();
    TF_Yxhy_Sele dialog(this);
    dialog.prepare(grid->currentValue(QStringLiteral("id")).toLongLong(), fields);
    if (dialog.exec() == QDialog::Accepted) ui::runAction(this, [&] { grid->refresh(); });
}

void TF_Yxhy::deleteClick()
{
    if (grid->currentRow() < 0) return;
    // The question comes before the id is read; answering no changes nothing.
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前会员信息吗！"), this)) return;
    const qint64 id = grid->currentValue(QStringLiteral("id")).toLongLong();
    // The refresh follows the delete inside the same action.
    ui::runAction(this, [&] {
        deleteProspect(id);
        grid->refresh();
    });
}

void TF_Yxhy::exportClick()
{
    // The enabled check is repeated because exportClick is public and can be called without the
    // right.
    if (btn_Export->isEnabled()) ui::exportGrid(grid, this);
}

void TF_Yxhy::printClick()
{
    // Nothing is printed without the right or when the grid is empty.
    if (!btn_Prin->isEnabled() || grid->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("意向客户记录");
    report.withTime = false;
    // The report lists the same six fields as the grid, in the same order.
    report.columns = {{QStringLiteral("yx_name"), QStringLiteral("会员姓名")},
                      {QStringLiteral("yx_tele"), QStringLiteral("联系电话")},
                      {QStringLiteral("yx_address"), QStringLiteral("联系地址")},
                      {QStringLiteral("yx_rq"), QStringLiteral("增加时间")},
                      {QStringLiteral("yx_hjgw"), QStringLiteral("会籍顾问")},
                      {QStringLiteral("yx_note"), QStringLiteral("备注")}};
    ui::printGrid(grid, report, this);
}

TF_Yxhy_Sele::TF_Yxhy_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("意向信息设置"));
    tname = ui::named(new QLineEdit, "tname");
    tname->setMaxLength(16);
    ttele = ui::named(new QLineEdit, "ttele");
    ttele->setMaxLength(16);
    taddress = ui::named(new QLineEdit, "taddress");
    taddress->setMaxLength(64);
    tnote = ui::named(new QLineEdit, "tnote");
    tnote->setMaxLength(64);
    comHjgw = ui::named(new QComboBox, "comHjgw");
    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), nullptr, false);
    auto *btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), nullptr, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Yxhy_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员姓名："), tname);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(QStringLiteral("备　　注："), tnote);
    form->addRow(QStringLiteral("会籍顾问："), comHjgw);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({btnOK, btnCancel}));
}

void TF_Yxhy_Sele::prepare(qint64 id, const QStringList &fields)
{
    id_ = id;
    // The consultants, then a blank entry last; a new prospect gets the first consultant.
    ui::runAction(this, [&] { ui::fillComboPlain(comHjgw, consultantNames(), QString(), false); });
    // A stored prospect without a consultant finds this blank item through findText on its empty
    // name.
    comHjgw->addItem(QString());
    QLineEdit *boxes[] = {tname, ttele, taddress, tnote};
    // Missing fields leave boxes empty, so a list shorter than four, as for a new prospect, clears
    // the form.
    for (int i = 0; i < 4; ++i) boxes[i]->setText(i < fields.size() ? fields.at(i) : QString());
    // Without a fifth field the index is 0, the first consultant. A name no longer listed gives −1
    // from findText, which qMax also turns into 0.
    const int consultant = fields.size() > 4 ? comHjgw->findText(fields.at(4)) : 0;
    comHjgw->setCurrentIndex(qMax(0, consultant));
    tname->setFocus();
}

void TF_Yxhy_Sele::btnOKClick()
{
    // The consultant is saved as the combo's text, so the blank item saves an empty name.
    const Prospect p{tname->text(), ttele->text(), taddress->text(), tnote->text(), comHjgw->currentText()};
    const bool saved = ui::runAction(this, [&] {
        // A new prospect gets the current time from db::Clock::nowText; changeProspect is given no
        // time.
        return id_ == 0 ? addProspect(p, db::Clock::nowText()) : changeProspect(id_, p);
    });
    // Closes only when runAction reports success; otherwise the entries stay for another try.
    if (saved) accept();
}

void openProspects(QWidget *parent)
{
    // The static QPointer keeps one list dialog across openings. activate resets rights, filter
    // and results before each exec.
    static QPointer<TF_Yxhy> screen;
    TF_Yxhy *list = ui::keptScreen(screen, parent);
    list->activate();
    list->exec();
}

}  // namespace members
