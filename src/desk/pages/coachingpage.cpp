/*
 * Builds the coaching page: the lessons left sit on the left at two parts of the width, and the
 * lessons taken sit on the right at three parts. Each grid has a footer sum of its quantity
 * column. showMember stores the member and fills both grids through showRows inside one runAction,
 * so an empty member empties both grids.
 */
#include "desk/pages/coachingpage.h"

#include "desk/core/consolepages.h"
#include "desk/pages/gridcolumns.h"

#include "ui/action.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace desk {

CoachingPage::CoachingPage(QWidget *parent) : MemberPage(QStringLiteral("cxTab3"), parent)
{
    using K = ui::ColumnKind;
    gridSjjl = makeGrid("gridSjjl");
    // The balance grid is given an empty key field. The other page grids keep whatever key field
    // the grid has by default.
    gridSjjl->setKeyField(QString());
    gridSjjl->setColumns({column("u_name", "教练姓名"), column("sx_name", "项目名称", K::Text, 120),
                          column("sysl", "数量", K::Integer, 60), column("zt", "是否赠送", K::Text, 60)});
    gridSjjl->setSums({sum("sysl", "数量：")});
    gridSjxf = makeGrid("gridSjxf");
    gridSjxf->setColumns({column("sx_rq", "消费日期", K::Text, 140), column("sx_sl", "消费数量", K::Integer, 70),
                          column("u_name", "教练"), column("sx_name", "项目名称", K::Text, 120),
                          column("a_name", "操作员", K::Text, 70), column("sx_note", "备注", K::Text, 140)});
    gridSjxf->setSums({sum("sx_sl", "消费数量：")});
    auto *row = new QHBoxLayout;
    row->addWidget(gridSjjl, 2);
    row->addWidget(gridSjxf, 3);
    content()->addLayout(row, 1);
}

void CoachingPage::showMember(const QString &hySn)
{
    // hySn_ is set before the action because showRows reads it, both to pick the member and to
    // decide whether to clear the grid.
    hySn_ = hySn;
    ui::runAction(this, [this] {
        showRows(gridSjjl, coachingBalanceQuery(hySn_));
        showRows(gridSjxf, coachingLessonsQuery(hySn_));
    });
}

}  // namespace desk
