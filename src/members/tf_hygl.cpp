/*
 * Lists members in a ui::ListGrid with a totals footer. The list is filtered either by key, card
 * type and status or by the advanced query's criteria, and both paths build a db::Statement that
 * run hands to the grid. The buttons and the right-click menu call the same slots on the current
 * row's hy_sn. Each slot re-queries or refreshes the grid only when the opened dialog or action
 * reports success. On every show, activate sets the buttons from the current role's rights and
 * resets the filters; popupMenu copies the button states onto the menu as it opens.
 */
#include "members/tf_hygl.h"

#include "admin/core/rights.h"

#include "members/core/cardtypes.h"
#include "members/screens.h"
#include "members/tf_hygl_cx.h"
#include "members/tf_hygl_import.h"
#include "members/tf_hygl_prin.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace members {
namespace {

// Buttons are not auto-default, so pressing Enter in the key box does not trigger whichever button
// last had focus.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Actions get object names like the buttons, so each can be looked up by name.
QAction *action(QMenu *menu, const QString &caption, const char *name)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// Characters the key box ignores: codes 33 to 47, "?" and "@".
bool ignoredKey(const QString &text)
{
    // Only single-character texts are tested. An empty text, as from F2 or arrow keys, passes
    // through. For example '#' (35) and '/' (47) are dropped, while 'a' (97) and '0' (48) pass.
    if (text.size() != 1) return false;
    const ushort c = text.at(0).unicode();
    return (c >= 33 && c <= 47) || c == '?' || c == '@';
}

}  // namespace

