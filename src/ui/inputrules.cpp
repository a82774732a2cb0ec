#include "ui/inputrules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    // Under a skin's style sheet the box would keep the mask character it
    // read when it was made: polished with its own sheet and told its style
    // changed, it reads "*" now and keeps it through later skin changes.
    edit->ensurePolished();
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(edit, &changed);
}

void memoBox(QPlainTextEdit *edit) { edit->setTabChangesFocus(true); }

}  // namespace ui
