#pragma once
#include <QString>

namespace clubdata {

// Copies the club at `from` into a new club at `to` and checks that every
// table agrees; the exit status of "clubdata copy".
int copyClub(const QString &from, const QString &to);
// Builds a new club (every table and its first rows) at `location`, or
// leaves the club there as it is; the exit status of "clubdata init".
int initClub(const QString &location);

}  // namespace clubdata
