#pragma once
#include "desk/deskfixture.h"

#include "db/clock.h"
#include "db/routines.h"
#include "gate/core/terminal.h"

// The club of the console's tests, seen from the check-in terminal: the
// parameters as stored, with the expiry note from 7 days ahead.
class GateTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        fixtureWrite(QStringLiteral("update cy_xtcs set cs_hytx=7,cs_tcsk=0,cs_mhcx=0"));
        params = db::loadParameters();
    }

    void setLeavingSwipe(bool on)
    {
        fixtureWrite(QStringLiteral("update cy_xtcs set cs_tcsk=?"), {db::bit(on)});
        params = db::loadParameters();
    }

    gate::SwipeResult swipe(const QString &hySn) { return gate::swipe(hySn, params, db::Clock::now()); }

    // The member's visits, oldest first: "hs_rq|hs_rq2|hs_zt" per row.
    static std::string visits(const QString &hySn)
    {
        return queryRows(QStringLiteral("select hs_rq,coalesce(hs_rq2,''),coalesce(hs_zt,-9) from cy_hysk "
                                        "where hy_sn='%1' order by id")
                             .arg(hySn));
    }

    db::Parameters params;
};
