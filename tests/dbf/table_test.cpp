// The table engine against real files in a temporary folder.
#include "dbf/table.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using dbf::Date;
using dbf::EditState;
using dbf::Error;
using dbf::FieldDef;
using dbf::OpenMode;
using dbf::Table;
using Code = dbf::Error::Code;

namespace {

const std::vector<FieldDef> kWorkingLayout = {
    {"NP", 'N', 5, 0},       {"PERIOD", 'N', 1, 0},    {"RIK", 'N', 4, 0},
    {"KOD", 'C', 10, 0},     {"TYP", 'N', 1, 0},       {"TABN", 'C', 6, 0},
    {"TIN", 'C', 10, 0},     {"FULLNAME", 'C', 30, 0}, {"S_NAR", 'N', 12, 2},
    {"S_DOX", 'N', 12, 2},   {"S_TAXN", 'N', 12, 2},   {"S_TAXP", 'N', 12, 2},
    {"OZN_DOX", 'N', 2, 0},  {"D_PRIYN", 'D', 8, 0},   {"D_ZVILN", 'D', 8, 0},
    {"OZN_PILG", 'N', 2, 0}, {"OZNAKA", 'N', 1, 0},
};

const std::vector<FieldDef> kSmall = {
    {"NAME", 'C', 5, 0}, {"AMT", 'N', 6, 2}, {"DT", 'D', 8, 0}, {"OK", 'L', 1, 0}};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

Code codeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.code();
    }
    ADD_FAILURE() << "no dbf::Error thrown";
    return Code::State;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("talver_table_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // A table of people: NAME, NUM and a date; `names` in record order.
    std::string people(const std::string& name, const std::vector<std::string>& names) {
        std::string p = file(name);
        Table::create(p, {{"NAME", 'C', 10, 0}, {"NUM", 'N', 5, 0}, {"DT", 'D', 8, 0}});
        Table t;
        t.open(p);
        int i = 0;
        for (const auto& n : names) {
            t.append();
            t.setString("NAME", n);
            t.setInt("NUM", ++i);
            t.post();
        }
        return p;
    }

    static std::vector<std::string> walk(Table& t, const std::string& field = "NAME") {
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getTrimmed(field));
        return out;
    }

    fs::path dir;
};

// ---- file layout --------------------------------------------------------------------------

TEST_F(TableTest, WritesDbaseThreeBytes) {
    std::string p = file("small.dbf");
    Table::create(p, kSmall);
    std::string empty = readFile(p);
    ASSERT_EQ(empty.size(), 32u + 4 * 32 + 1 + 1);
    EXPECT_EQ(empty[0], 0x03);
    EXPECT_GE(static_cast<unsigned char>(empty[2]), 1); // month
    EXPECT_EQ(empty.substr(4, 4), std::string(4, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(empty[8]) + 256 * static_cast<unsigned char>(empty[9]),
              161);
    EXPECT_EQ(static_cast<unsigned char>(empty[10]), 21);
    EXPECT_EQ(static_cast<unsigned char>(empty[29]), 0xC9);
    std::string amt = empty.substr(64, 32);
    EXPECT_EQ(amt.substr(0, 11), std::string("AMT\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(amt[11], 'N');
    EXPECT_EQ(amt.substr(12, 4), std::string(4, '\0'));
    EXPECT_EQ(amt[16], 6);
    EXPECT_EQ(amt[17], 2);
    EXPECT_EQ(amt.substr(18), std::string(14, '\0'));
    EXPECT_EQ(empty[160], 0x0D);
    EXPECT_EQ(empty[161], 0x1A);

    Table t;
    t.open(p);
    t.append();
    t.setString("NAME", "AB");
    t.setDouble("AMT", -1.5);
    t.setDate("DT", {2024, 1, 31});
    t.setString("OK", "t");
    t.post();
    t.append();
    t.post();
    t.close();

    std::string bytes = readFile(p);
    ASSERT_EQ(bytes.size(), 161u + 2 * 21 + 1);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes.substr(161, 21), " AB    -1.5020240131T");
    EXPECT_EQ(bytes.substr(182, 21), std::string(21, ' '));
    EXPECT_EQ(bytes.back(), 0x1A);
}

TEST_F(TableTest, WorkingLayoutSizes) {
    std::string p = file("work.tmp");
    Table::create(p, kWorkingLayout);
    Table t;
    t.open(p);
    EXPECT_EQ(t.headerSize(), 577);
    EXPECT_EQ(t.recordSize(), 137);
    EXPECT_EQ(t.fieldCount(), 17);
    EXPECT_EQ(t.fieldOffset("NP"), 2);
    EXPECT_EQ(t.fieldOffset("tin"), 2 + 5 + 1 + 4 + 10 + 1 + 6);
    EXPECT_EQ(t.field(8).name, "S_NAR");
    EXPECT_EQ(t.field(8).decimals, 2);
    EXPECT_EQ(t.fieldIndex("oznaka"), 16);
    EXPECT_EQ(t.fieldIndex("NOPE"), -1);
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setInt("NP", i + 1);
        t.post();
    }
    EXPECT_EQ(fs::file_size(p), 577u + 137 * 3 + 1);
}

// The file as a plain dBASE III reader takes it, written from the format, not from the engine.
std::string readAsDbase3(const std::string& bytes) {
    auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
    auto u16 = [&](std::size_t i) { return std::size_t(u8(i) | u8(i + 1) << 8); };
    const std::size_t count = u16(4) | u16(6) << 16, headerLength = u16(8), recordLength = u16(10);
    struct Field {
        std::string name;
        char type;
        std::size_t width, decimals;
    };
    std::vector<Field> fields;
    std::size_t pos = 32, sum = 1;
    for (; u8(pos) != 0x0D; pos += 32) {
        const std::string d = bytes.substr(pos, 32);
        fields.push_back({d.substr(0, d.find('\0')), d[11], u8(pos + 16), u8(pos + 17)});
        sum += fields.back().width;
    }
    if (headerLength != pos + 1 || recordLength != sum) return "bad header";
    if (u8(headerLength + count * recordLength) != 0x1A) return "no end mark";
    auto trim = [](std::string v) {
        v.erase(0, v.find_first_not_of(' '));
        v.erase(v.find_last_not_of(' ') + 1);
        return v;
    };
    std::string out;
    for (const Field& f : fields)
        out += (out.empty() ? "" : ",") + f.name + ':' + f.type + ':' + std::to_string(f.width) +
               ':' + std::to_string(f.decimals);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t off = headerLength + i * recordLength;
        out += ';' + bytes.substr(off++, 1);
        for (const Field& f : fields) {
            out += '|' + trim(bytes.substr(off, f.width));
            off += f.width;
        }
    }
    return out;
}

TEST_F(TableTest, IndependentReaderSeesRecords) {
    std::string p = file("indep.dbf");
    Table::create(p, kSmall);
    {
        Table t;
        t.open(p);
        t.append();
        t.setString("NAME", "XY");
        t.setDouble("AMT", 12.345);
        t.setDate("DT", {1999, 12, 31});
        t.post();
        t.append();
        t.setString("NAME", "Q");
        t.post();
        t.deleteRecord();
    }
    EXPECT_EQ(readAsDbase3(readFile(p)),
              "NAME:C:5:0,AMT:N:6:2,DT:D:8:0,OK:L:1:0; |XY|12.35|19991231|;*|Q|||");
}

// ---- values ---------------------------------------------------------------------------------

struct NumberCase {
    int width, decimals;
    double value;
    const char* stored; // nullptr: does not fit
};

TEST_F(TableTest, NumbersRoundHalfAwayFromZero) {
    const NumberCase cases[] = {
        {12, 2, 0.125, "        0.13"},
        {12, 2, 2.675, "        2.68"},
        {12, 2, -0.125, "       -0.13"},
        {12, 2, -2.675, "       -2.68"},
        {12, 2, 1.005, "        1.01"},
        {12, 2, 0.004, "        0.00"},
        {12, 2, -0.004, "        0.00"},
        {12, 2, 0.005, "        0.01"},
        {12, 2, 999.995, "     1000.00"},
        {12, 2, 123456789.99, "123456789.99"},
        {12, 2, 1234567890.5, nullptr},
        {5, 0, 99999, "99999"},
        {5, 0, 99999.5, nullptr},
        {5, 0, -9999, "-9999"},
        {5, 0, 2.5, "    3"},
        {5, 0, -2.5, "   -3"},
        {1, 0, 7, "7"},
        {1, 0, -1, nullptr},
        {6, 3, 1e-7, " 0.000"},
        {20, 0, 1e19, "10000000000000000000"},
        {20, 0, 1e20, nullptr},
        {8, 4, 0.00005, "  0.0001"},
        {5, 0, 0.5, "    1"},
        {5, 0, 0.49, "    0"},
        {12, 2, -0.0, "        0.00"},
        {12, 2, 0.1 + 0.2, "        0.30"},
        {16, 10, 1.0 / 3, "    0.3333333333"},
        {20, 2, 45035996273704.95, "   45035996273704.95"}, // near 2^52 hundredths
        {20, 2, -45035996273704.96, "  -45035996273704.96"},
        {6, 2, 0.07, "  0.07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "." + std::to_string(c.decimals) + " " +
                     std::to_string(c.value));
        std::string p = file("n.dbf");
        Table::create(p, {{"V", 'N', c.width, c.decimals}});
        Table t;
        t.open(p);
        t.append();
        if (!c.stored) {
            EXPECT_EQ(codeOf([&] { t.setDouble("V", c.value); }), Code::Field);
            EXPECT_TRUE(t.isBlank("V")); // a refused value leaves the field as it was
            continue;
        }
        t.setDouble("V", c.value);
        t.post();
        EXPECT_EQ(t.getString("V"), c.stored);
        EXPECT_DOUBLE_EQ(t.getDouble("V"), std::stod(c.stored));
    }
}

TEST_F(TableTest, NumberTextsRead) {
    struct Case {
        std::string text;
        double value;
        long long whole;
    } cases[] = {
        {"        ", 0, 0},    {"   12.50", 12.5, 12}, {"  -12.75", -12.75, -12},
        {"     -.5", -0.5, 0}, {"12a     ", 0, 0},     {"   1 2  ", 0, 0},
        {"   +7.00", 7, 7},    {"    ****", 0, 0},     {"  1,50  ", 0, 0},
        {"     -  ", 0, 0},    {"     007", 7, 7},     {std::string(8, '\0'), 0, 0},
    };
    std::string p = file("t.dbf");
    Table::create(p, {{"V", 'N', 8, 2}, {"C", 'C', 8, 0}});
    Table t;
    t.open(p);
    t.append();
    t.post();
    for (const auto& c : cases) {
        std::string raw = t.rawRecord();
        const std::string& text = c.text;
        raw.replace(1, 8, text);
        raw.replace(9, 8, text);
        t.setRawRecord(raw);
        t.post();
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(t.getDouble("V"), c.value);
        EXPECT_EQ(t.getInt("V"), c.whole);
        EXPECT_DOUBLE_EQ(t.getDouble("C"), c.value); // text fields read the same way
        EXPECT_DOUBLE_EQ(dbf::numberValue(text), c.value);
    }
}

TEST_F(TableTest, NumberValueOfFieldBytesIsWhatGetDoubleReads) {
    const std::string nul(1, '\0');
    struct Case {
        std::string bytes;
        double value;
    } cases[] = {
        {"7", 7},
        {" ", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"+.", 0},
        {"--1", 0},
        {"+-1", 0},
        {"5-", 0},
        {"1.2.3", 0},
        {"1. 5", 0},
        {"1e5", 0},
        {"0x10", 0},
        {"1\x80"
         "2",
         0},
        {"  5  ", 5},
        {nul + nul + "-3.5" + nul, -3.5},
        {"   1000.00", 1000},
        {"     -0.01", -0.01},
        {"123456789012.345", 123456789012.345},   // 15 digits, the short way
        {"1234567890123.456", 1234567890123.456}, // 16 digits, the long way
        {"   12345678901234567", 12345678901234567.0},
        {"99999999999.99", 99999999999.99},
        // Right-aligned in 8 to 16 bytes: odd bytes anywhere, in the first or the last eight.
        {"    1000.00", 1000},
        {"   -12.5", -12.5},
        {"  +.25", 0.25},
        {"        +", 0},
        {"       -.", 0},
        {"      12.", 12},
        {"    12.50 ", 12.5},
        {"  \x8A"
         "12.50",
         0},
        {"\x8A"
         "   12.50",
         0},
        {"   12.5\x8A", 0},
        {"  12\xFF"
         ".50",
         0},
        {nul + "   1000.00", 1000},
        {"   " + nul + "1000.00", 1000},
        {"-   1000.00", 0},
        {"1   1000.00", 0},
        {"  1.2.3.4", 0},
        {"   12-3.5", 0},
        {"       1234567.8", 1234567.8},
        {"1234567.", 1234567},
        {"12345678", 12345678},
        {".1234567", 0.1234567},
    };
    std::string p = file("t.dbf");
    Table::create(p, {{"V", 'N', 20, 3}});
    Table t;
    t.open(p);
    t.append();
    t.post();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const double value = dbf::numberValue(c.bytes);
        EXPECT_EQ(value, c.value);
        std::string raw = t.rawRecord();
        raw.replace(1, 20, c.bytes + std::string(20 - c.bytes.size(), ' '));
        t.setRawRecord(raw);
        t.post();
        EXPECT_EQ(t.getDouble("V"), value);
    }
    EXPECT_TRUE(std::signbit(dbf::numberValue("  -0.00")));
}

