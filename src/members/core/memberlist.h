#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

// The member selection list of the console and the member dialogs: every
// member with its card type, as the list shows it.
namespace members {

struct MemberListRow {
    QString hy_sn, hy_bh, hy_name, hk_name, hy_jrrq, hy_note, hy_jm;
};

// Every member that has a card type but exceptSn, ordered by hy_sn.
QList<MemberListRow> selectionMembers(const QString &exceptSn = QString());
// The members that have a card type and meet the condition (a fragment
// starting with " and " on the member table "a" and the card type table
// "b"), ordered by hy_sn.
QList<MemberListRow> selectionMembersWhere(const db::Statement &condition);

}  // namespace members
