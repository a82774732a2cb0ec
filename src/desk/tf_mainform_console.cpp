// The console of the main window: menu panels, member lookup, the member
// panel, the pages and the actions on the member shown.
#include "desk/tf_mainform.h"

#include "desk/core/checkin.h"
#include "desk/core/deskactions.h"
#include "desk/tf_hyxf_dj.h"
#include "desk/tf_hyxf_jl.h"
#include "desk/tf_hyxf_pic.h"
#include "members/screens.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/sql.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace desk {
namespace {

enum PageIndex { Visits, Payments, Coaching, Reminders, Events, Redemptions, Leave };

ui::GridColumn col(const char *field, const char *caption, ui::ColumnKind kind = ui::ColumnKind::Text, int width = 90)
{
    ui::GridColumn column;
    column.field = QString::fromLatin1(field);
    column.caption = QString::fromUtf8(caption);
    column.kind = kind;
    column.width = width;
    return column;
}

ui::GridSum sum(const char *field, const char *caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption)}; }

// The member panel's value labels and the console values they show.
struct PanelField {
    const char *name;
    QString ConsoleState::*value;
};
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

QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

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
        connect(button, &QPushButton::clicked, this, [this, i] { showMenuPanel(i + 1); });
    }
    leftLayout->addStretch(1);
    homeUrl_Left = new QLabel(left);
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setText(QStringLiteral("管理软件  澄川是专家"));
    homeUrl_Left->setCursor(Qt::PointingHandCursor);
    homeUrl_Left->installEventFilter(this);
    leftLayout->addWidget(homeUrl_Left);
    layout->addWidget(left);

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
    showMenuPanel(1);
}