TEST_F(TableTest, NumbersReadAsTheNearestDouble) {
    // Short and long digit strings, every place of the point: exactly what strtod gives.
    std::vector<std::string> texts = {"0.1",
                                      "-0.00",
                                      "5.",
                                      ".3",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000001",
                                      "99999999999.99",
                                      "-4503599627370497",
                                      "1.7976931348623157"};
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::string digits = std::to_string(x % 100000000000000000ull).substr(0, 1 + i % 17);
        const std::size_t point = std::size_t(i / 17) % (digits.size() + 1);
        digits.insert(point, ".");
        texts.push_back((i % 3 ? "" : "-") + digits);
    }
    std::string p = file("t.dbf");
    Table::create(p, {{"C", 'C', 20, 0}});
    Table t;
    t.open(p);
    t.append();
    for (const std::string& text : texts) {
        t.setString("C", text);
        SCOPED_TRACE(text);
        EXPECT_EQ(t.getDouble("C"), std::strtod(text.c_str(), nullptr));
        EXPECT_EQ(std::signbit(t.getDouble("C")), std::signbit(std::strtod(text.c_str(), nullptr)));
        const std::string padded = std::string(2, ' ') + text + std::string(1, '\0');
        EXPECT_EQ(dbf::numberValue(padded), t.getDouble("C"));
        for (std::size_t width = std::max<std::size_t>(text.size(), 8); width <= 16; ++width) {
            const std::string field = std::string(width - text.size(), ' ') + text;
            const double value = dbf::numberValue(field);
            EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << "[" << field << "]";
            EXPECT_EQ(std::signbit(value), std::signbit(std::strtod(text.c_str(), nullptr)));
        }
    }
}

// A text may be read from the record it is set in, in browse or in edit; whole numbers of any
// size are formatted in place, and one too wide for its field is refused with its value named.
TEST_F(TableTest, SettersTakeTheRecordsOwnBytesAndWholeNumbersOfAnySize) {
    std::string p = file("t.dbf");
    Table::create(p, {{"A", 'C', 6, 0}, {"B", 'C', 4, 0}, {"N", 'N', 20, 0}, {"P", 'N', 9, 3}});
    Table t;
    t.open(p);
    t.append();
    t.setString("A", "abcdef");
    t.post();
    t.setString("B", t.rawField(0)); // from browse: the record goes into edit under the view
    EXPECT_EQ(t.getString("B"), "abcd");
    t.setString("A", t.rawField(0).substr(2));
    EXPECT_EQ(t.getString("A"), "cdef  ");
    t.setString(1, t.rawField(1).substr(0, 0));
    EXPECT_EQ(t.getString("B"), "    ");
    t.setInt("N", LLONG_MIN);
    EXPECT_EQ(t.getString("N"), "-9223372036854775808");
    t.setInt("N", 0);
    EXPECT_EQ(t.getString("N"), std::string(19, ' ') + "0");
    t.setInt("P", -5);
    EXPECT_EQ(t.getString("P"), "   -5.000");
    t.setInt("P", 99999);
    EXPECT_EQ(t.getString("P"), "99999.000");
    try {
        t.setInt("P", 100000);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Code::Field);
        EXPECT_NE(std::string(e.what()).find("100000.000"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.getString("P"), "99999.000");
    t.post();
    t.go(1);
    EXPECT_EQ(t.rawRecord(), " cdef      " + std::string(19, ' ') + "0" + "99999.000");
}

// The edit buffer is reused from record to record: each edit must start from all of its own
// record's bytes, the last one too.
TEST_F(TableTest, EditingRecordAfterRecordKeepsEachOnesOwnBytes) {
    std::string p = file("t.dbf");
    Table::create(p, {{"A", 'C', 2, 0}, {"Z", 'C', 1, 0}});
    Table t;
    t.open(p);
    for (const char* z : {"x", "y", "z"}) {
        t.append();
        t.setString("Z", z);
        t.post();
    }
    for (std::uint32_t r = 1; r <= 3; ++r) {
        t.go(r);
        t.setString("A", "ok");
        t.post();
    }
    t.close();
    t.open(p);
    std::string walked;
    for (std::uint32_t r = 1; r <= 3; ++r) {
        t.go(r);
        walked += t.rawRecord() + "|";
    }
    EXPECT_EQ(walked, " okx| oky| okz|");
}

TEST(BlankBytes, OnlyBlanksAndNulsOfAnyLength) {
    const struct {
        std::string bytes;
        bool blank;
    } cases[] = {
        {"", true},
        {" ", true},
        {std::string(1, '\0'), true},
        {std::string(17, ' '), true},
        {std::string("  \0      \0       ", 17), true},
        {"0", false},
        {"\xA0", false}, // a no-break space is no blank
        {std::string(16, ' ') + "x", false},
        {"x" + std::string(16, ' '), false},
        {std::string(8, ' ') + "\x01" + std::string(7, ' '), false},
        {"       @", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(dbf::blankBytes(c.bytes), c.blank);
    }
}

TEST_F(TableTest, TypedSetters) {
    std::string p = file("t.dbf");
    Table::create(p, {{"NAME", 'C', 4, 0}, {"N", 'N', 7, 2}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}});
    Table t;
    t.open(p);
    t.append();
    t.setString("name", "\xC0\xC1\xC2\xC3\xC4"); // Windows-1251 bytes stay as they are, cut
    EXPECT_EQ(t.getString("NAME"), "\xC0\xC1\xC2\xC3");
    t.setString("NAME", " a");
    EXPECT_EQ(t.getString("NAME"), " a  ");
    EXPECT_EQ(t.getTrimmed("NAME"), "a");
    t.setInt("N", -42);
    EXPECT_EQ(t.getString("N"), " -42.00");
    t.setString("N", " 3.145 ");
    EXPECT_EQ(t.getString("N"), "   3.15");
    t.setString("N", "");
    EXPECT_TRUE(t.isBlank("N"));
    EXPECT_EQ(t.getInt("N"), 0);
    EXPECT_EQ(codeOf([&] { t.setString("N", "abc"); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setInt("N", 1234567); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setInt("NAME", 1); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setDouble("N", 0.0 / 0.0); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.getString("NOPE"); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setString("NOPE", "x"); }), Code::Field);

    t.setDate("D", {2024, 2, 29});
    EXPECT_EQ(t.getString("D"), "20240229");
    EXPECT_EQ(t.getDate("D"), (Date{2024, 2, 29}));
    EXPECT_EQ(codeOf([&] { t.setDate("D", {2023, 2, 29}); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setDate("D", {2023, 13, 1}); }), Code::Field);
    t.setString("D", "19991231");
    EXPECT_EQ(t.getDate("D"), (Date{1999, 12, 31}));
    EXPECT_EQ(codeOf([&] { t.setString("D", "31.12.99"); }), Code::Field);
    t.setDate("D", {});
    EXPECT_EQ(t.getString("D"), "        ");
    EXPECT_TRUE(t.getDate("D").isNull());
    EXPECT_EQ(codeOf([&] { t.getDate("N"); }), Code::Field);

    t.setString("L", "y");
    EXPECT_EQ(t.getString("L"), "T");
    EXPECT_EQ(t.getInt("L"), 1);
    t.setBlank("NAME");
    EXPECT_TRUE(t.isBlank("NAME"));
    t.post();

    std::string raw = t.rawRecord();
    raw.replace(t.fieldOffset("D") - 1, 8, "20231332");
    t.setRawRecord(raw);
    EXPECT_TRUE(t.getDate("D").isNull()); // garbage reads as no date
    EXPECT_EQ(codeOf([&] { t.setRawRecord("short"); }), Code::Field);
}

// Every getter and setter by index against its twin by name, on records of every field type.
TEST_F(TableTest, AccessByIndexMatchesAccessByName) {
    std::string p = file("t.dbf");
    Table::create(p, kSmall);
    Table t;
    t.open(p);
    // NAME, AMT, DT, OK as stored: plain values, blanks, garbage.
    const std::vector<std::vector<std::string>> records = {
        {"abc  ", "  1.25", "20240229", "T"},
        {"     ", "-12.50", "        ", "F"},
        {"x  1 ", "******", "20231332", "?"},
    };
    for (const auto& fields : records) {
        std::string record = " ";
        for (const auto& f : fields) record += f;
        ASSERT_EQ(int(record.size()), t.recordSize());
        t.append();
        t.setRawRecord(record);
        t.post();
    }
    for (t.goTop(); !t.eof(); t.skip()) {
        EXPECT_EQ(t.rawRecordView(), t.rawRecord());
        for (int i = 0; i < t.fieldCount(); ++i) {
            const std::string name = t.field(i).name;
            SCOPED_TRACE(name + " of record " + std::to_string(t.recNo()));
            EXPECT_EQ(t.fieldIndex(name), i);
            EXPECT_EQ(t.rawField(i), t.getString(name));
            EXPECT_EQ(t.getString(i), t.getString(name));
            EXPECT_EQ(t.getTrimmed(i), t.getTrimmed(name));
            EXPECT_EQ(t.isBlank(i), t.isBlank(name));
            if (t.field(i).type == 'D') {
                EXPECT_EQ(t.getDate(i), t.getDate(name));
                EXPECT_EQ(codeOf([&] { t.getInt(i); }), Code::Field);
            } else {
                EXPECT_EQ(t.getInt(i), t.getInt(name));
                EXPECT_DOUBLE_EQ(t.getDouble(i), t.getDouble(name));
                EXPECT_EQ(codeOf([&] { t.getDate(i); }), Code::Field);
            }
        }
    }

    // The same values set both ways give the same bytes.
    auto fill = [&t](bool byIndex) {
        t.append();
        if (byIndex) {
            t.setString(0, "name");
            t.setDouble(1, 2.345);
            t.setDate(2, {2024, 2, 29});
            t.setString(3, "y");
        } else {
            t.setString("name", "name");
            t.setDouble("amt", 2.345);
            t.setDate("dt", {2024, 2, 29});
            t.setString("ok", "y");
        }
        const std::string first = t.rawRecord();
        if (byIndex) {
            t.setInt(1, -7);
            t.setBlank(0);
        } else {
            t.setInt("AMT", -7);
            t.setBlank("NAME");
        }
        t.post();
        return first + t.rawRecord();
    };
    EXPECT_EQ(fill(true), fill(false));

    for (int bad : {-1, t.fieldCount(), 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(codeOf([&] { t.rawField(bad); }), Code::Field);
        EXPECT_EQ(codeOf([&] { t.getInt(bad); }), Code::Field);
        EXPECT_EQ(codeOf([&] { t.setString(bad, "x"); }), Code::Field);
    }
    EXPECT_EQ(codeOf([&] { t.setDate(1, {2024, 1, 1}); }), Code::Field);
    EXPECT_EQ(codeOf([&] { t.setInt(0, 1); }), Code::Field);
    t.close();
    EXPECT_EQ(codeOf([&] { t.rawField(0); }), Code::State);
    EXPECT_EQ(codeOf([&] { t.rawRecordView(); }), Code::State);
    EXPECT_EQ(t.fieldIndex("NAME"), -1);
}

// Names are found in any case among many fields; a foreign file that repeats a name reads the
// first field of that name, as a scan from the start would.
TEST_F(TableTest, FieldNamesAmongManyAndRepeated) {
    std::vector<FieldDef> many;
    for (int i = 0; i < 255; ++i) many.push_back({"F" + std::to_string(i), 'C', 1, 0});
    std::string p = file("many.dbf");
    Table::create(p, many);
    Table t;
    t.open(p);
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(t.fieldIndex("f" + std::to_string(i)), i);
        EXPECT_EQ(t.fieldOffset("F" + std::to_string(i)), i + 2);
    }
    for (const char* absent : {"", "F", "F255", "F1000", "G1", "F1 "})
        EXPECT_EQ(t.fieldIndex(absent), -1) << absent;
    EXPECT_EQ(codeOf([&] { t.getString("F255"); }), Code::Field);
    t.close();

    std::string q = file("twice.dbf");
    Table::create(q, {{"A", 'C', 2, 0}, {"B", 'C', 3, 0}, {"C", 'C', 1, 0}});
    {
        Table w;
        w.open(q);
        w.append();
        w.setString("A", "xy");
        w.setString("B", "zzz");
        w.post();
    }
    std::string bytes = readFile(q);
    bytes[64] = 'a'; // the second descriptor's name: "a", the first one's in another case
    writeFile(q, bytes);
    t.open(q);
    EXPECT_EQ(t.fieldIndex("A"), 0);
    EXPECT_EQ(t.getString("a"), "xy");
    EXPECT_EQ(t.fieldIndex("C"), 2);
    EXPECT_EQ(t.fieldIndex("B"), -1);
}

TEST_F(TableTest, CreateValidatesFields) {
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {{"", 'C', 1, 0}},
        {{"TOOLONGNAME", 'C', 1, 0}},
        {{"BAD-NAME", 'C', 1, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 255, 0}},
        {{"A", 'N', 21, 0}},
        {{"A", 'N', 5, 5}},
        {{"A", 'D', 10, 0}},
        {{"A", 'L', 2, 0}},
        {{"A", 'M', 10, 0}},
        {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}},
    };
    for (const auto& fields : bad) {
        EXPECT_EQ(codeOf([&] { Table::create(file("bad.dbf"), fields); }), Code::Field);
        EXPECT_FALSE(fs::exists(file("bad.dbf")));
    }
    EXPECT_EQ(codeOf([&] { Table::create(file("nodir/x.dbf"), kSmall); }), Code::Io);
}

