/*
 * Runs the check-in window: the constructor builds the card box, the member panel, the note
 * display, the visit and photo pages and a hidden member picker. Each time the window becomes
 * active, activateTerminal reloads the parameters through gate::activate and clears the panel.
 * Enter in the card box runs lookup, which shows the not-found note, checks a single match in
 * directly, or fills the picker, whose confirm button or double-click leads to the same checkIn.
 * checkIn hands the swipe to gate::swipe and then shows the panel, the member's visits, the note
 * and, for an admitted visit, the ticket. The params field is shared by all of these steps.
 */
#include "gate/tf_mainform.h"

#include "app/skin.h"
#include "db/clock.h"
#include "db/sql.h"
#include "gate/ticket.h"
#include "gate/tf_printset.h"
#include "ui/action.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/screenfit.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gate {
namespace {

// The member panel: caption and label name, in the order they stand.
struct PanelLabel {
    const char *caption;
    const char *name;
};
// There are twenty entries, placed two to a grid row: entry i goes to row i / 2, with its caption
// in column (i % 2) * 2 and its value in the column after that. For example, entry 5 ("hy_jf")
// lands in row 2, with its caption in column 2 and its value in column 3.
const PanelLabel panelLabels[] = {
    {"会员卡号：", "hy_bh"},   {"会员姓名：", "hy_name"},   {"会员类型：", "hk_name"}, {"累计刷卡：", "skcs"},
    {"剩余次数：", "hy_yxcs"}, {"会员积分：", "hy_jf"},     {"卡内余额：", "hy_zhje"}, {"累计消费：", "hy_zje"},
    {"开卡日期：", "hy_kkrq"}, {"健身教练：", "hy_jl"},     {"移动电话：", "hy_mobile"}, {"固定电话：", "hy_tele"},
    {"会籍顾问：", "hy_hjgw"}, {"到期日期：", "hy_dqrq"},   {"会员状态：", "hyzt"},    {"衣柜编号：", "yg_sn"},
    {"上次来访：", "hs_rq"},   {"最长间隔：", "hy_zcsj"},   {"衣柜期限：", "yc_end"},  {"有效时段：", "yxsd"},
};

// Gives the Panel field behind a label name. Any name that is not in the hash gives an empty
// string. hy_note and hy_pic are left out because they are shown in the note box and the photo,
// not in labels.
QString panelValue(const Panel &p, const QString &name)
{
    const QHash<QString, QString> values{
        {"hy_bh", p.hy_bh},     {"hy_name", p.hy_name}, {"hk_name", p.hk_name}, {"skcs", p.skcs},
        {"hy_yxcs", p.hy_yxcs}, {"hy_jf", p.hy_jf},     {"hy_zhje", p.hy_zhje}, {"hy_zje", p.hy_zje},
        {"hy_kkrq", p.hy_kkrq}, {"hy_jl", p.hy_jl},     {"hy_mobile", p.hy_mobile}, {"hy_tele", p.hy_tele},
        {"hy_hjgw", p.hy_hjgw}, {"hy_dqrq", p.hy_dqrq}, {"hyzt", p.hyzt},       {"yg_sn", p.yg_sn},
        {"hs_rq", p.hs_rq},     {"hy_zcsj", p.hy_zcsj}, {"yc_end", p.yc_end},   {"yxsd", p.yxsd}};
    return values.value(name);
}

}  // namespace

TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TF_MainForm"));
    setWindowTitle(QStringLiteral(" 澄川瑜伽会所前台门禁系统"));
    // The size it keeps where nothing maximises it.
    resize(1280, 760);
    ui::fitWindowsOnScreen();
    auto *central = new QWidget(this);
    setCentralWidget(central);

    // Card box with the search and ticket settings buttons.
    tkh = ui::named(new QLineEdit, "tkh");
    tkh->setMaxLength(32);
    QFont big = tkh->font();
    big.setPointSize(big.pointSize() + 4);
    tkh->setFont(big);
    tkh->installEventFilter(this);
    btnSele = ui::named(new QPushButton, "btnSele");
    btnSele->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnSele->setToolTip(QStringLiteral("查找会员"));
    btnSele->setAutoDefault(false);
    btnSet = ui::named(new QPushButton(QStringLiteral("设置小票(F10)")), "btnSet");
    btnSet->setAutoDefault(false);
    connect(btnSele, &QPushButton::clicked, this, &TF_MainForm::btnSeleClick);
    connect(btnSet, &QPushButton::clicked, this, &TF_MainForm::btnSetClick);
    // The F10 shortcut is scoped to the window, so it works wherever the focus is inside it, and
    // it calls the same handler as the button.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &TF_MainForm::btnSetClick);

    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(new QLabel(QStringLiteral("会员卡号：")));
    cardRow->addWidget(tkh, 1);
    cardRow->addWidget(btnSele);
    cardRow->addWidget(btnSet);

    // Member panel: two columns of caption and value.
    auto *panelBox = new QFrame;
    panelBox->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QGridLayout(panelBox);
    int i = 0;
    for (const PanelLabel &l : panelLabels) {
        auto *value = ui::named(new QLabel, l.name);
        value->setMinimumWidth(150);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The labels hash is keyed by the same names that panelValue uses, so showPanel can fill
        // every label by its key.
        labels.insert(QString::fromLatin1(l.name), value);
        panel->addWidget(new QLabel(QString::fromUtf8(l.caption)), i / 2, (i % 2) * 2, Qt::AlignRight);
        panel->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    hy_note = ui::named(new QPlainTextEdit, "hy_note");
    hy_note->setReadOnly(true);
    hy_note->setMaximumHeight(70);
    // The twenty labels fill rows 0 to 9, so the note takes row 10, starting in column 1 and
    // spanning the three value and caption columns to its right.
    const int noteRow = (i + 1) / 2;
    panel->addWidget(new QLabel(QStringLiteral("其他信息：")), noteRow, 0, Qt::AlignRight | Qt::AlignTop);
    panel->addWidget(hy_note, noteRow, 1, 1, 3);

    // Note display: a click hides it.
    img_Tip = ui::named(new QFrame, "img_Tip");
    img_Tip->setStyleSheet(QStringLiteral("#img_Tip{background:#fff4c2;border:2px solid #e0a800;border-radius:6px}"));
    btn_Tip = ui::named(new QPushButton(img_Tip), "btn_Tip");
    btn_Tip->setFlat(true);
    btn_Tip->setAutoDefault(false);
    btn_Tip->setMinimumHeight(90);
    tipText = ui::named(new QLabel(btn_Tip), "tipText");
    tipText->setWordWrap(true);
    tipText->setAlignment(Qt::AlignCenter);
    QFont tipFont = tipText->font();
    tipFont.setPointSize(tipFont.pointSize() + 6);
    tipFont.setBold(true);
    tipText->setFont(tipFont);
    tipText->setStyleSheet(QStringLiteral("color:#b00000"));
    // The text sits on top of the button. Without this flag, clicks on the text would not reach
    // btn_Tip, and the note could not be dismissed by clicking its words.
    tipText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tipInner = new QVBoxLayout(btn_Tip);
    tipInner->addWidget(tipText);
    auto *tipLayout = new QVBoxLayout(img_Tip);
    tipLayout->addWidget(btn_Tip);
    connect(btn_Tip, &QPushButton::clicked, this, &TF_MainForm::hideNote);

    // Pages: the member's visits and photo.
    pages = ui::named(new QTabWidget, "pages");
    cxGrid11 = ui::named(new ui::ListGrid, "cxGrid11");
    // The hs_rq2 and zdzt columns only carry meaning when members swipe on leaving;
    // activateTerminal hides them unless cs_tcsk is on.
    cxGrid11->setColumns({{QStringLiteral("hs_rq"), QStringLiteral("登记时间"), ui::ColumnKind::Text, 160},
                          {QStringLiteral("hs_rq2"), QStringLiteral("离开时间"), ui::ColumnKind::Text, 160},
                          {QStringLiteral("hs_jl"), QStringLiteral("教练"), ui::ColumnKind::Text, 100},
                          {QStringLiteral("zdzt"), QStringLiteral("在店状态"), ui::ColumnKind::Text, 80}});
    pages->addTab(cxGrid11, QStringLiteral("会员登记记录"));
    auto *photoPage = new QWidget;
    photoPage->setObjectName(QStringLiteral("photoPage"));
    photoPage->setStyleSheet(QStringLiteral("#photoPage{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                            "stop:0 #dfe8f2,stop:1 #b8c9dc)}"));
    Image_Photo = ui::named(new QLabel, "Image_Photo");
    Image_Photo->setFixedSize(320, 240);
    Image_Photo->setScaledContents(true);
    Image_Photo->setStyleSheet(QStringLiteral("background:#ffffff;border:1px solid #8899aa"));
    auto *photoLayout = new QVBoxLayout(photoPage);
    photoLayout->addWidget(Image_Photo, 0, Qt::AlignCenter);
    pages->addTab(photoPage, QStringLiteral("会员照片信息"));

    // Member picker.
    RzPanel_Hy = ui::named(new QFrame, "RzPanel_Hy");
    RzPanel_Hy->setFrameShape(QFrame::StyledPanel);
    tKey = ui::named(new QLineEdit, "tKey");
    // Every edit of the key re-filters pickerRows into the grid.
    connect(tKey, &QLineEdit::textChanged, this, &TF_MainForm::fillPicker);
    cxGrid1 = ui::named(new QTableWidget(0, 5), "cxGrid1");
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"),
                                        QStringLiteral("加入日期"), QStringLiteral("备注")});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    // A double-click confirms the clicked row, because the double-click also makes that row the
    // current one.
    connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, [this] { btnOK4Click(); });
    btnOK4 = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK4"), RzPanel_Hy, false);
    btnExit4 = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit4"), RzPanel_Hy, false);
    connect(btnOK4, &QPushButton::clicked, this, &TF_MainForm::btnOK4Click);
    // Cancel only hides the picker; the panel and card box stay as they were.
    connect(btnExit4, &QPushButton::clicked, RzPanel_Hy, &QWidget::hide);
    auto *pickerLayout = new QVBoxLayout(RzPanel_Hy);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入会员卡号或姓名：")));
    keyRow->addWidget(tKey, 1);
    pickerLayout->addLayout(keyRow);
    pickerLayout->addWidget(cxGrid1, 1);
    pickerLayout->addLayout(ui::buttonRow({btnOK4, btnExit4}));

    auto *left = new QVBoxLayout;
    left->addLayout(cardRow);
    left->addWidget(panelBox);
    left->addWidget(img_Tip);
    left->addWidget(RzPanel_Hy, 1);
    left->addStretch();
    auto *layout = new QHBoxLayout(central);
    layout->addLayout(left, 1);
    layout->addWidget(pages, 1);

    // Both the picker and the note start hidden; showPicker and showNote are the only places that
    // show them.
    RzPanel_Hy->hide();
    img_Tip->hide();
}

