#include "ui/inputrules.h"

#include "db/schema_tables.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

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

namespace {

// Characters beyond maxChars are taken back from the end of what was just
// typed or pasted.
void limitDocument(QObject *owner, QTextDocument *document, int maxChars)
{
    if (maxChars <= 0) return;
    QObject::connect(document, &QTextDocument::contentsChange, owner, [document, maxChars](int position, int, int added) {
        const int excess = document->characterCount() - 1 - maxChars;
        if (excess <= 0 || added <= 0) return;
        const int cut = std::min(excess, added);
        QTextCursor cursor(document);
        cursor.setPosition(position + added - cut);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

}  // namespace

int columnLength(const char *table, const char *column)
{
    for (const db::schema::Table &t : db::schema::tables()) {
        if (std::strcmp(t.name, table) != 0) continue;
        for (const db::schema::Column &c : t.columns)
            if (std::strcmp(c.name, column) == 0) return c.type == db::schema::Text ? c.width : 0;
    }
    return 0;
}

void fitColumn(QLineEdit *edit, const char *table, const char *column)
{
    if (const int length = columnLength(table, column)) edit->setMaxLength(length);
}

void fitColumn(QComboBox *editableList, const char *table, const char *column)
{
    if (editableList->lineEdit()) fitColumn(editableList->lineEdit(), table, column);
}

void fitColumn(QPlainTextEdit *edit, const char *table, const char *column)
{
    maxLength(edit, columnLength(table, column));
}

void fitColumn(QTextEdit *edit, const char *table, const char *column) { maxLength(edit, columnLength(table, column)); }

void maxLength(QPlainTextEdit *edit, int maxChars) { limitDocument(edit, edit->document(), maxChars); }

void maxLength(QTextEdit *edit, int maxChars) { limitDocument(edit, edit->document(), maxChars); }

}  // namespace ui
