#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// The definitions the schema operations build from: every table's columns in
// order, the indexes that lookups, joins and period filters use, and the rows
// a newly built table receives.
namespace db::schema {

enum ColumnType {
    Text,   // text of at most `width` characters, compared without case
    Int,    // 32-bit integer
    Money,  // fixed point, four decimals, held as ten-thousandths
    Bit     // boolean, true stored as -1, never null
};

struct Column {
    const char *name;
    ColumnType type;
    int width = 0;  // text columns only; not enforced by the engine
    bool notNull = false;
};

struct Table {
    const char *name;
    std::vector<Column> columns;  // after the id counter
};

// One index: the columns it covers, comma-separated ("hy_sn,hs_rq"). A
// unique index refuses a second row with the same value (text compared
// without case); rows without a value (null) are not counted. A partial
// index holds only the rows its condition admits, and its name carries the
// tag ("ix_cy_hysk_hs_rq_open").
struct Index {
    const char *table;
    const char *columns;
    bool unique = false;
    const char *where = nullptr;  // "hs_zt=0"
    const char *tag = nullptr;
};
inline constexpr bool Unique = true;

// The rows a table receives when it is built; columns a row leaves out stay
// null (bits: 0).
struct Seed {
    const char *table;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// Every table of the club database (cy_skin excepted).
const std::vector<Table> &tables();
const std::vector<Index> &indexes();
const std::vector<Seed> &seeds();

}  // namespace db::schema
