/*
 * Builds the system settings dialog as four tabs: company details, system parameters, receipt
 * printing and data clean-up, each with its own confirm and cancel buttons. Every showing returns
 * to the first tab, refills the first three tabs from storage and resets the clean-up tickboxes.
 * Each confirm button saves only its own tab. Saving the company details or the parameters also
 * reloads the session parameters, so the program uses them at once. The clean-up tab either
 * initialises the whole database or runs the ticked clean-ups.
 */
#include "admin/tf_xtcs.h"

#include "ui/inputrules.h"
#include "admin/core/settings.h"
#include "app/core/session.h"
#include "ui/action.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace admin {
namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A length of 0 keeps QLineEdit's default maximum.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A row "before [box] after".
QHBoxLayout *boxRow(const QString &before, QLineEdit *box, const QString &after)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(before));
    // Every box placed in such a row gets the same fixed width of 70.
    box->setFixedWidth(70);
    row->addWidget(box);
    row->addWidget(new QLabel(after));
    row->addStretch();
    return row;
}

}  // namespace

TF_Xtcs::TF_Xtcs(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    setModal(true);
    resize(560, 480);

    cxPageControl = new QTabWidget(this);
    cxPageControl->setObjectName(QStringLiteral("cxPageControl"));
    cxPageControl->addTab(buildCompanyPage(), QStringLiteral("公司信息"));
    cxPageControl->addTab(buildParameterPage(), QStringLiteral("系统参数"));
    cxPageControl->addTab(buildPrintPage(), QStringLiteral("小票打印设置"));
    // The tab order matches the numbers passed to pageButtons, which confirmButton relies on to
    // find the current tab's button.
    cxPageControl->addTab(buildCleanupPage(), QStringLiteral("数据清理"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl);
}

// "确定(F5)" and "取消(Esc)" at the foot of a page.
QWidget *TF_Xtcs::pageButtons(QWidget *page, int number)
{
    auto *bar = new QWidget(page);
    auto *row = new QHBoxLayout(bar);
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), bar);
    ok->setObjectName(QStringLiteral("btnOK%1").arg(number));
    // Not auto-default, so pressing Enter in a text box does not press a confirm button.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消(Esc)"), bar);
    cancel->setObjectName(QStringLiteral("btnCancel%1").arg(number));
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    // Cancel on any tab closes the whole dialog.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    switch (number) {
    case 1: connect(ok, &QPushButton::clicked, this, &TF_Xtcs::btnOK1Click); break;
    case 2: connect(ok, &QPushButton::clicked, this, &TF_Xtcs::btnOK2Click); break;
    case 3: connect(ok, &QPushButton::clicked, this, &TF_Xtcs::btnOK3Click); break;
    // Any number other than 1 to 3 is wired to the clean-up action.
    default: connect(ok, &QPushButton::clicked, this, &TF_Xtcs::btnOK4Click); break;
    }
    return bar;
}

QWidget *TF_Xtcs::buildCompanyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTab1"));
    // Names and phone are capped at 32 characters, and the address at 128.
    tname = lineEdit(page, "tname", 32);
    tjc = lineEdit(page, "tjc", 32);
    ttele = lineEdit(page, "ttele", 32);
    taddress = lineEdit(page, "taddress", 128);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("公司全名："), tname);
    form->addRow(QStringLiteral("公司简名："), tjc);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(pageButtons(page, 1));
    return page;
}

