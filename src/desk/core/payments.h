#pragma once
#include "db/money.h"

#include <QString>

// A sale paid partly from stored value, partly in cash and partly by credit
// card ("联合结账"): the rules the payment dialog applies to the parts.
namespace desk {

// The three parts; a part whose box is not ticked is zero.
struct SplitPayment {
    db::Money stored, cash, card;
    bool storedTicked = false;  // "储值卡结账" chosen
};

enum class SplitPart { Stored, Cash, Card };

// What a part takes when its box is ticked: the amount due less the other
// two parts (below zero when they already pay more).
db::Money splitRemainder(const SplitPayment &split, SplitPart part, db::Money due);

// Why the parts cannot pay the amount due, checked in this order: a part
// below zero, parts that do not add up to the amount due, a ticked
// stored-value part above the member's balance. Empty when they can.
QString splitRefusal(const SplitPayment &split, db::Money due, db::Money balance);

}  // namespace desk
