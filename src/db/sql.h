#pragma once
#include <QSqlDatabase>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

// The query helpers every screen and routine runs its SQL through. Values
// typed by an operator or read from a file are always bound ("?"), never
// spliced into the text. A database error throws DbError carrying the
// engine's message; the form that started the action shows it and stops.
namespace db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

// An SQL text with its bound values: a list's query, a filter's condition.
struct Statement {
    QString sql;
    QVariantList binds;
};

// An item of a drop-down list: the hidden key and the text shown.
struct KeyText {
    QString key;
    QString text;
    bool operator==(const KeyText &o) const { return key == o.key && text == o.text; }
};

// The connection of this thread: the default one (opened by openDatabase),
// unless the thread chose another by its name. A Qt connection serves only
// the thread that opened it, so a worker thread opens its own
// (openConnection) and names it here; an empty name returns to the default.
QSqlDatabase connection();
void useConnection(const QString &name);

// Prepares, binds and executes; the returned query is positioned before its
// first row. Throws DbError.
QSqlQuery exec(const QString &sql, const QVariantList &binds = {});

// First column of the first row; null when there is no row.
QVariant scalar(const QString &sql, const QVariantList &binds = {});
// First column of the first row as text; empty when there is no row or the
// value is null.
QString getScalar(const QString &sql, const QVariantList &binds = {});
// Executes a statement; returns the number of rows it changed.
int execSql(const QString &sql, const QVariantList &binds = {});
// The rows of a select whose first column is the key and second the text.
QList<KeyText> keyTexts(const QString &sql, const QVariantList &binds = {});
// True when the select returns at least one row.
bool exists(const QString &sql, const QVariantList &binds = {});

// Bits: true is stored as -1, false as 0, and read as the text "True"/"False".
inline int bit(bool on) { return on ? -1 : 0; }
QString bitText(const QVariant &value);
bool bitOn(const QVariant &value);
// A switch parameter is on when its text is neither "0", "False" nor empty.
bool switchOn(const QString &text);

// One action = one write transaction on this thread's connection. It takes
// the write lock at its start (see beginWriteStatement), so a writer waits
// for the other desks instead of failing half-way. Rolls back unless
// committed. Nested transactions join the outer one.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    bool outer_ = false;
    bool done_ = false;
};

// True while a Transaction is open on this thread.
bool inWriteTransaction();

}  // namespace db
