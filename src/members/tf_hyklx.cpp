/*
 * Lists the card types in a grid and drives adding, modifying, deleting and exporting them from a
 * row of buttons. Each showing of the dialog reruns the list query through reload, and each change
 * that succeeds reloads it again, so the grid follows the stored types after every action. Adding
 * and modifying share one edit dialog, made on first use and kept as a child; after an add, the
 * row whose id matches the id the edit dialog saved becomes current.
 */
#include "members/tf_hyklx.h"

#include "members/core/cardtypes.h"
#include "members/tf_hyklx_sele.h"

#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {
namespace {

// Turning autoDefault off keeps a focused button from becoming the dialog's default button, which
// Enter would otherwise press.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TF_Hyklx::TF_Hyklx(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyklx"));
    setWindowTitle(QStringLiteral("会员卡类型"));
    setModal(true);
    resize(760, 480);

    auto *btn_Add = button(QStringLiteral("增加"), "btn_Add");
    auto *btn_Modi = button(QStringLiteral("修改"), "btn_Modi");
    auto *btn_Dele = button(QStringLiteral("删除"), "btn_Dele");
    auto *btn_Export = button(QStringLiteral("导出"), "btn_Export");
    auto *btn_Exit = button(QStringLiteral("退出"), "btn_Exit");
    connect(btn_Add, &QPushButton::clicked, this, &TF_Hyklx::add);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Hyklx::modify);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Hyklx::remove);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Hyklx::exportList);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Export, btn_Exit}) buttons->addWidget(b);
    buttons->addStretch();

    grid_ = new ui::ListGrid;
    grid_->setObjectName(QStringLiteral("cxGridView"));
    using ui::ColumnKind;
    // The Bit column shows its flag as 是 or 否 instead of the raw value, so it is built first and
    // given those texts before the column list.
    ui::GridColumn issd{QStringLiteral("hk_issd"), QStringLiteral("是否有时间段"), ColumnKind::Bit, 90};
    issd.trueText = QStringLiteral("是");
    issd.falseText = QStringLiteral("否");
    grid_->setColumns({
        {QStringLiteral("hk_sn"), QStringLiteral("类型编号"), ColumnKind::Text, 80},
        {QStringLiteral("hk_name"), QStringLiteral("类型名称"), ColumnKind::Text, 140},
        {QStringLiteral("hk_cs"), QStringLiteral("有效次数"), ColumnKind::Integer, 80},
        {QStringLiteral("hk_ts"), QStringLiteral("有效天数"), ColumnKind::Integer, 80},
        {QStringLiteral("hk_sj"), QStringLiteral("售价"), ColumnKind::Money, 100},
        {QStringLiteral("hk_dzl"), QStringLiteral("折扣率"), ColumnKind::Decimal, 80},
        issd,
    });
    // The grid's own modify request goes to the same handler as the 修改 button.
    connect(grid_, &ui::ListGrid::modifyRequested, this, &TF_Hyklx::modify);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
}

TF_Hyklx_Sele *TF_Hyklx::editor()
{
    // Made once with this dialog as parent, then reused for both add and modify; prepareAdd or
    // prepareModify resets its controls before each exec.
    if (!editor_) editor_ = new TF_Hyklx_Sele(this);
    return editor_;
}

void TF_Hyklx::showEvent(QShowEvent *event)
{
    ui::BaseDialog::showEvent(event);
    // Runs on every show, not only the first, so each reopening queries the types afresh.
    reload();
}

void TF_Hyklx::reload()
{
    ui::runAction(this, [&] {
        const db::Statement list = cardTypeListQuery();
        // The statement's SQL and its bound values are handed to the grid together.
        grid_->setQuery(list.sql, list.binds);
    });
}

void TF_Hyklx::add()
{
    TF_Hyklx_Sele *dialog = editor();
    dialog->prepareAdd();
    // A cancelled edit leaves the grid as it is; on accept the list is reloaded first, so the new
    // row is present before it is looked up by the saved id.
    if (dialog->exec() != QDialog::Accepted) return;
    reload();
    // Linear scan for the saved id; if no row carries it, the current row stays wherever reload
    // left it.
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->value(row, QStringLiteral("id")).toInt() == dialog->savedId()) {
            grid_->setCurrentRow(row);
            break;
        }
    }
}

void TF_Hyklx::modify()
{
    // An empty grid has no current row, so there is no id to read.
    if (grid_->rowCount() == 0) return;
    TF_Hyklx_Sele *dialog = editor();
    if (!dialog->prepareModify(grid_->currentValue(QStringLiteral("id")).toInt())) {
        // prepareModify fails when the type cannot be loaded or is gone; the reload then drops the
        // stale row and the editor is not shown.
        reload();
        return;
    }
    if (dialog->exec() == QDialog::Accepted) reload();
}

void TF_Hyklx::remove()
{
    if (grid_->rowCount() == 0) return;
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前会员卡类型吗！"), this)) return;
    // The id is read after the confirmation, from the row current at that moment; the list reloads
    // only when runAction reports deleteCardType as successful.
    const int id = grid_->currentValue(QStringLiteral("id")).toInt();
    if (ui::runAction(this, [&] { return deleteCardType(id); })) reload();
}

void TF_Hyklx::exportList()
{
    // Nothing to export from an empty list.
    if (grid_->rowCount() == 0) return;
    ui::exportGrid(grid_, this);
}

}  // namespace members