// ---- editing and durability --------------------------------------------------------------

TEST_F(TableTest, PostIsOnDiskBeforeReturning) {
    std::string p = file("work.tmp");
    Table::create(p, kWorkingLayout);
    Table t;
    t.open(p);
    t.append();
    t.setString("TIN", "1234567890");
    t.post();
    std::string bytes = readFile(p);
    ASSERT_EQ(bytes.size(), 577u + 137 + 1);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes.substr(577 + t.fieldOffset("TIN") - 1, 10), "1234567890");

    t.setDouble("S_NAR", 100.5); // set* starts the edit
    EXPECT_EQ(t.state(), EditState::Edit);
    EXPECT_EQ(readFile(p).find("100.50"), std::string::npos);
    t.goTop(); // navigation posts
    EXPECT_EQ(t.state(), EditState::Browse);
    EXPECT_NE(readFile(p).find("      100.50"), std::string::npos);

    t.deleteRecord();
    EXPECT_EQ(readFile(p)[577], '*');
    t.recall();
    EXPECT_EQ(readFile(p)[577], ' ');
}

TEST_F(TableTest, EditStates) {
    std::string p = people("p.dbf", {"ANNA", "BORIS"});
    Table t;
    t.open(p);
    t.go(2);
    t.append();
    EXPECT_EQ(t.state(), EditState::Insert);
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_FALSE(t.eof());
    t.setString("NAME", "VERA");
    t.cancel();
    EXPECT_EQ(t.state(), EditState::Browse);
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_EQ(t.recordCount(), 2u);

    t.setString("NAME", "BORYA");
    EXPECT_EQ(t.getTrimmed("NAME"), "BORYA");
    t.cancel();
    EXPECT_EQ(t.getTrimmed("NAME"), "BORIS");

    t.append();
    t.setString("NAME", "VERA");
    t.skip(-1); // posts the new record, then moves from it
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(t.recNo(), 2u);
    t.goBottom();
    EXPECT_EQ(t.getTrimmed("NAME"), "VERA");

    t.skip();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_EQ(t.getTrimmed("NAME"), ""); // the blank record past the end
    EXPECT_EQ(codeOf([&] { t.edit(); }), Code::State);
    EXPECT_EQ(codeOf([&] { t.deleteRecord(); }), Code::State);
    t.skip(-1);
    EXPECT_EQ(t.recNo(), 3u);
    t.skip(-10);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1u);

    t.go(99);
    EXPECT_TRUE(t.eof());
    t.close();
    EXPECT_EQ(codeOf([&] { t.goTop(); }), Code::State);
}

TEST_F(TableTest, EmptyTable) {
    std::string p = file("e.dbf");
    Table::create(p, kSmall);
    Table t;
    t.open(p);
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 0u);
    t.skip(-1);
    t.skip(1);
    t.goBottom();
    EXPECT_TRUE(t.eof() && t.bof());
    EXPECT_EQ(t.visibleCount(), 0u);
}

TEST_F(TableTest, CloseAndDestructorPostPendingEdit) {
    std::string p = people("p.dbf", {"ANNA"});
    {
        Table t;
        t.open(p);
        t.setString("NAME", "ALLA");
        t.close();
        t.open(p);
        EXPECT_EQ(t.getTrimmed("NAME"), "ALLA");
        t.append();
        t.setString("NAME", "ZOYA");
    }
    Table t;
    t.open(p);
    t.goBottom();
    EXPECT_EQ(t.getTrimmed("NAME"), "ZOYA");
}

// The exit status of `work` run in a child process (another process's locks); -1 when the
// child did not start or did not exit.
int statusInChild(const std::function<int()>& work) {
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same, with the child's files not growing past `limit` bytes: a write beyond fails as on a
// full disk.
int statusWithFileLimit(std::uintmax_t limit, const std::function<int()>& work) {
    return statusInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        return work();
    });
}

TEST_F(TableTest, FailedWriteKeepsTheEdit) {
    std::string p = people("p.dbf", {"ANNA"});
    auto failing = [&] {
        int rc = 0;
        try {
            Table t;
            t.open(p);
            t.append();
            t.setString("NAME", "BORIS");
            try {
                t.post();
                rc = 2;
            } catch (const Error& e) {
                if (e.code() != Code::Io) rc = 3;
            }
            if (t.state() != EditState::Insert || t.getTrimmed("NAME") != "BORIS") rc = 4;
            if (t.recordCount() != 1) rc = 5;
            t.cancel();
            t.go(1);
            t.setString("NAME", "ALLA"); // rewriting in place still works
            t.post();
        } catch (...) {
            rc = 6;
        }
        return rc;
    };
    EXPECT_EQ(statusWithFileLimit(fs::file_size(p), failing), 0);
    Table t;
    t.open(p);
    EXPECT_EQ(t.recordCount(), 1u);
    EXPECT_EQ(t.getTrimmed("NAME"), "ALLA");
}

// ---- locks --------------------------------------------------------------------------------

TEST_F(TableTest, SecondOpenerIsRefused) {
    std::string p = people("p.dbf", {"ANNA"});
    Table a;
    a.open(p);
    Table b;
    EXPECT_EQ(codeOf([&] { b.open(p); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { b.open(p, OpenMode::Shared); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { Table::create(p, kSmall); }), Code::InUse);
    EXPECT_FALSE(b.isOpen());
    try {
        b.open(p);
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(p), std::string::npos);
    }

    EXPECT_EQ(statusInChild([&] {
                  try {
                      Table c;
                      c.open(p, OpenMode::Shared);
                  } catch (const Error& e) {
                      return e.code() == Code::InUse ? 0 : 2;
                  }
                  return 1;
              }),
              0);

    a.close();
    b.open(p);
    EXPECT_TRUE(b.isOpen());
}

TEST_F(TableTest, SharedOpenersCoexist) {
    std::string p = people("p.dbf", {"ANNA"});
    Table a, b, c;
    a.open(p, OpenMode::Shared);
    b.open(p, OpenMode::Shared);
    EXPECT_EQ(b.recordCount(), 1u);
    EXPECT_EQ(codeOf([&] { c.open(p); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { a.zap(); }), Code::State);
    EXPECT_EQ(codeOf([&] { a.pack(); }), Code::State);
}

// A holder (the program's hold on a report it shows) keeps writers and other holders out and
// lets readers through, also those of another process.
TEST_F(TableTest, AHeldFileAdmitsReadersOnly) {
    std::string p = people("p.dbf", {"ANNA"});
    Table holder;
    holder.open(p, OpenMode::Held);
    Table reader, other;
    reader.open(p, OpenMode::Shared);
    EXPECT_EQ(reader.getTrimmed("NAME"), "ANNA");
    EXPECT_EQ(codeOf([&] { other.open(p); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { other.open(p, OpenMode::Held); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { Table::create(p, kSmall); }), Code::InUse);
    EXPECT_EQ(codeOf([&] { holder.zap(); }), Code::State);
    EXPECT_NO_THROW(Table::structure(p));

    EXPECT_EQ(statusInChild([&] {
                  int rc = 1;
                  try {
                      Table c;
                      c.open(p, OpenMode::Shared);
                      Table d;
                      try {
                          d.open(p, OpenMode::Held);
                      } catch (const Error& e) {
                          rc = e.code() == Code::InUse && c.recordCount() == 1 ? 0 : 3;
                      }
                  } catch (const Error&) {
                      rc = 2;
                  }
                  return rc;
              }),
              0);

    // A reader there first does not keep the holder out; a writer does.
    holder.close();
    holder.open(p, OpenMode::Held);
    holder.close();
    reader.close();
    Table writer;
    writer.open(p);
    EXPECT_EQ(codeOf([&] { holder.open(p, OpenMode::Held); }), Code::InUse);
}

// ---- tags and seek ----------------------------------------------------------------------

// Keys whose leading positions hold many distinct bytes do not fit one 64-bit number with the
// record number: the records that agree on the leading positions are then ordered by the rest.
TEST_F(TableTest, TagOrderMatchesAPlainSortForKeysOfEveryShape) {
    struct Shape {
        const char* name;
        int prefix, width, alphabet; // `prefix` leading bytes from 60 prefixes, the rest random
    };
    for (const Shape& shape : {Shape{"narrow", 0, 3, 3}, Shape{"digits", 0, 12, 10},
                               Shape{"long prefixes", 10, 24, 4}, Shape{"same", 0, 8, 1}}) {
        const std::string p = (dir / (std::to_string(shape.width) + ".dbf")).string();
        Table::create(p, {{"KEY", 'C', shape.width, 0}});
        Table t;
        t.open(p);
        std::vector<std::string> keys;
        unsigned seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            std::string k;
            for (int j = 0; j < shape.prefix; ++j) k += char('0' + (i % 60 * 7 + j * 13) % 60);
            for (int j = shape.prefix; j < shape.width; ++j) {
                seed = seed * 1103515245u + 12345u;
                k += char('A' + (seed >> 16) % unsigned(shape.alphabet));
            }
            // Every third record of the second half repeats one of the first half.
            keys.push_back(i >= 1500 && i % 3 == 0 ? keys[std::size_t(i % 1500)] : k);
            t.append();
            t.setString("KEY", keys.back());
            t.post();
        }
        t.setOrder(t.createTag("KEY", "KEY"));
        std::vector<std::uint32_t> expected(keys.size());
        for (std::uint32_t r = 0; r < expected.size(); ++r) expected[r] = r + 1;
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            return keys[a - 1] < keys[b - 1];
        });
        std::vector<std::uint32_t> got;
        for (t.goTop(); !t.eof(); t.skip()) got.push_back(t.recNo());
        EXPECT_EQ(got, expected) << shape.name;
    }
}

// Keys equal but for one byte, in records wherever they stand among the others: every eighth
// one from the sixth, one in the middle, one among the last.
TEST_F(TableTest, TagOrderSeesAByteThatDiffersInFewRecords) {
    const std::string p = file("few.dbf");
    Table::create(p, {{"KEY", 'C', 5, 0}});
    Table t;
    t.open(p);
    std::vector<std::uint32_t> plain, every8th;
    for (std::uint32_t r = 1; r <= 99; ++r) {
        const bool eighth = r % 8 == 6 && r < 96;
        t.append();
        t.setString("KEY", eighth ? "abaaa" : r == 44 ? "aaaba" : r == 98 ? "aaaab" : "aaaaa");
        t.post();
        if (eighth)
            every8th.push_back(r);
        else if (r != 44 && r != 98)
            plain.push_back(r);
    }
    std::vector<std::uint32_t> expected = plain;
    expected.push_back(98);
    expected.push_back(44);
    expected.insert(expected.end(), every8th.begin(), every8th.end());
    t.setOrder(t.createTag("KEY", "KEY"));
    std::vector<std::uint32_t> got;
    for (t.goTop(); !t.eof(); t.skip()) got.push_back(t.recNo());
    EXPECT_EQ(got, expected);
}

// Text keys sort in the Ukrainian alphabet, the Russian and Belarusian letters in their places,
// whatever the byte values of Windows-1251 (Ґ A5, Є AA, І B2, Ї AF come before А C0 there);
// UPPER knows the small і, ї, є, ґ.
TEST_F(TableTest, TextTagsSortInAlphabeticalOrder) {
    // The capitals in order, each with "а" after it: А Б В Г Ґ Д Е Ё Є Ж З И І Ї Й К Л М Н О П Р
    // С Т У Ў Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я.
    const std::string capitals =
        "\xC0\xC1\xC2\xC3\xA5\xC4\xC5\xA8\xAA\xC6\xC7\xC8\xB2\xAF\xC9\xCA\xCB\xCC\xCD"
        "\xCE\xCF\xD0\xD1\xD2\xD3\xA1\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";
    std::vector<std::string> sorted = {"Adams", "zorro"}; // Latin before Cyrillic
    for (const char c : capitals) sorted.push_back(std::string(1, c) + "\xE0");
    sorted.insert(sorted.begin() + 2 + 13, "\xB3\xE2\xE0"); // "іва" among the І, small
    // Within one letter, by the next: "Іа" < "іва".
    std::vector<std::string> shuffled;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        shuffled.push_back(sorted[(i * 17) % sorted.size()]); // 17 is prime to the count
    ASSERT_EQ(std::set<std::string>(shuffled.begin(), shuffled.end()).size(), sorted.size());
    Table t;
    t.open(people("abc.dbf", shuffled));
    t.setOrder(t.createTag("NAME", "UPPER(NAME)"));
    EXPECT_EQ(walk(t), sorted);
    // Seek and the current key speak text.
    ASSERT_TRUE(t.seek("\xAF")); // Ї
    EXPECT_EQ(t.getTrimmed("NAME"), "\xAF\xE0");
    EXPECT_EQ(t.currentKey(), "\xAF\xC0        ");
    EXPECT_TRUE(t.seek("\xB2\xC2")); // ІВ
    EXPECT_EQ(t.getTrimmed("NAME"), "\xB3\xE2\xE0");
    EXPECT_EQ(dbf::evaluateKey(t, "UPPER(NAME)"), "\xB2\xC2\xC0       ");
    EXPECT_EQ(dbf::evaluateKey(t, "UPPER(\"\xB4\xBA\xBF\xB3\")"), "\xA5\xAA\xAF\xB2"); // ґєїі
}

TEST_F(TableTest, TagsOrderNavigationAndSeek) {
    std::string p = people("p.dbf", {"VERA", "anna", "BORIS", "ANTON", "BORIS"});
    Table t;
    t.open(p);
    EXPECT_EQ(t.createTag("name", "UPPER(NAME)"), 1);
    EXPECT_EQ(t.createTag("NUM", "STR(NUM,5,0)"), 2);
    EXPECT_EQ(t.order(), 0);
    EXPECT_EQ(t.tagCount(), 2);
    EXPECT_EQ(t.tagName(1), "NAME");
    EXPECT_EQ(t.tagExpression(2), "STR(NUM,5,0)");
    EXPECT_EQ(t.tagOrder("num"), 2);
    EXPECT_EQ(t.tagOrder("NONE"), 0);

    t.go(3);
    EXPECT_EQ(t.setOrder(1), 0);
    EXPECT_EQ(t.recNo(), 3u); // the order changes, the record stays
    EXPECT_EQ(walk(t), (std::vector<std::string>{"anna", "ANTON", "BORIS", "BORIS", "VERA"}));
    std::vector<std::uint32_t> recs;
    for (t.goTop(); !t.eof(); t.skip()) recs.push_back(t.recNo());
    EXPECT_EQ(recs, (std::vector<std::uint32_t>{2, 4, 3, 5, 1})); // ties by record number
    t.goBottom();
    EXPECT_EQ(t.currentKey(), "VERA      ");

    EXPECT_TRUE(t.seek("BOR"));
    EXPECT_TRUE(t.found());
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_TRUE(t.seek("ANTON     "));
    EXPECT_EQ(t.recNo(), 4u);
    EXPECT_FALSE(t.seek("ANTON  X"));
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.found());
    t.setSoftSeek(true);
    EXPECT_FALSE(t.seek("BA"));
    EXPECT_EQ(t.recNo(), 3u); // the next greater key
    EXPECT_FALSE(t.seek("ZZZ"));
    EXPECT_TRUE(t.eof());
    t.setSoftSeek(false);

    // A post moves the record in every tag.
    t.go(1);
    t.setString("NAME", "ALLA");
    t.setInt("NUM", 0);
    t.post();
    EXPECT_EQ(walk(t), (std::vector<std::string>{"ALLA", "anna", "ANTON", "BORIS", "BORIS"}));
    EXPECT_EQ(t.setOrder(2), 1);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"ALLA", "anna", "BORIS", "ANTON", "BORIS"}));
    EXPECT_TRUE(t.seek("    4"));
    EXPECT_EQ(t.getTrimmed("NAME"), "ANTON");

    t.append();
    t.setString("NAME", "AAA");
    t.setInt("NUM", 3);
    t.post();
    EXPECT_EQ(t.recNo(), 6u);
    t.setOrder(1);
    t.goTop();
    EXPECT_EQ(t.recNo(), 6u);

    EXPECT_EQ(codeOf([&] { t.setOrder(3); }), Code::State);
    EXPECT_EQ(codeOf([&] { t.setOrder(-1); }), Code::State);
    EXPECT_EQ(t.order(), 1);
    EXPECT_EQ(codeOf([&] { t.createTag("BAD", "NOSUCHFIELD"); }), Code::Expression);
    EXPECT_EQ(t.tagCount(), 2);

    t.closeIndexes();
    EXPECT_EQ(t.order(), 0);
    EXPECT_EQ(t.tagCount(), 0);
    EXPECT_EQ(t.currentKey(), "");
    EXPECT_EQ(codeOf([&] { t.seek("A"); }), Code::State);
    EXPECT_TRUE(fs::exists(file("p.nsx")));
}

