#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The five rights groups of a role and their rights, in the order of the role
// dialog's check tree. A role's rights are one string per group column, one
// character per right: "1" granted, "0" refused.
namespace admin {

struct RightsGroup {
    QString column;       // cy_role column holding the group's string
    QString caption;      // group node caption
    QStringList rights;   // captions of the rights, position 1 first
};

const QList<RightsGroup> &rightsGroups();

// The ticked state of every right, group by group in tree order.
using RightsChecks = QList<QList<bool>>;

// One string per group, exactly as long as the group: "1" for a ticked right.
QStringList rightsStrings(const RightsChecks &checks);

// The ticked state the stored strings give (same group order as the columns
// of rightsGroups()); a position beyond a string's end is unticked.
RightsChecks rightsChecks(const QStringList &strings);

}  // namespace admin
