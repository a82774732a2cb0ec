#include "ui/keyedcombo.h"

#include "db/sql.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ui {
namespace {

void addRows(QComboBox *list, const QString &sql, const QString &display, const QString &key)
{
    QSqlQuery query = db::exec(sql);
    const int displayColumn = query.record().indexOf(display);
    const int keyColumn = key.isEmpty() ? -1 : query.record().indexOf(key);
    while (query.next()) {
        const QString text = query.value(displayColumn).toString();
        if (keyColumn >= 0)
            list->addItem(text, query.value(keyColumn).toString());
        else
            list->addItem(text);
    }
}

QString selectAll(const QString &table, const QString &where, const QString &orderBy)
{
    QString sql = QStringLiteral("select * from ") + table;
    if (!where.isEmpty()) sql += QLatin1Char(' ') + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" order by ") + orderBy;
    return sql;
}

void addItems(QComboBox *list, const QList<db::KeyText> &rows, bool keyed)
{
    for (const db::KeyText &row : rows) {
        if (keyed)
            list->addItem(row.text, row.key);
        else
            list->addItem(row.text);
    }
}

}  // namespace

void fillComboPlain(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool blank)
{
    list->clear();
    if (blank) list->addItem(QString());
    if (!extra.isEmpty()) list->addItem(extra);
    addItems(list, rows, false);
}

void fillComboText(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool blank)
{
    list->clear();
    if (!extra.isEmpty()) list->addItem(extra);
    if (blank) list->addItem(QString());
    addItems(list, rows, false);
}

void fillComboKeyed(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra)
{
    list->clear();
    if (!extra.isEmpty()) list->addItem(extra, QStringLiteral("-1"));
    addItems(list, rows, true);
}

void fillComboKeyedFiltered(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool filtered)
{
    list->clear();
    addItems(list, rows, true);
    if (filtered && !extra.isEmpty()) list->addItem(extra, QStringLiteral("-1"));
}

void fillComboKeyedWhere(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra)
{
    fillComboKeyed(list, rows, extra);
}

void fillComboKeyedTwo(QComboBox *list, const QList<db::KeyText> &rows, const QString &secondExtra,
                       const QString &firstExtra)
{
    list->clear();
    if (!firstExtra.isEmpty()) list->addItem(firstExtra, QStringLiteral("-1"));
    if (!secondExtra.isEmpty()) list->addItem(secondExtra, QStringLiteral("2"));
    addItems(list, rows, true);
}

void fillComboPlain(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                    const QString &blank, const QString &orderBy)
{
    list->clear();
    if (blank == QLatin1String("1")) list->addItem(QString());
    if (!extra.isEmpty()) list->addItem(extra);
    addRows(list, selectAll(table, QString(), orderBy), display, QString());
}

void fillComboText(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                   const QString &blank, const QString &orderBy)
{
    list->clear();
    if (!extra.isEmpty()) list->addItem(extra);
    if (blank == QLatin1String("1")) list->addItem(QString());
    addRows(list, selectAll(table, QString(), orderBy), display, QString());
}

void fillComboKeyed(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                    const QString &orderBy, const QString &key)
{
    list->clear();
    if (!extra.isEmpty()) list->addItem(extra, QStringLiteral("-1"));
    addRows(list, selectAll(table, QString(), orderBy), display, key);
}

void fillComboKeyedFiltered(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                            const QString &where, const QString &orderBy, const QString &key)
{
    list->clear();
    addRows(list, selectAll(table, where, orderBy), display, key);
    if (!where.isEmpty() && !extra.isEmpty()) list->addItem(extra, QStringLiteral("-1"));
}

void fillComboKeyedWhere(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                         const QString &where, const QString &orderBy, const QString &key)
{
    list->clear();
    if (!extra.isEmpty()) list->addItem(extra, QStringLiteral("-1"));
    addRows(list, selectAll(table, where, orderBy), display, key);
}

void fillComboKeyedTwo(QComboBox *list, const QString &table, const QString &display, const QString &secondExtra,
                       const QString &firstExtra, const QString &orderBy, const QString &key)
{
    list->clear();
    if (!firstExtra.isEmpty()) list->addItem(firstExtra, QStringLiteral("-1"));
    if (!secondExtra.isEmpty()) list->addItem(secondExtra, QStringLiteral("2"));
    addRows(list, selectAll(table, QString(), orderBy), display, key);
}

QString comboKey(const QComboBox *list, int index)
{
    if (index < 0 || index >= list->count()) return QString();
    return list->itemData(index).toString();
}

int comboIndexOfKey(const QComboBox *list, const QString &key)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toString() == key) return i;
    return -1;
}

}  // namespace ui
