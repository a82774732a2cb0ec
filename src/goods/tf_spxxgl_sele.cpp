/*
 * Edits one goods record in a dialog that serves both adding and modifying. runAdd and runModify
 * go through prepareAdd and prepareModify, which set the mode and id and then call prepare().
 * prepare() fills the units, reloads the side-panel class tree, picks a default class node and
 * resets the fields. Modify then loads the record into the form. The class is taken from the
 * panel's tree, and the stock kind and redeem boxes enable or zero their dependent fields. Saving
 * gathers a GoodsInput and emits saved, then closes in modify mode or clears the form for another
 * add.
 */
#include "goods/tf_spxxgl_sele.h"

#include "db/money.h"
#include "goods/classtree.h"
#include "goods/core/catalogue.h"
#include "goods/core/goodsedit.h"
#include "goods/core/units.h"
#include "goods/tf_dwgl.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace goods {

using db::Money;

namespace {

// Amount fields are right-aligned and get their input rules from moneyInput with the given maximum
// length and sign flag.
QLineEdit *numberEdit(QWidget *parent, const char *name, int maxLength, bool signedAmount)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    ui::moneyInput(edit, maxLength, signedAmount);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

TF_Spxxgl_Sele::TF_Spxxgl_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Sele"));
    setWindowTitle(QStringLiteral("增加商品"));

    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    gc_name = new QLineEdit(group);
    gc_name->setObjectName(QStringLiteral("gc_name"));
    gc_name->setReadOnly(true);
    gc_name->setToolTip(QStringLiteral("请点击红色按钮,选择商品分类!"));
    btnClass = new QPushButton(QStringLiteral("..."), group);
    btnClass->setObjectName(QStringLiteral("btnClass"));
    btnClass->setStyleSheet(QStringLiteral("color: white; background-color: #d03030;"));
    btnClass->setAutoDefault(false);
    g_sn = new QLineEdit(group);
    g_sn->setObjectName(QStringLiteral("g_sn"));
    g_sn->setMaxLength(16);
    g_name = new QLineEdit(group);
    g_name->setObjectName(QStringLiteral("g_name"));
    g_name->setMaxLength(32);
    ComDw = new QComboBox(group);
    ComDw->setObjectName(QStringLiteral("ComDw"));
    rKc = new QRadioButton(QStringLiteral("库存商品"), group);
    rKc->setObjectName(QStringLiteral("rKc"));
    rBjkc = new QRadioButton(QStringLiteral("不计库存"), group);
    rBjkc->setObjectName(QStringLiteral("rBjkc"));
    // Only the stock field is created with signedAmount true. The purchase price allows 7
    // characters, the others 6.
    g_jj = numberEdit(group, "g_jj", 7, false);
    g_kc = numberEdit(group, "g_kc", 6, true);
    g_sj = numberEdit(group, "g_sj", 6, false);
    chkRgfw = new QCheckBox(QStringLiteral("需要人工服务"), group);
    chkRgfw->setObjectName(QStringLiteral("chkRgfw"));
    chkDhsp = new QCheckBox(QStringLiteral("该商品可用积分兑换"), group);
    chkDhsp->setObjectName(QStringLiteral("chkDhsp"));
    g_dhjf = numberEdit(group, "g_dhjf", 6, false);
    // digitsOnly is applied on top of the money rules, so points stay whole numbers up to 6
    // digits.
    ui::digitsOnly(g_dhjf, 6);
    g_bz = new QLineEdit(group);
    g_bz->setObjectName(QStringLiteral("g_bz"));
    g_bz->setMaxLength(32);

