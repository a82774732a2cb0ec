/*
 * Fills drop-down lists from key/text rows and finds items by the key kept as item data. The fill
 * variants clear the list first, then differ only in where the extra and blank items go and
 * whether keys are stored.
 */
#include "ui/keyedcombo.h"

#include "db/sql.h"

#include <QComboBox>

namespace ui {
namespace {

// Unkeyed items carry no data, so comboKey gives an empty string for them.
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
    // Here the blank item comes before the extra item; fillComboText puts it after.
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
    // The extra item, key "-1", follows the rows, and only when the list is filtered.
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
    // The second extra item takes key "2", after the first one's "-1".
    if (!secondExtra.isEmpty()) list->addItem(secondExtra, QStringLiteral("2"));
    addItems(list, rows, true);
}

QString comboKey(const QComboBox *list, int index)
{
    // An out-of-range index gives an empty key instead of reading missing item data.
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