TF_Hygl::TF_Hygl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    resize(1000, 600);

    tKey = new QLineEdit;
    tKey->setObjectName(QStringLiteral("tKey"));
    tKey->installEventFilter(this);
    comHylx = new QComboBox;
    comHylx->setObjectName(QStringLiteral("comHylx"));
    ComZt = new QComboBox;
    ComZt->setObjectName(QStringLiteral("ComZt"));
    // search passes this list's index as filter.statusIndex, so the order of the entries is the
    // order of the status values: 0 is 全部.
    ComZt->addItems({QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("禁用"), QStringLiteral("注销")});
    auto *btnSearch2 = button(QStringLiteral("查询(F2)"), "btnSearch2");
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Hygl::search);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("会员编号或名称：")));
    filters->addWidget(tKey);
    filters->addWidget(new QLabel(QStringLiteral("会员类型：")));
    filters->addWidget(comHylx);
    filters->addWidget(new QLabel(QStringLiteral("会员状态：")));
    filters->addWidget(ComZt);
    filters->addWidget(btnSearch2);
    // "高级查询": the members by the advanced query's criteria instead of the
    // filters; the plain query when the dialog is left without confirming.
    auto *btnGjcx = button(QStringLiteral("高级查询"), "btnGjcx");
    // criteria is filled only when the advanced dialog is accepted. On a cancel the plain filters
    // run again, so the grid matches what the filter row shows.
    connect(btnGjcx, &QPushButton::clicked, this, [this] {
        AdvancedCriteria criteria;
        if (askAdvancedCriteria(this, criteria)) searchWith(advancedConditions(criteria));
        else search();
    });
    filters->addWidget(btnGjcx);
    filters->addStretch();

    btn_Add = button(QStringLiteral("增加会员"), "btn_Add");
    btn_Modi = button(QStringLiteral("修改会员"), "btn_Modi");
    btn_Dele = button(QStringLiteral("删除会员"), "btn_Dele");
    btn_Hyxf = button(QStringLiteral("会员交费"), "btn_Hyxf");
    auto *btn_Hk = button(QStringLiteral("换卡"), "btn_Hk");
    auto *btn_Zhuxiao = button(QStringLiteral("会员注销"), "btn_Zhuxiao");
    btn_Export = button(QStringLiteral("导出"), "btn_Export");
    auto *btn_Exit = button(QStringLiteral("退出"), "btn_Exit");
    connect(btn_Add, &QPushButton::clicked, this, &TF_Hygl::add);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Hygl::modify);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Hygl::remove);
    connect(btn_Hyxf, &QPushButton::clicked, this, &TF_Hygl::pay);
    connect(btn_Hk, &QPushButton::clicked, this, &TF_Hygl::changeCard);
    connect(btn_Zhuxiao, &QPushButton::clicked, this, &TF_Hygl::toggleCancel);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Hygl::exportList);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // Payments, import, printing and the advanced query join the bar with
    // their screens.
    auto *buttons = new QHBoxLayout;
    // The bar starts in this order. Import and print are then inserted relative to btn_Export, so
    // its position here decides where they land.
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Hyxf, btn_Hk, btn_Zhuxiao, btn_Export, btn_Exit}) buttons->addWidget(b);
    buttons->addStretch();

    // "导入": the member import wizard; "打印": the listed members with the
    // columns the operator chooses. Both need no right.
    btn_Import = button(QStringLiteral("导入"), "btn_Import");
    // Inserting at btn_Export's index puts import just before export. For example, with export at
    // 6, import takes 6 and export moves to 7. Print then goes to export's new index plus one,
    // which is 8, between export and exit.
    buttons->insertWidget(buttons->indexOf(btn_Export), btn_Import);
    connect(btn_Import, &QPushButton::clicked, this, &TF_Hygl::openImport);
    btn_Prin = button(QStringLiteral("打印"), "btn_Prin");
    buttons->insertWidget(buttons->indexOf(btn_Export) + 1, btn_Prin);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Hygl::printList);

    grid_ = new ui::ListGrid;
    grid_->setObjectName(QStringLiteral("cxGrid"));
    using ui::ColumnKind;
    // Each key is a field of the query. currentValue below also reads hy_sn, id and hy_status, and
    // none of them has a column here.
    grid_->setColumns({
        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), ColumnKind::Text, 100},
        {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), ColumnKind::Text, 80},
        {QStringLiteral("hk_name"), QStringLiteral("会员类型"), ColumnKind::Text, 80},
        {QStringLiteral("hy_sex"), QStringLiteral("性别"), ColumnKind::Text, 40},
        {QStringLiteral("hy_jrrq"), QStringLiteral("加入日期"), ColumnKind::Text, 90},
        {QStringLiteral("hy_kkrq"), QStringLiteral("开卡日期"), ColumnKind::Text, 90},
        {QStringLiteral("hy_dqrq"), QStringLiteral("到期日期"), ColumnKind::Text, 90},
        {QStringLiteral("status"), QStringLiteral("会员状态"), ColumnKind::Text, 60},
        {QStringLiteral("hy_yxcs"), QStringLiteral("有效次数"), ColumnKind::Integer, 70},
        {QStringLiteral("hy_yxts"), QStringLiteral("有效天数"), ColumnKind::Integer, 70},
        {QStringLiteral("hy_zje"), QStringLiteral("消费总额"), ColumnKind::Money, 90},
        {QStringLiteral("hy_xfcs"), QStringLiteral("刷卡次数"), ColumnKind::Integer, 70},
        {QStringLiteral("hy_jf"), QStringLiteral("会员积分"), ColumnKind::Decimal, 80},
        {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), ColumnKind::Money, 90},
        {QStringLiteral("hy_mobile"), QStringLiteral("移动电话"), ColumnKind::Text, 100},
        {QStringLiteral("hy_tele"), QStringLiteral("固定电话"), ColumnKind::Text, 100},
        {QStringLiteral("hy_sr"), QStringLiteral("会员生日"), ColumnKind::Text, 70},
        {QStringLiteral("hy_jl"), QStringLiteral("健身教练"), ColumnKind::Text, 80},
        {QStringLiteral("hy_hjgw"), QStringLiteral("会籍顾问"), ColumnKind::Text, 80},
        {QStringLiteral("yg_sn"), QStringLiteral("衣柜编号"), ColumnKind::Text, 70},
        {QStringLiteral("js_name"), QStringLiteral("健身需求"), ColumnKind::Text, 100},
        {QStringLiteral("hy_note"), QStringLiteral("备注说明"), ColumnKind::Text, 160},
    });
    // Footer totals are set for these six numeric columns, each shown after its caption.
    grid_->setSums({
        {QStringLiteral("hy_yxcs"), QStringLiteral("有效次数：")},
        {QStringLiteral("hy_yxts"), QStringLiteral("有效天数：")},
        {QStringLiteral("hy_zje"), QStringLiteral("消费总额：")},
        {QStringLiteral("hy_xfcs"), QStringLiteral("刷卡次数：")},
        {QStringLiteral("hy_jf"), QStringLiteral("会员积分：")},
        {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额：")},
    });
    // The filter sits on the viewport, not the view, because mouse events over the cells are
    // delivered to the viewport.
    grid_->view()->viewport()->installEventFilter(this);
    // A modify request from the grid follows the same right as the button: while btn_Modi is
    // disabled, the request is ignored.
    connect(grid_, &ui::ListGrid::modifyRequested, this, [this] {
        if (btn_Modi->isEnabled()) modify();
    });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu"));
    mnuAdd = action(menu_, QStringLiteral("增加会员(&T)"), "mnuAdd");
    mnuModi = action(menu_, QStringLiteral("修改会员(&U)"), "mnuModi");
    mnuDele = action(menu_, QStringLiteral("删除会员(&V)"), "mnuDele");
    mnuZhuxiao = action(menu_, QStringLiteral("注销(&W)"), "mnuZhuxiao");
    mnuPrin = action(menu_, QStringLiteral("打印(&X)"), "mnuPrin");
    mnuImport = action(menu_, QStringLiteral("导入(&Y)"), "mnuImport");
    mnuExport = action(menu_, QStringLiteral("导出(&Z)"), "mnuExport");
    connect(mnuAdd, &QAction::triggered, this, &TF_Hygl::add);
    connect(mnuModi, &QAction::triggered, this, &TF_Hygl::modify);
    connect(mnuDele, &QAction::triggered, this, &TF_Hygl::remove);
    connect(mnuZhuxiao, &QAction::triggered, this, &TF_Hygl::toggleCancel);
    connect(mnuPrin, &QAction::triggered, this, &TF_Hygl::printList);
    connect(mnuImport, &QAction::triggered, this, &TF_Hygl::openImport);
    connect(mnuExport, &QAction::triggered, this, &TF_Hygl::exportList);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
    // Members added, paid for or changed at another desk show at once.
    ui::followChanges(this, {db::Family::Members}, [this] { ui::refreshShownGrids({grid_}); });
}

