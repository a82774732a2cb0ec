#include "deskfixture.h"

#include "desk/pages/eventspage.h"

#include "ui/listgrid.h"

#include <QAbstractItemModel>
#include <QTableView>

class ConsolePagesTest : public DeskTest {};

// Rent and deposit are stored as ten-thousandths and written into the note
// of a locker rental without currency sign or trailing zeros.
TEST_F(ConsolePagesTest, LockerRentalNotesQuoteTheAmountsAsStored)
{
    const QString sn = addMember();
    const struct {
        qint64 rent, deposit;
        const char *note;
    } cases[] = {
        {-15000, 505000, "租用日期2026-03-02至2026-04-01 租金-1.5元 押金50.5元"},
        {-5000, 0, "租用日期2026-03-02至2026-04-01 租金-0.5元 押金0元"},
        {12345000, 1000000, "租用日期2026-03-02至2026-04-01 租金1234.5元 押金100元"},
        {12345, -1000000, "租用日期2026-03-02至2026-04-01 租金1.2345元 押金-100元"},
    };
    for (const auto &c : cases)
        insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-02 10:00:00"}, {"yc_zt", 0},
                                {"yc_begin", "2026-03-02"}, {"yc_end", "2026-04-01"}, {"yc_zj", c.rent},
                                {"yc_yj", c.deposit}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-03 10:00:00"}, {"yc_zt", 1},
                            {"yc_zj", 15000}});

    desk::EventsPage page;
    page.showMember(sn);  // this month up to today, every kind
    auto *grid = page.findChild<ui::ListGrid *>(QStringLiteral("gridHysj"));
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->displayText(0, "hj_note"), "");  // the return quotes nothing
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i)  // newest first
        EXPECT_EQ(grid->displayText(n - i, "hj_note"), QString::fromUtf8(cases[i].note)) << cases[i].rent;

    // The list shows the same text.
    QAbstractItemModel *model = grid->view()->model();
    EXPECT_EQ(model->index(n, 4).data().toString(), QString::fromUtf8(cases[0].note));
}
