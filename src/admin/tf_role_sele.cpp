/*
 * Edits a role's name and its rights as a two-level check tree built from rightsGroups: one
 * top-level node per group, with one checkable child per right. setMode stores what to edit. Each
 * showing clears the form and, in modify mode, loads the role and ticks its rights. checks() reads
 * the ticks back in the same group and right order, and btnOKClick saves them with the name,
 * closing only on success.
 */
#include "admin/tf_role_sele.h"

#include "ui/inputrules.h"
#include "ui/action.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace admin {

TF_Role_Sele::TF_Role_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Role_Sele"));
    setModal(true);
    resize(420, 560);

    auto *info = new QGroupBox(QStringLiteral("角色信息"), this);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->addWidget(new QLabel(QStringLiteral("角色名称："), info));
    tname = new QLineEdit(info);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(16);
    ui::ignorePunctuation(tname);
    infoRow->addWidget(tname);

    auto *rights = new QGroupBox(QStringLiteral("操作权限"), this);
    auto *rightsBox = new QVBoxLayout(rights);
    chkTree = new QTreeWidget(rights);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    chkTree->setColumnCount(1);
    rightsBox->addWidget(chkTree);
    chkSele = new QCheckBox(QStringLiteral("全选"), rights);
    chkSele->setObjectName(QStringLiteral("chkSele"));
    rightsBox->addWidget(chkSele);

    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnCancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(rights, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_Role_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked rather than toggled, so the setChecked(false) in activate does not
    // untick the tree.
    connect(chkSele, &QCheckBox::clicked, this, &TF_Role_Sele::chkSeleClick);
}

void TF_Role_Sele::setMode(RoleEdit newMode, int id)
{
    mode = newMode;
    roleId = id;
}

void TF_Role_Sele::showEvent(QShowEvent *event)
{
    activate();
    ui::BaseDialog::showEvent(event);
}

void TF_Role_Sele::activate()
{
    tname->clear();
    chkSele->setChecked(false);
    // An empty check list builds the whole tree unticked.
    setChkTree({});
    const bool modi = mode == RoleEdit::Modify;
    setWindowTitle(modi ? QStringLiteral("修改角色") : QStringLiteral("增加角色"));
    if (!modi) return;
    ui::runAction(this, [&] {
        // If the role is not found, the name stays empty and the tree stays unticked.
        if (const std::optional<RoleRow> row = loadRole(roleId)) {
            tname->setText(row->name);
            setChkTree(rightsChecks(row->rights));
        }
    });
}

// Rebuilds the tree: the group nodes in order, each with its rights.
void TF_Role_Sele::setChkTree(const RightsChecks &checks)
{
    chkTree->clear();
    const QList<RightsGroup> &groups = rightsGroups();
    for (int g = 0; g < groups.size(); ++g) {
        auto *group = new QTreeWidgetItem(chkTree, {groups[g].caption});
        // Auto-tristate lets a group show as partly ticked from its children; checks() reads only
        // the children.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (int p = 0; p < groups[g].rights.size(); ++p) {
            auto *right = new QTreeWidgetItem(group, {groups[g].rights[p]});
            right->setFlags(right->flags() | Qt::ItemIsUserCheckable);
            // Missing entries count as unticked: with checks for only two groups, every right in a
            // third group starts unticked.
            const bool on = g < checks.size() && p < checks[g].size() && checks[g][p];
            right->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    }
    chkTree->expandAll();
}

RightsChecks TF_Role_Sele::checks() const
{
    RightsChecks result;
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = chkTree->topLevelItem(g);
        QList<bool> states;
        // Only a fully Checked child counts; the result holds one list per group, in tree order.
        for (int p = 0; p < group->childCount(); ++p) states << (group->child(p)->checkState(0) == Qt::Checked);
        result << states;
    }
    return result;
}

void TF_Role_Sele::chkSeleClick(bool on)
{
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = chkTree->topLevelItem(g);
        for (int p = 0; p < group->childCount(); ++p) group->child(p)->setCheckState(0, state);
        group->setCheckState(0, state);
    }
}

void TF_Role_Sele::btnOKClick()
{
    // The tree is read at the moment of saving; a refusal or a failure keeps the dialog open.
    if (ui::runAction(this, [&] { return saveRole(mode, roleId, tname->text(), checks()); })) accept();
}

}  // namespace admin
