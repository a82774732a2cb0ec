#pragma once
#include <QString>

namespace clubdata {

// Copies the club at `from` into a new club at `to` and checks that every
// table agrees; the exit status of "clubdata copy".
int copyClub(const QString &from, const QString &to);
// Builds a new club (every table and its first rows) at `location`, or
// leaves the club there as it is; the exit status of "clubdata init".
int initClub(const QString &location);

// The location an argument names: the word CLUB_DB stands for the address
// in the environment variable of that name, so that a server's password
// never shows in the command line (where every user of the computer reads
// it); an address without a password takes it from PGPASSWORD or the
// password file (PGPASSFILE, else ~/.pgpass). Empty, with a message on
// stderr, when CLUB_DB is named but not set. An address given with its
// password is taken with a warning.
QString locationOf(const QString &argument);

}  // namespace clubdata