QWidget *TF_Xtcs::buildParameterPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTab2"));
    chkMhcx = checkBox(page, "chkMhcx", QStringLiteral("会员刷卡时使用模糊查询"));
    chkQcxx = checkBox(page, "chkQcxx", QStringLiteral("会员消费完后清除会员信息"));
    chkTcsk = checkBox(page, "chkTcsk", QStringLiteral("会员退场后必须刷卡"));
    chkLkcxs = checkBox(page, "chkLkcxs", QStringLiteral("零库存允许销售"));
    chkYgky = checkBox(page, "chkYgky", QStringLiteral("衣柜到期后自动设为可用状态"));
    chkTxck = checkBox(page, "chkTxck", QStringLiteral("会员提醒到期时弹出提醒窗口"));
    tMfje = lineEdit(page, "tMfje");
    tJsrjf = lineEdit(page, "tJsrjf");
    tDhjf = lineEdit(page, "tDhjf");
    tDhts = lineEdit(page, "tDhts");
    tSrtx = lineEdit(page, "tSrtx");
    tHytx = lineEdit(page, "tHytx");
    tYgtx = lineEdit(page, "tYgtx");
    tYgje = lineEdit(page, "tYgje");
    ui::digitsOnly(tMfje, 4);
    ui::digitsOnly(tJsrjf, 4);
    ui::digitsOnly(tDhjf, 4);
    ui::digitsOnly(tDhts, 3);
    ui::digitsOnly(tSrtx, 3);
    ui::digitsOnly(tHytx, 3);
    ui::digitsOnly(tYgtx, 3);
    ui::moneyOnly(tYgje, 5);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkMhcx);
    layout->addWidget(chkQcxx);
    layout->addWidget(chkTcsk);
    layout->addWidget(chkLkcxs);
    layout->addLayout(boxRow(QStringLiteral("会员消费"), tMfje, QStringLiteral("元积一分")));
    layout->addLayout(boxRow(QStringLiteral("会员交费"), tJsrjf, QStringLiteral("元介绍人积一分")));
    auto *exchange = boxRow(QStringLiteral("使用"), tDhjf, QStringLiteral("积分可兑换"));
    tDhts->setFixedWidth(70);
    // count() - 1 is the index of the stretch, so both inserts land before it: [label, tDhjf,
    // label, stretch] becomes [label, tDhjf, label, tDhts, label, stretch].
    exchange->insertWidget(exchange->count() - 1, tDhts);
    exchange->insertWidget(exchange->count() - 1, new QLabel(QStringLiteral("天会籍")));
    layout->addLayout(exchange);
    layout->addLayout(boxRow(QStringLiteral("会员生日提前"), tSrtx, QStringLiteral("天提醒")));
    layout->addLayout(boxRow(QStringLiteral("会员到期提前"), tHytx, QStringLiteral("天提醒")));
    layout->addLayout(boxRow(QStringLiteral("衣柜到期提前"), tYgtx, QStringLiteral("天提醒")));
    layout->addWidget(chkYgky);
    layout->addLayout(boxRow(QStringLiteral("衣柜到期超过一天滞纳金为"), tYgje, QStringLiteral("元")));
    layout->addWidget(chkTxck);
    layout->addStretch();
    layout->addWidget(pageButtons(page, 2));

    // A locker that frees itself at the end of its rental has no late fee.
    connect(chkYgky, &QCheckBox::toggled, tYgje, [this](bool on) { tYgje->setEnabled(!on); });
    return page;
}

QWidget *TF_Xtcs::buildPrintPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTab3"));
    chkDyxp = new QGroupBox(QStringLiteral("打印小票"), page);
    chkDyxp->setObjectName(QStringLiteral("chkDyxp"));
    // Unticking the checkable group disables every print setting inside it.
    chkDyxp->setCheckable(true);
    comDyfs = new QComboBox(chkDyxp);
    comDyfs->setObjectName(QStringLiteral("comDyfs"));
    comDyfs->addItems({QStringLiteral("58mm"), QStringLiteral("80mm")});
    comDyj = new QComboBox(chkDyxp);
    comDyj->setObjectName(QStringLiteral("comDyj"));
    pp_bt1 = lineEdit(chkDyxp, "pp_bt1", 64);
    pp_bt2 = lineEdit(chkDyxp, "pp_bt2", 64);
    pp_jz1 = lineEdit(chkDyxp, "pp_jz1", 64);
    pp_jz2 = lineEdit(chkDyxp, "pp_jz2", 64);
    pp_khs = lineEdit(chkDyxp, "pp_khs", 2);
    pp_fs = lineEdit(chkDyxp, "pp_fs", 3);
    ui::digitsOnly(pp_khs, 2);
    ui::digitsOnly(pp_fs, 3);
    auto *form = new QFormLayout(chkDyxp);
    form->addRow(QStringLiteral("打印纸类型："), comDyfs);
    form->addRow(QStringLiteral("选择打印机："), comDyj);
    form->addRow(QStringLiteral("打印标题一："), pp_bt1);
    form->addRow(QStringLiteral("打印标题二："), pp_bt2);
    form->addRow(QStringLiteral("打印脚注一："), pp_jz1);
    form->addRow(QStringLiteral("打印脚注二："), pp_jz2);
    form->addRow(QStringLiteral("小票结尾空行数："), pp_khs);
    form->addRow(QStringLiteral("打印份数："), pp_fs);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkDyxp);
    layout->addStretch();
    layout->addWidget(pageButtons(page, 3));
    return page;
}

