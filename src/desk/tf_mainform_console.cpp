// The console of the main window: menu panels, member lookup, the member
// panel with the actions on the member shown, and the member pages.
#include "desk/tf_mainform.h"

#include "admin/core/rights.h"
#include "desk/core/checkin.h"
#include "desk/core/deskactions.h"
#include "desk/pages/coachingpage.h"
#include "desk/pages/eventspage.h"
#include "desk/pages/leavepage.h"
#include "desk/pages/paymentspage.h"
#include "desk/pages/redemptionspage.h"
#include "desk/pages/reminderspage.h"
#include "desk/pages/visitspage.h"
#include "desk/tf_hyxf_jl.h"
#include "desk/tf_hyxf_pic.h"
#include "members/memberpicker.h"
#include "members/screens.h"
#include "services/lockerscreens.h"

#include "app/core/session.h"
#include "db/sql.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace desk {
namespace {

// Tab indices of cxPage, in the order buildPages adds the pages; tabs hidden by applyRights keep
// their index, so these values stay valid.
enum PageIndex { Visits, Payments, Coaching, Reminders, Events, Redemptions, Leave };

// The member panel's value labels and the console values they show.
struct PanelField {
    // Object name of the value label that buildMemberPanel creates.
    const char *name;
    // Pointer to the ConsoleState member whose text showState copies into that label.
    QString ConsoleState::*value;
};
// The labels showState refreshes from the console; hy_note and the account indicator are set
// separately, and a name with no matching label is skipped.
const PanelField panelFields[] = {
    {"hy_bh", &ConsoleState::hy_bh},         {"hy_name", &ConsoleState::hy_name},
    {"hk_name", &ConsoleState::hk_name},     {"hyzt", &ConsoleState::hyzt},
    {"hy_yxcs", &ConsoleState::hy_yxcs},     {"hy_zhje", &ConsoleState::hy_zhje},
    {"hy_jf", &ConsoleState::hy_jf},         {"skcs", &ConsoleState::skcs},
    {"hy_kkrq", &ConsoleState::hy_kkrq},     {"hy_dqrq", &ConsoleState::hy_dqrq},
    {"yxsd", &ConsoleState::yxsd},           {"hs_rq", &ConsoleState::hs_rq},
    {"hy_jl", &ConsoleState::hy_jl},         {"hy_hjgw", &ConsoleState::hy_hjgw},
    {"yg_sn", &ConsoleState::yg_sn},         {"yc_end", &ConsoleState::yc_end},
    {"hy_mobile", &ConsoleState::hy_mobile}, {"hy_tele", &ConsoleState::hy_tele},
    {"lMsg", &ConsoleState::lMsg},
};

// Draws an 18×18 transparent picture with an antialiased 16-pixel disc inset by one pixel and
// outlined in a darker shade of the same colour; it supplies the two looks of the account
// indicator.
QPixmap ballPicture(const QColor &colour)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    painter.drawEllipse(1, 1, 16, 16);
    return pixmap;
}

// The object name lets findChild and style sheets reach the button.
QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// A function-local static, so one hook serves every window; it holds an empty function until a
// caller assigns through the returned reference.
std::function<void(QWidget *)> &TF_MainForm::screenLock()
{
    static std::function<void(QWidget *)> lock;
    return lock;
}

// ---------------------------------------------------------------- building

