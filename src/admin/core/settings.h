#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one-row settings tables kept by the system settings dialog (company,
// parameters, receipt printing) and the data clean-up. Each save is one
// transaction: a failure leaves the stored settings as they were.
namespace admin {

struct CompanyInfo {
    QString name, shortName, tele, address;  // c_name, c_jc, c_tele, c_address
};
CompanyInfo loadCompany();
// Refuses an empty full or short name; otherwise writes the company row
// (appending it when the table has none). The caller reloads the run-time
// values.
QString saveCompany(const CompanyInfo &typed);

// The parameters as the dialog edits them: switches, and numbers as typed
// (an empty box is 0).
struct SystemParameters {
    bool mhcx = false, qcxx = false, tcsk = false, lkcxs = false, ygky = false, txck = false;
    QString mfje, jsrjf, dhjf, dhts, srtx, hytx, ygtx;  // whole numbers
    QString ygje;                                       // money
};
SystemParameters loadSystemParameters();
// Replaces the parameter row; the caller reloads the run-time values.
void saveSystemParameters(const SystemParameters &values);
// A money value as the late-fee box shows it: "0", "12.5", "3.25".
QString moneyBoxText(const QVariant &stored);

struct PrintSettings {
    bool dyxp = false;  // print receipts
    int dyfs = 0;       // paper list index: 0 "58mm", 1 "80mm"
    int dyj = 0;        // printer list index
    QString bt1, bt2, jz1, jz2;
    QString khs, fs;    // blank lines after the receipt, copies
};
// False when cy_print has no row.
bool loadPrintSettings(PrintSettings &out);
// Replaces the print row; empty blank lines count as "5", empty copies as "1".
void savePrintSettings(const PrintSettings &values);

// The clean-up choices chk01..chk17 in order: caption and what each rebuilds
// (an empty table for "商品库存清零", which zeroes every stock quantity).
struct CleanupChoice {
    QString box;      // object name of the check box
    QString caption;
    QString table;
};
const QList<CleanupChoice> &cleanupChoices();
// Runs the ticked choices (indexes into cleanupChoices()) in order, all or
// nothing.
void runCleanup(const QList<int> &ticked);

// Only "admin" may initialise the database.
QString initialiseRefusal(const QString &operatorName);
// Rebuilds every table; the caller reloads the run-time values.
void initialiseAll();

}  // namespace admin
