#pragma once
#include <QString>

// Deleting a goods class with the classes below it.
namespace goods {

// Deletes the class and its branch after the catalogue's check
// (checkClassDelete), run again inside the delete's transaction: goods
// filed under the branch since the operator was asked still refuse the
// delete. Returns the refusal, or empty when the branch is deleted (nothing
// happens to the root or to a class that is gone).
QString removeClassBranch(int cid, bool guardBuiltIn);

}  // namespace goods
