/*
 * Checks how the ui fill functions lay out a combo list from key/text rows: where the optional
 * extra and blank items go and which key each item carries. items() flattens a list into text|key
 * strings. Each FillCase pairs a fill call with the flattening it must produce.
 */
#include "ui/keyedcombo.h"

#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The items of a list as "text|key" (plain lists carry no key).
QStringList items(const QComboBox &list)
{
    QStringList out;
    // comboKey reads item i's key. The plain and text fills store none, which shows as nothing
    // after the bar.
    for (int i = 0; i < list.count(); ++i) out << list.itemText(i) + QLatin1Char('|') + ui::comboKey(&list, i);
    return out;
}

// Two rows whose keys 1 and 2 must end up on 甲 and 乙 in the keyed variants.
const QList<db::KeyText> rows{{QStringLiteral("1"), QStringLiteral("甲")}, {QStringLiteral("2"), QStringLiteral("乙")}};

struct FillCase {
    const char *name;
    std::function<void(QComboBox *)> fill;
    QStringList expected;
};

}  // namespace

// Where the extra and the blank item go, and which key each item carries,
// for every variant; a refill replaces what the list held.
TEST(KeyedCombo, EachVariantPlacesItsExtraAndBlankItems)
{
    // In the keyed variants the extra item gets key -1. fillComboKeyedTwo puts its second extra,
    // keyed 2, after the first and ahead of the rows. The filtered variant appends its extra last,
    // and only when its flag is true.
    const QList<FillCase> cases = {
        {"plain: extra first, no blank", [](QComboBox *l) { ui::fillComboPlain(l, rows, QStringLiteral("增加新单位..."), false); },
         {"增加新单位...|", "甲|", "乙|"}},
        {"plain: blank before the extra", [](QComboBox *l) { ui::fillComboPlain(l, rows, QStringLiteral("X"), true); },
         {"|", "X|", "甲|", "乙|"}},
        {"text: extra before the blank", [](QComboBox *l) { ui::fillComboText(l, rows, QStringLiteral("X"), true); },
         {"X|", "|", "甲|", "乙|"}},
        {"text: rows alone", [](QComboBox *l) { ui::fillComboText(l, rows, QString(), false); }, {"甲|", "乙|"}},
        {"keyed: extra first with -1", [](QComboBox *l) { ui::fillComboKeyed(l, rows, QStringLiteral("所有类型")); },
         {"所有类型|-1", "甲|1", "乙|2"}},
        {"keyed: rows alone", [](QComboBox *l) { ui::fillComboKeyed(l, rows); }, {"甲|1", "乙|2"}},
        {"filtered: extra last", [](QComboBox *l) { ui::fillComboKeyedFiltered(l, rows, QStringLiteral(" "), true); },
         {"甲|1", "乙|2", " |-1"}},
        {"unfiltered: no extra", [](QComboBox *l) { ui::fillComboKeyedFiltered(l, rows, QStringLiteral(" "), false); },
         {"甲|1", "乙|2"}},
        {"where: extra first", [](QComboBox *l) { ui::fillComboKeyedWhere(l, rows, QStringLiteral("所有")); },
         {"所有|-1", "甲|1", "乙|2"}},
        {"two: first extra -1, second 2",
         [](QComboBox *l) { ui::fillComboKeyedTwo(l, rows, QStringLiteral("衣柜租退记录"), QStringLiteral("所有类型")); },
         {"所有类型|-1", "衣柜租退记录|2", "甲|1", "乙|2"}},
    };
    for (const FillCase &c : cases) {
        QComboBox list;
        // A leftover item keyed 9 appears in no expected list, so every fill must clear the list
        // before adding.
        list.addItem(QStringLiteral("旧"), QStringLiteral("9"));
        c.fill(&list);
        EXPECT_EQ(items(list), c.expected) << c.name;
    }
}
