#include "ui/inputrules.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

namespace ui {

void ignorePunctuation(QLineEdit *edit)
{
    static const QRegularExpression allowed(QStringLiteral("[^\\x{21}-\\x{2F}?@]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
}

void digitsOnly(QLineEdit *edit, int maxDigits)
{
    const QRegularExpression allowed(QStringLiteral("\\d{0,%1}").arg(maxDigits));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
}

void moneyOnly(QLineEdit *edit, int maxChars)
{
    // Either up to maxChars digits, or d digits, a point and the rest of the
    // length in decimals.
    QStringList forms{QStringLiteral("\\d{0,%1}").arg(maxChars)};
    for (int whole = 0; whole < maxChars; ++whole)
        forms << QStringLiteral("\\d{%1}\\.\\d{0,%2}").arg(whole).arg(maxChars - 1 - whole);
    const QRegularExpression allowed(forms.join(QLatin1Char('|')));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
}

void moneyInput(QLineEdit *edit, int maxChars, bool signedAmount)
{
    const QRegularExpression allowed(signedAmount ? QStringLiteral("-?\\d*(\\.\\d{0,2})?")
                                                  : QStringLiteral("\\d*(\\.\\d{0,2})?"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
    if (maxChars > 0) edit->setMaxLength(maxChars);
}

db::Money typedAmount(const QLineEdit *edit)
{
    return db::Money::parse(edit->text()).value_or(db::Money());
}

void starMasked(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

}  // namespace ui