void TF_MainForm::buildCentre()
{
    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("centre"));
    auto *layout = new QHBoxLayout(centre);

    auto *left = new QFrame(centre);
    left->setObjectName(QStringLiteral("leftPanel"));
    left->setFrameShape(QFrame::StyledPanel);
    auto *leftLayout = new QVBoxLayout(left);
    // Exclusive, so checking one menu button unchecks the others and only the shown panel's button
    // stays checked.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const char *const captions[] = {"前台接待", "会员管理", "统计报表", "商品管理", "系统设置"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(QString::fromUtf8(captions[i]), left);
        button->setObjectName(QStringLiteral("menu%1_btn").arg(i + 1));
        button->setCheckable(true);
        button->setMinimumHeight(48);
        group->addButton(button);
        menuButtons << button;
        leftLayout->addWidget(button);
        // Button i opens panel i + 1, because showMenuPanel numbers panels from 1.
        connect(button, &QPushButton::clicked, this, [this, i] { showMenuPanel(i + 1); });
    }
    leftLayout->addStretch(1);
    homeUrl_Left = new QLabel(left);
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setText(QStringLiteral("管理软件  澄川是专家"));
    homeUrl_Left->setCursor(Qt::PointingHandCursor);
    // eventFilter opens the help page when the mouse is released on this label.
    homeUrl_Left->installEventFilter(this);
    leftLayout->addWidget(homeUrl_Left);
    homeUrl_Left->setWordWrap(true);
    left->setMaximumWidth(120);
    layout->addWidget(left);

    // Stack index 0 is the console and indices 1 to 4 are Menu2 to Menu5; showMenuPanel relies on
    // this order through panel - 1.
    panels = new QStackedWidget(centre);
    panels->setObjectName(QStringLiteral("panels"));
    auto *console = new QWidget(panels);
    console->setObjectName(QStringLiteral("RzPanel_Menu1"));
    auto *consoleLayout = new QVBoxLayout(console);
    consoleLayout->addWidget(buildMemberPanel());
    consoleLayout->addWidget(buildSelectionPanel());
    consoleLayout->addWidget(buildPages(), 1);
    panels->addWidget(console);
    for (Place place : {Place::Menu2, Place::Menu3, Place::Menu4, Place::Menu5}) panels->addWidget(buildMenuPanel(place));
    layout->addWidget(panels, 1);
    setCentralWidget(centre);
    // Needs menuButtons and panels filled first; it checks the first menu button and shows the
    // console.
    showMenuPanel(1);
}

