#pragma once
#include "db/sql.h"

#include <QString>
#include <QStringList>

#include <optional>

// The index of card number parts: every run of three characters of a
// member's card number (cy_hyxx.hy_bh), so that a part of a number typed at
// the desk finds its members without reading every card number. The index
// is kept in step with the member table by triggers (on a server it is a
// trigram index of the member table itself); it is built with the
// member table (recreateTable) and never added to an existing file at start:
// a file without it is searched by reading the card numbers.
namespace db::trigram {

// The index table's name.
QString tableName();

// Statements that build the index over the member table's rows and the
// triggers that keep it in step (run after the member table is created).
QStringList createStatements();
// Statement that drops the index (run before the member table is dropped).
QString dropStatement();

// Whether this connection's file has the index and its engine can read it;
// asked of the file once per connection.
bool available();

// The condition that picks the members whose card number contains one of
// the texts, each taken literally and compared as LIKE compares (ASCII
// letters without regard to case), on the member table under `alias`:
// the index finds the candidates, and `patterns` (LIKE patterns with escape
// '\', one per text) confirm each of them. Nothing when the index cannot
// serve: it is missing, or a text is shorter than three characters.
std::optional<Statement> containsCondition(const QString &alias, const QStringList &texts,
                                           const QStringList &patterns);

}  // namespace db::trigram
