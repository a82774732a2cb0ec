#pragma once

#include "db/money.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// Typing rules of edit boxes, shared by every screen.
namespace ui {

// Typed characters with codes 33 to 47, "?" and "@" are ignored.
void ignorePunctuation(QLineEdit *edit);
// Only digits, at most maxDigits of them.
void digitsOnly(QLineEdit *edit, int maxDigits);
// A money amount of at most maxChars characters: digits and one point.
void moneyOnly(QLineEdit *edit, int maxChars);
// A money amount with at most two decimals (optionally signed) and at most
// maxChars characters.
void moneyInput(QLineEdit *edit, int maxChars, bool signedAmount = false);
// The amount typed in a money or quantity box; zero when blank or unreadable.
db::Money typedAmount(const QLineEdit *edit);
// A password box: every character shows as "*", also under any skin.
void starMasked(QLineEdit *edit);
// The length of a text column of the club's tables (its width in the
// schema); 0 for a column that is not text or not known.
int columnLength(const char *table, const char *column);
// The box takes at most as many characters as the column holds, as they
// are typed or pasted, so nothing is cut after the operator wrote it. The
// one place that ties a box to its column's length.
void fitColumn(QLineEdit *edit, const char *table, const char *column);
void fitColumn(QComboBox *editableList, const char *table, const char *column);
void fitColumn(QPlainTextEdit *edit, const char *table, const char *column);
void fitColumn(QTextEdit *edit, const char *table, const char *column);
// A multi-line box that takes at most maxChars characters.
void maxLength(QPlainTextEdit *edit, int maxChars);
void maxLength(QTextEdit *edit, int maxChars);
// A multi-line box (notes): Tab moves on to the next control, as in every
// other box, instead of typing a tab into the text.
void memoBox(QPlainTextEdit *edit);

}  // namespace ui
