#pragma once
#include "db/money.h"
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
// letters kept, blanks and punctuation dropped. First-level GB2312
// characters take the letter of their code range; other Chinese characters
// the initial of their Mandarin reading.
QString getShortCode(const QString &text);

// The numbering routines read the stored maximum and write nothing. They
// reserve the column's numbers for the db::Transaction that stores the new
// row (reserveNumbers, engine.h), so two desks never get the same number;
// called outside a transaction they throw DbError. Table and column names
// must be plain names (DbError otherwise).
//
// Next running number of a column: the numeric maximum of its all-digit
// values plus one ("1007" after "1006", "1000000" after "999999"); values
// that are not all digits are passed over; "100001" for none.
QString getNextSn(const QString &table, const QString &column);
// Next document number: prefix, today as "yymmdd" and the day's running part
// from "010001". The running part is a digit telling how many digits beyond
// five the count has, then the count: after "099999" come "1100000",
// "1100001" ..., so numbers never repeat and sort in their order of issue.
QString getNextBillNo(const QString &table, const QString &column, const QString &prefix);
// Next automatic card number: "HY" + the numeric maximum of the "HY"+digits
// card numbers plus one; "HY100001" for none.
QString getNextCardNo(const QString &table, const QString &column);
// The code a goods class row (by gc_cid) should get: four digits from "1000"
// under the root, else the parent's code and three digits from "100".
// DbError when the row or its parent is missing or the level is full.
QString getNextClassSn(int gcCid);
// Gives the goods class row gc_cid its code and short code, holding the
// class codes while it does (in the caller's transaction, or its own).
void setClassCodes(int gcCid);
// Renames the goods class row gc_cid and sets its short code.
void renameClass(int gcCid, const QString &newName);

// The whole points an amount earns at perPoint money per point (a sale's
// points, an introducer's points for a payment), truncated toward zero; none
// when perPoint is not above zero.
qint64 pointsEarned(Money amount, Money perPoint);

// The cy_hyxx field that a spreadsheet column caption feeds, or empty.
QString getImportField(const QString &caption, const QString &table);

// True when the text is a stored date: "yyyy-MM-dd" naming a real day.
bool isDateText(const QString &text);

// Company data and parameters from the first rows of the settings tables.
Parameters loadParameters();
// Daily maintenance, in one transaction: members whose expiry has come
// become expired; with cs_ygky on, lockers whose rental ended become free.
// Members whose expiry is set but is no date (the check-in refuses them
// until it is corrected) are counted; with an operator named, a count above
// zero is written to the operation log. Returns that count.
int refreshStatuses(const Parameters &parameters, const QString &operatorName = QString());
void clearTempSales(const QString &operatorName);
// True exactly when the character at position (from 1) of the role's rights
// column (hyxf, hygl, tjbb, spsz or xtsz) is "1".
bool hasRight(const QString &role, const QString &column, int position);
void writeLog(const QString &operatorName, const QString &note);
// Drops the table when it exists; any other failure throws DbError.
void dropTableIfExists(const QString &table);

}  // namespace db