TEST_F(TableTest, IndexFileTravelsWithTheTable) {
    std::string p = people("p.dbf", {"B", "A", "C"});
    {
        Table t;
        t.open(p);
        t.createTag("NAME", "NAME");
        t.createTag("NUM", "STR(NUM,5,0)");
        EXPECT_EQ(t.createTag("name", "UPPER(NAME)+'x'"), 1); // replaced in place
    }
    fs::copy_file(p, file("copy.dbf"));
    fs::copy_file(file("p.nsx"), file("copy.nsx"));
    Table t;
    t.open(file("copy.dbf"));
    EXPECT_EQ(t.tagCount(), 2);
    EXPECT_EQ(t.tagExpression(1), "UPPER(NAME)+'x'");
    t.setOrder(1);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"A", "B", "C"}));
    t.close();

    const std::string damaged[] = {
        "garbage",
        "TALVER NSX 1\nNAME UPPER(NAME)\n",
        "TALVER NSX 1\nNAME\tNAME",
        "TALVER NSX 1\nNAME\tNOFIELD\n",
        "TALVER NSX 1\nNAME\tNAME\nNAME\tNAME\n",
        "TALVER NSX 1\nbad name\tNAME\n",
    };
    for (const auto& text : damaged) {
        writeFile(file("copy.nsx"), text);
        try {
            t.open(file("copy.dbf"));
            ADD_FAILURE() << "opened with " << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Code::BadFile);
            EXPECT_NE(std::string(e.what()).find("copy.nsx"), std::string::npos);
        }
        EXPECT_FALSE(t.isOpen());
    }
    fs::remove(file("copy.nsx"));
    Table other; // the failed opens released the lock
    other.open(file("copy.dbf"));
}

// Tags made together are the tags made one after the other: orders, keys, index file; a bad
// one among them makes none.
TEST_F(TableTest, TagsMadeTogetherAsOneAfterAnother) {
    std::vector<std::string> names;
    for (int i = 0; i < 20500; ++i) // keys in pieces and sorts, side by side
        names.push_back(i % 7 ? std::string(1, char('a' + i * 11 % 26)) + std::to_string(i % 97)
                              : "");
    const std::string p = people("p.dbf", names);
    fs::copy_file(p, file("q.dbf"));
    const std::vector<std::pair<std::string, std::string>> tags = {
        {"NAME", "NAME"},
        {"NUM", "STR(NUM,5,0)"},
        {"TRIMMED", "TRIM(NAME) + 'x'"}, // keys of varying length
        {"name", "UPPER(NAME) + STR(NUM % 10, 1)"},
        {"BOTH", "UPPER(NAME) + DTOS(DT)"},
    };
    auto orders = [](Table& t) {
        std::vector<std::vector<std::uint32_t>> out;
        for (int order = 1; order <= t.tagCount(); ++order) {
            t.setOrder(order);
            out.emplace_back();
            for (t.goTop(); !t.eof(); t.skip()) out.back().push_back(t.recNo());
        }
        return out;
    };
    Table one, together;
    one.open(p);
    together.open(file("q.dbf"));
    for (Table* t : {&one, &together}) t->createTag("BOTH", "NUM"); // replaced, keeps order 1
    std::vector<int> expected;
    for (const auto& [name, expression] : tags) expected.push_back(one.createTag(name, expression));
    EXPECT_EQ(together.createTags(tags), expected);
    EXPECT_EQ(expected, (std::vector<int>{2, 3, 4, 2, 1}));
    EXPECT_EQ(together.tagCount(), one.tagCount());
    EXPECT_EQ(orders(together), orders(one));
    EXPECT_EQ(readFile(file("q.nsx")), readFile(file("p.nsx")));

    const std::string before = readFile(file("q.nsx"));
    EXPECT_EQ(codeOf([&] {
                  together.createTags({{"NEW", "NAME"}, {"BAD", "NOFIELD"}});
              }),
              Code::Expression);
    EXPECT_EQ(together.tagCount(), one.tagCount());
    EXPECT_EQ(together.tagOrder("NEW"), 0);
    EXPECT_EQ(readFile(file("q.nsx")), before);
}

// A table without index file keeps its tags in memory: whatever lies beside it is never read,
// written or removed.
TEST_F(TableTest, WithoutIndexFileNothingBesideTheTableIsTouched) {
    const std::string p = people("p.dbf", {"B", "A"});
    const std::string foreign = "another program's index, not ours";
    writeFile(file("p.nsx"), foreign);
    Table t;
    t.setIndexFile(dbf::IndexFile::None);
    t.open(p);
    EXPECT_EQ(t.tagCount(), 0);
    EXPECT_EQ(t.createTag("NAME", "NAME"), 1);
    t.setOrder(1);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"A", "B"}));
    t.writeIndexFile();
    t.close();
    t.open(p); // the setting stays across close and open
    EXPECT_EQ(t.tagCount(), 0);
    t.close();
    Table::create(p, {{"OTHER", 'C', 3, 0}}, dbf::IndexFile::None);
    EXPECT_EQ(readFile(file("p.nsx")), foreign);
    // The same file with its index read: refused as before.
    Table reader;
    EXPECT_EQ(reader.indexFile(), dbf::IndexFile::Beside);
    EXPECT_EQ(codeOf([&] { reader.open(p); }), Code::BadFile);
}

TEST_F(TableTest, CreateDropsStaleIndex) {
    std::string p = people("p.dbf", {"A"});
    {
        Table t;
        t.open(p);
        t.createTag("NUM", "STR(NUM,5,0)");
    }
    Table::create(p, {{"OTHER", 'C', 3, 0}});
    EXPECT_FALSE(fs::exists(file("p.nsx")));
    Table t;
    t.open(p);
    EXPECT_EQ(t.tagCount(), 0);
}

// ---- filter ----------------------------------------------------------------------------------

TEST_F(TableTest, FilterAndHiddenDeleted) {
    std::string p = people("p.dbf", {"ANNA", "BORIS", "ALLA", "VERA", "ANTON"});
    Table t;
    t.open(p);
    EXPECT_EQ(t.setFilter("NAME >= \"B\""), 2u);
    EXPECT_EQ(t.filter(), "NAME >= \"B\"");
    EXPECT_EQ(walk(t), (std::vector<std::string>{"BORIS", "VERA"}));
    t.goBottom();
    EXPECT_EQ(t.recNo(), 4u);
    t.skip(-5);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 2u);

    EXPECT_EQ(codeOf([&] { t.setFilter("NAME >= "); }), Code::Expression);
    EXPECT_EQ(codeOf([&] { t.setFilter("NUM"); }), Code::Expression);
    EXPECT_EQ(t.filter(), "NAME >= \"B\""); // the old filter stays
    EXPECT_EQ(t.visibleCount(), 2u);

    t.go(1); // go ignores the filter
    EXPECT_EQ(t.getTrimmed("NAME"), "ANNA");
    t.setString("NAME", "ZINA");
    t.post();
    EXPECT_EQ(t.visibleCount(), 3u);
    t.skip();
    EXPECT_EQ(t.recNo(), 2u);

    t.createTag("NAME", "NAME");
    t.setOrder(1);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"BORIS", "VERA", "ZINA"}));
    EXPECT_FALSE(t.seek("A")); // the first entry after the key that passes the filter
    t.setSoftSeek(true);
    t.seek("A");
    EXPECT_EQ(t.getTrimmed("NAME"), "BORIS");
    t.setSoftSeek(false);

    t.go(4);
    t.deleteRecord();
    t.setHideDeleted(true);
    EXPECT_EQ(t.visibleCount(), 2u);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"BORIS", "ZINA"}));
    EXPECT_EQ(t.setFilter(""), 4u);
    EXPECT_EQ(t.filter(), "");
    EXPECT_EQ(t.setFilter("DELETED()"), 0u);
    EXPECT_TRUE(t.eof() && t.bof());
    t.setHideDeleted(false);
    EXPECT_EQ(t.visibleCount(), 1u);
    t.goTop();
    EXPECT_EQ(t.recNo(), 4u);
}

