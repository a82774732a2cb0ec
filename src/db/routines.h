#pragma once
#include "db/parameters.h"

#include <QString>

// The shared data routines: numbering, short codes, input cleaning,
// parameters, status maintenance, rights and the operation log. They keep no
// state; database errors throw DbError.
namespace db {

// Replaces the characters that must not reach stored data (quote, "?", ".",
// "*", "%" ...) with their full-width forms or removes them.
QString cleanInput(const QString &text);
// The same without the "(", ")", "+", "-" and "/" steps: telephone numbers,
// notes, names and passwords.
QString cleanInputLite(const QString &text);

// Upper-case pinyin initials of a name: "小张" -> "XZ", digits and Latin
// letters kept, blanks and punctuation dropped.
QString getShortCode(const QString &text);

// Next running number of a column: the numeric maximum of its all-digit
// values plus one; "100001" for none.
QString getNextSn(const QString &table, const QString &column);
// Next document number: prefix, today as "yymmdd" and the day's running part
// from "010001".
QString getNextBillNo(const QString &table, const QString &column, const QString &prefix);
// Next automatic card number "HY" + digits, from "HY100001".
QString getNextCardNo(const QString &table, const QString &column);
// The code a goods class row (by gc_cid) should get.
QString getNextClassSn(int gcCid);
// Gives the goods class row gc_cid its code and short code.
void setClassCodes(int gcCid);
// Renames the goods class row gc_cid and sets its short code.
void renameClass(int gcCid, const QString &newName);

// The cy_hyxx field that a spreadsheet column caption feeds, or empty.
QString getImportField(const QString &caption, const QString &table);

Parameters loadParameters();
// Daily maintenance: members whose expiry has come become expired; with
// cs_ygky on, lockers whose rental ended become free.
void refreshStatuses(const Parameters &parameters);
void clearTempSales(const QString &operatorName);
bool hasRight(const QString &role, const QString &column, int position);
void writeLog(const QString &operatorName, const QString &note);
void dropTableIfExists(const QString &table);

}  // namespace db
