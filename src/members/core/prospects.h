#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>

// Prospective members (cy_yxhy): people interested in a card, kept apart
// from the members. All typed texts are trimmed and cleaned.
namespace members {

struct Prospect {
    QString name;
    QString tele;
    QString address;
    QString note;
    QString consultant;
};

// The prospects added from the first day to the whole last day whose name
// holds the key, newest first.
db::Statement prospectQuery(const QDate &from, const QDate &to, const QString &key);

// Each returns an empty text when done, else the refusal to show. A new
// prospect is stamped with the moment now ("yyyy-MM-dd hh:mm:ss").
QString addProspect(const Prospect &prospect, const QString &now);
QString changeProspect(qint64 id, const Prospect &prospect);
void deleteProspect(qint64 id);

}  // namespace members
