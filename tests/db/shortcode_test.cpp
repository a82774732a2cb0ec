#include "db/routines.h"

#include <gtest/gtest.h>

namespace {

struct ShortCodeCase {
    const char *text;
    const char *code;
};

class ShortCode : public ::testing::TestWithParam<ShortCodeCase> {};

TEST_P(ShortCode, GivesTheInitials)
{
    const ShortCodeCase &c = GetParam();
    EXPECT_EQ(db::getShortCode(QString::fromUtf8(c.text)).toStdString(), c.code) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShortCode,
    ::testing::Values(
        // First-level characters, by the letter table.
        ShortCodeCase{"小张", "XZ"}, ShortCodeCase{"积分换会籍", "JFHHJ"}, ShortCodeCase{"服务类", "FWL"},
        ShortCodeCase{"商品类", "SPL"},
        // The table decides where it covers a character, even where the usual
        // reading starts with another letter (曾 céng, 长 zhǎng).
        ShortCodeCase{"曾长", "ZC"},
        // Second-level characters (瑜 E8A4, 伽 D9A4) by their Mandarin reading.
        ShortCodeCase{"瑜伽会所", "YJHS"},
        // GBK extension characters (喆 86B4, 玥 AB68) and one outside GBK (䶮).
        ShortCodeCase{"王喆", "WZ"}, ShortCodeCase{"李玥", "LY"}, ShortCodeCase{"䶮", "Y"},
        // Digits kept, Latin letters upper-cased.
        ShortCodeCase{"VIP会员2号", "VIPHY2H"}, ShortCodeCase{"abc张3", "ABCZ3"},
        // Blanks and punctuation, half- or full-width, are dropped without
        // taking the next character with them.
        ShortCodeCase{"张 三", "ZS"}, ShortCodeCase{" 张-三!", "ZS"}, ShortCodeCase{"张，三。", "ZS"},
        ShortCodeCase{"a b", "AB"}, ShortCodeCase{"", ""}));

}  // namespace