QWidget *TF_MainForm::buildMenuPanel(Place place)
{
    const int number = int(place) - int(Place::Menu2) + 2;
    auto *panel = new QWidget(panels);
    panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(number));
    auto *grid = new QGridLayout(panel);
    int n = 0;
    for (const MenuEntry &entry : entries) {
        if (entry.place != place) continue;
        auto *button = new QToolButton(panel);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        button->setMinimumSize(150, 90);
        connect(button, &QToolButton::clicked, this, [this, entry] { runMenuEntry(entry, this); });
        grid->addWidget(button, n / 3, n % 3);
        ++n;
    }
    grid->setRowStretch(n / 3 + 1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QPushButton *TF_MainForm::entryButton(const MenuEntry &entry, QWidget *parent)
{
    auto *button = new QPushButton(entry.caption, parent);
    button->setObjectName(entry.objectName);
    connect(button, &QPushButton::clicked, this, [this, entry] { runConsoleEntry(entry); });
    consoleEntryButtons.append({entry, button});
    return button;
}

void TF_MainForm::addEntryButtons(Place place, QWidget *parent, QBoxLayout *layout)
{
    for (const MenuEntry &entry : entries)
        if (entry.place == place) layout->addWidget(entryButton(entry, parent));
}

QLabel *TF_MainForm::valueLabel(const char *name) const { return findChild<QLabel *>(QString::fromLatin1(name)); }

QWidget *TF_MainForm::buildMemberPanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("memberPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    auto caption = [panel](const char *text) {
        auto *label = new QLabel(QString::fromUtf8(text), panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    auto value = [this, panel](const char *name) {
        auto *label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(110);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values << label;
        return label;
    };

    tkh = new QLineEdit(panel);
    tkh->setObjectName(QStringLiteral("tkh"));
    tkh->setMaxLength(32);
    connect(tkh, &QLineEdit::returnPressed, this, &TF_MainForm::lookupMember);
    btnSele = new QToolButton(panel);
    btnSele->setObjectName(QStringLiteral("btnSele"));
    btnSele->setText(QStringLiteral("…"));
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
    btnJl = new QToolButton(panel);
    btnJl->setObjectName(QStringLiteral("btnJl"));
    btnJl->setText(QStringLiteral("…"));
    btnJl->setToolTip(QStringLiteral("选择教练"));
    connect(btnJl, &QToolButton::clicked, this, &TF_MainForm::btnJlClick);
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
    grid->addWidget(value("yg_sn"), 3, 7);

    // The expiry date and the balance open the payment dialog.
    for (QLabel *label : values) {
        if (label->objectName() != QLatin1String("hy_dqrq") && label->objectName() != QLatin1String("hy_zhje"))
            continue;
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    grid->addWidget(caption("衣柜期限："), 4, 0);
    grid->addWidget(value("yc_end"), 4, 1);
    grid->addWidget(caption("移动电话："), 4, 2);
    grid->addWidget(value("hy_mobile"), 4, 3);
    grid->addWidget(caption("固定电话："), 4, 4);
    grid->addWidget(value("hy_tele"), 4, 5);

    // The account indicator: shown while the member has consumption on account.
    auto *balls = new QWidget(panel);
    balls->setObjectName(QStringLiteral("accountIndicator"));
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
    balls->hide();
    grid->addWidget(balls, 4, 6);

    grid->addWidget(caption("提示信息："), 5, 0);
    QLabel *message = value("lMsg");
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(message, 5, 1, 1, 7);

    grid->addWidget(caption("其他信息："), 6, 0, Qt::AlignTop);
    auto *note = new QPlainTextEdit(panel);
    note->setObjectName(QStringLiteral("hy_note"));
    note->setReadOnly(true);
    note->setMaximumHeight(48);
    grid->addWidget(note, 6, 1, 1, 7);

    auto *buttons = new QVBoxLayout;
    addEntryButtons(Place::MemberPanel, panel, buttons);
    btnPhoto = makeButton(QStringLiteral("照片操作"), "btnPhoto", panel);
    connect(btnPhoto, &QPushButton::clicked, this, &TF_MainForm::btnPhotoClick);
    btnClear = makeButton(QStringLiteral("清除会员"), "btnClear", panel);
    connect(btnClear, &QPushButton::clicked, this, &TF_MainForm::btnClearClick);
    buttons->addWidget(btnPhoto);
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 8, 7, 1);
    grid->setColumnStretch(7, 1);
    return panel;
}

QWidget *TF_MainForm::buildSelectionPanel()
{
    RzPanel_Hy = new QFrame;
    RzPanel_Hy->setObjectName(QStringLiteral("RzPanel_Hy"));
    RzPanel_Hy->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(RzPanel_Hy);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入会员卡号或姓名："), RzPanel_Hy));
    tKey = new QLineEdit(RzPanel_Hy);
    tKey->setObjectName(QStringLiteral("tKey"));
    connect(tKey, &QLineEdit::textChanged, this, &TF_MainForm::fillSelection);
    top->addWidget(tKey, 1);
    btnOK4 = makeButton(QStringLiteral("确定(F5)"), "btnOK4", RzPanel_Hy);
    btnExit4 = makeButton(QStringLiteral("取消(Esc)"), "btnExit4", RzPanel_Hy);
    connect(btnOK4, &QPushButton::clicked, this, &TF_MainForm::btnOK4Click);
    connect(btnExit4, &QPushButton::clicked, RzPanel_Hy, &QWidget::hide);
    top->addWidget(btnOK4);
    top->addWidget(btnExit4);
    layout->addLayout(top);

    selectionModel = new QStandardItemModel(0, 5, this);
    selectionModel->setHorizontalHeaderLabels({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                               QStringLiteral("会员类型"), QStringLiteral("加入日期"),
                                               QStringLiteral("备注")});
    selectionView = new QTableView(RzPanel_Hy);
    selectionView->setObjectName(QStringLiteral("cxGrid1"));
    selectionView->setModel(selectionModel);
    selectionView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    selectionView->setSelectionBehavior(QAbstractItemView::SelectRows);
    selectionView->setSelectionMode(QAbstractItemView::SingleSelection);
    selectionView->verticalHeader()->hide();
    selectionView->horizontalHeader()->setStretchLastSection(true);
    selectionView->setMinimumHeight(200);
    connect(selectionView, &QTableView::doubleClicked, this, &TF_MainForm::btnOK4Click);
    layout->addWidget(selectionView);
    RzPanel_Hy->hide();
    return RzPanel_Hy;
}

QWidget *TF_MainForm::buildPages()
{
    cxPage = new QTabWidget;
    cxPage->setObjectName(QStringLiteral("cxPage"));
    const char *const captions[] = {"会员消费记录", "会员交费管理", "私教综合管理", "会员提醒记录",
                                    "会员事件记录", "兑换商品记录", "会员请假管理"};
    QList<QVBoxLayout *> layouts;
    QList<QHBoxLayout *> buttonRows;
    for (int i = 0; i < 7; ++i) {
        auto *tab = new QWidget(cxPage);
        tab->setObjectName(QStringLiteral("cxTab%1").arg(i + 1));
        tabs << tab;
        layouts << new QVBoxLayout(tab);
        buttonRows << new QHBoxLayout;
        cxPage->addTab(tab, QString::fromUtf8(captions[i]));
    }
    auto grid = [this](QWidget *parent, const char *name) {
        auto *g = new ui::ListGrid(parent);
        g->setObjectName(QString::fromLatin1(name));
        return g;
    };
    using K = ui::ColumnKind;

    // Visits and purchases.
    gridHysk = grid(tabs[Visits], "gridHysk");
    gridHysk->setColumns({col("hs_rq", "登记时间", K::Text, 160), col("hs_jl", "教练")});
    gridHyxf = grid(tabs[Visits], "gridHyxf");
    gridHyxf->setColumns({col("hx_rq", "消费日期", K::Text, 160), col("g_sn", "商品编号"), col("g_name", "商品名称", K::Text, 120),
                          col("dw_name", "单位", K::Text, 50), col("hx_dj", "单价", K::Money), col("hx_sl", "数量", K::Decimal, 70),
                          col("hx_dzl", "折扣率", K::Decimal, 60), col("hx_zje", "总金额", K::Money),
                          col("a_name", "操作员", K::Text, 70), col("hx_note", "备注", K::Text, 120)});
    gridHyxf->setSums({sum("hx_sl", "数量："), sum("hx_zje", "总金额：")});
    auto *visitRow = new QHBoxLayout;
    visitRow->addWidget(gridHysk, 1);
    visitRow->addWidget(gridHyxf, 3);
    layouts[Visits]->addLayout(visitRow, 1);
    btn_Jsdj = makeButton(QStringLiteral("健身登记(F8)"), "btn_Jsdj", tabs[Visits]);
    connect(btn_Jsdj, &QPushButton::clicked, this, &TF_MainForm::btnJsdjClick);

    // Payments.
    gridHyjfjl = grid(tabs[Payments], "gridHyjfjl");
    gridHyjfjl->setColumns({col("xf_rq", "充值日期", K::Text, 140), col("xf_je", "充值金额", K::Money),
                            col("xf_yhje", "优惠金额", K::Money), col("xf_ztsm", "充值说明", K::Text, 160),
                            col("a_name", "操作员", K::Text, 70), col("xf_note", "备注", K::Text, 140)});
    gridHyjfjl->setSums({sum("xf_je", "充值金额："), sum("xf_yhje", "优惠金额：")});
    layouts[Payments]->addWidget(gridHyjfjl, 1);
    btn_Prin = makeButton(QStringLiteral("打印"), "btn_Prin", tabs[Payments]);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_MainForm::btnPrinClick);

    // Coaching: lessons left, and lessons taken.
    gridSjjl = grid(tabs[Coaching], "gridSjjl");
    gridSjjl->setKeyField(QString());
    gridSjjl->setColumns({col("u_name", "教练姓名"), col("sx_name", "项目名称", K::Text, 120), col("sysl", "数量", K::Integer, 60),
                          col("zt", "是否赠送", K::Text, 60)});
    gridSjjl->setSums({sum("sysl", "数量：")});
    gridSjxf = grid(tabs[Coaching], "gridSjxf");
    gridSjxf->setColumns({col("sx_rq", "消费日期", K::Text, 140), col("sx_sl", "消费数量", K::Integer, 70), col("u_name", "教练"),
                          col("sx_name", "项目名称", K::Text, 120), col("a_name", "操作员", K::Text, 70),
                          col("sx_note", "备注", K::Text, 140)});
    gridSjxf->setSums({sum("sx_sl", "消费数量：")});
    auto *coachingRow = new QHBoxLayout;
    coachingRow->addWidget(gridSjjl, 2);
    coachingRow->addWidget(gridSjxf, 3);
    layouts[Coaching]->addLayout(coachingRow, 1);

    // Reminders.
    gridTx = grid(tabs[Reminders], "gridTx");
    gridTx->setColumns({col("txfs", "提醒类型"), col("tx_sj", "提醒时间", K::Text, 140), col("tx_note", "提醒内容", K::Text, 300)});
    layouts[Reminders]->addWidget(gridTx, 1);
    btn_DeleTx = makeButton(QStringLiteral("删除提醒"), "btn_DeleTx", tabs[Reminders]);
    connect(btn_DeleTx, &QPushButton::clicked, this, &TF_MainForm::btnDeleTxClick);

    // Events, with their filter row.
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询日期："), tabs[Events]));
    tdate1 = new QDateEdit(tabs[Events]);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(tabs[Events]);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit *edit : {tdate1, tdate2}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    btnMenu = new QToolButton(tabs[Events]);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    periodMenu = new ui::PeriodMenu(tdate1, tdate2, btnMenu);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_MainForm::searchEvents);
    comSjlx = new QComboBox(tabs[Events]);
    comSjlx->setObjectName(QStringLiteral("comSjlx"));
    comSjlx->setMinimumWidth(140);
    btnSearch1 = makeButton(QStringLiteral("查询"), "btnSearch1", tabs[Events]);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_MainForm::searchEvents);
    filter->addWidget(tdate1);
    filter->addWidget(new QLabel(QStringLiteral("至"), tabs[Events]));
    filter->addWidget(tdate2);
    filter->addWidget(btnMenu);
    filter->addWidget(new QLabel(QStringLiteral("事件类型："), tabs[Events]));
    filter->addWidget(comSjlx);
    filter->addWidget(btnSearch1);
    filter->addStretch(1);
    gridHysj = grid(tabs[Events], "gridHysj");
    gridHysj->setColumns({col("hj_rq", "事件日期", K::Text, 140), col("lx_name", "事件类型"), col("hj_val", "数值数据", K::Integer, 70),
                          col("a_name", "操作员", K::Text, 70), col("hj_note", "事件内容", K::Text, 300)});
    gridHysj->setSums({sum("hj_val", "数值数据：")});
    layouts[Events]->addWidget(gridHysj, 1);
    layouts[Events]->addLayout(filter);
    btn_Dele2 = makeButton(QStringLiteral("删除"), "btn_Dele2", tabs[Events]);
    connect(btn_Dele2, &QPushButton::clicked, this, &TF_MainForm::btnDele2Click);

    // Redemptions.
    gridDhsp = grid(tabs[Redemptions], "gridDhsp");
    gridDhsp->setColumns({col("g_sn", "商品编号"), col("g_name", "商品名称", K::Text, 120), col("dh_rq", "兑换日期", K::Text, 140),
                          col("dh_sl", "兑换数量", K::Integer, 70), col("dh_jf", "兑换积分", K::Integer, 70),
                          col("a_name", "操作员", K::Text, 70), col("dh_note", "备注", K::Text, 140)});
    gridDhsp->setSums({sum("dh_sl", "兑换数量："), sum("dh_jf", "兑换积分：")});
    layouts[Redemptions]->addWidget(gridDhsp, 1);
    btn_DeleSp = makeButton(QStringLiteral("删除商品"), "btn_DeleSp", tabs[Redemptions]);
    connect(btn_DeleSp, &QPushButton::clicked, this, &TF_MainForm::btnDeleSpClick);

    // Leave.
    gridHyqj = grid(tabs[Leave], "gridHyqj");
    gridHyqj->setColumns({col("hq_qjrq", "登记日期"), col("hq_begin", "开始日期"), col("hq_end", "结束日期"),
                          col("hq_ts", "请假天数", K::Integer, 70), col("a_name", "操作员", K::Text, 70),
                          col("hq_note", "备注", K::Text, 200)});
    gridHyqj->setSums({sum("hq_ts", "请假天数：")});
    layouts[Leave]->addWidget(gridHyqj, 1);
    btn_DeleQj = makeButton(QStringLiteral("删除请假"), "btn_DeleQj", tabs[Leave]);
    connect(btn_DeleQj, &QPushButton::clicked, this, &TF_MainForm::btnDeleQjClick);

    // Button rows: the screens of the menu table first, then the console's own.
    const Place pagePlaces[] = {Place::Page1, Place::Page2, Place::Page3, Place::Page4,
                                Place::Page5, Place::Page6, Place::Page7};
    const QList<QPushButton *> own[] = {{btn_Jsdj}, {btn_Prin}, {}, {btn_DeleTx}, {btn_Dele2}, {btn_DeleSp}, {btn_DeleQj}};
    for (int i = 0; i < 7; ++i) {
        addEntryButtons(pagePlaces[i], tabs[i], buttonRows[i]);
        for (QPushButton *button : own[i]) buttonRows[i]->addWidget(button);
        buttonRows[i]->addStretch(1);
        layouts[i]->addLayout(buttonRows[i]);
    }
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_MainForm::openPage);
    return cxPage;
}