void TF_MainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The skin is applied on the first show only; later shows return here.
    if (skinApplied) return;
    skinApplied = true;
    // The terminal follows the skin chosen in the console.
    app::applySkin(app::storedSkin());
}

void TF_MainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Any return of focus to the window resets the terminal, including the return after a dialog
    // such as the ticket settings closes. That reset clears whatever member was on display.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activateTerminal();
}

bool TF_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter acts on the key release of Return or Enter. It still passes the event on, so the
    // line edit handles it as usual.
    if (watched == tkh && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) lookup();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF_MainForm::activateTerminal()
{
    tkh->setFixedHeight(30);
    RzPanel_Hy->hide();
    clearLable();
    cxGrid11->clear();
    // params is only replaced when gate::activate returns; otherwise the earlier values stay in
    // use, including the cs_tcsk test below.
    ui::runAction(this, [this] { params = gate::activate(); });
    const bool leaving = db::switchOn(params.cs_tcsk);
    cxGrid11->setColumnVisible(QStringLiteral("hs_rq2"), leaving);
    cxGrid11->setColumnVisible(QStringLiteral("zdzt"), leaving);
}

void TF_MainForm::clearLable()
{
    Image_Photo->clear();
    hideNote();
    memberOnDisplay.clear();
    tkh->clear();
    for (QLabel *label : std::as_const(labels)) label->clear();
    hy_note->clear();
    // The focus goes back to the card box, ready for the next swipe or typed number.
    tkh->setFocus();
}

void TF_MainForm::showNote(const QString &text)
{
    tipText->setText(text);
    img_Tip->show();
}

void TF_MainForm::hideNote()
{
    tipText->clear();
    img_Tip->hide();
}

void TF_MainForm::lookup()
{
    // Whether the lookup takes partial matches is decided by cs_mhcx in the current parameters.
    const QString typed = tkh->text().trimmed();
    QList<members::MemberListRow> rows;
    if (!ui::runAction(this, [&] { rows = gate::lookup(typed, db::switchOn(params.cs_mhcx)); })) return;
    // With no match, the card box is cleared and the not-found note shows. With exactly one match,
    // the check-in runs at once. With two or more, the picker opens.
    if (rows.isEmpty()) {
        tkh->clear();
        tkh->setFocus();
        showNote(notes::notFound);
        return;
    }
    if (rows.size() == 1) {
        checkIn(rows.first().hy_sn);
        return;
    }
    showPicker(rows);
}

