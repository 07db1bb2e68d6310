/*
 * Checks the conversion between QString and the Windows-1251 bytes of DBF fields, on sample texts
 * and over all 256 byte values.
 */
#include "storage/codec.h"

#include <gtest/gtest.h>

using namespace talver;

TEST(Codec, Windows1251RoundTrip) {
    const QString text = QStringLiteral("Іваненко Ґ.Є. їжак Ёё №5");
    const std::string bytes = toDbf(text);
    ASSERT_EQ(bytes.size(), size_t(text.size()));
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xB2); // І
    EXPECT_EQ(fromDbf(bytes), text);
    EXPECT_EQ(fromDbfTrimmed("  abc   "), QStringLiteral("abc"));
    // A character outside Windows-1251 becomes one question mark, so the byte count still equals
    // the character count.
    EXPECT_EQ(toDbf(QStringLiteral("日本")), "??");
    EXPECT_EQ(static_cast<unsigned char>(toDbf(QStringLiteral("А"))[0]), 0xC0);
}

TEST(Codec, Utf8OfEveryByteIsThatOfItsCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = "kept ";
    appendDbfAsUtf8(utf8, all);
    EXPECT_EQ(QByteArray::fromStdString(utf8), "kept " + fromDbf(all).toUtf8());
}
