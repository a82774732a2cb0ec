/*
 * Editor for one line of the operator's sale cart. prepare fills the staff list, fetches the line
 * through cartEntry, and shows its goods fields, price, discount, quantity and total; the staff
 * chooser appears only for service lines. run shows the dialog only when that load succeeds.
 * Editing any of the three numbers recomputes the total through lineTotal. OK builds a LineEdit,
 * lets checkLineEdit refuse it or raise yes/no questions, and saves it with saveLineEdit only
 * after every question is answered yes; the dialog accepts only after the save.
 */
#include "desk/tf_hyxf_modi.h"

#include "app/core/session.h"
#include "desk/core/cart.h"
#include "members/core/staff.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

using db::Money;

TF_Hyxf_Modi::TF_Hyxf_Modi(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Modi"));
    setWindowTitle(QStringLiteral("商品信息(商品销售)"));
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto number = [this](const char *name, int maxLength) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        ui::moneyInput(edit, maxLength, true);
        return edit;
    };
    gsn = label("gsn");
    gname = label("gname");
    dwname = label("dwname");
    gbz = label("gbz");
    tgsj = number("tgsj", 8);
    tdzl = number("tdzl", 5);
    tsl = number("tsl", 7);
    lzje = label("lzje");
    lFwyg = new QLabel(QStringLiteral("服务员工："), this);
    lFwyg->setObjectName(QStringLiteral("lFwyg"));
    comFwyg = new QComboBox(this);
    comFwyg->setObjectName(QStringLiteral("comFwyg"));
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // No button auto-defaults, so Enter in a number field presses no button.
    for (QPushButton *b : {btnOK, btnCancel}) b->setAutoDefault(false);

    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(tdzl);
    discountRow->addWidget(new QLabel(QStringLiteral("1为不打折,0.8为打8折"), this));
    auto *staffRow = new QHBoxLayout;
    staffRow->addWidget(lFwyg);
    staffRow->addWidget(comFwyg, 1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("单        位："), dwname);
    form->addRow(QStringLiteral("备        注："), gbz);
    form->addRow(QStringLiteral("单价："), tgsj);
    form->addRow(QStringLiteral("打折率："), discountRow);
    form->addRow(QStringLiteral("数量："), tsl);
    form->addRow(QStringLiteral("总计："), lzje);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(staffRow);
    layout->addLayout(buttons);

    // prepare's setText calls fire this too, once per field, while the other fields may still hold
    // the previous line's values.
    for (QLineEdit *edit : {tgsj, tdzl, tsl}) connect(edit, &QLineEdit::textChanged, this, &TF_Hyxf_Modi::recompute);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_Modi::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Hyxf_Modi::prepare(qint64 lineId, SaleMode mode)
{
    lineId_ = lineId;
    mode_ = mode;
    std::optional<CartEntry> entry;
    // The staff chooser is filled and hidden before the lookup, so a line that is not found leaves
    // it hidden.
    const bool loaded = ui::runAction(this, [&] {
        ui::fillComboPlain(comFwyg, members::staffNames(), QString(), true);
        comFwyg->setCurrentIndex(0);
        comFwyg->hide();
        lFwyg->hide();
        entry = cartEntry(app::session().currentOperator, lineId);
    });
    // False both for a failed action and for an id no longer in the cart; run then returns without
    // showing the dialog.
    if (!loaded || !entry) return false;
    const CartLine &line = entry->line;
    gsn->setText(line.gSn);
    gname->setText(line.gName);
    dwname->setText(line.dwName);
    gbz->setText(entry->remark);
    comFwyg->setVisible(entry->service);
    lFwyg->setVisible(entry->service);
    // findText gives -1 when the stored name is not in the staff list, and index -1 leaves the
    // combo with no selection, so OK then sends an empty staff name.
    if (entry->service) comFwyg->setCurrentIndex(comFwyg->findText(line.uName));
    tgsj->setText(line.dj.toFixed2());
    tsl->setText(line.sl.toFixed2());
    tdzl->setText(line.dzl.toFixed2());
    // The stored total is set last, replacing whatever recompute produced while the fields were
    // filled one by one.
    lzje->setText(line.zje.toPlain());
    tsl->setFocus();
    tsl->selectAll();
    return true;
}

bool TF_Hyxf_Modi::run(qint64 lineId, SaleMode mode)
{
    if (!prepare(lineId, mode)) return false;
    return exec() == QDialog::Accepted;
}

void TF_Hyxf_Modi::recompute()
{
    // A field being retyped is briefly empty; the total keeps its last value until all three
    // fields hold text again.
    if (tgsj->text().isEmpty() || tdzl->text().isEmpty() || tsl->text().isEmpty()) return;
    lzje->setText(lineTotal(ui::typedAmount(tgsj), ui::typedAmount(tdzl), ui::typedAmount(tsl)).toPlain());
}

void TF_Hyxf_Modi::btnOKClick()
{
    LineEdit edit;
    edit.id = lineId_;
    edit.price = ui::typedAmount(tgsj);
    edit.discount = ui::typedAmount(tdzl);
    edit.quantity = ui::typedAmount(tsl);
    // isVisibleTo(this) tests the visibility prepare set, whether or not the dialog itself is on
    // screen, so a non-service line always sends an empty staff name.
    edit.staff = comFwyg->isVisibleTo(this) ? comFwyg->currentText() : QString();
    edit.mode = mode_;
    // The zero-stock switch is read from the session parameters at click time, not when the line
    // was loaded.
    edit.zeroStockAllowed = db::switchOn(app::session().params.cs_lkcxs);
    const QString op = app::session().currentOperator;
    LineEditCheck check;
    // The lambda hands back check.refusal, and the method stops here when runAction returns false,
    // before any question is asked.
    if (!ui::runAction(this, [&] {
            check = checkLineEdit(op, edit);
            return check.refusal;
        }))
        return;
    // Questions are asked in order. The first "no" abandons the save and leaves the dialog open
    // with the edits intact.
    for (const QString &question : check.questions)
        if (!ui::askYesNo(question, this)) return;
    // The dialog accepts only after the save succeeds; a failed save keeps it open.
    if (ui::runAction(this, [&] { saveLineEdit(op, edit); })) accept();
}

}  // namespace desk