void TF_Hygl::showEvent(QShowEvent *event)
{
    // activate runs after the base show handling on every show, so rights, card types and filters
    // are read again each time the dialog is opened.
    ui::BaseDialog::showEvent(event);
    activate();
}

void TF_Hygl::activate()
{
    using admin::Right;
    // Rights come from the session's current role at activation time. Import, print, change card
    // and cancel are not gated here.
    const auto granted = [](Right right) { return admin::granted(app::session().currentRole, right); };
    btn_Hyxf->setEnabled(granted(Right::MemberPayment));
    btn_Add->setEnabled(granted(Right::AddMember));
    btn_Modi->setEnabled(granted(Right::ModifyMember));
    btn_Dele->setEnabled(granted(Right::DeleteMember));
    btn_Export->setEnabled(granted(Right::ExportMembers));
    // The card types are refilled on each activation so newly added types appear. Any failure is
    // left to runAction, and the filters are then reset before the first search.
    ui::runAction(this, [&] { ui::fillComboKeyed(comHylx, cardTypeItems(), QStringLiteral("所有类型")); });
    comHylx->setCurrentIndex(0);
    ComZt->setCurrentIndex(0);
    tKey->clear();
    search();
}

void TF_Hygl::search()
{
    MemberFilter filter;
    filter.key = tKey->text();
    filter.typeKey = ui::comboKey(comHylx, comHylx->currentIndex());
    filter.statusIndex = ComZt->currentIndex();
    run(memberListStatement(filter));
}

void TF_Hygl::searchWith(const db::Statement &criteria) { run(memberListStatement(criteria)); }

void TF_Hygl::run(const db::Statement &statement)
{
    // The grid keeps the statement it last ran, and printList later reads it back through sql()
    // and binds(). Errors are left to runAction.
    ui::runAction(this, [&] { grid_->setQuery(statement.sql, statement.binds); });
}

