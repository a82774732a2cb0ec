/*
 * Table-driven tests of the split-payment rules, with 100 due and 50 of stored value. splitRefusal
 * must return the message for the first rule a split breaks. splitRemainder must give the amount a
 * ticked part takes after the other parts.
 */
#include "desk/core/payments.h"
#include "desk/core/sale.h"

#include <gtest/gtest.h>

using namespace desk;
using db::Money;

namespace {

// The parse result is dereferenced unchecked, so only valid literals may be passed.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace

// The amount due is 100.00 and the member holds 50.00 in stored value.
TEST(SplitPayment, PartsMustBePositiveAddUpAndStayWithinTheBalance)
{
    struct Case {
        const char *name;
        SplitPayment split;
        QString refusal;
    };
    // The cases fix the order of the checks. In "below zero before the sum", -10 + 10 misses 100,
    // yet the negative refusal wins. In "the sum before the balance", 60 + 30 = 90 gives
    // splitNotEqual even though 60 exceeds the balance.
    const Case cases[] = {
        {"three parts that pay it", {m("30"), m("50"), m("20"), true}, QString()},
        {"stored value up to the balance", {m("50"), m("50"), Money(), true}, QString()},
        {"a part below zero", {Money(), m("-10"), m("110"), false}, salemsg::splitNegative()},
        {"below zero before the sum", {Money(), m("-10"), m("10"), false}, salemsg::splitNegative()},
        {"short by a cent", {Money(), m("50"), m("49.99"), false}, salemsg::splitNotEqual()},
        {"more than due", {Money(), m("60"), m("50"), false}, salemsg::splitNotEqual()},
        {"stored value above the balance", {m("60"), m("40"), Money(), true}, salemsg::storedValueShortSplit()},
        {"the sum before the balance", {m("60"), m("30"), Money(), true}, salemsg::splitNotEqual()},
    };
    for (const Case &c : cases) EXPECT_EQ(splitRefusal(c.split, m("100"), m("50")), c.refusal) << c.name;
}

TEST(SplitPayment, ATickedPartTakesWhatTheOthersLeave)
{
    struct Case {
        const char *name;
        SplitPayment split;
        SplitPart part;
        Money expected;
    };
    // Remainder is due minus the other parts, ignoring the part's own amount: 100 - 30 = 70
    // however much cash is entered, and 100 - 30 - 50 = 20 for the card. It is not clamped, so 100
    // - 80 - 50 gives -30.
    const Case cases[] = {
        {"cash after stored value", {m("30"), Money(), Money(), true}, SplitPart::Cash, m("70")},
        {"its own amount does not count", {m("30"), m("999"), Money(), true}, SplitPart::Cash, m("70")},
        {"card after stored value and cash", {m("30"), m("50"), Money(), true}, SplitPart::Card, m("20")},
        {"others paying more leave less than nothing", {m("80"), m("50"), Money(), true}, SplitPart::Card, m("-30")},
    };
    for (const Case &c : cases) EXPECT_EQ(splitRemainder(c.split, c.part, m("100")), c.expected) << c.name;
}
