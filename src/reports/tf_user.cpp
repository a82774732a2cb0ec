/*
 * Lists staff in a grid filtered by a text key, a duty and whether staff who left are shown, with
 * buttons to add, change, delete, export and print. prepare fills the duty combo and resets the
 * filters before the first search. search rebuilds the grid's query from the three filters. Add
 * and modify go through the editor returned by editor() and search again only when it is accepted.
 * Delete checks for a refusal, asks for confirmation and searches again after success.
 */
#include "reports/tf_user.h"

#include "reports/core/staff.h"
#include "reports/tf_user_sele.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

TF_User::TF_User(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_User"));
    setWindowTitle(QStringLiteral("员工信息"));
    tkey = ui::named(new QLineEdit(this), "tkey");
    comDuty = ui::named(new QComboBox(this), "comDuty");
    comDuty->setMinimumWidth(110);
    chkLz = ui::named(new QCheckBox(QStringLiteral("显示离职员工"), this), "chkLz");
    auto *btnCx = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnCx"), this, false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("员工相关信息："), this));
    top->addWidget(tkey);
    top->addWidget(new QLabel(QStringLiteral("职务分类："), this));
    top->addWidget(comDuty);
    top->addWidget(chkLz);
    top->addWidget(btnCx);
    top->addStretch(1);
    grid_ = ui::named(new ui::ListGrid(this), "cxGrid");
    grid_->setColumns({{"u_name", QStringLiteral("姓名"), ui::ColumnKind::Text, 90},
                       {"du_name", QStringLiteral("职务"), ui::ColumnKind::Text, 90},
                       {"u_zt", QStringLiteral("状态"), ui::ColumnKind::Text, 60},
                       {"u_tele", QStringLiteral("联系电话"), ui::ColumnKind::Text, 110},
                       {"u_address", QStringLiteral("联系地址"), ui::ColumnKind::Text, 180},
                       {"u_note", QStringLiteral("备注"), ui::ColumnKind::Text, 160}});
    // The six buttons come from parallel name and caption arrays. Index 0 to 5 is add, modify,
    // delete, exit, export and print, and the connections below depend on that order.
    QPushButton *buttons[6];
    const char *names[6] = {"btnAdd", "btnModi", "btnDel", "btnExit", "btnExport", "btnPrint"};
    const QString captions[6] = {QStringLiteral("增加"), QStringLiteral("修改"), QStringLiteral("删除"),
                                 QStringLiteral("退出"), QStringLiteral("导出"), QStringLiteral("打印")};
    for (int i = 0; i < 6; ++i) buttons[i] = ui::button(captions[i], QLatin1String(names[i]), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(ui::buttonRow({buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5]}));
    resize(820, 520);
    connect(btnCx, &QPushButton::clicked, this, &TF_User::search);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_User::search);
    connect(buttons[0], &QPushButton::clicked, this, &TF_User::addClick);
    connect(buttons[1], &QPushButton::clicked, this, &TF_User::modifyClick);
    // The grid's own modifyRequested signal opens the same editor as the modify button.
    connect(grid_, &ui::ListGrid::modifyRequested, this, &TF_User::modifyClick);
    connect(buttons[2], &QPushButton::clicked, this, &TF_User::deleteClick);
    connect(buttons[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons[4], &QPushButton::clicked, this, [this] {
        // Nothing is exported from an empty grid.
        if (grid_->rowCount() > 0) ui::exportGrid(grid_, this);
    });
    connect(buttons[5], &QPushButton::clicked, this, &TF_User::printClick);
}

TF_User_Sele *TF_User::editor() { return ui::keptScreen(editor_, this); }

void TF_User::prepare()
{
    QList<db::KeyText> rows;
    ui::runAction(this, [&] { rows = duties(); });
    comDuty->clear();
    // The leading 所有职务 entry carries an empty key, and search passes currentData, so with this
    // entry selected the duty filter is an empty string.
    comDuty->addItem(QStringLiteral("所有职务"), QString());
    for (const db::KeyText &row : rows) comDuty->addItem(row.text, row.key);
    tkey->clear();
    chkLz->setChecked(false);
    search();
}

void TF_User::search()
{
    ui::runAction(this, [this] {
        // Each search builds a fresh statement from the current text, duty key and tick box.
        const db::Statement s = staffList(tkey->text(), comDuty->currentData().toString(), chkLz->isChecked());
        grid_->setQuery(s.sql, s.binds);
    });
}

void TF_User::addClick()
{
    TF_User_Sele *dialog = editor();
    dialog->startAdd();
    if (dialog->exec() == QDialog::Accepted) search();
}

void TF_User::modifyClick()
{
    // With no rows there is no current row to edit.
    if (grid_->rowCount() == 0) return;
    const auto v = [this](const char *field) { return grid_->currentValue(QLatin1String(field)).toString(); };
    TF_User_Sele *dialog = editor();
    // The values follow the order in which TF_User_Sele::btnOKClick builds a StaffEntry: name,
    // duty key, state, phone, address, note. u_sn and du_sn are read from the row even though no
    // grid column shows them.
    dialog->startModify(v("u_sn"), {v("u_name"), v("du_sn"), v("u_zt"), v("u_tele"), v("u_address"), v("u_note")});
    if (dialog->exec() == QDialog::Accepted) search();
}

void TF_User::deleteClick()
{
    if (grid_->rowCount() == 0) return;
    const QString name = grid_->currentValue(QStringLiteral("u_name")).toString();
    // The delete uses the row's id, while the refusal check below uses the name.
    const int id = grid_->currentValue(QStringLiteral("id")).toInt();
    QString refusal;
    // A failed check stops here, and a non-empty refusal is shown without deleting. The
    // confirmation is therefore asked only for staff that may be deleted.
    if (!ui::runAction(this, [&] { refusal = staffDeleteRefusal(name); })) return;
    if (!refusal.isEmpty()) {
        ui::showInfo(refusal, this);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前员工信息吗！"), this)) return;
    // The list is read again only after a successful delete.
    if (ui::runAction(this, [&] { return deleteStaff(id, name); })) search();
}

void TF_User::printClick()
{
    if (grid_->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("员工信息");
    // The printed columns are the grid's fields without widths, and the name caption becomes 员工姓名.
    report.columns = {{"u_name", QStringLiteral("员工姓名")}, {"du_name", QStringLiteral("职务")},
                      {"u_zt", QStringLiteral("状态")}, {"u_tele", QStringLiteral("联系电话")},
                      {"u_address", QStringLiteral("联系地址")}, {"u_note", QStringLiteral("备注")}};
    ui::printGrid(grid_, report, this);
}

void TF_User::keyPressEvent(QKeyEvent *event)
{
    // F2 with no modifier searches; any other key, including F2 with a modifier, goes to the base
    // dialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