    auto *classRow = new QHBoxLayout;
    classRow->addWidget(gc_name, 1);
    classRow->addWidget(btnClass);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(rKc);
    kindRow->addWidget(rBjkc);
    kindRow->addWidget(new QLabel(QStringLiteral("不计库存是指没有库存的商品或服务"), group));
    auto *redeemRow = new QHBoxLayout;
    redeemRow->addWidget(chkDhsp);
    redeemRow->addWidget(new QLabel(QStringLiteral("兑换积分："), group));
    redeemRow->addWidget(g_dhjf);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("商品类别："), classRow);
    form->addRow(QStringLiteral("商品编号："), g_sn);
    form->addRow(QStringLiteral("商品名称："), g_name);
    form->addRow(QStringLiteral("单        位："), ComDw);
    form->addRow(QString(), kindRow);
    form->addRow(QStringLiteral("进货单价："), g_jj);
    form->addRow(QStringLiteral("库存数量："), g_kc);
    form->addRow(QStringLiteral("销售单价："), g_sj);
    form->addRow(QString(), chkRgfw);
    form->addRow(QString(), redeemRow);
    form->addRow(QStringLiteral("备        注："), g_bz);

    btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnSave, btnExit}) b->setAutoDefault(false);

    // The class picker, hidden until btnClass is pressed.
    classPanel = new QFrame(this);
    classPanel->setObjectName(QStringLiteral("classPanel"));
    classPanel->setFrameShape(QFrame::StyledPanel);
    tree = new ClassTree(false, classPanel);
    tree->setObjectName(QStringLiteral("DBTreeView"));
    btnClassMenu = new QPushButton(QStringLiteral("操作"), classPanel);
    btnClassMenu->setObjectName(QStringLiteral("btnClassMenu"));
    // The button's menu is the tree's own class menu, so class operations are reachable from
    // inside the picker.
    btnClassMenu->setMenu(tree->classMenu());
    btnClassOk = new QPushButton(QStringLiteral("确认"), classPanel);
    btnClassOk->setObjectName(QStringLiteral("btnClassOk"));
    btnClassExit = new QPushButton(QStringLiteral("退出"), classPanel);
    btnClassExit->setObjectName(QStringLiteral("btnClassExit"));
    for (QPushButton *b : {btnClassMenu, btnClassOk, btnClassExit}) b->setAutoDefault(false);
    auto *panelButtons = new QHBoxLayout;
    for (QPushButton *b : {btnClassMenu, btnClassOk, btnClassExit}) panelButtons->addWidget(b);
    auto *panelLayout = new QVBoxLayout(classPanel);
    panelLayout->addWidget(tree, 1);
    panelLayout->addLayout(panelButtons);
    classPanel->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *left = new QVBoxLayout;
    left->addWidget(group);
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(classPanel);

    connect(btnClass, &QPushButton::clicked, this, &TF_Spxxgl_Sele::btnClassClick);
    connect(btnClassOk, &QPushButton::clicked, this, &TF_Spxxgl_Sele::takeClass);
    // Leaving the panel only hides it; the class already taken stays.
    connect(btnClassExit, &QPushButton::clicked, classPanel, &QWidget::hide);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { takeClass(); });
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Sele::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(rKc, &QRadioButton::toggled, this, &TF_Spxxgl_Sele::stockKindChanged);
    connect(chkDhsp, &QCheckBox::toggled, this, &TF_Spxxgl_Sele::redeemChanged);
    // activated fires only on a user choice. Picking item 0 opens the unit dialog only when that
    // item is the new-unit entry.
    connect(ComDw, &QComboBox::activated, this, [this](int index) {
        if (index == 0 && ComDw->itemText(0) == msg::newUnitItem()) addNewUnit();
    });
}

QPushButton *TF_Spxxgl_Sele::confirmButton() const { return btnSave; }

TF_Dwgl *TF_Spxxgl_Sele::unitsDialog()
{
    // The units dialog is built on first use and reused.
    if (!units) units = new TF_Dwgl(this);
    return units;
}

void TF_Spxxgl_Sele::fillUnits()
{
    ui::fillComboPlain(ComDw, unitNames(), msg::newUnitItem(), false);
}