void TF_Hygl::keyPressEvent(QKeyEvent *event)
{
    // F2 searches, as the button caption says. Every other key, Esc included, goes to the base
    // dialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

bool TF_Hygl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tKey && event->type() == QEvent::KeyPress) {
        // Returning true swallows the key, so the character never reaches tKey.
        if (ignoredKey(static_cast<QKeyEvent *>(event)->text())) return true;
    }
    if (watched == grid_->view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the right button's release is consumed. Left clicks and other events go on to the
        // view for selection.
        if (mouse->button() == Qt::RightButton) {
            popupMenu()->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return ui::BaseDialog::eventFilter(watched, event);
}

QMenu *TF_Hygl::popupMenu()
{
    // Each menu entry mirrors its button's enabled state, so the menu obeys the same rights that
    // activate applied.
    mnuAdd->setEnabled(btn_Add->isEnabled());
    mnuModi->setEnabled(btn_Modi->isEnabled());
    mnuDele->setEnabled(btn_Dele->isEnabled());
    mnuPrin->setEnabled(btn_Prin->isEnabled());
    mnuImport->setEnabled(btn_Import->isEnabled());
    mnuExport->setEnabled(btn_Export->isEnabled());
    // hy_status 2 is the state that toggleCancel treats as cancelled. With no rows listed, the
    // entry reads 注销.
    const bool cancelled = grid_->rowCount() > 0 && grid_->currentValue(QStringLiteral("hy_status")).toInt() == 2;
    mnuZhuxiao->setText(cancelled ? QStringLiteral("取消注销") : QStringLiteral("注销"));
    return menu_;
}

void TF_Hygl::openImport()
{
    // The import dialog is kept in a function-local QPointer and prepared again on each open. The
    // list is searched afterwards whatever the dialog's result.
    static QPointer<TF_Hygl_Import> screen;
    TF_Hygl_Import *dialog = ui::keptScreen(screen, this);
    dialog->prepare();
    dialog->exec();
    search();
}

void TF_Hygl::printList()
{
    // An empty grid prints nothing. Otherwise the grid's own last statement is passed, so the
    // print covers exactly the listed members, whichever query produced them.
    if (grid_->rowCount() == 0) return;
    openMemberPrint(this, {grid_->sql(), grid_->binds()});
}

QString TF_Hygl::currentSn()
{
    // Empty when no rows are listed or none is current. Every member action returns early on this
    // empty value.
    if (grid_->rowCount() == 0 || grid_->currentRow() < 0) return QString();
    return grid_->currentValue(QStringLiteral("hy_sn")).toString();
}

void TF_Hygl::add()
{
    // After a member is created, the filters run again. After modify, pay, change card, delete and
    // cancel, only the current query is refreshed.
    if (openMemberAdd(this)) search();
}

void TF_Hygl::modify()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    if (openMemberModify(this, sn)) grid_->refresh();
}

void TF_Hygl::pay()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // openPayment is called without storedValue, so payment always opens on the renewal page from
    // this list.
    if (openPayment(this, sn)) grid_->refresh();
}

void TF_Hygl::changeCard()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    if (openCardChange(this, sn)) grid_->refresh();
}

void TF_Hygl::remove()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // The deletion is confirmed first, because it removes the member's payment and consumption
    // records as well.
    if (!ui::askYesNo(QStringLiteral("您的操作将删除该会员的缴费记录，\n\n消费记录等所有信息，是否确认删除？"), this)) return;
    // The refresh is gated on runAction's result, so a failed delete leaves the rows as they are
    // shown.
    if (ui::runAction(this, [&] { deleteMember(sn); })) grid_->refresh();
}

void TF_Hygl::toggleCancel()
{
    if (currentSn().isEmpty()) return;
    // cancelMember and restoreMember take the row's id, not its hy_sn.
    const int id = grid_->currentValue(QStringLiteral("id")).toInt();
    // The state is read from the listed row before asking. Status 2 leads to the restore question
    // and restoreMember; any other value leads to cancelMember.
    const bool cancelled = grid_->currentValue(QStringLiteral("hy_status")).toInt() == 2;
    const QString question = cancelled ? QStringLiteral("该会员当前已是注销状态，是否取消注销？")
                                       : QStringLiteral("确定要注销该会员吗？");
    if (!ui::askYesNo(question, this)) return;
    const bool done = ui::runAction(this, [&] {
        if (cancelled)
            restoreMember(id);
        else
            cancelMember(id);
    });
    if (done) grid_->refresh();
}

void TF_Hygl::exportList()
{
    // An empty grid is not exported. The export right is enforced through btn_Export being
    // disabled, and mnuExport copies that state.
    if (grid_->rowCount() == 0) return;
    ui::exportGrid(grid_, this);
}

}  // namespace members