void TF_MainForm::btnSeleClick()
{
    QList<members::MemberListRow> rows;
    if (!ui::runAction(this, [&] { rows = pickerMembers(); })) return;
    showPicker(rows);
}

void TF_MainForm::showPicker(const QList<members::MemberListRow> &rows)
{
    // pickerRows keeps the full list. Signals are blocked while tKey is cleared so that
    // textChanged does not fill the grid a second time before the explicit fillPicker call below.
    pickerRows = rows;
    tKey->blockSignals(true);
    tKey->clear();
    tKey->blockSignals(false);
    fillPicker();
    RzPanel_Hy->show();
    tKey->setFocus();
}

void TF_MainForm::fillPicker()
{
    // pickerShown holds the filtered rows in grid order, so grid row r is pickerShown[r];
    // btnOK4Click relies on this. Setting the row count to 0 first drops the previous items.
    pickerShown = filterPicker(pickerRows, tKey->text());
    cxGrid1->setRowCount(0);
    cxGrid1->setRowCount(pickerShown.size());
    for (int r = 0; r < pickerShown.size(); ++r) {
        const members::MemberListRow &m = pickerShown.at(r);
        const QStringList cells{m.hy_bh, m.hy_name, m.hk_name, m.hy_jrrq, m.hy_note};
        for (int c = 0; c < cells.size(); ++c) cxGrid1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Making the first row current lets the confirm button pick it without a click.
    if (!pickerShown.isEmpty()) cxGrid1->setCurrentCell(0, 0);
}

void TF_MainForm::btnOK4Click()
{
    RzPanel_Hy->hide();
    const int row = cxGrid1->currentRow();
    // With nothing current, for example when the filter left no rows, nothing happens beyond
    // hiding the picker.
    if (row < 0 || row >= pickerShown.size()) return;
    checkIn(pickerShown.at(row).hy_sn);
}

void TF_MainForm::showPanel(const Panel &panel)
{
    memberOnDisplay = panel.hySn;
    for (auto it = labels.begin(); it != labels.end(); ++it) it.value()->setText(panelValue(panel, it.key()));
    hy_note->setPlainText(panel.hy_note);
    // A missing or unreadable photo shows none.
    QPixmap photo;
    const QString file = photoFile(panel);
    if (!file.isEmpty() && photo.load(file))
        Image_Photo->setPixmap(photo);
    else
        Image_Photo->clear();
}

void TF_MainForm::checkIn(const QString &hySn)
{
    // The panel is cleared before the swipe, so an action that fails leaves an empty panel rather
    // than the previous member.
    clearLable();
    cxGrid11->clear();
    SwipeResult result;
    PrintSettings ticketSettings;
    // The ticket settings are read inside the same action, and only when the swipe says a ticket
    // is due.
    const bool done = ui::runAction(this, [&] {
        result = swipe(hySn, params, db::Clock::now());
        if (result.ticket) ticketSettings = loadPrintSettings();
    });
    if (!done) return;
    // An empty hySn means the member could not be read, so only the note is shown and no panel or
    // visits.
    if (result.panel.hySn.isEmpty()) {
        cxGrid11->clear();
        showNote(result.note);
        return;
    }
    showPanel(result.panel);
    // The visit list is the shown member's own, also after a refusal.
    ui::runAction(this, [&] {
        const db::Statement visits = visitList(hySn);
        cxGrid11->setQuery(visits.sql, visits.binds);
    });
    if (result.kind == SwipeKind::Refused) {
        // The display shows, empty when no note applies.
        showNote(result.note);
        return;
    }
    if (!result.note.isEmpty())
        showNote(result.note);
    // Only an admitted entry that has the ticket flag set goes on to print; leaving swipes and
    // refusals stop here.
    if (result.kind != SwipeKind::Entered || !result.ticket) return;
    QString error;
    const QString html = ticketHtml(ticketVariables(ticketSettings, result.panel, result.note), &error);
    // An empty page from ticketHtml is reported with its error text, and nothing is printed.
    if (html.isEmpty()) {
        ui::showInfo(error, this);
        return;
    }
    // The paper type and the printer position come from the settings loaded during the swipe.
    showTicket(html, ticketSettings.dyzlx, ticketSettings.dyj, this);
}

void TF_MainForm::btnSetClick()
{
    TF_PrintSet *dialog = ui::keptScreen(printSet, this);
    // Only the in-memory pp_zjdy follows the dialog's print choice ("1" or "0"). The other
    // parameters keep their values until the next activation reloads them.
    if (dialog->exec() == QDialog::Accepted) params.pp_zjdy = dialog->printOn() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace gate