// The records a walk visits, by number, without the walk: in the order, under the filter and
// hide-deleted; the cursor stays, and a pending edit is posted first.
TEST_F(TableTest, VisibleRecordsAreThoseAWalkVisits) {
    std::string p = people("p.dbf", {"VERA", "ANNA", "ZINA", "BORIS", "ALLA"});
    Table t;
    t.open(p);
    auto numbers = [&t] {
        std::vector<std::uint32_t> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
        return out;
    };
    EXPECT_EQ(t.visibleRecords(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    t.setOrder(t.createTag("NAME", "NAME"));
    EXPECT_EQ(t.visibleRecords(), (std::vector<std::uint32_t>{5, 2, 4, 1, 3}));
    t.go(4);
    t.deleteRecord();
    t.setHideDeleted(true);
    t.setFilter("NAME >= \"B\"");
    EXPECT_EQ(t.visibleRecords(), (std::vector<std::uint32_t>{1, 3}));
    t.go(2);
    t.setString("NAME", "ZOYA");
    EXPECT_EQ(t.visibleRecords(), (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(t.state(), EditState::Browse);
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_EQ(t.visibleRecords(), numbers());
    t.setFilter("NAME = \"X\"");
    EXPECT_TRUE(t.visibleRecords().empty());
}

// Each open gives the fields another id, so that what a caller keeps under it is worked out
// again; a closed table has none.
TEST_F(TableTest, EachOpenGivesTheLayoutAnotherId) {
    std::string p = people("p.dbf", {"ANNA"});
    std::string q = people("q.dbf", {"VERA"});
    Table t, u;
    EXPECT_EQ(t.layoutId(), 0u);
    t.open(p);
    u.open(q);
    const std::uint64_t first = t.layoutId();
    EXPECT_NE(first, 0u);
    EXPECT_NE(u.layoutId(), first);
    t.close();
    EXPECT_EQ(t.layoutId(), 0u);
    t.open(p);
    EXPECT_NE(t.layoutId(), first);
}

TEST_F(TableTest, EvaluateKey) {
    std::string p = people("p.dbf", {"anna"});
    Table t;
    t.open(p);
    EXPECT_EQ(dbf::evaluateKey(t, "UPPER(NAME)"), "ANNA      ");
    EXPECT_EQ(dbf::evaluateKey(t, "NUM + 1.5"), "2.5");
    EXPECT_EQ(dbf::evaluateKey(t, "EMPTY(DT)"), "T");
    EXPECT_EQ(codeOf([&] { dbf::evaluateKey(t, "NOPE"); }), Code::Expression);
}

// ---- bulk work ---------------------------------------------------------------------------------

TEST_F(TableTest, AppendFromMatchesFieldsByName) {
    std::string src = file("src.dbf");
    Table::create(src, {{"EXTRA", 'C', 3, 0},
                        {"name", 'C', 12, 0},
                        {"AMT", 'N', 10, 3},
                        {"DT", 'D', 8, 0},
                        {"NUM", 'C', 5, 0}});
    {
        Table s;
        s.open(src);
        s.append();
        s.setString("EXTRA", "XYZ");
        s.setString("NAME", "ABCDEFGHIJKL");
        s.setDouble("AMT", 1.235);
        s.setDate("DT", {2020, 5, 6});
        s.setString("NUM", "12");
        s.post();
        s.append();
        s.setString("NAME", "GONE");
        s.post();
        s.deleteRecord();
    }
    std::string dst = file("dst.dbf");
    Table::create(dst, {{"NAME", 'C', 5, 0},
                        {"AMT", 'N', 8, 2},
                        {"DT", 'D', 8, 0},
                        {"NUM", 'N', 3, 0},
                        {"OWN", 'C', 2, 0}});
    Table t;
    t.open(dst);
    t.createTag("NAME", "NAME");
    t.setFilter(".NOT. DELETED()");
    t.append();
    t.setString("NAME", "ZZ");
    t.post();

    Table s; // the source may be held open shared by this same process
    s.open(src, OpenMode::Shared);
    t.appendFrom(src);
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(t.visibleCount(), 2u);
    t.go(2);
    EXPECT_EQ(t.getString("NAME"), "ABCDE");
    EXPECT_EQ(t.getString("AMT"), "    1.24");
    EXPECT_EQ(t.getDate("DT"), (Date{2020, 5, 6}));
    EXPECT_TRUE(t.isBlank("NUM")); // C into N is not converted
    EXPECT_TRUE(t.isBlank("OWN"));
    EXPECT_FALSE(t.isDeleted());
    t.go(3);
    EXPECT_TRUE(t.isDeleted()); // deletion flags come along
    EXPECT_EQ(t.getTrimmed("NAME"), "GONE");
    t.setOrder(1);
    t.setFilter("");
    EXPECT_EQ(walk(t), (std::vector<std::string>{"ABCDE", "GONE", "ZZ"}));
    EXPECT_EQ(fs::file_size(dst), std::uintmax_t(t.headerSize() + 3 * t.recordSize() + 1));

    EXPECT_EQ(codeOf([&] { t.appendFrom(dst); }), Code::InUse); // our own exclusive file
    EXPECT_EQ(codeOf([&] { t.appendFrom(file("none.dbf")); }), Code::Io);
    writeFile(file("junk.dbf"), "junk");
    EXPECT_EQ(codeOf([&] { t.appendFrom(file("junk.dbf")); }), Code::BadFile);
    EXPECT_EQ(t.recordCount(), 3u);
}

// From an open table: its records as its file holds them, whatever it shows; from itself, the
// records it had before.
TEST_F(TableTest, AppendFromAnOpenTableCopiesWhatItsFileHolds) {
    std::string src = people("src.dbf", {"Bob", "Al", "Cy"});
    std::string byPath = people("a.dbf", {}), byTable = people("b.dbf", {});
    Table s;
    s.open(src);
    s.go(2);
    s.deleteRecord();
    s.createTag("NAME", "NAME");
    s.setFilter("NAME = \"C\"");
    s.setHideDeleted(true);
    s.goTop();
    s.edit();
    s.setString("NAME", "Cid"); // pending: posted before the copy
    Table a, b;
    b.open(byTable);
    b.appendFrom(s);
    EXPECT_EQ(s.state(), EditState::Browse);
    s.close();
    a.open(byPath);
    a.appendFrom(src);
    for (Table* t : {&a, &b}) {
        ASSERT_EQ(t->recordCount(), 3u);
        t->go(2);
        EXPECT_TRUE(t->isDeleted());
    }
    a.close();
    b.close();
    EXPECT_EQ(readFile(byTable).substr(4), readFile(byPath).substr(4)); // after the date
    b.open(byTable);
    b.appendFrom(b);
    ASSERT_EQ(b.recordCount(), 6u);
    b.go(6);
    EXPECT_EQ(b.getTrimmed("NAME"), "Cid");
}

TEST_F(TableTest, AppendFromRefusesNumbersTooWide) {
    std::string src = file("src.dbf");
    Table::create(src, {{"NUM", 'N', 8, 0}});
    {
        Table s;
        s.open(src);
        s.append();
        s.setInt("NUM", 123456);
        s.post();
    }
    std::string dst = people("dst.dbf", {"A"});
    Table t;
    t.open(dst);
    EXPECT_EQ(codeOf([&] { t.appendFrom(src); }), Code::Field);
    EXPECT_EQ(t.recordCount(), 1u);
    EXPECT_EQ(fs::file_size(dst), std::uintmax_t(t.headerSize() + t.recordSize() + 1));
}

TEST_F(TableTest, ZapAndPack) {
    std::string p = people("p.dbf", {"A", "B", "C", "D", "E"});
    Table t;
    t.open(p);
    t.createTag("NAME", "NAME");
    t.setOrder(1);
    for (std::uint32_t r : {1u, 3u, 4u}) {
        t.go(r);
        t.deleteRecord();
    }
    t.pack();
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(walk(t), (std::vector<std::string>{"B", "E"}));
    t.go(2);
    EXPECT_EQ(t.getTrimmed("NAME"), "E");
    EXPECT_EQ(fs::file_size(p), std::uintmax_t(t.headerSize() + 2 * t.recordSize() + 1));
    EXPECT_TRUE(t.seek("E"));

    t.zap();
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_TRUE(t.eof() && t.bof());
    EXPECT_EQ(fs::file_size(p), std::uintmax_t(t.headerSize() + 1));
    t.append();
    t.setString("NAME", "F");
    t.post();
    EXPECT_EQ(walk(t), (std::vector<std::string>{"F"}));
    t.close();
    t.open(p);
    EXPECT_EQ(t.recordCount(), 1u);
}

// Pack and zap write the new table beside the old one and rename it over: the old file is never
// overwritten in place (its inode goes), its permissions stay, a link at the table's name stays a
// link to the table it names, and no temporary file is left.
TEST_F(TableTest, PackAndZapReplaceTheFileWhole) {
    for (const bool zap : {false, true}) {
        SCOPED_TRACE(zap ? "zap" : "pack");
        const std::string p = people(zap ? "z.dbf" : "p.dbf", {"A", "B", "C"});
        ::chmod(p.c_str(), 0640);
        const std::string link = file(zap ? "zlink.dbf" : "plink.dbf");
        fs::create_symlink(p, link);
        Table t;
        t.open(link);
        t.go(2);
        t.deleteRecord();
        struct stat before {};
        ASSERT_EQ(::stat(p.c_str(), &before), 0);
        // A reader holding the old file sees it whole: it is never written over.
        std::ifstream reader(p, std::ios::binary);
        zap ? t.zap() : t.pack();
        struct stat after {};
        ASSERT_EQ(::stat(p.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_TRUE(fs::is_symlink(link));
        const std::string old(std::istreambuf_iterator<char>(reader), {});
        EXPECT_EQ(static_cast<unsigned char>(old[4]), 3u);
        EXPECT_EQ(old.size(), std::size_t(t.headerSize() + 3 * t.recordSize() + 1));
        const std::vector<std::string> left =
            zap ? std::vector<std::string>{} : std::vector<std::string>{"A", "C"};
        EXPECT_EQ(walk(t), left);
        // The new file is locked as the old one was.
        Table second;
        EXPECT_EQ(codeOf([&] { second.open(p); }), Code::InUse);
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// A pack whose new file cannot be made leaves the table as it was, on disk and in memory.
TEST_F(TableTest, FailedPackLeavesTheTableAsItWas) {
    fs::create_directories(dir / "sub");
    const std::string p = (dir / "sub" / "p.dbf").string();
    Table::create(p, {{"NAME", 'C', 10, 0}});
    Table t;
    t.open(p);
    for (const char* n : {"A", "B", "C"}) {
        t.append();
        t.setString("NAME", n);
        t.post();
    }
    t.go(2);
    t.deleteRecord();
    const std::string bytes = readFile(p);
    fs::rename(dir / "sub", dir / "moved"); // the folder the new file would go into is gone
    EXPECT_EQ(codeOf([&] { t.pack(); }), Code::Io);
    EXPECT_EQ(readFile(dir / "moved" / "p.dbf"), bytes);
    EXPECT_EQ(t.recordCount(), 3u);
    t.go(2);
    EXPECT_TRUE(t.isDeleted());
    EXPECT_EQ(t.getTrimmed("NAME"), "B");
    t.goTop();
    EXPECT_EQ(t.getTrimmed("NAME"), "A");
}

// ---- malformed files ------------------------------------------------------------------------

std::string goodFile() {
    // One C field of width 3, two records, EOF marker.
    std::string h(32, '\0');
    h[0] = 0x03;
    h[4] = 2;
    h[8] = 65;
    h[10] = 4;
    std::string d(32, '\0');
    d.replace(0, 4, "NAME");
    d[11] = 'C';
    d[16] = 3;
    return h + d + "\x0D" + " abc*def" + "\x1A";
}

TEST_F(TableTest, MalformedFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"empty", [](std::string& s) { s.clear(); }},
        {"31 bytes", [](std::string& s) { s.resize(31); }},
        {"version", [](std::string& s) { s[0] = 'P'; }},
        {"no terminator", [](std::string& s) { s[64] = ' '; }},
        {"header length small", [](std::string& s) { s[8] = 33; }},
        {"header length beyond file", [](std::string& s) { s[9] = 1; }},
        {"zero fields", [](std::string& s) { s[32] = 0x0D; }},
        {"width 0", [](std::string& s) { s[48] = 0; }},
        {"widths disagree", [](std::string& s) { s[10] = 5; }},
        {"unknown type", [](std::string& s) { s[43] = 'X'; }},
        {"memo", [](std::string& s) { s[43] = 'M'; }},
        {"no name", [](std::string& s) { s[32] = '\0'; }},
        {"count beyond file", [](std::string& s) { s[4] = 3; }},
        {"count huge", [](std::string& s) { s[7] = char(0xFF); }},
        {"truncated records", [](std::string& s) { s.resize(70); }},
        {"date width", [](std::string& s) { s[43] = 'D'; }},
        {"numeric decimals",
         [](std::string& s) {
             s[43] = 'N';
             s[49] = 3;
         }},
        {"header cut in a descriptor",
         [](std::string& s) {
             s[8] = 40;
             s.resize(40);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = goodFile();
        c.damage(bytes);
        writeFile(file("bad.dbf"), bytes);
        Table t;
        EXPECT_EQ(codeOf([&] { t.open(file("bad.dbf")); }), Code::BadFile);
        EXPECT_FALSE(t.isOpen());
    }
}

TEST_F(TableTest, LenientWithHarmlessDifferences) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        std::uint32_t count;
    } cases[] = {
        {"as written", [](std::string&) {}, 2},
        {"no EOF marker", [](std::string& s) { s.pop_back(); }, 2},
        {"count smaller than the file", [](std::string& s) { s[4] = 1; }, 1},
        {"trailing bytes", [](std::string& s) { s += "xyz"; }, 2},
        {"dBASE IV header with an extra byte",
         [](std::string& s) {
             s[0] = 0x04;
             s[8] = 66;
             s.insert(65, 1, '\0');
         },
         2},
        {"lower-case type", [](std::string& s) { s[43] = 'c'; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = goodFile();
        c.change(bytes);
        writeFile(file("ok.dbf"), bytes);
        Table t;
        t.open(file("ok.dbf"));
        EXPECT_EQ(t.recordCount(), c.count);
        EXPECT_EQ(t.getString("NAME"), "abc");
        t.skip();
        if (c.count == 2) {
            EXPECT_TRUE(t.isDeleted());
            EXPECT_EQ(t.getString("NAME"), "def");
        }
        EXPECT_EQ(t.getDouble("NAME"), 0);
    }
}

// ---- fast mode and bulk tag building ---------------------------------------------------------

// Names from a small pool (many ties), some differing only after their 16th character, so that
// every way of ordering keys is taken.
std::string madeUpName(std::uint32_t i) {
    static const char* const kStems[] = {"KOVAL", "koval", "BONDAR", "SHEVCHENKO", "LYSENKO"};
    std::uint32_t x = (i * 2654435761u) % 97;
    std::string s = kStems[x % 5];
    s += std::string(x % 7, 'A' + char(x % 3));
    if (x % 4 == 0) s += " OLEKSANDR PETROVYCH " + std::to_string(x % 11);
    return s;
}

// Record numbers of a table in an order, with the keys checked to rise (ties by record number).
std::vector<std::uint32_t> walkOrder(Table& t, int order) {
    t.setOrder(order);
    std::vector<std::uint32_t> recs;
    std::string lastKey;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::string key = t.currentKey();
        if (!recs.empty()) {
            EXPECT_LE(lastKey, key) << "order " << order << " at record " << t.recNo();
            if (lastKey == key) {
                EXPECT_LT(recs.back(), t.recNo());
            }
        }
        recs.push_back(t.recNo());
        lastKey = key;
    }
    return recs;
}

class FastModeTest : public TableTest {
protected:
    const std::vector<FieldDef> kFields = {
        {"NAME", 'C', 40, 0}, {"NUM", 'N', 6, 0}, {"AMT", 'N', 10, 2}, {"DT", 'D', 8, 0}};

    // A table with a few records and three tags (one of them with varying key length).
    std::string tagged(const std::string& name) {
        std::string p = file(name);
        Table::create(p, kFields);
        Table t;
        t.open(p);
        for (std::uint32_t i = 0; i < 5; ++i) fill(t, i);
        t.createTag("NAME", "UPPER(NAME)");
        t.createTag("NUM", "STR(NUM,6,0) + DTOS(DT)");
        t.createTag("TRIMMED", "TRIM(NAME) + STR(AMT,10,2)");
        return p;
    }
    static void fill(Table& t, std::uint32_t i) {
        t.append();
        t.setString("NAME", madeUpName(i));
        t.setInt("NUM", long(i * 7919 % 1009) - 500);
        t.setDouble("AMT", double(i % 13) * 2.5 - 10);
        if (i % 3) t.setDate("DT", {2020 + int(i % 5), 1 + int(i % 12), 1 + int(i % 28)});
        t.post();
    }
    std::uint64_t expectedSize(const Table& t, std::uint32_t records) const {
        return std::uint64_t(t.headerSize()) + std::uint64_t(t.recordSize()) * records + 1;
    }
};

TEST_F(FastModeTest, WritesNothingUntilSwitchedOffThenTheSameBytes) {
    std::string normal = tagged("normal.dbf"), fast = tagged("fast.dbf");
    Table a, b;
    a.open(normal);
    b.open(fast);
    const std::string before = readFile(fast);
    b.setFastMode(true);
    EXPECT_TRUE(b.fastMode());
    for (std::uint32_t i = 5; i < 1005; ++i) {
        fill(a, i);
        fill(b, i);
        ASSERT_EQ(b.recNo(), i + 1);
    }
    EXPECT_EQ(readFile(fast), before);
    EXPECT_EQ(b.recordCount(), 1005u);
    EXPECT_EQ(b.getTrimmed("NAME"), madeUpName(1004)); // the cursor is on the last one
    EXPECT_EQ(b.currentKey(), "");

    b.setFastMode(false);
    EXPECT_FALSE(b.fastMode());
    EXPECT_EQ(readFile(fast), readFile(normal));
    EXPECT_EQ(b.recNo(), 1005u);
    for (int order = 1; order <= 3; ++order) {
        SCOPED_TRACE(order);
        std::vector<std::uint32_t> expected = walkOrder(a, order);
        ASSERT_EQ(expected.size(), 1005u);
        EXPECT_EQ(walkOrder(b, order), expected);
        Table reopened; // tags built from scratch in one sort
        a.close();
        reopened.open(normal);
        EXPECT_EQ(walkOrder(reopened, order), expected);
        reopened.close();
        a.open(normal);
    }
    b.setOrder(1);
    EXPECT_TRUE(b.seek("BONDAR"));
    EXPECT_EQ(b.getTrimmed("NAME").substr(0, 6), "BONDAR");
}

// A block of records appended at once: the file, the tags and the cursor as after appending
// them one by one, with and without fast mode; a block of a broken size changes nothing.
TEST_F(FastModeTest, ABlockOfRecordsIsAppendedAsOneByOne) {
    std::string made = tagged("made.dbf");
    Table source;
    source.open(made);
    std::string block;
    for (std::uint32_t i = 5; i < 205; ++i) {
        fill(source, i);
        block += source.rawRecord();
    }
    source.close();
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        std::string one = tagged("one.dbf"), all = tagged("all.dbf");
        Table a, b;
        a.open(one);
        b.open(all);
        a.setFastMode(fast);
        b.setFastMode(fast);
        for (std::uint32_t i = 5; i < 205; ++i) fill(a, i);
        b.goTop();
        const std::uint32_t seenBefore = b.visibleCount();
        b.appendRecords(std::string_view(block).substr(0, std::size_t(b.recordSize()) * 120));
        b.appendRecords(std::string_view(block).substr(std::size_t(b.recordSize()) * 120));
        b.appendRecords({});
        if (!fast) { // written before returning
            EXPECT_EQ(readFile(all), readFile(one));
        }
        EXPECT_EQ(b.recNo(), 205u);
        EXPECT_EQ(b.getTrimmed("NAME"), madeUpName(204));
        EXPECT_EQ(codeOf([&] { b.appendRecords(block.substr(1)); }), Code::Field);
        EXPECT_EQ(b.recordCount(), 205u);
        EXPECT_EQ(b.visibleCount(), seenBefore + 200);
        a.setFastMode(false);
        b.setFastMode(false);
        EXPECT_EQ(readFile(all), readFile(one));
        for (int order = 1; order <= 3; ++order)
            EXPECT_EQ(walkOrder(b, order), walkOrder(a, order)) << "order " << order;
    }
}

// A run of records read at once is the records read one by one, pending ones included; a run
// that starts or ends outside the table is refused.
TEST_F(FastModeTest, ARunOfRecordsIsTheRecordsOneAfterAnother) {
    Table t;
    t.open(tagged("run.dbf"));
    t.setFastMode(true);
    fill(t, 5); // record 6, pending
    std::string all;
    for (std::uint32_t r = 1; r <= 6; ++r) all += t.recordView(r);
    const std::size_t len = std::size_t(t.recordSize());
    EXPECT_EQ(t.recordsView(1, 6), all);
    EXPECT_EQ(t.recordsView(2, 3), all.substr(len, 3 * len));
    EXPECT_EQ(t.recordsView(6, 1), all.substr(5 * len));
    EXPECT_EQ(t.recordsView(4, 0), "");
    const std::pair<std::uint32_t, std::uint32_t> outside[] = {
        {0, 1}, {7, 1}, {5, 3}, {1, UINT32_MAX}};
    for (const auto& [first, count] : outside)
        EXPECT_EQ(codeOf([&] { (void)t.recordsView(first, count); }), Code::State)
            << first << " " << count;
}

// Emptied in place and refilled: the same file as after zap() and the same refill, written
// over the old one, whichever write ends the table first; the old records past the new end are
// gone from the file.
TEST_F(FastModeTest, ZapInPlaceEndsAsZapWithTheSameFile) {
    std::string block;
    {
        Table t;
        t.open(tagged("block.dbf"));
        for (std::uint32_t r = 2; r <= 3; ++r) block += t.recordView(r);
    }
    const std::pair<const char*, std::function<void(Table&)>> refills[] = {
        {"nothing, then the close", [](Table&) {}},
        {"one record posted", [](Table& t) { fill(t, 7); }},
        {"a block appended", [&](Table& t) { t.appendRecords(block); }},
        {"a block appended in fast mode",
         [&](Table& t) {
             t.setFastMode(true);
             t.appendRecords(block);
             fill(t, 8);
             t.setFastMode(false);
         }},
        {"records from another table", [&](Table& t) { t.appendFrom(file("block.dbf")); }},
    };
    for (const auto& [name, refill] : refills) {
        SCOPED_TRACE(name);
        const std::string zapped = tagged("zapped.dbf"), inPlace = tagged("inplace.dbf");
        struct stat before {};
        ASSERT_EQ(::stat(inPlace.c_str(), &before), 0);
        Table a, b;
        a.open(zapped);
        b.open(inPlace);
        b.go(2);
        a.zap();
        b.zapInPlace();
        EXPECT_EQ(b.recordCount(), 0u);
        EXPECT_TRUE(b.eof() && b.bof());
        refill(a);
        refill(b);
        for (int order = 1; order <= 3; ++order)
            EXPECT_EQ(walkOrder(b, order), walkOrder(a, order)) << "order " << order;
        a.close();
        b.close();
        EXPECT_EQ(readFile(inPlace), readFile(zapped));
        struct stat after {};
        ASSERT_EQ(::stat(inPlace.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        a.open(zapped);
        b.open(inPlace);
        EXPECT_EQ(walk(b), walk(a));
    }
    Table shared;
    shared.open(file("block.dbf"), OpenMode::Shared);
    EXPECT_EQ(codeOf([&] { shared.zapInPlace(); }), Code::State);
}

TEST_F(FastModeTest, PendingRecordsAreWrittenBeforeWhatNeedsThem) {
    std::string src = tagged("src.dbf");
    const std::pair<const char*, std::function<void(Table&)>> ops[] = {
        {"switch off", [](Table& t) { t.setFastMode(false); }},
        {"goTop", [](Table& t) { t.goTop(); }},
        {"go", [](Table& t) { t.go(1); }},
        {"skip", [](Table& t) { t.skip(-1); }},
        {"setOrder", [](Table& t) { t.setOrder(2); }},
        {"seek",
         [](Table& t) {
             t.setOrder(1);
             t.seek("K");
         }},
        {"setFilter", [](Table& t) { t.setFilter("NUM > -1000"); }},
        {"visibleCount", [](Table& t) { t.visibleCount(); }},
        {"edit",
         [](Table& t) {
             t.setString("NAME", "EDITED");
             t.post();
         }},
        {"delete", [](Table& t) { t.deleteRecord(); }},
        {"createTag", [](Table& t) { t.createTag("AMT", "AMT"); }},
        {"closeIndexes", [](Table& t) { t.closeIndexes(); }},
        {"appendFrom", [&src](Table& t) { t.appendFrom(src); }},
        {"pack", [](Table& t) { t.pack(); }},
        {"close", [](Table& t) { t.close(); }},
    };
    for (const auto& [what, op] : ops) {
        SCOPED_TRACE(what);
        std::string p = tagged("t.dbf");
        Table t;
        t.open(p);
        const auto size = fs::file_size(p);
        const int header = t.headerSize(), record = t.recordSize();
        t.setFastMode(true);
        for (std::uint32_t i = 5; i < 8; ++i) fill(t, i);
        ASSERT_EQ(fs::file_size(p), size);
        op(t);
        // What another program reads: the count in the header and the records with the marker.
        const std::uint32_t expected = std::string(what) == "appendFrom" ? 13 : 8;
        const std::string bytes = readFile(p);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[4]), expected);
        EXPECT_EQ(bytes.size(), std::size_t(header) + std::size_t(record) * expected + 1);
        EXPECT_EQ(bytes.back(), 0x1A);
        if (!t.isOpen()) continue;
        EXPECT_EQ(t.recordCount(), expected);
        t.setFilter("");
        for (int order = 1; order <= t.tagCount(); ++order)
            EXPECT_EQ(walkOrder(t, order).size(), t.recordCount()) << "order " << order;
    }
}

// Batch mode: the same edits as without it, the walk's order kept while it is on, the file and
// the tags as after plain edits once it ends, whichever way it ends.
TEST_F(FastModeTest, BatchEditsKeepTheOrderThenWriteWhatPlainEditsWrite) {
    auto records = [](Table& t, int order) {
        t.setOrder(order);
        std::vector<std::uint32_t> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
        return out;
    };
    auto editAll = [&](Table& t) {
        const std::vector<std::uint32_t> walk = records(t, 1);
        for (std::uint32_t r : walk) {
            t.go(r);
            t.setString("NAME", madeUpName(r * 37 % 11));
            t.setDouble("AMT", double(r) * 1.5);
            t.post();
        }
        t.go(7);
        t.deleteRecord();
        return walk;
    };
    auto made = [&](const char* name, bool batch) {
        const std::string p = tagged(name);
        auto t = std::make_unique<Table>();
        t->open(p);
        for (std::uint32_t i = 5; i < 40; ++i) fill(*t, i);
        const std::string before = readFile(p);
        const std::vector<std::uint32_t> order = records(*t, 1);
        t->setBatchMode(batch);
        EXPECT_EQ(t->batchMode(), batch);
        EXPECT_EQ(editAll(*t), order);
        if (batch) {
            EXPECT_EQ(records(*t, 1), order); // the old keys until the end
            EXPECT_EQ(readFile(p), before);
            t->go(3);
            EXPECT_EQ(t->getTrimmed("NAME"), madeUpName(3 * 37 % 11));
        }
        return t;
    };
    const std::pair<const char*, std::function<void(Table&)>> ends[] = {
        {"switch off", [](Table& t) { t.setBatchMode(false); }},
        {"close", [](Table& t) { t.close(); }},
        {"createTag", [](Table& t) { t.createTag("NUM", "STR(NUM,6,0) + DTOS(DT)"); }},
        {"pack", [](Table& t) { t.pack(); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        std::unique_ptr<Table> plain = made("plain.dbf", false), batch = made("batch.dbf", true);
        end(*plain);
        end(*batch);
        EXPECT_FALSE(batch->batchMode());
        if (!batch->isOpen()) {
            plain->open(file("plain.dbf"));
            batch->open(file("batch.dbf"));
        }
        EXPECT_EQ(readFile(file("batch.dbf")), readFile(file("plain.dbf")));
        for (int order = 1; order <= 3; ++order)
            EXPECT_EQ(walkOrder(*batch, order), walkOrder(*plain, order)) << "order " << order;
    }
}

// Deletions alone in batch mode: a tag that reads the flag is put in order by it at the end,
// as plain deletions order it; the others keep their order.
TEST_F(FastModeTest, BatchDeletionsReorderOnlyATagThatReadsTheFlag) {
    auto made = [&](const char* name, bool batch) {
        auto t = std::make_unique<Table>();
        t->open(tagged(name));
        for (std::uint32_t i = 5; i < 40; ++i) fill(*t, i);
        t->createTag("GONE", "IIF(DELETED(), \"1\", \"0\") + UPPER(NAME)");
        t->setBatchMode(batch);
        for (std::uint32_t r : {3u, 17u, 4u, 40u, 1u}) {
            t->go(r);
            t->deleteRecord();
        }
        t->go(17);
        t->recall();
        t->setBatchMode(false);
        return t;
    };
    std::unique_ptr<Table> plain = made("plain.dbf", false), batch = made("batch.dbf", true);
    EXPECT_EQ(readFile(file("batch.dbf")), readFile(file("plain.dbf")));
    for (int order = 1; order <= batch->tagCount(); ++order)
        EXPECT_EQ(walkOrder(*batch, order), walkOrder(*plain, order)) << "order " << order;
    // The deleted ones last.
    const std::vector<std::uint32_t> gone = walkOrder(*batch, batch->tagOrder("GONE"));
    std::vector<std::uint32_t> last(gone.end() - 4, gone.end());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::uint32_t>{1, 3, 4, 40}));
}

// In batch mode go() finds a record's place in a table of places: right from the first look-up
// on, also after records are added during the batch, one by one or in fast mode.
TEST_F(FastModeTest, BatchGoLandsOnEveryRecordAsRecordsAreAdded) {
    Table t;
    t.open(tagged("t.dbf"));
    for (std::uint32_t i = 5; i < 40; ++i) fill(t, i);
    t.setOrder(1);
    t.setBatchMode(true);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::uint32_t> walk;
        for (t.goTop(); !t.eof(); t.skip()) walk.push_back(t.recNo());
        ASSERT_EQ(walk.size(), t.recordCount());
        for (std::size_t p = 0; p < walk.size(); ++p) {
            t.go(walk[p]);
            EXPECT_EQ(t.recNo(), walk[p]);
            t.skip();
            EXPECT_EQ(t.recNo(), p + 1 < walk.size() ? walk[p + 1] : 0u);
        }
    };
    check("walked first");
    t.go(12);
    t.setString("NAME", "AAA"); // the old key until the end of the batch
    t.post();
    fill(t, 40);
    check("one added");
    t.setFastMode(true);
    fill(t, 41);
    fill(t, 42);
    t.setFastMode(false);
    check("two added in fast mode");
    t.setBatchMode(false);
    check("after the batch");
    t.goTop();
    EXPECT_EQ(t.recNo(), 12u);
}

// Setting the order that is already set keeps the cursor on its record, as any switch does.
TEST_F(FastModeTest, SettingTheCurrentOrderKeepsTheCursor) {
    Table t;
    t.open(tagged("t.dbf"));
    t.setOrder(2);
    t.go(3);
    EXPECT_EQ(t.setOrder(2), 2);
    EXPECT_EQ(t.recNo(), 3u);
    t.goTop();
    const std::uint32_t top = t.recNo();
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    t.setOrder(2);
    EXPECT_FALSE(t.bof());
    EXPECT_EQ(t.recNo(), top);
    t.goBottom();
    t.skip();
    EXPECT_TRUE(t.eof());
    t.setOrder(2);
    EXPECT_TRUE(t.eof());
    t.append(); // a new record is posted first and stays current
    t.setString("NAME", "ZZZ");
    t.setOrder(2);
    EXPECT_EQ(t.state(), EditState::Browse);
    EXPECT_EQ(t.recNo(), 6u);
}

// A batch that changes one field (or the deletion flag) brings every tag that reads it up to
// date, and only those keep their keys: the orders and keys as after plain edits.
TEST_F(FastModeTest, BatchEditOfOneFieldBringsTheTagsThatReadItUpToDate) {
    auto keysInOrder = [](Table& t, int order) {
        t.setOrder(order);
        std::vector<std::pair<std::uint32_t, std::string>> out;
        for (t.goTop(); !t.eof(); t.skip()) out.emplace_back(t.recNo(), t.currentKey());
        return out;
    };
    const std::pair<const char*, std::function<void(Table&, std::uint32_t)>> edits[] = {
        {"AMT", [](Table& t, std::uint32_t r) { t.setDouble("AMT", double(r * 37 % 11) * 1.5); }},
        {"DT",
         [](Table& t, std::uint32_t r) {
             t.setDate("DT", {2030 - int(r % 7), 2, 3});
         }},
        {"deletion",
         [](Table& t, std::uint32_t r) {
             if (r % 3 == 0) t.deleteRecord();
         }},
        {"NAME", [](Table& t, std::uint32_t r) { t.setString("NAME", madeUpName(r * 5)); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        std::vector<std::vector<std::pair<std::uint32_t, std::string>>> walks[2];
        for (int batch = 0; batch < 2; ++batch) {
            Table t;
            t.open(tagged(batch ? "batch.dbf" : "plain.dbf"));
            for (std::uint32_t i = 5; i < 40; ++i) fill(t, i);
            t.createTag("AMT", "STR(AMT,10,2)");
            t.createTag("DEL", "IIF(DELETED(), \"1\", \"0\") + STR(NUM,6,0)");
            t.setBatchMode(batch == 1);
            for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
                t.go(r);
                edit(t, r);
                t.post();
            }
            t.setBatchMode(false);
            for (int order = 1; order <= t.tagCount(); ++order)
                walks[batch].push_back(keysInOrder(t, order));
        }
        EXPECT_EQ(walks[1], walks[0]);
    }
}

// A table large enough for its tags to be worked on side by side (and its file written beside
// them): a block of new records, batch edits and batch deletions leave the file and every
// order as a fresh open of a copy builds them.
TEST_F(FastModeTest, LargeTablesEndAsAFreshOpenBuildsThem) {
    const std::string p = tagged("large.dbf");
    Table t;
    t.open(p);
    auto sameAsFresh = [&](const char* when) {
        SCOPED_TRACE(when);
        fs::copy_file(p, file("copy.dbf"), fs::copy_options::overwrite_existing);
        fs::copy_file(file("large.nsx"), file("copy.nsx"), fs::copy_options::overwrite_existing);
        Table fresh;
        fresh.open(file("copy.dbf"));
        ASSERT_EQ(fresh.recordCount(), t.recordCount());
        for (std::uint32_t r = 1; r <= t.recordCount(); r += 97) {
            t.go(r);
            fresh.go(r);
            ASSERT_EQ(t.rawRecord(), fresh.rawRecord()) << "record " << r;
        }
        for (int order = 1; order <= t.tagCount(); ++order)
            EXPECT_EQ(walkOrder(t, order), walkOrder(fresh, order)) << "order " << order;
    };
    t.setFastMode(true);
    for (std::uint32_t i = 5; i < 20005; ++i) fill(t, i); // 20,010 in all
    t.setFastMode(false);
    sameAsFresh("appended");

    t.setOrder(1);
    std::vector<std::uint32_t> walk;
    for (t.goTop(); !t.eof(); t.skip()) walk.push_back(t.recNo());
    t.setBatchMode(true);
    for (std::uint32_t r : walk) {
        t.go(r);
        t.setString("NAME", madeUpName(r * 31));
        t.setDouble("AMT", double(r % 41) - 20.5);
        t.post();
    }
    t.setBatchMode(false);
    sameAsFresh("edited");

    t.setBatchMode(true);
    for (std::uint32_t r = 3; r <= t.recordCount(); r += 7) {
        t.go(r);
        t.deleteRecord();
    }
    t.setBatchMode(false);
    sameAsFresh("deleted");
}

TEST_F(FastModeTest, CursorAndCancelOnPendingRecords) {
    std::string p = tagged("t.dbf");
    Table t;
    t.open(p);
    t.setOrder(1);
    t.setFastMode(true);
    fill(t, 5);
    fill(t, 6);
    EXPECT_EQ(t.recNo(), 7u);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.currentKey(), dbf::evaluateKey(t, "UPPER(NAME)"));
    t.append();
    EXPECT_EQ(t.recNo(), 0u);
    t.cancel();
    EXPECT_EQ(t.recNo(), 7u);
    EXPECT_EQ(t.getTrimmed("NAME"), madeUpName(6));
    t.append();
    t.setString("NAME", "AAAA");
    t.setFastMode(false); // the pending records go; the new one stays in insert
    EXPECT_EQ(t.state(), EditState::Insert);
    t.cancel();
    EXPECT_EQ(t.recNo(), 7u);
    EXPECT_EQ(t.recordCount(), 7u);
    t.append();
    t.setString("NAME", "AAAA");
    t.post();
    t.goTop();
    EXPECT_EQ(t.recNo(), 8u);

    t.setFastMode(true); // zap drops pending records with the rest
    fill(t, 9);
    t.zap();
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_TRUE(t.eof());
    t.setFastMode(false);
    EXPECT_EQ(fs::file_size(p), expectedSize(t, 0));
}

// Whether the block write fails where fast mode ends or while a new tag is worked out beside
// it, for a block small or large enough for the tags to be worked on while it is written: the
// pending records are gone, the tags as they were.
TEST_F(FastModeTest, FailedWriteDropsThePendingRecords) {
    const std::pair<const char*, std::function<void(Table&)>> ends[] = {
        {"switch off", [](Table& t) { t.setFastMode(false); }},
        {"createTag", [](Table& t) { t.createTag("AMT", "AMT"); }},
    };
    for (const std::uint32_t added : {45u, 20005u}) {
        for (const auto& [what, end] : ends) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(added));
            std::string p = tagged("t.dbf");
            const std::string before = readFile(p);
            auto failing = [&] {
                int rc = 0;
                try {
                    Table t;
                    t.open(p);
                    t.setOrder(1);
                    const int tags = t.tagCount();
                    t.setFastMode(true);
                    for (std::uint32_t i = 5; i < 5 + added; ++i) fill(t, i);
                    try {
                        end(t);
                        rc = 2;
                    } catch (const Error& e) {
                        if (e.code() != Code::Io) rc = 3;
                    }
                    if (t.recordCount() != 5) rc = 4;
                    if (!t.eof()) rc = 5;
                    if (walkOrder(t, 1).size() != 5) rc = 6;
                    if (t.tagCount() != tags || t.tagOrder("AMT") != 0) rc = 8;
                    t.setFastMode(false);
                    t.go(2);
                    t.setString("NAME", "ALLA"); // rewriting in place still works
                    t.post();
                } catch (...) {
                    rc = 7;
                }
                return rc;
            };
            EXPECT_EQ(statusWithFileLimit(before.size(), failing), 0);
            Table t;
            t.open(p);
            EXPECT_EQ(t.recordCount(), 5u);
            EXPECT_EQ(fs::file_size(p), before.size());
            t.go(2);
            EXPECT_EQ(t.getTrimmed("NAME"), "ALLA");
        }
    }
}

// Tags kept up to date by pack and appendFrom agree with tags built from scratch at open.
TEST_F(FastModeTest, PackAndAppendFromKeepTagsRight) {
    std::string p = tagged("t.dbf"), other = tagged("other.dbf");
    {
        Table o;
        o.open(other);
        o.setFastMode(true);
        for (std::uint32_t i = 100; i < 700; ++i) fill(o, i);
    }
    Table t;
    t.open(p);
    t.setFastMode(true);
    for (std::uint32_t i = 5; i < 600; ++i) fill(t, i);
    t.setFastMode(false);
    t.setFilter("NUM >= 0");
    for (std::uint32_t r = 1; r <= t.recordCount(); r += 3) {
        t.go(r);
        t.deleteRecord();
    }
    t.pack();
    EXPECT_EQ(t.recordCount(), 400u);
    t.appendFrom(other);
    EXPECT_EQ(t.recordCount(), 1005u);
    t.setFilter("");
    std::vector<std::vector<std::uint32_t>> orders;
    for (int order = 1; order <= 3; ++order) orders.push_back(walkOrder(t, order));
    t.close();
    t.open(p);
    for (int order = 1; order <= 3; ++order)
        EXPECT_EQ(walkOrder(t, order), orders[std::size_t(order - 1)]) << "order " << order;
}

// The program shows these texts to its users as they are.
TEST_F(TableTest, ErrorTextsAreRussianWithTheDetails) {
    std::string p = people("p.dbf", {"ANNA"});
    writeFile(file("text.dbf"), "just some text, not a table at all");
    Table a, b, shared;
    a.open(p);
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { b.open(p); }, "Файл занят другой программой: " + p},
        {[&] { b.open(file("text.dbf")); }, "Файл не является таблицей DBF: " + file("text.dbf")},
        {[&] { b.open(file("none.dbf")); },
         "Не удалось открыть файл " + file("none.dbf") + ": файл или папка не найдены"},
        {[&] { a.setFilter("ABC = 1"); },
         "Неизвестное поле \"ABC\" в позиции 1 выражения \"ABC = 1\""},
        {[&] { a.setFilter("NUM"); }, "Фильтр не является условием: NUM"},
        {[&] { a.setInt("NAME", 1); }, "Поле NAME не числовое"},
        {[&] { a.setInt("NUM", 123456); }, "Значение 123456 не помещается в поле NUM (ширина 5)"},
        {[&] { a.getString("NOPE"); }, "Нет поля NOPE в таблице " + p},
        {[&] { a.seek("A"); }, "Для поиска по ключу нужен индексный порядок"},
        {[&] { b.goTop(); }, "Таблица не открыта"},
        {[&] {
             Table::create(file("bad.dbf"), {{"X", 'N', 30, 0}});
         },
         "Поле X: ширина должна быть от 1 до 20"},
    };
    for (const auto& [action, text] : cases) {
        try {
            action();
            ADD_FAILURE() << "no error for: " << text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
    a.cancel();
    a.close();
    shared.open(p, OpenMode::Shared);
    try {
        shared.zap();
        ADD_FAILURE() << "zap in shared mode";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Для очистки таблицу нужно открыть монопольно: " + p);
    }
}

} // namespace

TEST_F(TableTest, StructureReadsTheHeaderWithTheChecksOfOpen) {
    const std::string p = people("s.dbf", {"ANNA", "BOHDAN"});
    Table reference;
    reference.open(p, OpenMode::Shared);
    const int fields = reference.fieldCount();
    reference.close();
    const auto structure = Table::structure(p);
    ASSERT_EQ(int(structure.size()), fields);
    EXPECT_EQ(structure[0].name, "NAME");

    // Held by another opener: refused like open().
    Table holder;
    holder.open(p);
    EXPECT_EQ(codeOf([&] { Table::structure(p); }), Code::InUse);
    holder.close();

    // A record count the file cannot hold is found from the size alone.
    std::string bytes = readFile(p);
    bytes[4] = char(0x7f);
    writeFile(file("big.dbf"), bytes);
    EXPECT_EQ(codeOf([&] { Table::structure(file("big.dbf")); }), Code::BadFile);
    EXPECT_EQ(codeOf([&] { Table::structure(file("missing.dbf")); }), Code::Io);
}

namespace {

// The code of the error a call is refused with and whether its text holds `part`, as
// "BadFile: <part>"; "accepted" when there is no error.
std::string refusal(const std::function<void()>& call, const std::string& part = "слишком велика") {
    try {
        call();
    } catch (const Error& e) {
        const char* code = e.code() == Code::BadFile ? "BadFile"
                           : e.code() == Code::Io    ? "Io"
                                                     : "other";
        const bool holds = std::string(e.what()).find(part) != std::string::npos;
        return std::string(code) + ": " + (holds ? part : std::string(e.what()));
    }
    return "accepted";
}

} // namespace

// Readers keep out writers, not each other: two checks of one file at once both read it.
TEST_F(TableTest, StructureIsAReaderBesideOtherReaders) {
    const std::string p = people("s.dbf", {"ANNA"});
    const struct {
        OpenMode holder;
        bool refused;
    } cases[] = {{OpenMode::Shared, false}, {OpenMode::Exclusive, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused ? "exclusive holder" : "shared holder");
        Table holder;
        holder.open(p, c.holder);
        if (c.refused) {
            EXPECT_EQ(codeOf([&] { Table::structure(p); }), Code::InUse);
        } else {
            EXPECT_EQ(Table::structure(p).size(), 3u);
            Table reader; // and a reader that opens the table beside it
            reader.open(p, OpenMode::Shared);
            EXPECT_EQ(reader.recordCount(), 1u);
        }
    }
}

// A sparse file whose header claims 10^9 records: every reader refuses it with its reason,
// none tries to hold it in memory.
TEST_F(TableTest, SparseFileOfAThousandMillionRecordsIsRefused) {
    const std::string p = people("huge.dbf", {"ANNA"});
    std::string header = readFile(p).substr(0, 32 + 3 * 32 + 1);
    const std::uint32_t count = 1000000000u;
    for (int i = 0; i < 4; ++i) header[std::size_t(4 + i)] = char((count >> (8 * i)) & 0xFF);
    const int recordLength = 1 + 10 + 5 + 8;
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << header;
    }
    fs::resize_file(p, header.size() + std::uint64_t(count) * recordLength + 1);
    Table target;
    target.open(people("target.dbf", {}));
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"open", [&] { Table().open(p, OpenMode::Shared); }},
        {"structure", [&] { Table::structure(p); }},
        {"appendFrom", [&] { target.appendFrom(p); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal(read), "BadFile: слишком велика");
    }
    EXPECT_EQ(target.recordCount(), 0u);
}

