/*
 * Builds the member events page: a grid of events, a filter row under it with a date range and an
 * event type, and add, modify and delete buttons. showMember resets the filter to the current
 * month and the first type entry, refills the type combo, and runs searchEvents. searchEvents
 * hands the grid a query built from the member, the chosen type key and the two dates. Rows whose
 * dsort is "1" are locker rows, and both modify and delete refuse them. After a dialog reports a
 * change, or after a deletion, the grid is refreshed.
 */
#include "desk/pages/eventspage.h"

#include "desk/core/consolepages.h"
#include "desk/core/deskactions.h"
#include "desk/pages/gridcolumns.h"

#include "db/clock.h"
#include "members/tf_hysj_sele.h"
#include "ui/action.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace desk {

EventsPage::EventsPage(QWidget *parent) : MemberPage(QStringLiteral("cxTab5"), parent)
{
    using K = ui::ColumnKind;
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit *edit : {tdate1, tdate2}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    btnMenu = new QToolButton(this);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    // The period menu hangs on btnMenu and writes both date edits. Its periodChosen signal runs
    // the search directly, so a preset needs no click on 查询.
    periodMenu = new ui::PeriodMenu(tdate1, tdate2, btnMenu);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &EventsPage::searchEvents);
    comSjlx = new QComboBox(this);
    comSjlx->setObjectName(QStringLiteral("comSjlx"));
    comSjlx->setMinimumWidth(140);
    btnSearch1 = new QPushButton(QStringLiteral("查询"), this);
    btnSearch1->setObjectName(QStringLiteral("btnSearch1"));
    connect(btnSearch1, &QPushButton::clicked, this, &EventsPage::searchEvents);
    filter->addWidget(tdate1);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(tdate2);
    filter->addWidget(btnMenu);
    filter->addWidget(new QLabel(QStringLiteral("事件类型："), this));
    filter->addWidget(comSjlx);
    filter->addWidget(btnSearch1);
    filter->addStretch(1);

    // A locker rental's note quotes its rent and deposit, read as stored.
    ui::GridColumn note = column("hj_note", "事件内容", K::Text, 300);
    note.rowText = eventNote;
    gridHysj = makeGrid("gridHysj");
    gridHysj->setColumns({column("hj_rq", "事件日期", K::Text, 140), column("lx_name", "事件类型"),
                          column("hj_val", "数值数据", K::Integer, 70), column("a_name", "操作员", K::Text, 70), note});
    gridHysj->setSums({sum("hj_val", "数值数据：")});
    content()->addWidget(gridHysj, 1);
    // The filter row goes under the grid because content() stacks its items in the order they are
    // added.
    content()->addLayout(filter);

    // "增加" and "修改": the member event dialog; the list shows the change.
    {
        auto *btn_Add2 = addButton(QStringLiteral("增加"), "btn_Add2");
        auto *btn_Modi2 = addButton(QStringLiteral("修改"), "btn_Modi2");
        connect(btn_Add2, &QPushButton::clicked, this, [this] {
            // Without a member the button does nothing. The grid is refreshed only when the dialog
            // returns true.
            if (hySn_.isEmpty()) return;
            if (members::openEventAdd(this, hySn_)) ui::runAction(this, [this] { gridHysj->refresh(); });
        });
        connect(btn_Modi2, &QPushButton::clicked, this, [this] {
            // A negative currentRow() means no row is selected, so there is nothing to modify.
            if (hySn_.isEmpty() || gridHysj->currentRow() < 0) return;
            if (gridHysj->currentValue(QStringLiteral("dsort")).toString() == QLatin1String("1")) {
                ui::showInfo(texts::lockerRowNoModify, this);
                return;
            }
            members::EventInput stored;
            stored.hySn = hySn_;
            stored.lxSn = gridHysj->currentValue(QStringLiteral("lx_sn")).toString();
            // hj_rq is listed with a time part. Only its first ten characters, the yyyy-MM-dd
            // date, are parsed, so "yyyy-MM-dd hh:mm:ss" keeps just the day.
            stored.date = QDate::fromString(gridHysj->currentValue(QStringLiteral("hj_rq")).toString().left(10),
                                            QStringLiteral("yyyy-MM-dd"));
            stored.value = gridHysj->currentValue(QStringLiteral("hj_val")).toLongLong();
            stored.note = gridHysj->currentValue(QStringLiteral("hj_note")).toString();
            // The values read from the row seed the dialog, and the row's id picks the event to
            // change.
            if (members::openEventModify(this, hySn_, gridHysj->currentValue(QStringLiteral("id")).toLongLong(), stored))
                ui::runAction(this, [this] { gridHysj->refresh(); });
        });
    }

    btn_Dele2 = addButton(QStringLiteral("删除"), "btn_Dele2");
    connect(btn_Dele2, &QPushButton::clicked, this, &EventsPage::btnDele2Click);
}

void EventsPage::showMember(const QString &hySn)
{
    hySn_ = hySn;
    // Without a member the list is emptied and the filter is left as it was, so no query runs.
    if (hySn_.isEmpty()) {
        gridHysj->clear();
        return;
    }
    const QDate today = db::Clock::today();
    // The period starts on the first of the current month: on the 17th, tdate1 becomes the 1st and
    // tdate2 the 17th.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    // The type list is read again for each member. If that read fails, showMember stops before
    // selecting a type and searching.
    if (!ui::runAction(this, [this] {
            ui::fillComboKeyedTwo(comSjlx, eventTypes(), QStringLiteral("衣柜租退记录"), QStringLiteral("所有类型"));
        }))
        return;
    // Index 0 is selected before the search, because the search reads the key at the combo's
    // current index.
    comSjlx->setCurrentIndex(0);
    searchEvents();
}

void EventsPage::searchEvents()
{
    // The period presets can fire while no member is shown, and the search then does nothing.
    if (hySn_.isEmpty()) return;
    ui::runAction(this, [this] {
        const db::Statement query =
            eventsQuery(hySn_, ui::comboKey(comSjlx, comSjlx->currentIndex()), tdate1->date(), tdate2->date());
        gridHysj->setQuery(query.sql, query.binds);
    });
}

void EventsPage::btnDele2Click()
{
    if (hySn_.isEmpty() || gridHysj->currentRow() < 0) return;
    // Locker rows are refused before the question is asked, so no confirmation appears for them.
    if (gridHysj->currentValue(QStringLiteral("dsort")).toString() == QLatin1String("1")) {
        ui::showInfo(texts::lockerRowNoDelete, this);
        return;
    }
    if (!ui::askYesNo(texts::askDeleteEvent, this)) return;
    ui::runAction(this, [this] {
        // The id is read inside the action, after the question was answered, so it belongs to the
        // row selected at that moment. The refresh comes after the delete in the same action.
        deleteEvent(hySn_, gridHysj->currentValue(QStringLiteral("id")).toLongLong());
        gridHysj->refresh();
    });
}

}  // namespace desk
