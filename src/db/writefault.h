#pragma once

// For the atomicity tests: the n-th write statement from now (an insert,
// update, delete or table change run through db::exec on this process)
// fails with a DbError before it runs, as a write the engine refused would;
// the writes before it have run. 0 turns it off; it turns itself off once
// it has failed a write. Unlike stopAfterWrites the process goes on, so a
// test can look at what the failed action left.
namespace db {

void failAtWrite(int n);
// Writes left before the planned failure; 0 when none is planned (or it
// has happened).
int writesBeforeFailure();

}  // namespace db