// ---------------------------------------------------------------- behaviour

void TF_MainForm::showMenuPanel(int panel)
{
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
    findChild<QWidget *>(QStringLiteral("accountIndicator"))->setVisible(state.onAccount);
    imgBall_Up->show();
    qobject_cast<QStackedLayout *>(imgBall_Up->parentWidget()->layout())->setCurrentWidget(imgBall_Up);
}

void TF_MainForm::applyRights()
{
    try {
        const ConsoleRights r = consoleRights(app::session().currentRole);
        btnPhoto->setEnabled(r.photo);
        btn_Jsdj->setEnabled(r.checkIn);
        btn_Prin->setEnabled(r.paymentPrint);
        btn_DeleTx->setEnabled(r.deleteReminder);
        btn_DeleSp->setEnabled(r.deleteRedemption);
        btnXzjl->setEnabled(r.chooseCoach);
        btnQcjl->setEnabled(r.clearCoach);
        cxPage->setTabVisible(Coaching, r.coachingPage);
        cxPage->setTabVisible(Events, r.eventsPage);
        cxPage->setTabVisible(Leave, r.leavePage);
        for (const auto &[entry, button] : consoleEntryButtons)
            button->setEnabled(entry.rightsColumn.isEmpty() || app::hasRight(entry.rightsColumn, entry.position));
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::clearPages()
{
    for (ui::ListGrid *grid : {gridHysk, gridHyxf, gridHyjfjl, gridSjjl, gridSjxf, gridTx, gridHysj, gridDhsp, gridHyqj})
        grid->clear();
}

void TF_MainForm::btnClearClick()
{
    RzPanel_Hy->hide();
    cxPage->setCurrentIndex(Visits);
    console().clear();
    tkh->clear();
    showState();
    clearPages();
    applyRights();
    tkh->setFocus();
}

void TF_MainForm::lookupMember()
{
    try {
        loadedMembers = findMembersByCard(tkh->text(), db::switchOn(app::session().params.cs_mhcx));
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
        return;
    }
    if (loadedMembers.isEmpty()) {
        tkh->clear();
        tkh->setFocus();
        ui::showInfo(texts::notFound, this);
        return;
    }
    tKey->blockSignals(true);
    tKey->clear();
    tKey->blockSignals(false);
    fillSelection();
    if (loadedMembers.size() == 1) {
        btnOK4Click();
        return;
    }
    RzPanel_Hy->show();
    selectionView->setFocus();
}

void TF_MainForm::btnSeleClick()
{
    try {
        loadedMembers = allMembers();
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
        return;
    }
    tKey->blockSignals(true);
    tKey->clear();
    tKey->blockSignals(false);
    fillSelection();
    RzPanel_Hy->show();
    tKey->setFocus();
}

void TF_MainForm::fillSelection()
{
    shownMembers = filterMembers(loadedMembers, tKey->text());
    selectionModel->removeRows(0, selectionModel->rowCount());
    for (const MemberListRow &row : shownMembers) {
        QList<QStandardItem *> items;
        for (const QString &text : {row.hy_bh, row.hy_name, row.hk_name, row.hy_jrrq, row.hy_note})
            items << new QStandardItem(text);
        selectionModel->appendRow(items);
    }
    if (!shownMembers.isEmpty()) selectionView->selectRow(0);
}

void TF_MainForm::btnOK4Click()
{
    RzPanel_Hy->hide();
    const int row = selectionView->currentIndex().isValid() ? selectionView->currentIndex().row() : 0;
    if (shownMembers.isEmpty() || row >= shownMembers.size()) return;
    const QString hySn = shownMembers.at(row).hy_sn;
    cxPage->setCurrentIndex(Visits);
    console().clear();
    try {
        if (!console().load(hySn, app::session().params)) {
            showState();
            clearPages();
            ui::showInfo(texts::notFound, this);
            return;
        }
        showState();
        if (console().curStatus == QLatin1String("1")) ui::showInfo(texts::memberExpired, this);
        openGrid(gridHysk, visitsQuery(hySn));
        openGrid(gridHyxf, purchasesQuery(hySn));
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::openGrid(ui::ListGrid *grid, const db::Statement &query) { grid->setQuery(query.sql, query.binds); }

void TF_MainForm::openPage(int index)
{
    const QString hySn = console().curHySn;
    try {
        switch (index) {
        case Payments:
            if (hySn.isEmpty()) gridHyjfjl->clear();
            else openGrid(gridHyjfjl, paymentsQuery(hySn));
            break;
        case Coaching:
            if (hySn.isEmpty()) {
                gridSjjl->clear();
                gridSjxf->clear();
            } else {
                openGrid(gridSjjl, coachingBalanceQuery(hySn));
                openGrid(gridSjxf, coachingLessonsQuery(hySn));
            }
            break;
        case Reminders:
            if (hySn.isEmpty()) gridTx->clear();
            else openGrid(gridTx, remindersQuery(hySn));
            break;
        case Events:
            if (hySn.isEmpty()) {
                gridHysj->clear();
                break;
            }
            tdate1->setDate(QDate(db::Clock::today().year(), db::Clock::today().month(), 1));
            tdate2->setDate(db::Clock::today());
            ui::fillComboKeyedTwo(comSjlx, QStringLiteral("cy_sjlx"), QStringLiteral("lx_name"),
                                  QStringLiteral("衣柜租退记录"), QStringLiteral("所有类型"), QStringLiteral("id"),
                                  QStringLiteral("lx_sn"));
            comSjlx->setCurrentIndex(0);
            searchEvents();
            break;
        case Redemptions:
            if (hySn.isEmpty()) gridDhsp->clear();
            else openGrid(gridDhsp, redemptionsQuery(hySn));
            break;
        case Leave:
            if (hySn.isEmpty()) gridHyqj->clear();
            else openGrid(gridHyqj, leaveQuery(hySn));
            break;
        default:
            break;
        }
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::searchEvents()
{
    const QString hySn = console().curHySn;
    if (hySn.isEmpty()) return;
    try {
        openGrid(gridHysj, eventsQuery(hySn, ui::comboKey(comSjlx, comSjlx->currentIndex()), tdate1->date(),
                                       tdate2->date()));
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::setHyValue()
{
    try {
        console().refresh(app::session().params);
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
    showState();
    if (!console().hasMember()) clearPages();
}

void TF_MainForm::reopenVisits()
{
    if (!console().hasMember()) return;
    openGrid(gridHysk, visitsQuery(console().curHySn));
    openGrid(gridHyxf, purchasesQuery(console().curHySn));
}

void TF_MainForm::runConsoleEntry(const MenuEntry &entry)
{
    if (entry.needsMember && !console().hasMember()) return;
    if (entry.open) entry.open(this);
    setHyValue();
    try {
        if (cxPage->currentIndex() == Visits) reopenVisits();
        else openPage(cxPage->currentIndex());
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::paymentValueClick(bool storedValue)
{
    if (!console().hasMember()) return;
    try {
        if (!app::hasRight(QStringLiteral("hygl"), 2)) {
            ui::showInfo(QStringLiteral("您没有权限进行会员交费！"), this);
            return;
        }
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
        return;
    }
    const bool paid = members::openPayment(this, console().curHySn, storedValue);
    setHyValue();
    if (paid && cxPage->currentIndex() == Payments) openPage(Payments);
}

void TF_MainForm::btnJsdjClick()
{
    ConsoleState &state = console();
    if (!state.hasMember()) return;
    app::Session &s = app::session();
    try {
        const CheckinOutcome outcome = consoleCheckIn(state, s.params, [this, &s, &state] {
            s.handoverText = state.curHySn;
            s.handoverMode = state.lMsg;
            if (!checkinDialog) checkinDialog = new TF_Hyxf_Dj(this);
            checkinDialog->exec();
            s.handoverMode.clear();
            return s.handoverText == QLatin1String("ok");
        });
        s.handoverText.clear();
        showState();
        if (outcome.recorded) reopenVisits();
        if (!outcome.message.isEmpty()) ui::showInfo(outcome.message, this);
    } catch (const db::DbError &e) {
        s.handoverText.clear();
        s.handoverMode.clear();
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::btnJlClick()
{
    if (!console().hy_jl.isEmpty()) {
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
    s.handoverText.clear();
    if (!coachDialog) coachDialog = new TF_Hyxf_Jl(this);
    coachDialog->exec();
    const QString name = s.handoverText;
    s.handoverText.clear();
    if (name.isEmpty()) return;
    if (coachDialog->rememberCoach()) {
        try {
            setMemberCoach(state.curHySn, name);
        } catch (const db::DbError &e) {
            ui::showError(e.message(), this);
            return;
        }
    }
    state.hy_jl = name;  // the coach of the next check-in
    showState();
}

void TF_MainForm::btnQcjlClick()
{
    console().hy_jl.clear();
    showState();
}

void TF_MainForm::btnPhotoClick()
{
    if (!console().hasMember()) return;
    app::Session &s = app::session();
    s.handoverText = console().curHySn;
    if (!photoDialog) photoDialog = new TF_Hyxf_Pic(this);
    photoDialog->exec();
    s.handoverText.clear();
}

void TF_MainForm::btnPrinClick()
{
    const ConsoleState &state = console();
    if (!state.hasMember() || gridHyjfjl->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("会员充值记录");
    report.headerLines = {QStringLiteral("会员卡号：") + state.hy_bh, QStringLiteral("会员姓名：") + state.hy_name};
    report.withTime = true;
    report.columns = {{QStringLiteral("xf_rq"), QStringLiteral("日期")},
                      {QStringLiteral("xf_je"), QStringLiteral("充值金额")},
                      {QStringLiteral("xf_yhje"), QStringLiteral("优惠金额")},
                      {QStringLiteral("xf_ztsm"), QStringLiteral("充值说明")},
                      {QStringLiteral("a_name"), QStringLiteral("操作员")},
                      {QStringLiteral("xf_note"), QStringLiteral("备注")}};
    report.sums = {{QStringLiteral("xf_je"), QStringLiteral("充值金额合计：")},
                   {QStringLiteral("xf_yhje"), QStringLiteral("优惠金额合计：")}};
    ui::printGrid(gridHyjfjl, report, this);
}

void TF_MainForm::btnDeleTxClick()
{
    const QString hySn = console().curHySn;
    if (hySn.isEmpty() || gridTx->currentRow() < 0) return;
    if (!ui::askYesNo(texts::askDeleteReminder, this)) return;
    try {
        deleteReminder(hySn, gridTx->currentValue(QStringLiteral("id")).toLongLong());
        gridTx->refresh();
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::btnDele2Click()
{
    const QString hySn = console().curHySn;
    if (hySn.isEmpty() || gridHysj->currentRow() < 0) return;
    if (gridHysj->currentValue(QStringLiteral("dsort")).toString() == QLatin1String("1")) {
        ui::showInfo(texts::lockerRowNoDelete, this);
        return;
    }
    if (!ui::askYesNo(texts::askDeleteEvent, this)) return;
    try {
        deleteEvent(hySn, gridHysj->currentValue(QStringLiteral("id")).toLongLong());
        gridHysj->refresh();
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
}

void TF_MainForm::btnDeleSpClick()
{
    const QString hySn = console().curHySn;
    if (hySn.isEmpty() || gridDhsp->currentRow() < 0) return;
    if (!ui::askYesNo(texts::askDeleteRedemption, this)) return;
    try {
        deleteRedemption(hySn, gridDhsp->currentValue(QStringLiteral("id")).toLongLong());
        gridDhsp->refresh();
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
    setHyValue();
}

void TF_MainForm::btnDeleQjClick()
{
    const QString hySn = console().curHySn;
    if (hySn.isEmpty() || gridHyqj->currentRow() < 0) return;
    if (!leaveCanBeDeleted(gridHyqj->currentValue(QStringLiteral("hq_begin")).toString())) {
        ui::showInfo(texts::leaveStarted, this);
        return;
    }
    if (!ui::askYesNo(texts::askDeleteLeave, this)) return;
    try {
        if (deleteLeave(hySn, gridHyqj->currentValue(QStringLiteral("id")).toLongLong()) == LeaveDeletion::Started)
            ui::showInfo(texts::leaveStarted, this);
        gridHyqj->refresh();
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
    }
    setHyValue();
}

bool TF_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The main window sees the keys of all its controls first.
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F1) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                                              + QStringLiteral("/readme.htm")));
                return true;
            }
            if (key == Qt::Key_F2) {
                if (screenLock()) screenLock()(this);
                return true;
            }
            if (key == Qt::Key_Escape) {
                close();
                return true;
            }
            // The console's buttons named after a key ("健身登记(F8)",
            // "增加消费(F5)", "会员退货(F4)") answer that key while visible.
            if (key == Qt::Key_F8 || key == Qt::Key_F5 || key == Qt::Key_F4) {
                const QString label = key == Qt::Key_F8 ? QStringLiteral("(F8)")
                                      : key == Qt::Key_F5 ? QStringLiteral("(F5)")
                                                          : QStringLiteral("(F4)");
                for (QPushButton *button : findChildren<QPushButton *>()) {
                    if (button->text().endsWith(label) && button->isVisible() && button->isEnabled()) {
                        button->click();
                        return true;
                    }
                }
            }
        }
    }
    if (watched == imgBall_Up && event->type() == QEvent::MouseButtonPress) {
        qobject_cast<QStackedLayout *>(imgBall_Up->parentWidget()->layout())->setCurrentWidget(imgBall_Down);
        return true;
    }
    if ((watched == imgBall_Up || watched == imgBall_Down) && event->type() == QEvent::MouseButtonRelease) {
        imgBall_Up->parentWidget()->hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == valueLabel("hy_dqrq") || watched == valueLabel("hy_zhje"))) {
        paymentValueClick(watched == valueLabel("hy_zhje"));
        return true;
    }
    if (watched == homeUrl_Left && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(app::session().params.homeUrl));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace desk