TEST_F(TableTest, OnlyARegularFileIsATable) {
    const std::string folder = file("folder.dbf");
    fs::create_directories(folder);
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { Table().open(folder); }, [&] { Table().open(folder, OpenMode::Shared); },
             [&] { Table::structure(folder); }})
        EXPECT_EQ(refusal(read, "это папка"), "Io: это папка");
}

namespace {

// A new table of kSmall with one blank record, open on it.
void openWithBlankRecord(Table& t, const std::string& path) {
    Table::create(path, kSmall);
    t.open(path);
    t.append();
    t.post();
}

} // namespace

TEST_F(TableTest, DatesFromBytesAreReadAsTheGetterReadsThem) {
    Table t;
    openWithBlankRecord(t, file("d.dbf"));
    const int dt = t.fieldIndex("DT");
    const struct {
        std::string bytes;
        Date date;
    } cases[] = {
        {"20240229", {2024, 2, 29}},
        {"00010101", {1, 1, 1}},
        {"99991231", {9999, 12, 31}},
        {"20260229", {}},
        {"20261301", {}},
        {"20260100", {}},
        {"00000000", {}},
        {"        ", {}},
        {std::string(8, '\0'), {}},
        {" 2024022", {}},
        {"2024-2-1", {}},
        {"2024\xff"
         "229",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.bytes + "'");
        EXPECT_EQ(dbf::dateFromBytes(c.bytes), c.date);
        std::string raw = t.rawRecord();
        raw.replace(std::size_t(t.field(dt).offset), 8, c.bytes);
        t.setRawRecord(raw);
        t.post();
        EXPECT_EQ(t.getDate(dt), c.date);
    }
    EXPECT_EQ(dbf::dateFromBytes("2024022"), Date{});   // too short
    EXPECT_EQ(dbf::dateFromBytes("202402290"), Date{}); // too long
}

