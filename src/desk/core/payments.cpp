/*
 * Checks the parts of a combined payment before settlement. splitRemainder gives a ticked part
 * what the other two leave of the amount due, and splitRefusal tests the parts.
 */
#include "desk/core/payments.h"

#include "desk/core/sale.h"

namespace desk {

using db::Money;

// Example: due 100, cash 30, card 20; for the stored part the others add to 50, so it gets 50.
Money splitRemainder(const SplitPayment &split, SplitPart part, Money due)
{
    Money others;
    if (part != SplitPart::Stored) others += split.stored;
    if (part != SplitPart::Cash) others += split.cash;
    if (part != SplitPart::Card) others += split.card;
    return due - others;
}

QString splitRefusal(const SplitPayment &split, Money due, Money balance)
{
    if (split.stored < Money() || split.cash < Money() || split.card < Money()) return salemsg::splitNegative();
    if (split.stored + split.cash + split.card != due) return salemsg::splitNotEqual();
    if (split.storedTicked && split.stored > balance) return salemsg::storedValueShortSplit();
    return QString();
}

}  // namespace desk