QWidget *TF_Xtcs::buildCleanupPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTab4"));
    auto *grid = new QGridLayout;
    const QList<CleanupChoice> &choices = cleanupChoices();
    for (int i = 0; i < choices.size(); ++i) {
        auto *box = new QCheckBox(choices[i].caption, page);
        box->setObjectName(choices[i].box);
        // cleanupBoxes keeps the order of cleanupChoices, and btnOK4Click passes positions in that
        // order.
        cleanupBoxes << box;
        // Three boxes per row: the fifth choice (index 4) goes to row 1, column 1.
        grid->addWidget(box, i / 3, i % 3);
    }
    auto *note = new QLabel(QStringLiteral("清除所有数据，只保留admin用户，密码为空"), page);
    note->setStyleSheet(QStringLiteral("color: red;"));
    chkAll = checkBox(page, "chkAll", QStringLiteral("以上全部选中"));
    chkClear = checkBox(page, "chkClear", QStringLiteral("初始化数据库"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(chkAll);
    layout->addWidget(chkClear);
    layout->addWidget(note);
    layout->addStretch();
    layout->addWidget(pageButtons(page, 4));
    connect(chkAll, &QCheckBox::toggled, this, &TF_Xtcs::chkAllClick);
    return page;
}

// The member-side clean-ups (chk01 to chk11) follow "以上全部选中".
void TF_Xtcs::chkAllClick(bool on)
{
    // Both limits hold: a box past the eleventh is never touched, and a list of fewer than eleven
    // boxes causes no out-of-range access.
    for (int i = 0; i < 11 && i < cleanupBoxes.size(); ++i) cleanupBoxes[i]->setChecked(on);
}

QPushButton *TF_Xtcs::confirmButton() const
{
    // The current tab index plus one names the button: index 1 finds btnOK2. findChild returns
    // null when no such button exists.
    return findChild<QPushButton *>(QStringLiteral("btnOK%1").arg(cxPageControl->currentIndex() + 1));
}

void TF_Xtcs::showEvent(QShowEvent *event)
{
    activate();
    ui::BaseDialog::showEvent(event);
}

void TF_Xtcs::activate()
{
    cxPageControl->setCurrentIndex(0);
    ui::runAction(this, [&] {
        const CompanyInfo company = loadCompany();
        tname->setText(company.name);
        tjc->setText(company.shortName);
        ttele->setText(company.tele);
        taddress->setText(company.address);

        const SystemParameters p = loadSystemParameters();
        chkMhcx->setChecked(p.mhcx);
        chkQcxx->setChecked(p.qcxx);
        chkTcsk->setChecked(p.tcsk);
        chkLkcxs->setChecked(p.lkcxs);
        chkYgky->setChecked(p.ygky);
        chkTxck->setChecked(p.txck);
        tMfje->setText(p.mfje);
        tJsrjf->setText(p.jsrjf);
        tDhjf->setText(p.dhjf);
        tDhts->setText(p.dhts);
        tSrtx->setText(p.srtx);
        tHytx->setText(p.hytx);
        tYgtx->setText(p.ygtx);
        tYgje->setText(p.ygje);
        // Set directly because setChecked emits toggled only on a change, so the connected slot
        // would not run when the state matches the last showing.
        tYgje->setEnabled(!chkYgky->isChecked());

        comDyfs->setCurrentIndex(0);
        // Cleared first so the printer list does not grow with each showing.
        comDyj->clear();
        comDyj->addItems(QPrinterInfo::availablePrinterNames());
        PrintSettings print;
        // When nothing is loaded, the print fields keep what they last held, apart from the paper
        // type reset to the first entry and the refreshed printer list.
        if (loadPrintSettings(print)) {
            chkDyxp->setChecked(print.dyxp);
            // A stored index outside the list becomes -1, which leaves the combo box with nothing
            // selected.
            comDyfs->setCurrentIndex(print.dyfs >= 0 && print.dyfs < comDyfs->count() ? print.dyfs : -1);
            comDyj->setCurrentIndex(print.dyj >= 0 && print.dyj < comDyj->count() ? print.dyj : -1);
            pp_bt1->setText(print.bt1);
            pp_bt2->setText(print.bt2);
            pp_jz1->setText(print.jz1);
            pp_jz2->setText(print.jz2);
            pp_khs->setText(print.khs);
            pp_fs->setText(print.fs);
        }
    });
    // Only these two boxes are reset here. When chkAll was ticked, its toggled signal also unticks
    // the first eleven clean-ups, and any others keep their state.
    chkClear->setChecked(false);
    chkAll->setChecked(false);
}

void TF_Xtcs::btnOK1Click()
{
    const CompanyInfo typed{tname->text(), tjc->text(), ttele->text(), taddress->text()};
    const bool saved = ui::runAction(this, [&] {
        const QString refusal = saveCompany(typed);
        // The session parameters are reloaded only when saveCompany returns no refusal.
        if (refusal.isEmpty()) app::loadParameters();
        return refusal;
    });
    if (!saved) return;
    ui::showInfo(QStringLiteral("保存成功！"), this);
}

void TF_Xtcs::btnOK2Click()
{
    SystemParameters p;
    p.mhcx = chkMhcx->isChecked();
    p.qcxx = chkQcxx->isChecked();
    p.tcsk = chkTcsk->isChecked();
    p.lkcxs = chkLkcxs->isChecked();
    p.ygky = chkYgky->isChecked();
    p.txck = chkTxck->isChecked();
    p.mfje = tMfje->text();
    p.jsrjf = tJsrjf->text();
    p.dhjf = tDhjf->text();
    p.dhts = tDhts->text();
    p.srtx = tSrtx->text();
    p.hytx = tHytx->text();
    p.ygtx = tYgtx->text();
    p.ygje = tYgje->text();
    const bool saved = ui::runAction(this, [&] {
        // The reload runs in the same action right after saving, so the running program uses the
        // new values.
        saveSystemParameters(p);
        app::loadParameters();
    });
    if (!saved) return;
    ui::showInfo(QStringLiteral("保存成功！"), this);
}

void TF_Xtcs::btnOK3Click()
{
    PrintSettings p;
    p.dyxp = chkDyxp->isChecked();
    // An unselected paper type is saved as the first entry, while an unselected printer is saved
    // as -1.
    p.dyfs = qMax(comDyfs->currentIndex(), 0);
    p.dyj = comDyj->currentIndex();
    p.bt1 = pp_bt1->text();
    p.bt2 = pp_bt2->text();
    p.jz1 = pp_jz1->text();
    p.jz2 = pp_jz2->text();
    p.khs = pp_khs->text();
    p.fs = pp_fs->text();
    if (!ui::runAction(this, [&] { savePrintSettings(p); })) return;
    ui::showInfo(QStringLiteral("保存成功！"), this);
}

void TF_Xtcs::btnOK4Click()
{
    // Initialising takes precedence over the individual choices: when it is ticked, the ticked
    // clean-ups are not run.
    if (chkClear->isChecked()) {
        const QString operatorName = app::session().currentOperator;
        // A refusal stops here, before the warning is shown.
        if (!ui::runAction(this, [&] { return initialiseRefusal(operatorName); })) return;
        if (!ui::askYesNo(QStringLiteral("您的操作将删除所有数据，并且无法恢复，确认继续吗？"), this)) return;
        const bool initialised = ui::runAction(this, [] {
            initialiseAll();
            app::loadParameters();
        });
        if (initialised) ui::showInfo(QStringLiteral("数据库初始化完成！"), this);
        return;
    }
    QList<int> ticked;
    // Indexes follow the order of cleanupChoices; with nothing ticked, an empty list is passed.
    for (int i = 0; i < cleanupBoxes.size(); ++i)
        if (cleanupBoxes[i]->isChecked()) ticked << i;
    if (!ui::runAction(this, [&] { runCleanup(ticked); })) return;
    ui::showInfo(QStringLiteral("数据清理完成！"), this);
}

}  // namespace admin
