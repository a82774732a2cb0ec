#pragma once
#include "db/sql.h"

#include <QDate>
#include <QList>
#include <QString>

// Member events (cy_hysj) and their types (cy_sjlx). Events are records
// only: saving one changes nothing else of the member.
namespace members {

struct EventType {
    QString sn;
    QString name;
    bool numeric = false;
};

// Every type by id.
QList<EventType> eventTypes();
// The list of the type dialog: lx_sn, lx_name, lx_val by id.
db::Statement eventTypeQuery();
// True when the type carries a number.
bool eventTypeNumeric(const QString &lxSn);

// Each returns an empty text when done, else the refusal to show.
// Adds a type under the next code; the name is trimmed and cleaned.
QString addEventType(const QString &name, bool numeric);
// Renames the type and sets its flag; the code stays.
QString changeEventType(const QString &lxSn, const QString &name, bool numeric);
// Deletes an unused type (the question comes before).
QString deleteEventType(const QString &lxSn);
// Whether the type is used by an event: "该类型已经在使用，不能删除！" then.
bool eventTypeInUse(const QString &lxSn);

struct EventInput {
    QString hySn;
    QString lxSn;
    QDate date;
    QString note;
    qint64 value = 0;
    QString operatorName;  // a_name of a new event
};

// Adds the event, or changes the event id of the member (type, date, note,
// number; who recorded it stays). Refuses when no type is chosen.
QString addEvent(const EventInput &input);
QString changeEvent(qint64 id, const EventInput &input);

}  // namespace members
