/*
 * Manages the duties. It shows them in a grid and adds one by name through a panel that stays
 * hidden under the grid until "增加" is pressed. It deletes the current duty after a refusal check
 * and a yes/no question, and hands back the chosen duty's code by accepting the dialog. Each
 * showing clears the previous choice, hides the panel and reloads the list, and each add or delete
 * that runAction reports as done reloads it again.
 */
#include "reports/tf_duty.h"

#include "reports/core/staff.h"
#include "ui/action.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

TF_Duty::TF_Duty(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Duty"));
    setWindowTitle(QStringLiteral("职务管理"));
    grid_ = ui::named(new ui::ListGrid(this), "cxGrid");
    grid_->setColumns({{"du_sn", QStringLiteral("职务编号"), ui::ColumnKind::Text, 90},
                       {"du_name", QStringLiteral("职务名称"), ui::ColumnKind::Text, 160}});
    auto *box = new QGroupBox(QStringLiteral("添加职务"), this);
    panel_ = box;
    tname = ui::named(new QLineEdit(box), "tname");
    // Names longer than 16 characters cannot be typed into the add panel.
    tname->setMaxLength(16);
    btnAddOk = ui::button(QStringLiteral("确认添加(F5)"), QStringLiteral("btnAddOk"), box, false);
    auto *panelLayout = new QHBoxLayout(box);
    panelLayout->addWidget(new QLabel(QStringLiteral("职务名称："), box));
    panelLayout->addWidget(tname, 1);
    panelLayout->addWidget(btnAddOk);
    panel_->hide();
    auto *btnAdd = ui::button(QStringLiteral("增加"), QStringLiteral("btnAdd"), this, false);
    auto *btnDel = ui::button(QStringLiteral("删除"), QStringLiteral("btnDel"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    auto *btnOK = ui::button(QStringLiteral("确定"), QStringLiteral("btnOK"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(panel_);
    layout->addLayout(ui::buttonRow({btnAdd, btnDel, btnExit, btnOK}));
    resize(360, 380);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Duty::showAddPanel);
    connect(btnAddOk, &QPushButton::clicked, this, &TF_Duty::addDutyClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Duty::deleteClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, &TF_Duty::chooseClick);
    connect(grid_, &ui::ListGrid::modifyRequested, this, &TF_Duty::chooseClick);
}

// The add button counts as the dialog's confirm button only while the add panel is visible;
// otherwise there is none.
QPushButton *TF_Duty::confirmButton() const { return panel_->isVisible() ? btnAddOk : nullptr; }

void TF_Duty::showEvent(QShowEvent *event)
{
    // Cleared so that chosen() stays empty unless this showing ends in chooseClick.
    chosen_.clear();
    panel_->hide();
    refresh();
    ui::BaseDialog::showEvent(event);
}

void TF_Duty::refresh()
{
    ui::runAction(this, [this] {
        const db::Statement s = dutyList();
        grid_->setQuery(s.sql, s.binds);
    });
}

void TF_Duty::showAddPanel()
{
    tname->clear();
    panel_->show();
    tname->setFocus();
}

void TF_Duty::addDutyClick()
{
    // The panel closes and the list reloads only when runAction returns true; otherwise the panel
    // stays open with the typed name.
    if (ui::runAction(this, [this] { return addDuty(tname->text()); })) {
        panel_->hide();
        refresh();
    }
}

void TF_Duty::deleteClick()
{
    if (grid_->rowCount() == 0) return;
    const QString sn = grid_->currentValue(QStringLiteral("du_sn")).toString();
    QString refusal;
    // Asks first whether the duty may be deleted. If runAction fails, nothing happens. A non-empty
    // refusal is shown as information and stops the delete before the yes/no question.
    if (!ui::runAction(this, [&] { refusal = dutyDeleteRefusal(sn); })) return;
    if (!refusal.isEmpty()) {
        ui::showInfo(refusal, this);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前职务信息吗！"), this)) return;
    if (ui::runAction(this, [&] { return deleteDuty(sn); })) refresh();
}

void TF_Duty::chooseClick()
{
    if (grid_->rowCount() == 0) return;
    chosen_ = grid_->currentValue(QStringLiteral("du_sn")).toString();
    // The code is stored before accept so the caller can read it through chosen() after the dialog
    // closes. An empty grid returns early and leaves chosen_ empty.
    accept();
}

}  // namespace reports
