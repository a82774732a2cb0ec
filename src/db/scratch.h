#pragma once
#include "db/sql.h"

#include <QString>
#include <optional>

namespace db {

// One action that writes only scratch rows (an operator's sale cart, the
// held orders it parks and takes back): a Transaction whose commit does not
// wait for the disk. A power cut may lose the last such commits, never
// damage the database; the next ordinary commit (the sale's settlement)
// takes them to the disk with its own. On a file in WAL mode the commit
// runs at synchronous=NORMAL (set before the transaction and restored
// after it, as the file allows no change inside one); a file in another
// journal mode keeps its full sync. On a server the transaction runs with
// synchronous_commit off for itself alone. Inside another transaction it
// simply joins it: the commit is the outer action's.
class ScratchTransaction {
public:
    ScratchTransaction();
    ~ScratchTransaction();
    ScratchTransaction(const ScratchTransaction &) = delete;
    ScratchTransaction &operator=(const ScratchTransaction &) = delete;
    void commit();

private:
    void restore();
    QString restore_;  // the file's setting after the transaction; empty when unchanged
    std::optional<Transaction> transaction_;
};

}  // namespace db
