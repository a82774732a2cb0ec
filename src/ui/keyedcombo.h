#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

class QComboBox;

// Drop-down lists. The keyed variants carry a hidden key with every text
// (item data); an extra item such as "所有类型" has key "-1".
namespace ui {

// Each list is filled from rows that a core function read ({key, text}; the
// plain variants show the texts alone). The extra and blank items take the
// places the variants give them; a filtered list adds its extra item after
// the rows.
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
