#pragma once

#include "db/money.h"

class QLineEdit;
class QPlainTextEdit;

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
// A multi-line box (notes): Tab moves on to the next control, as in every
// other box, instead of typing a tab into the text.
void memoBox(QPlainTextEdit *edit);

}  // namespace ui
