/*
 * A settings dialog for the entry ticket. It holds a checkable group with a printer list, a paper
 * type list, four text boxes of up to 64 characters and one tick box per ticket field. Each time
 * it is shown it refills both lists and fills every control from the stored print settings. Save
 * collects every control into a PrintSettings and stores it, and closes the dialog with accept
 * only when storing succeeded. printOn reads the group's check state, so it follows the dialog as
 * last loaded or edited.
 */
#include "gate/tf_printset.h"

#include "gate/core/terminal.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace gate {

TF_PrintSet::TF_PrintSet(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    RzGroupBox_Bt = ui::named(new QGroupBox(QStringLiteral("是否打印小票"), this), "RzGroupBox_Bt");
    // The group's check is the "print a ticket" switch; while it is unchecked, Qt disables every
    // control inside the group.
    RzGroupBox_Bt->setCheckable(true);
    comDyj = ui::named(new QComboBox, "comDyj");
    comDyzlx = ui::named(new QComboBox, "comDyzlx");
    const auto textBox = [](const char *name) {
        auto *box = ui::named(new QLineEdit, name);
        box->setMaxLength(64);
        return box;
    };
    pp_bt1 = textBox("pp_bt1");
    pp_bt2 = textBox("pp_bt2");
    pp_jz1 = textBox("pp_jz1");
    pp_jz2 = textBox("pp_jz2");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("选择打印机："), comDyj);
    form->addRow(QStringLiteral("打印纸类型："), comDyzlx);
    form->addRow(QStringLiteral("打印标题1："), pp_bt1);
    form->addRow(QStringLiteral("打印标题2："), pp_bt2);
    form->addRow(QStringLiteral("打印脚注1："), pp_jz1);
    form->addRow(QStringLiteral("打印脚注2："), pp_jz2);

    // Twelve tick boxes, three rows of four.
    auto *ticks = new QGridLayout;
    const QVector<TicketField> &fields = ticketFields();
    // names[i] is paired with fields.at(i) by position, so this order must follow the order of
    // ticketFields().
    static const char *const names[] = {"chkHykh", "chkHyxm", "chkHylx", "chkLjsk", "chkLjxf", "chkKnye",
                                        "chkHyjf", "chkSycs", "chkYgbh", "chkDqrq", "chkTxnr", "chkJsjl"};
    for (int i = 0; i < fields.size(); ++i) {
        auto *tick = ui::named(new QCheckBox(fields.at(i).caption), names[i]);
        // Keyed by the field's column, the same key that load and save use in s.flags.
        flags.insert(fields.at(i).column, tick);
        // Four per row: field i = 5 lands in row 5 / 4 = 1, column 5 % 4 = 1.
        ticks->addWidget(tick, i / 4, i % 4);
    }

    auto *groupLayout = new QVBoxLayout(RzGroupBox_Bt);
    groupLayout->addLayout(form);
    groupLayout->addLayout(ticks);

    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnSave, &QPushButton::clicked, this, &TF_PrintSet::save);
    // Exit closes without storing anything.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzGroupBox_Bt);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TF_PrintSet::printOn() const { return RzGroupBox_Bt->isChecked(); }

void TF_PrintSet::showEvent(QShowEvent *event)
{
    ui::BaseDialog::showEvent(event);
    // Runs on every show, so reopening the dialog discards any edits that were not saved.
    load();
}

void TF_PrintSet::load()
{
    // Both lists are refilled before the settings are read, because the stored printer is matched
    // by index and the paper type by text against these items.
    comDyzlx->clear();
    comDyzlx->addItems(paperTypes());
    // The first paper type stays selected if reading the settings fails.
    comDyzlx->setCurrentIndex(0);
    comDyj->clear();
    comDyj->addItems(QPrinterInfo::availablePrinterNames());
    ui::runAction(this, [this] {
        const PrintSettings s = loadPrintSettings();
        // A stored position past the current printer list clears the selection. For example,
        // stored 3 with two printers installed gives -1.
        comDyj->setCurrentIndex(s.dyj < comDyj->count() ? s.dyj : -1);
        // findText gives -1 for a paper type no longer offered, which leaves nothing selected.
        comDyzlx->setCurrentIndex(comDyzlx->findText(s.dyzlx));
        pp_bt1->setText(s.bt1);
        pp_bt2->setText(s.bt2);
        pp_jz1->setText(s.jz1);
        pp_jz2->setText(s.jz2);
        RzGroupBox_Bt->setChecked(s.zjdy);
        // A column missing from s.flags reads as false, so its box is unticked.
        for (auto it = flags.begin(); it != flags.end(); ++it) it.value()->setChecked(s.flags.value(it.key()));
    });
}

void TF_PrintSet::save()
{
    PrintSettings s;
    s.zjdy = RzGroupBox_Bt->isChecked();
    s.dyj = comDyj->currentIndex();
    // With no paper type selected, empty text is stored.
    s.dyzlx = comDyzlx->currentIndex() < 0 ? QString() : comDyzlx->currentText();
    s.bt1 = pp_bt1->text();
    s.bt2 = pp_bt2->text();
    s.jz1 = pp_jz1->text();
    s.jz2 = pp_jz2->text();
    for (auto it = flags.begin(); it != flags.end(); ++it) s.flags.insert(it.key(), it.value()->isChecked());
    // When runAction answers false, the dialog stays open with its edits and shows no success
    // message.
    if (!ui::runAction(this, [&s] { savePrintSettings(s); })) return;
    ui::showInfo(QStringLiteral("保存成功！"), this);
    accept();
}

}  // namespace gate
