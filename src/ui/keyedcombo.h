#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

class QComboBox;

// Drop-down lists. The keyed variants carry a hidden key with every text
// (item data); an extra item such as "所有类型" has key "-1".
namespace ui {

// Filled from a table: only the console's event-type list still reads its
// rows this way; every other list takes rows from a core function (below).
// Table, column and order texts come from code, never from typed input.
void fillComboPlain(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                    const QString &blank, const QString &orderBy);
void fillComboText(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                   const QString &blank, const QString &orderBy);
void fillComboKeyed(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                    const QString &orderBy, const QString &key);
void fillComboKeyedFiltered(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                            const QString &where, const QString &orderBy, const QString &key);
void fillComboKeyedWhere(QComboBox *list, const QString &table, const QString &display, const QString &extra,
                         const QString &where, const QString &orderBy, const QString &key);
void fillComboKeyedTwo(QComboBox *list, const QString &table, const QString &display, const QString &secondExtra,
                       const QString &firstExtra, const QString &orderBy, const QString &key);
// The same lists filled from rows that a core function read ({key, text};
// the plain variants show the texts alone). Where the table-based variant
// takes a where text, the filtered one takes filtered: the extra item is
// added after the rows only for a filtered list.
void fillComboPlain(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool blank);
void fillComboText(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool blank);
void fillComboKeyed(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra = QString());
void fillComboKeyedFiltered(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra, bool filtered);
void fillComboKeyedWhere(QComboBox *list, const QList<db::KeyText> &rows, const QString &extra);
void fillComboKeyedTwo(QComboBox *list, const QList<db::KeyText> &rows, const QString &secondExtra,
                       const QString &firstExtra);
// Key of the item at index; empty for an index out of range.
QString comboKey(const QComboBox *list, int index);
// Index of the first item with the key, or -1.
int comboIndexOfKey(const QComboBox *list, const QString &key);

}  // namespace ui
