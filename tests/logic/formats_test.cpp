/*
 * Checks the display texts for money and dates. Money gets a comma, spaces between thousands and a
 * space at the end; values that cannot be shown give an empty string.
 */
#include "core/formats.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace talver;

TEST(Formats, Money) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0,00 "},
        {0.5, "0,50 "},
        {0.125, "0,13 "}, // exact in binary: half goes away from zero
        {-0.125, "-0,13 "},
        {-0.004, "0,00 "}, // rounds to zero: no minus sign
        {999.99, "999,99 "},
        {1000, "1 000,00 "},
        {1234.5, "1 234,50 "},
        {-1234.5, "-1 234,50 "},
        {1234567.891, "1 234 567,89 "},
        {-100000, "-100 000,00 "},
        {1e20, "100 000 000 000 000 000 000,00 "},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMoney(c.value).toStdString(), c.text) << c.value;
}

// NaN and infinity have no digits to group, so the result is empty, without even the closing
// space.
TEST(Formats, MoneyThatIsNotANumberIsEmpty) {
    EXPECT_TRUE(formatMoney(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(formatMoney(std::numeric_limits<double>::infinity()).isEmpty());
}

// Takes both the table's date type and QDate. Impossible dates such as month 13 or 29 February
// 2023, not a leap year, give empty text like an unset date.
TEST(Formats, Dates) {
    EXPECT_EQ(formatDate(dbf::Date{2024, 3, 5}), QStringLiteral("05.03.2024"));
    EXPECT_EQ(formatDate(dbf::Date{1999, 12, 31}), QStringLiteral("31.12.1999"));
    EXPECT_EQ(formatDate(QDate(2001, 1, 9)), QStringLiteral("09.01.2001"));
    EXPECT_TRUE(formatDate(dbf::Date{}).isEmpty());
    EXPECT_TRUE(formatDate(dbf::Date{2024, 13, 1}).isEmpty());
    EXPECT_TRUE(formatDate(dbf::Date{2023, 2, 29}).isEmpty());
    EXPECT_TRUE(formatDate(QDate()).isEmpty());
}
