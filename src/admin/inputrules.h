#pragma once

class QLineEdit;

// Typing rules of the edit boxes of the admin screens.
namespace admin {

// Typed characters with codes 33 to 47, "?" and "@" are ignored.
void ignorePunctuation(QLineEdit *edit);
// Only digits, at most maxDigits of them.
void digitsOnly(QLineEdit *edit, int maxDigits);
// A money amount of at most maxChars characters: digits and one point.
void moneyOnly(QLineEdit *edit, int maxChars);
// Masked with "*".
void starMasked(QLineEdit *edit);

}  // namespace admin