QWidget *TF_MainForm::buildMenuPanel(Place place)
{
    // The panel's number is the place's offset from Menu2 plus 2, so Menu2 gives RzPanel_Menu2.
    const int number = int(place) - int(Place::Menu2) + 2;
    auto *panel = new QWidget(panels);
    panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(number));
    auto *grid = new QGridLayout(panel);
    int n = 0;
    // Only the entries placed on this panel get a button; they fill three columns in table order.
    for (const MenuEntry &entry : entries) {
        if (entry.place != place) continue;
        auto *button = new QToolButton(panel);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        button->setMinimumSize(150, 90);
        // The entry is captured by value, so each lambda keeps its own copy after the loop ends.
        connect(button, &QToolButton::clicked, this, [this, entry] { runMenuEntry(entry, this); });
        // Button n sits at row n / 3, column n % 3; the fifth button (n = 4) goes to row 1, column
        // 1.
        grid->addWidget(button, n / 3, n % 3);
        ++n;
    }
    // The stretch row after the last used row and the stretch column 3 keep the buttons packed at
    // the top left; with five buttons in rows 0 and 1, row 2 stretches.
    grid->setRowStretch(n / 3 + 1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

// Creates a console action button and records it in consoleEntryButtons, so applyRights can enable
// it by the entry's right.
QPushButton *TF_MainForm::entryButton(const MenuEntry &entry, QWidget *parent)
{
    auto *button = new QPushButton(entry.caption, parent);
    button->setObjectName(entry.objectName);
    connect(button, &QPushButton::clicked, this, [this, entry] { runConsoleEntry(entry); });
    consoleEntryButtons.append({entry, button});
    // An entry with a key also gets a shortcut kept in pageKeys, so the picker can switch off a
    // key that clashes with its own.
    if (entry.key) pageKeys << giveKey(button, entry.key);
    return button;
}

// Searches every child by object name on each call, and returns null when no label has that name.
QLabel *TF_MainForm::valueLabel(const char *name) const { return findChild<QLabel *>(QString::fromLatin1(name)); }

QWidget *TF_MainForm::buildMemberPanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("memberPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    // Makes a right-aligned caption label that needs no later access.
    auto caption = [panel](const char *text) {
        auto *label = new QLabel(QString::fromUtf8(text), panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // Every value label is named and added to values; its name must match panelFields and the
    // valueLabel lookups, or it stays blank or stops reacting.
    auto value = [this, panel](const char *name) {
        auto *label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(84);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values << label;
        return label;
    };

    // Card box: pressing Enter runs lookupMember on the typed text.
    tkh = new QLineEdit(panel);
    tkh->setObjectName(QStringLiteral("tkh"));
    tkh->setMaxLength(32);
    tkh->setMinimumWidth(100);  // a whole card number
    connect(tkh, &QLineEdit::returnPressed, this, &TF_MainForm::lookupMember);
    // Opens the list of all members in the picker.
    btnSele = new QToolButton(panel);
    btnSele->setObjectName(QStringLiteral("btnSele"));
    btnSele->setText(QStringLiteral("…"));
    btnSele->setFixedWidth(30);
    btnSele->setToolTip(QStringLiteral("会员列表"));
    connect(btnSele, &QToolButton::clicked, this, &TF_MainForm::btnSeleClick);
    auto *cardBox = new QHBoxLayout;
    cardBox->addWidget(tkh, 1);
    cardBox->addWidget(btnSele);

    grid->addWidget(caption("输入会员卡号："), 0, 0);
    grid->addLayout(cardBox, 0, 1);
    grid->addWidget(caption("会员卡号："), 0, 2);
    grid->addWidget(value("hy_bh"), 0, 3);
    grid->addWidget(caption("会员姓名："), 0, 4);
    grid->addWidget(value("hy_name"), 0, 5);
    grid->addWidget(caption("会员类型："), 0, 6);
    grid->addWidget(value("hk_name"), 0, 7);

    grid->addWidget(caption("会员状态："), 1, 0);
    grid->addWidget(value("hyzt"), 1, 1);
    grid->addWidget(caption("剩余次数："), 1, 2);
    grid->addWidget(value("hy_yxcs"), 1, 3);
    grid->addWidget(caption("卡内余额："), 1, 4);
    grid->addWidget(value("hy_zhje"), 1, 5);
    grid->addWidget(caption("会员积分："), 1, 6);
    grid->addWidget(value("hy_jf"), 1, 7);

    grid->addWidget(caption("累计刷卡："), 2, 0);
    grid->addWidget(value("skcs"), 2, 1);
    grid->addWidget(caption("开卡日期："), 2, 2);
    grid->addWidget(value("hy_kkrq"), 2, 3);
    grid->addWidget(caption("到期日期："), 2, 4);
    grid->addWidget(value("hy_dqrq"), 2, 5);
    grid->addWidget(caption("有效时段："), 2, 6);
    grid->addWidget(value("yxsd"), 2, 7);

    grid->addWidget(caption("上次来访："), 3, 0);
    grid->addWidget(value("hs_rq"), 3, 1);
    grid->addWidget(caption("健身教练："), 3, 2);
    // With a coach set, this button pops the coach menu; with none, it goes straight to choosing
    // one (btnJlClick).
    btnJl = new QToolButton(panel);
    btnJl->setObjectName(QStringLiteral("btnJl"));
    btnJl->setText(QStringLiteral("…"));
    btnJl->setFixedWidth(30);
    btnJl->setToolTip(QStringLiteral("选择教练"));
    connect(btnJl, &QToolButton::clicked, this, &TF_MainForm::btnJlClick);
    // Parented to btnJl, so the menu is deleted together with the button.
    coachMenu = new QMenu(btnJl);
    btnXzjl = coachMenu->addAction(QStringLiteral("选择教练(&Y)"));
    btnXzjl->setObjectName(QStringLiteral("btnXzjl"));
    btnQcjl = coachMenu->addAction(QStringLiteral("清除教练(&Z)"));
    btnQcjl->setObjectName(QStringLiteral("btnQcjl"));
    connect(btnXzjl, &QAction::triggered, this, &TF_MainForm::btnXzjlClick);
    connect(btnQcjl, &QAction::triggered, this, &TF_MainForm::btnQcjlClick);
    auto *coachBox = new QHBoxLayout;
    coachBox->addWidget(value("hy_jl"));
    coachBox->addWidget(btnJl);
    coachBox->addStretch(1);
    grid->addLayout(coachBox, 3, 3);
    grid->addWidget(caption("会籍顾问："), 3, 4);
    grid->addWidget(value("hy_hjgw"), 3, 5);
    grid->addWidget(caption("衣柜编号："), 3, 6);
    // Locker button: its meaning depends on whether the member has a locker and whether it is a
    // temporary one (btnYgClick).
    btnYg = new QToolButton(panel);
    btnYg->setObjectName(QStringLiteral("btnYg"));
    btnYg->setText(QStringLiteral("…"));
    btnYg->setFixedWidth(30);
    btnYg->setToolTip(QStringLiteral("选择衣柜"));
    connect(btnYg, &QToolButton::clicked, this, &TF_MainForm::btnYgClick);
    lockerMenu = new QMenu(btnYg);
    btnYgxf = lockerMenu->addAction(QStringLiteral("衣柜续费(&Y)"));
    btnYgxf->setObjectName(QStringLiteral("btnYgxf"));
    btnHytg = lockerMenu->addAction(QStringLiteral("会员退柜(&Z)"));
    btnHytg->setObjectName(QStringLiteral("btnHytg"));
    connect(btnYgxf, &QAction::triggered, this, &TF_MainForm::btnYgxfClick);
    connect(btnHytg, &QAction::triggered, this, &TF_MainForm::btnHytgClick);
    auto *lockerBox = new QHBoxLayout;
    lockerBox->addWidget(value("yg_sn"));
    lockerBox->addWidget(btnYg);
    lockerBox->addStretch(1);
    grid->addLayout(lockerBox, 3, 7);

    // The expiry date and the balance open the payment dialog.
    for (QLabel *label : values) {
        // This must run after both labels exist; the other value labels keep mouse text selection.
        if (label->objectName() != QLatin1String("hy_dqrq") && label->objectName() != QLatin1String("hy_zhje"))
            continue;
        // Text selection is turned off so that a click acts like a button press on these two
        // labels.
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setCursor(Qt::PointingHandCursor);
        // eventFilter routes a left-button release on either label to paymentValueClick.
        label->installEventFilter(this);
    }

    grid->addWidget(caption("衣柜期限："), 4, 0);
    // The locker's end date renews the rental, or returns a locker of the day.
    QLabel *lockerEnd = value("yc_end");
    // eventFilter turns a left click here into a return for a temporary locker or a renewal
    // otherwise.
    lockerEnd->setCursor(Qt::PointingHandCursor);
    lockerEnd->installEventFilter(this);
    grid->addWidget(lockerEnd, 4, 1);
    grid->addWidget(caption("移动电话："), 4, 2);
    grid->addWidget(value("hy_mobile"), 4, 3);
    grid->addWidget(caption("固定电话："), 4, 4);
    grid->addWidget(value("hy_tele"), 4, 5);

    // The account indicator: shown while the member has consumption on account.
    auto *balls = new QWidget(panel);
    balls->setObjectName(QStringLiteral("accountIndicator"));
    // Two stacked pictures: the light ball normally, the dark one while pressed; releasing the
    // mouse hides the whole indicator until showState runs again.
    auto *ballStack = new QStackedLayout(balls);
    imgBall_Up = new QLabel(balls);
    imgBall_Up->setObjectName(QStringLiteral("imgBall_Up"));
    imgBall_Up->setPixmap(ballPicture(QColor(0xe0, 0x40, 0x40)));
    imgBall_Up->setToolTip(QStringLiteral("该会员有挂帐消费"));
    imgBall_Down = new QLabel(balls);
    imgBall_Down->setObjectName(QStringLiteral("imgBall_Down"));
    imgBall_Down->setPixmap(ballPicture(QColor(0x90, 0x20, 0x20)));
    ballStack->addWidget(imgBall_Up);
    ballStack->addWidget(imgBall_Down);
    imgBall_Up->installEventFilter(this);
    imgBall_Down->installEventFilter(this);
    // Hidden until showState sets it visible from the console's onAccount flag.
    balls->hide();
    grid->addWidget(balls, 4, 6);

    grid->addWidget(caption("提示信息："), 5, 0);
    // Red, word-wrapped message line spanning the remaining seven columns.
    QLabel *message = value("lMsg");
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(message, 5, 1, 1, 7);

    grid->addWidget(caption("其他信息："), 6, 0, Qt::AlignTop);
    // Read-only note area for the member's hy_note, kept to about three lines.
    auto *note = new QPlainTextEdit(panel);
    note->setObjectName(QStringLiteral("hy_note"));
    note->setReadOnly(true);
    ui::memoBox(note);
    note->setMaximumHeight(48);
    grid->addWidget(note, 6, 1, 1, 7);

    // The panel's buttons in a row under the values: the panel fits a
    // screen 1024 pixels wide with room for whole dates.
    auto *buttons = new QHBoxLayout;
    // Entries placed on the member panel come first, ahead of Photo and Clear.
    for (const MenuEntry &entry : std::as_const(entries))
        if (entry.place == Place::MemberPanel) buttons->addWidget(entryButton(entry, panel));
    btnPhoto = makeButton(QStringLiteral("照片操作"), "btnPhoto", panel);
    connect(btnPhoto, &QPushButton::clicked, this, &TF_MainForm::btnPhotoClick);
    btnClear = makeButton(QStringLiteral("清除会员"), "btnClear", panel);
    connect(btnClear, &QPushButton::clicked, this, &TF_MainForm::btnClearClick);
    buttons->addWidget(btnPhoto);
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    grid->addLayout(buttons, 7, 0, 1, 8);
    // Only the value columns stretch, so the captions keep their width.
    for (int column : {1, 3, 5, 7}) grid->setColumnStretch(column, 1);
    return panel;
}

QWidget *TF_MainForm::buildSelectionPanel()
{
    // Created without a parent; the console layout takes ownership when buildCentre adds it.
    picker = new members::MemberPicker;
    picker->setFilterKeys(selectionKeys);
    picker->placeButtonsBesideKey();
    picker->view()->setMinimumHeight(160);
    picker->view()->horizontalHeader()->setStretchLastSection(true);
    connect(picker, &members::MemberPicker::picked, this, [this](const QString &hySn) { openMember(hySn); });
    // F5 clicks the picker's OK button; pickerKey is kept so its key can be compared with the page
    // keys.
    pickerKey = giveKey(picker->okButton(), Qt::Key_F5);
    // While the list is open, its key takes the member shown in it instead of
    // clicking a page's button with the same key.
    connect(picker, &members::MemberPicker::shownChanged, this, [this](bool shown) {
        // When the list hides, the clashing page keys are enabled again.
        for (QShortcut *key : std::as_const(pageKeys))
            if (key->key() == pickerKey->key()) key->setEnabled(!shown);
    });
    return picker;
}

QWidget *TF_MainForm::buildPages()
{
    cxPage = new QTabWidget;
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The visits page gets the console state; the other pages receive the member through
    // showMember.
    visitsPage = new VisitsPage(console(), cxPage);
    paymentsPage = new PaymentsPage(cxPage);
    coachingPage = new CoachingPage(cxPage);
    remindersPage = new RemindersPage(cxPage);
    eventsPage = new EventsPage(cxPage);
    redemptionsPage = new RedemptionsPage(cxPage);
    leavePage = new LeavePage(cxPage);
    // The order must match PageIndex, captions and places, because all four are indexed by the
    // same i.
    pages = {visitsPage, paymentsPage, coachingPage, remindersPage, eventsPage, redemptionsPage, leavePage};
    const char *const captions[] = {"会员消费记录", "会员交费管理", "私教综合管理", "会员提醒记录",
                                    "会员事件记录", "兑换商品记录", "会员请假管理"};
    const Place places[] = {Place::Page1, Place::Page2, Place::Page3, Place::Page4,
                            Place::Page5, Place::Page6, Place::Page7};
    // Adding a page means adding its caption and place as well, since both arrays are indexed by
    // i.
    for (int i = 0; i < pages.size(); ++i) {
        MemberPage *page = pages[i];
        cxPage->addTab(page, QString::fromUtf8(captions[i]));
        // The screens of the menu table stand before the page's own buttons.
        for (const MenuEntry &entry : std::as_const(entries))
            if (entry.place == places[i]) page->addEntryButton(entryButton(entry, page));
        // A change made on a page reloads the console through setHyValue.
        connect(page, &MemberPage::memberChanged, this, &TF_MainForm::setHyValue);
    }
    // Switching tabs loads the newly shown page for the current member, so each page fills only
    // when it is opened.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_MainForm::openPage);
    return cxPage;
}

// ---------------------------------------------------------------- behaviour

void TF_MainForm::showMenuPanel(int panel)
{
    // Panels are numbered 1 to 5; any other number is ignored.
    if (panel < 1 || panel > 5) return;
    menuButtons[panel - 1]->setChecked(true);
    panels->setCurrentIndex(panel - 1);
}

void TF_MainForm::showState()
{
    const ConsoleState &state = console();
    for (const PanelField &field : panelFields)
        if (QLabel *label = valueLabel(field.name)) label->setText(state.*(field.value));
    findChild<QPlainTextEdit *>(QStringLiteral("hy_note"))->setPlainText(state.hy_note);
    // The indicator is visible only while the member has consumption on account.
    findChild<QWidget *>(QStringLiteral("accountIndicator"))->setVisible(state.onAccount);
    imgBall_Up->show();
    // Resets the indicator to the light ball, in case an earlier press left the dark one showing.
    qobject_cast<QStackedLayout *>(imgBall_Up->parentWidget()->layout())->setCurrentWidget(imgBall_Up);
}

void TF_MainForm::applyRights()
{
    ui::runAction(this, [this] {
        // Reads the current role each time, so a change of user is picked up on the next call.
        const ConsoleRights r = consoleRights(app::session().currentRole);
        btnPhoto->setEnabled(r.photo);
        btnXzjl->setEnabled(r.chooseCoach);
        btnQcjl->setEnabled(r.clearCoach);
        btnYgxf->setEnabled(r.lockerRenewal);
        for (MemberPage *page : std::as_const(pages)) page->applyRights(r);
        // Hidden tabs keep their indices, so PageIndex values still address the right page.
        cxPage->setTabVisible(Coaching, r.coachingPage);
        cxPage->setTabVisible(Events, r.eventsPage);
        cxPage->setTabVisible(Leave, r.leavePage);
        for (const auto &[entry, button] : std::as_const(consoleEntryButtons))
            button->setEnabled(!entry.right || admin::granted(app::session().currentRole, *entry.right));
    });
}

void TF_MainForm::clearPages()
{
    // An empty member id tells each page to show nothing; the payments page also takes a card
    // number and name.
    visitsPage->showMember(QString());
    paymentsPage->showMember(QString(), QString(), QString());
    coachingPage->showMember(QString());
    remindersPage->showMember(QString());
    eventsPage->showMember(QString());
    redemptionsPage->showMember(QString());
    leavePage->showMember(QString());
}

void TF_MainForm::btnClearClick()
{
    picker->hide();
    // Switching to Visits first means openPage(Visits) does nothing, so no page reloads for a
    // member that is about to be cleared.
    cxPage->setCurrentIndex(Visits);
    console().clear();
    tkh->clear();
    showState();
    clearPages();
    // Re-applies rights, since the buttons may have been changed while a member was shown.
    applyRights();
    tkh->setFocus();
}

void TF_MainForm::lookupMember()
{
    QList<MemberListRow> found;
    // If runAction reports failure, nothing is cleared and the shown member stays.
    if (!ui::runAction(this, [this, &found] {
            // The cs_mhcx switch decides whether a partial card number also matches.
            found = findMembersByCard(tkh->text(), db::switchOn(app::session().params.cs_mhcx));
        }))
        return;
    if (found.isEmpty()) {
        // The member shown before is not the one at the desk: nothing stays
        // selected for a check-in, a sale or a return.
        picker->hide();
        cxPage->setCurrentIndex(Visits);
        console().clear();
        showState();
        clearPages();
        tkh->clear();
        tkh->setFocus();
        ui::showInfo(texts::notFound, this);
        return;
    }
    // A single match opens at once; with several, the picker opens and its list takes focus so
    // keys can choose.
    if (found.size() == 1) {
        picker->hide();
        openMember(found.first().hy_sn);
        return;
    }
    showSelection(found);
    picker->view()->setFocus();
}

void TF_MainForm::btnSeleClick()
{
    QList<MemberListRow> all;
    // The list opens only if reading all members succeeded.
    if (ui::runAction(this, [&all] { all = allMembers(); })) showSelection(all);
}

void TF_MainForm::showSelection(const QList<MemberListRow> &rows)
{
    picker->showMembers(rows);
}

void TF_MainForm::btnOK4Click() { picker->confirm(); }

void TF_MainForm::openMember(const QString &hySn)
{
    // Visits is selected before clearing; openPage ignores Visits, so no other page reloads for
    // the old member.
    cxPage->setCurrentIndex(Visits);
    console().clear();
    // The card box is emptied and takes the cursor, so the next swipe or
    // typed number starts afresh.
    tkh->clear();
    tkh->setFocus();
    // The lambda returns notFound when loading fails and an empty text otherwise; the panel and
    // pages are refreshed in both cases.
    ui::runAction(this, [this, &hySn]() -> QString {
        if (!console().load(hySn, app::session().params)) {
            showState();
            clearPages();
            return texts::notFound;
        }
        showState();
        // The member's visits and purchases stand behind the expiry box.
        visitsPage->showMember(hySn);
        // Status "1" brings an expiry notice, but the member is still shown.
        if (console().curStatus == QLatin1String("1")) ui::showInfo(texts::memberExpired, this);
        if (console().invalidExpiry) ui::showInfo(refusals::invalidExpiry, this);
        return QString();
    });
}

void TF_MainForm::openPage(int index)
{
    const ConsoleState &state = console();
    switch (index) {
    // The payments page also needs the card number and name, taken from the console.
    case Payments: paymentsPage->showMember(state.curHySn, state.hy_bh, state.hy_name); break;
    case Coaching: coachingPage->showMember(state.curHySn); break;
    case Reminders: remindersPage->showMember(state.curHySn); break;
    case Events: eventsPage->showMember(state.curHySn); break;
    case Redemptions: redemptionsPage->showMember(state.curHySn); break;
    case Leave: leavePage->showMember(state.curHySn); break;
    default: break;  // the visits are listed when a member is shown
    }
}

void TF_MainForm::setHyValue()
{
    // The refresh runs inside runAction, and showState runs even if the refresh failed, so the
    // panel shows what the console holds.
    ui::runAction(this, [] { console().refresh(app::session().params); });
    showState();
    // A refresh may find the member gone; the pages are then emptied to match.
    if (!console().hasMember()) clearPages();
}

void TF_MainForm::liveRefresh()
{
    // Without a member there is nothing to refresh.
    if (!console().hasMember()) return;
    setHyValue();
    // Checked again, because setHyValue may have dropped the member.
    if (!console().hasMember()) return;
    // Visits needs an explicit reload, because openPage does nothing for that tab.
    if (cxPage->currentIndex() == Visits) visitsPage->showMember(console().curHySn);
    else openPage(cxPage->currentIndex());
}

void TF_MainForm::runConsoleEntry(const MenuEntry &entry)
{
    // Entries that need a member do nothing without one.
    if (entry.needsMember && !console().hasMember()) {
        // The keyed actions (sale, return) say why nothing happens.
        if (entry.key) ui::showInfo(texts::chooseMemberFirst, this);
        return;
    }
    // An entry may have no screen; the console and the current page are still refreshed.
    if (entry.open) entry.open(this);
    setHyValue();
    if (cxPage->currentIndex() != Visits) openPage(cxPage->currentIndex());
    else if (console().hasMember()) visitsPage->showMember(console().curHySn);
}

void TF_MainForm::paymentValueClick(bool storedValue)
{
    // Both labels act only while a member is shown.
    if (!console().hasMember()) return;
    // The lambda yields an empty text when the role holds MemberPayment and the refusal text
    // otherwise; the dialog opens only when runAction reports success.
    const bool allowed = ui::runAction(this, []() -> QString {
        return admin::granted(app::session().currentRole, admin::Right::MemberPayment)
                   ? QString()
                   : admin::refusalText(admin::Right::MemberPayment);
    });
    if (!allowed) return;
    const bool paid = members::openPayment(this, console().curHySn, storedValue);
    setHyValue();
    // The payments page reloads only when a payment was made and its tab is showing.
    if (paid && cxPage->currentIndex() == Payments) openPage(Payments);
}

void TF_MainForm::btnJlClick()
{
    if (!console().hy_jl.isEmpty()) {
        // The menu pops up just under the button: the global point of the button's bottom-left
        // corner.
        coachMenu->popup(btnJl->mapToGlobal(QPoint(0, btnJl->height())));
        return;
    }
    btnXzjlClick();
}

void TF_MainForm::btnXzjlClick()
{
    ConsoleState &state = console();
    if (!state.hasMember()) return;
    app::Session &s = app::session();
    // The coach choice stops here when coachChoiceRefusal returns a refusal for the role.
    if (!ui::runAction(this, [&] { return coachChoiceRefusal(s.currentRole); })) return;
    // handoverText carries the chosen name back from the dialog; clearing it before and after the
    // dialog keeps stale text from being taken.
    s.handoverText.clear();
    TF_Hyxf_Jl *dialog = ui::keptScreen(coachDialog, this);
    dialog->exec();
    const QString name = s.handoverText;
    s.handoverText.clear();
    // An empty name means the dialog closed without a choice.
    if (name.isEmpty()) return;
    // Only when the dialog asks to remember the coach is it stored for the member; if storing
    // fails, the console keeps the old coach.
    if (dialog->rememberCoach()
        && !ui::runAction(this, [&] { return setMemberCoach(s.currentRole, state.curHySn, name); }))
        return;
    state.hy_jl = name;  // the coach of the next check-in
    showState();
}

void TF_MainForm::btnQcjlClick()
{
    // Clears only the console's coach for the next check-in; nothing is stored.
    console().hy_jl.clear();
    showState();
}

void TF_MainForm::btnPhotoClick()
{
    if (!console().hasMember()) return;
    app::Session &s = app::session();
    // handoverText hands the member's id to the photo dialog and is cleared once the dialog
    // closes.
    s.handoverText = console().curHySn;
    ui::keptScreen(photoDialog, this)->exec();
    s.handoverText.clear();
}

void TF_MainForm::btnYgClick()
{
    const ConsoleState &state = console();
    if (!state.hasMember()) return;
    // With a locker, a temporary one is returned at once; any other locker opens the renewal and
    // return menu.
    if (!state.yg_sn.isEmpty()) {
        if (state.yc_end == notes::temporaryLocker) btnHytgClick();
        else lockerMenu->popup(btnYg->mapToGlobal(QPoint(0, btnYg->height())));
        return;
    }
    // Without a locker, choosing one needs the ChooseLocker right; the panel refreshes only when a
    // locker was actually chosen.
    if (!admin::granted(app::session().currentRole, admin::Right::ChooseLocker)) return;
    if (!services::chooseLockerForMember(this, state.curHySn).isEmpty()) lockerChanged();
}

void TF_MainForm::btnYgxfClick()
{
    // Renewal needs a member and the RenewLocker right; the panel refreshes only when the renewal
    // went through.
    if (!console().hasMember() || !admin::granted(app::session().currentRole, admin::Right::RenewLocker)) return;
    if (services::openLockerRenewal(this, console().curHySn)) lockerChanged();
}

void TF_MainForm::btnHytgClick()
{
    // The return goes by the locker's number, so a member without a locker gets nothing.
    if (!console().hasMember() || console().yg_sn.isEmpty()) return;
    if (services::openLockerReturn(this, console().yg_sn)) lockerChanged();
}

// The member panel shows the locker as stored now (its end date, "临时租用",
// the overdue note); the events page lists the rental rows.
void TF_MainForm::lockerChanged()
{
    // The events page reloads only if it is the tab being shown.
    setHyValue();
    if (cxPage->currentIndex() == Events) openPage(Events);
}

bool TF_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Pressing the light ball swaps in the dark one; the event is consumed.
    if (watched == imgBall_Up && event->type() == QEvent::MouseButtonPress) {
        qobject_cast<QStackedLayout *>(imgBall_Up->parentWidget()->layout())->setCurrentWidget(imgBall_Down);
        return true;
    }
    // Releasing over either ball hides the whole indicator until the next showState.
    if ((watched == imgBall_Up || watched == imgBall_Down) && event->type() == QEvent::MouseButtonRelease) {
        imgBall_Up->parentWidget()->hide();
        return true;
    }
    // Only a left-button release counts; valueLabel searches the children each time this test
    // runs.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == valueLabel("hy_dqrq") || watched == valueLabel("hy_zhje"))) {
        // The balance label opens the stored-value payment (true); the expiry date opens the other
        // kind (false).
        paymentValueClick(watched == valueLabel("hy_zhje"));
        return true;
    }
    // A left click here is consumed even when no member is shown or the end date is empty.
    if (watched == valueLabel("yc_end") && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const ConsoleState &state = console();
        if (state.hasMember() && !state.yc_end.isEmpty()) {
            if (state.yc_end == notes::temporaryLocker) btnHytgClick();
            else btnYgxfClick();
        }
        return true;
    }
    // The help page opens from the left panel's label and from RzStatusPane_Help alike.
    if ((watched == homeUrl_Left || watched == RzStatusPane_Help) && event->type() == QEvent::MouseButtonRelease) {
        openHelpPage(this, helpPage(app::session().params.homeUrl));
        return true;
    }
    // All other events go on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace desk