bool TF_Spxxgl_Sele::prepare()
{
    classPanel->hide();
    if (!ui::runAction(this, [&] { fillUnits(); })) return false;
    // Item 0 is the new-unit entry, so index 1 is the first real unit. With a single item the
    // selection is left as filling set it.
    if (ComDw->count() > 1) ComDw->setCurrentIndex(1);
    tree->reload();
    // An empty tree shows a notice and prepare() reports failure before the fields are reset.
    if (tree->nodeCount() == 0) {
        ui::showInfo(msg::noClasses(), this);
        return false;
    }
    // The default node is the root's first child when the root has children, and otherwise the
    // root itself.
    if (tree->nodeCount() >= 2 && tree->topLevelItem(0)->childCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    else
        tree->setCurrentItem(tree->topLevelItem(0));
    resetFields();
    return true;
}

void TF_Spxxgl_Sele::resetFields()
{
    gc_name->clear();
    classSn_.clear();
    // The tree's current item does not set the class; classSn_ and classCid_ are filled only by
    // takeClass or by loading a record.
    classCid_ = 0;
    g_sn->clear();
    g_name->clear();
    g_bz->clear();
    rKc->setChecked(true);
    g_jj->setText(QStringLiteral("0.00"));
    g_sj->setText(QStringLiteral("0.00"));
    g_kc->setText(QStringLiteral("0.00"));
    chkRgfw->setChecked(false);
    chkRgfw->setEnabled(false);
    chkDhsp->setChecked(false);
    g_dhjf->setText(QStringLiteral("0"));
    g_dhjf->setEnabled(false);
    g_jj->setEnabled(true);
    g_kc->setEnabled(true);
    g_sn->setEnabled(true);
}

bool TF_Spxxgl_Sele::prepareAdd()
{
    modify_ = false;
    id_ = 0;
    return prepare();
}

bool TF_Spxxgl_Sele::prepareModify(qint64 id)
{
    modify_ = true;
    id_ = id;
    if (!prepare()) return false;
    std::optional<GoodsInput> goods;
    if (!ui::runAction(this, [&] { goods = loadGoodsForEdit(id); }) || !goods) return false;
    classCid_ = goods->classCid;
    classSn_ = goods->classSn;
    g_sn->setText(goods->code);
    gc_name->setText(goods->className);
    g_name->setText(goods->name);
    {
        // The blockers keep stockKindChanged and redeemChanged from firing while the loaded state
        // is set. The enabled states are set explicitly below instead.
        const QSignalBlocker blockKc(rKc), blockDh(chkDhsp);
        (goods->stocked ? rKc : rBjkc)->setChecked(true);
        chkDhsp->setChecked(goods->redeemable);
    }
    g_kc->setText(goods->stock.toFixed2());
    // Points are shown as the whole part of the stored value. For example, 12.80 becomes "12".
    g_dhjf->setText(QString::number(goods->points.truncated()));
    g_jj->setText(goods->purchasePrice.toFixed2());
    g_sj->setText(goods->salePrice.toFixed2());
    g_bz->setText(goods->remark);
    // findText gives -1 for a unit not in the list. That leaves no unit selected, which
    // btnSaveClick then saves as an empty unit.
    ComDw->setCurrentIndex(ComDw->findText(goods->unit));
    chkRgfw->setChecked(goods->service);
    chkRgfw->setEnabled(!goods->stocked);
    g_jj->setEnabled(goods->stocked);
    g_kc->setEnabled(goods->stocked);
    g_dhjf->setEnabled(goods->redeemable);
    return true;
}

void TF_Spxxgl_Sele::runAdd()
{
    prepareAdd();
    exec();
}

bool TF_Spxxgl_Sele::runModify(qint64 id)
{
    if (!prepareModify(id)) return false;
    // The result is true only when the dialog is accepted, which happens after a successful save
    // in modify mode.
    return exec() == QDialog::Accepted;
}

void TF_Spxxgl_Sele::stockKindChanged()
{
    // Stocked goods cannot need manual service and have an editable price and stock. Unstocked
    // goods have their price and stock zeroed and locked.
    if (rKc->isChecked()) {
        chkRgfw->setChecked(false);
        chkRgfw->setEnabled(false);
        g_jj->setEnabled(true);
        g_kc->setEnabled(true);
    } else {
        chkRgfw->setEnabled(true);
        g_jj->setText(QStringLiteral("0.00"));
        g_kc->setText(QStringLiteral("0.00"));
        g_jj->setEnabled(false);
        g_kc->setEnabled(false);
    }
}

void TF_Spxxgl_Sele::redeemChanged()
{
    g_dhjf->setEnabled(chkDhsp->isChecked());
    // Unchecking redemption resets the points to 0 and locks them.
    if (!chkDhsp->isChecked()) g_dhjf->setText(QStringLiteral("0"));
}

void TF_Spxxgl_Sele::btnClassClick()
{
    classPanel->show();
    classPanel->raise();
    tree->setFocus();
}

void TF_Spxxgl_Sele::takeClass()
{
    // With no classes at all, the notice is shown and the whole editor is closed, not just the
    // panel.
    if (tree->nodeCount() == 0) {
        ui::showInfo(msg::noClasses(), this);
        reject();
        return;
    }
    const int cid = tree->currentCid();
    if (cid == 0) return;
    GoodsClass chosen;
    if (!ui::runAction(this, [&] { chosen = findClass(cid); })) return;
    // An unknown class or the root cannot be taken, and the panel stays open for another choice.
    if (chosen.cid == 0 || chosen.isRoot()) return;
    gc_name->setText(chosen.name);
    classSn_ = chosen.sn;
    classCid_ = chosen.cid;
    classPanel->hide();
    g_sn->setFocus();
}

void TF_Spxxgl_Sele::addNewUnit()
{
    // The combo is deselected first, so the new-unit entry does not stay shown. If the unit dialog
    // is cancelled, no unit remains selected.
    ComDw->setCurrentIndex(-1);
    TF_Dwgl *dialog = unitsDialog();
    if (!dialog->choose(true)) return;
    const QString unit = dialog->chosenUnit();
    if (!ui::runAction(this, [&] { fillUnits(); })) return;
    // After the refill the chosen unit is looked up by text. An empty choice, or one not found,
    // leaves no selection.
    ComDw->setCurrentIndex(unit.isEmpty() ? -1 : ComDw->findText(unit));
}

void TF_Spxxgl_Sele::btnSaveClick()
{
    GoodsInput input;
    input.id = modify_ ? id_ : 0;
    input.className = gc_name->text();
    input.classSn = classSn_;
    input.classCid = classCid_;
    input.code = g_sn->text();
    input.name = g_name->text();
    // No selected unit is saved as an empty string.
    input.unit = ComDw->currentIndex() < 0 ? QString() : ComDw->currentText();
    input.remark = g_bz->text();
    input.stocked = rKc->isChecked();
    input.purchasePrice = ui::typedAmount(g_jj);
    input.salePrice = ui::typedAmount(g_sj);
    input.stock = ui::typedAmount(g_kc);
    input.service = chkRgfw->isChecked();
    input.redeemable = chkDhsp->isChecked();
    // toLongLong yields 0 for empty or invalid text, so a blank points field saves 0.
    input.points = Money::fromInt(g_dhjf->text().toLongLong());
    // When the save fails, the dialog stays open with everything typed, and saved is not emitted.
    if (!ui::runAction(this, [&] { return saveGoods(input); })) return;
    emit saved();
    if (modify_) {
        accept();
        return;
    }
    // After an add the dialog stays open. prepare() reselects the default class node and clears
    // the fields for the next goods.
    prepare();
}

}  // namespace goods