TEST_F(TableTest, ValidValuesAreToldFromWhatTheGettersReadAsZeroOrEmpty) {
    Table t;
    openWithBlankRecord(t, file("v.dbf"));
    const int name = t.fieldIndex("NAME"), amt = t.fieldIndex("AMT"), dt = t.fieldIndex("DT"),
              ok = t.fieldIndex("OK");
    const struct {
        int field;
        std::string bytes;
        bool valid;
    } cases[] = {
        {amt, "      ", true},    {amt, "  1.50", true},
        {amt, "-12.00", true},    {amt, "  +7  ", true},
        {amt, "\xff!@# ", false}, {amt, " 1e5  ", false},
        {amt, "  1,50", false},   {amt, "   -  ", false},
        {amt, "  1.2.", false},   {dt, "        ", true},
        {dt, "20240229", true},   {dt, "20261399", false},
        {dt, "20260229", false},  {dt, "00000000", false},
        {dt, "2026013 ", false},  {ok, " ", true},
        {ok, "T", true},          {ok, "n", true},
        {ok, "x", false},         {name, "\xff!@#\x01", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(t.field(c.field).name + " '" + c.bytes + "'");
        std::string raw = t.rawRecord();
        raw.replace(std::size_t(t.field(c.field).offset), c.bytes.size(), c.bytes);
        t.setRawRecord(raw);
        t.post();
        EXPECT_EQ(t.hasValidValue(c.field), c.valid);
    }
}
