#pragma once
#include "db/parameters.h"

#include <QString>

// The run-time and hand-over values of a program run, shared by every screen.
namespace app {

struct Session {
    QString currentOperator;
    QString currentRole;
    QString shiftStart;
    QString loginDone;
    QString dbFileName;
    QString accountSetName;

    // Hand-over between a screen and the modal dialog it opens.
    QString handoverText;
    QString handoverMode;
    QString handoverGoods;
    QString handoverKind;
    QString handoverFile;

    db::Parameters params;
};

Session &session();

// The operator's role grants the right at position (1-based) of the column.
bool hasRight(const QString &column, int position);
// Appends a note of the current operator to the operation log.
void writeLog(const QString &note);
// Reloads company data and parameters into the session.
void loadParameters();

}  // namespace app
