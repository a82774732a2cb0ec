// Placeholder until the shared routines land.
#include "db/routines.h"
namespace db {
QString cleanInput(const QString &t) { return t; }
QString cleanInputLite(const QString &t) { return t; }
QString getShortCode(const QString &) { return {}; }
QString getNextSn(const QString &, const QString &) { return {}; }
QString getNextBillNo(const QString &, const QString &, const QString &) { return {}; }
QString getNextCardNo(const QString &, const QString &) { return {}; }
QString getNextClassSn(int) { return {}; }
void setClassCodes(int) {}
void renameClass(int, const QString &) {}
QString getImportField(const QString &, const QString &) { return {}; }
Parameters loadParameters() { return {}; }
void refreshStatuses(const Parameters &) {}
void clearTempSales(const QString &) {}
bool hasRight(const QString &, const QString &, int) { return false; }
void writeLog(const QString &, const QString &) {}
void dropTableIfExists(const QString &) {}
}  // namespace db
