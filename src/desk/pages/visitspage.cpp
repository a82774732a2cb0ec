/*
 * Builds the visits page: check-ins beside purchases, and the check-in button bound to F8. A
 * check-in runs consoleCheckIn on the shared ConsoleState. When a confirmation is needed, the
 * member and the message go to the check-in dialog through the session's handover fields, and the
 * answer comes back in handoverText. Afterwards the page may emit memberChanged, relists when a
 * visit was recorded, and shows the outcome's message.
 */
#include "desk/pages/visitspage.h"

#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/core/deskactions.h"
#include "desk/pages/gridcolumns.h"
#include "desk/tf_hyxf_dj.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {
namespace {

// The confirmation waits for the operator: no wait cursor over it.
class OperatorsTurn {
public:
    // The constructor pops one override cursor and the destructor pushes WaitCursor back. For as
    // long as the object lives, the dialog shows without the wait cursor, and the wait cursor
    // returns when the object goes out of scope.
    OperatorsTurn() { QGuiApplication::restoreOverrideCursor(); }
    ~OperatorsTurn() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
};

}  // namespace

VisitsPage::VisitsPage(ConsoleState &state, QWidget *parent) : MemberPage(QStringLiteral("cxTab1"), parent), state_(state)
{
    using K = ui::ColumnKind;
    gridHysk = makeGrid("gridHysk");
    gridHysk->setColumns({column("hs_rq", "登记时间", K::Text, 160), column("hs_jl", "教练")});
    gridHyxf = makeGrid("gridHyxf");
    gridHyxf->setColumns({column("hx_rq", "消费日期", K::Text, 160), column("g_sn", "商品编号"),
                          column("g_name", "商品名称", K::Text, 120), column("dw_name", "单位", K::Text, 50),
                          column("hx_dj", "单价", K::Money), column("hx_sl", "数量", K::Decimal, 70),
                          column("hx_dzl", "折扣率", K::Decimal, 60), column("hx_zje", "总金额", K::Money),
                          column("a_name", "操作员", K::Text, 70), column("hx_note", "备注", K::Text, 120)});
    gridHyxf->setSums({sum("hx_sl", "数量："), sum("hx_zje", "总金额：")});
    auto *row = new QHBoxLayout;
    row->addWidget(gridHysk, 1);
    row->addWidget(gridHyxf, 3);
    content()->addLayout(row, 1);

    btn_Jsdj = addButton(QStringLiteral("健身登记(F8)"), "btn_Jsdj");
    giveKey(btn_Jsdj, Qt::Key_F8);
    connect(btn_Jsdj, &QPushButton::clicked, this, &VisitsPage::btnJsdjClick);
}

void VisitsPage::showMember(const QString &hySn)
{
    hySn_ = hySn;
    ui::runAction(this, [this] { showLists(); });
}

void VisitsPage::showLists()
{
    showRows(gridHysk, visitsQuery(hySn_));
    showRows(gridHyxf, purchasesQuery(hySn_));
}

void VisitsPage::applyRights(const ConsoleRights &rights) { btn_Jsdj->setEnabled(rights.checkIn); }

void VisitsPage::btnJsdjClick()
{
    // Without a member in the console state, check-in is not attempted at all.
    if (!state_.hasMember()) {
        ui::showInfo(texts::chooseMemberFirst, this);
        return;
    }
    app::Session &s = app::session();
    const bool done = ui::runAction(this, [this, &s] {
        bool confirmed = false;
        const CheckinOutcome outcome = consoleCheckIn(state_, s.params, [this, &s, &confirmed] {
            // Before the dialog opens, handoverText holds the member's hySn and handoverMode holds
            // lMsg. Afterwards only "ok" in handoverText counts as confirmed.
            s.handoverText = state_.curHySn;
            s.handoverMode = state_.lMsg;
            OperatorsTurn turn;
            ui::keptScreen(checkinDialog, this)->exec();
            // handoverMode is cleared as soon as the dialog returns. handoverText is kept until
            // its answer has been read.
            s.handoverMode.clear();
            confirmed = s.handoverText == QLatin1String("ok");
            return confirmed;
        });
        // handoverText is cleared whether or not the confirmation callback ran.
        s.handoverText.clear();
        // A refusal or a cancelled confirmation leaves the panel as it is
        // (a coach chosen for this visit stays chosen).
        if (confirmed || !state_.hasMember()) emit memberChanged();
        if (outcome.recorded && state_.hasMember()) {
            // hySn_ takes state_.curHySn after the check-in, before the lists are read again for
            // that member.
            hySn_ = state_.curHySn;
            showLists();
        }
        if (!outcome.message.isEmpty()) ui::showInfo(outcome.message, this);
    });
    // If runAction returns false, both handover fields are cleared here as well, since the
    // clearing inside the lambda may not have been reached.
    if (!done) {
        s.handoverText.clear();
        s.handoverMode.clear();
    }
}

}  // namespace desk
