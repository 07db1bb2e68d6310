// xBase expressions evaluated on hand-made record bytes.
#include "dbf/expr.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using dbf::Error;
using dbf::FieldDef;
using dbf::FieldInfo;
using dbf::expr::Expression;
using dbf::expr::Type;
using dbf::expr::Value;

namespace {

// Offsets run on without gaps from 1, because byte 0 of a record holds the deletion flag. In the
// working layout NP takes bytes 1 to 5, PERIOD byte 6, RIK 7 to 10 and KOD starts at 11. The order
// of the definitions therefore decides where each value lies, and inserting a field moves those
// after it.
std::vector<FieldInfo> layout(const std::vector<FieldDef>& defs) {
    std::vector<FieldInfo> out;
    int offset = 1;
    for (const FieldDef& d : defs) {
        FieldInfo f;
        // Assigns only the FieldDef part of f (name, type, width, decimals); the offset belongs to
        // FieldInfo and is set separately on the next line.
        static_cast<FieldDef&>(f) = d;
        f.offset = offset;
        offset += d.width;
        out.push_back(f);
    }
    return out;
}

const std::vector<FieldInfo>& working() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and the tests share one layout. The widths add up to 136, which with the flag byte
    // makes a record of 137 bytes.
    static const std::vector<FieldInfo> fields = layout({
        {"NP", 'N', 5, 0},
        {"PERIOD", 'N', 1, 0},
        {"RIK", 'N', 4, 0},
        {"KOD", 'C', 10, 0},
        {"TYP", 'N', 1, 0},
        {"TABN", 'C', 6, 0},
        {"TIN", 'C', 10, 0},
        {"FULLNAME", 'C', 30, 0},
        {"S_NAR", 'N', 12, 2},
        {"S_DOX", 'N', 12, 2},
        {"S_TAXN", 'N', 12, 2},
        {"S_TAXP", 'N', 12, 2},
        {"OZN_DOX", 'N', 2, 0},
        {"D_PRIYN", 'D', 8, 0},
        {"D_ZVILN", 'D', 8, 0},
        {"OZN_PILG", 'N', 2, 0},
        {"OZNAKA", 'N', 1, 0},
    });
    return fields;
}

// A foreign table with the field kinds our own files never have.
const std::vector<FieldInfo>& misc() {
    static const std::vector<FieldInfo> fields = layout({
        {"NAME", 'C', 8, 0},
        {"OK", 'L', 1, 0},
        {"RATE", 'F', 10, 3},
        {"BIG", 'N', 20, 2},
        {"SURN", 'C', 30, 0},
    });
    return fields;
}

int recordSize(const std::vector<FieldInfo>& fields) {
    // The last field ends the record, so its offset plus its width is the full length, flag byte
    // included: OZNAKA at 136 with width 1 gives 137. The list must not be empty, as back() has no
    // element to return then.
    return fields.back().offset + fields.back().width;
}

using Values = std::vector<std::pair<std::string, std::string>>;

// Lays the values out as dBASE stores them: text left-aligned, numbers right-aligned, the rest
// as given; unnamed fields stay blank.
std::string record(const std::vector<FieldInfo>& fields, const Values& values,
                   bool deleted = false) {
    // Starting from blanks gives unnamed fields their stored empty form: the cases expect a blank
    // number to read as 0 and a blank date as the empty date.
    std::string rec(recordSize(fields), ' ');
    rec[0] = deleted ? '*' : ' ';
    for (const auto& [name, value] : values) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo& x : fields)
            if (x.name == name) f = &x;
        if (!f) ADD_FAILURE() << "no field " << name;
        // The null test must come first, since the width is read through f. A value that does not
        // fit is reported and left out, because writing it would run into the neighbouring field.
        if (!f || static_cast<int>(value.size()) > f->width) {
            ADD_FAILURE() << "value too wide for " << name;
            continue;
        }
        // Unused bytes of the field. For "1" in OZN_DOX, two wide at offset 116, pad is 1, so the
        // digit goes to byte 117 and byte 116 stays blank. Types other than N and F start at the
        // field's offset whatever the pad.
        std::size_t pad = f->width - value.size();
        bool right = f->type == 'N' || f->type == 'F';
        // Replaces exactly as many bytes as it inserts, so the record keeps its length and the
        // offsets of the other fields still hold.
        rec.replace(f->offset + (right ? pad : 0), value.size(), value);
    }
    return rec;
}

// The value as a short text: strings quoted, numbers shortest, dates YYYYMMDD or {}, .T./.F.
std::string show(const Value& v) {
    switch (v.type) {
    case Type::String:
        return "\"" + v.text + "\"";
    case Type::Number: {
        char buf[64];
        // Without a precision to_chars writes the shortest digits that read back as the same
        // double, so a stored "250.50" shows as 250.5. It adds no terminating zero, which is why
        // the string is built from the range up to ptr.
        auto end = std::to_chars(buf, buf + sizeof buf, v.number).ptr;
        return std::string(buf, end);
    }
    case Type::Date: {
        // An empty date must be caught before the formatting, which would print its parts as if
        // they were a day.
        if (v.date.isNull()) return "{}";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", v.date.year, v.date.month, v.date.day);
        return buf;
    }
    case Type::Bool:
        return v.flag ? ".T." : ".F.";
    }
    // Reached only when the type is none of the four above; the odd text then makes the comparison
    // in the test fail with something readable.
    return "?";
}

std::string evalText(const std::string& text, const std::vector<FieldInfo>& fields,
                     const std::string& rec, std::uint32_t recno = 0) {
    // The record goes in as a bare pointer without a length, so rec must have been laid out from
    // the same field list that the text is parsed against. The record number is passed beside it,
    // as the bytes do not contain it.
    return show(Expression::parse(text, fields).eval(rec.data(), recno));
}

// One evaluation: the fields named in values are filled, the others stay blank, and expected is
// compared with the output of show(). A string result thus carries its quotes and its trailing
// blanks, so a wrong width shows up as well as a wrong value.
struct Case {
    std::string text;
    Values values;
    std::string expected;
};

// A real person's data is never used: every TIN and name here is made up.
const std::vector<Case>& workingCases() {
    // GarbageRecordsNeverFail runs these texts too, so each must parse against working() and
    // evaluate without an error on arbitrary bytes. The long key shows how widths line up:
    // "0123456789", " 1", " 0" from the blank OZN_PILG, "2004", "3" and "0" join to 20 characters.
    // A part that lost its padding would shift everything behind it and break the index order.
    static const std::vector<Case> cases = {
        // The program's index keys.
        {"UPPER(FULLNAME)",
         {{"FULLNAME", "\xB3\xE2\xE0\xED\xE5\xED\xEA\xEE \xEF.\xEE."}}, // іваненко п.о.
         "\"\xB2\xC2\xC0\xCD\xC5\xCD\xCA\xCE \xCF.\xCE.                 \""},
        {"TIN", {{"TIN", "0123456789"}}, "\"0123456789\""},
        {"UPPER(TABN)", {{"TABN", "ab12"}}, "\"AB12  \""},
        {"STR(NP,5,0)", {{"NP", "99999"}}, "\"99999\""},
        {"STR(NP,5,0)", {{"NP", "7"}}, "\"    7\""},
        {"STR(NP,5,0)", {}, "\"    0\""},
        {"TIN + STR(OZN_DOX,2,0) + STR(OZN_PILG,2,0)+STR(RIK,4,0)+STR(PERIOD,1,0)+STR(OZNAKA,1,0)",
         {{"TIN", "0123456789"},
          {"OZN_DOX", "1"},
          {"RIK", "2004"},
          {"PERIOD", "3"},
          {"OZNAKA", "0"}},
         "\"0123456789 1 0200430\""},
        {"TIN + STR(OZN_DOX,2,0) + STR(OZN_PILG,2,0)+STR(RIK,4,0)+STR(PERIOD,1,0)+STR(OZNAKA,1,0)",
         {{"OZN_DOX", "12"}, {"OZN_PILG", "3"}, {"RIK", "2005"}, {"PERIOD", "1"}, {"OZNAKA", "1"}},
         "\"          12 3200511\""},

        // The filters the window builds.
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "250.50"}, {"OZN_DOX", "1"}, {"OZNAKA", "0"}},
         ".T."},
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "100.00"}, {"OZN_DOX", "1"}},
         ".T."},
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "250.51"}, {"OZN_DOX", "1"}, {"OZNAKA", "0"}},
         ".F."},
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "99.99"}, {"OZN_DOX", "1"}, {"OZNAKA", "0"}},
         ".F."},
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "200.00"}, {"OZN_DOX", "2"}, {"OZNAKA", "0"}},
         ".F."},
        {"(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)",
         {{"S_NAR", "200.00"}, {"OZN_DOX", "1"}, {"OZNAKA", "1"}},
         ".F."},
        {"(S_NAR <=1000)", {}, ".T."}, // a blank amount reads as 0
        {"(S_TAXP >=10) .and. (S_TAXP <=20)", {{"S_TAXP", "20.00"}}, ".T."},
        {"(S_TAXP >=10) .and. (S_TAXP <=20)", {{"S_TAXP", "9.99"}}, ".F."},
        {"(S_DOX >=100.)", {{"S_DOX", "100.00"}}, ".T."},
        {"(S_TAXN >=.5)", {{"S_TAXN", "0.49"}}, ".F."},
        {"(OZNAKA = 1)", {{"OZNAKA", "1"}}, ".T."},
        {"TIN = \"0123456789\"", {{"TIN", "0123456789"}}, ".T."},
        {"TIN = \"0123456789\"", {{"TIN", "0123456780"}}, ".F."},
        {"TIN = \"0123456789\"", {}, ".F."},
        {"EMPTY(TIN)", {}, ".T."},
        {"EMPTY(TIN)", {{"TIN", "0"}}, ".F."},

        // Non-exact "=" and the exact "==".
        {"TIN = \"0123\"", {{"TIN", "0123456789"}}, ".T."},
        {"TIN = \"\"", {{"TIN", "0123456789"}}, ".T."},
        {"TABN = \"12\"", {{"TABN", "12"}}, ".T."}, // "12    " begins with "12"
        {"TABN == \"12\"", {{"TABN", "12"}}, ".F."},
        {"TABN == \"12    \"", {{"TABN", "12"}}, ".T."},
        {"\"AB\" = \"ABC\"", {}, ".F."},
        {"\"ABC\" = \"AB\"", {}, ".T."},
        {"\"ABC\" <> \"AB\"", {}, ".F."},
        {"\"ABC\" # \"ABD\"", {}, ".T."},
        {"\"ABC\" != \"ABC\"", {}, ".F."},
        {"\"\" = \"A\"", {}, ".F."},
        {"\"AB\" < \"ABC\"", {}, ".T."},
        {"\"ABC\" >= \"AB\"", {}, ".T."},
        {"\"B\" > \"ABC\"", {}, ".T."},
        {"\"\xDF\" > \"Z\"", {}, ".T."}, // bytes compare unsigned: Я after Z
        {"\"\xE0\" > \"\xC0\"", {}, ".T."},
        {"\"23\" $ TIN", {{"TIN", "0123456789"}}, ".T."},
        {"\"32\" $ TIN", {{"TIN", "0123456789"}}, ".F."},

        // UPPER of Ukrainian and Russian letters, Latin, and bytes that have no case.
        {"UPPER(\"\xE0\xE1\xFF\xB8\xB3\xBF\xBA\xB4\xA2 az09-\")",
         {},
         "\"\xC0\xC1\xDF\xA8\xB2\xAF\xAA\xA5\xA1 AZ09-\""},
        {"UPPER(\"\xC0\xA8\xB2\xAF\xAA\xA5\xA1\")", {}, "\"\xC0\xA8\xB2\xAF\xAA\xA5\xA1\""},
        {"LOWER(\"\xC0\xA8\xB2\xAF\xAA\xA5 AZ\")", {}, "\"\xE0\xB8\xB3\xBF\xBA\xB4 az\""},

        // STR: widths, decimals, rounding half away from zero, overflow.
        {"STR(2.5)", {}, "\"         3\""},
        {"STR(-2.5, 5)", {}, "\"   -3\""},
        {"STR(2.675, 6, 2)", {}, "\"  2.68\""},
        {"STR(1.005, 5, 2)", {}, "\" 1.01\""},
        {"STR(-1.005, 6, 2)", {}, "\" -1.01\""},
        {"STR(0.125, 4, 2)", {}, "\"0.13\""},
        {"STR(12.5, 10, 2)", {}, "\"     12.50\""},
        {"STR(-0.4, 3)", {}, "\"  0\""},
        {"STR(99999, 5, 0)", {}, "\"99999\""},
        {"STR(99999.5, 5, 0)", {}, "\"*****\""},
        {"STR(123456, 5)", {}, "\"*****\""},
        {"STR(-1234, 4)", {}, "\"****\""},
        {"STR(S_NAR, 12, 2)", {{"S_NAR", "-12345.67"}}, "\"   -12345.67\""},
        {"STR(S_NAR, 8, 1)", {{"S_NAR", "0.05"}}, "\"     0.1\""},
        {"STR(NP + 0.5, 7, 3)", {{"NP", "12"}}, "\" 12.500\""},

        // EMPTY for each type.
        {"EMPTY(FULLNAME)", {{"FULLNAME", " "}}, ".T."},
        {"EMPTY(FULLNAME)", {{"FULLNAME", "  x"}}, ".F."},
        {"EMPTY(\"\")", {}, ".T."},
        {"EMPTY(S_NAR)", {}, ".T."},
        {"EMPTY(S_NAR)", {{"S_NAR", "0.00"}}, ".T."},
        {"EMPTY(S_NAR)", {{"S_NAR", "0.01"}}, ".F."},
        {"EMPTY(D_PRIYN)", {}, ".T."},
        {"EMPTY(D_PRIYN)", {{"D_PRIYN", "20040115"}}, ".F."},
        {"EMPTY(.F.)", {}, ".T."},
        {"EMPTY(.T.)", {}, ".F."},

        // Precedence and parentheses.
        {"1 + 2 * 3", {}, "7"},
        {"(1 + 2) * 3", {}, "9"},
        {"10 - 2 - 3", {}, "5"},
        {"8 / 2 / 2", {}, "2"},
        {"-2 * -3", {}, "6"},
        {"-(2 + 3) * 2", {}, "-10"},
        {"7 % 4", {}, "3"},
        {"1 / 0", {}, "0"},
        {".T. .or. .F. .and. .F.", {}, ".T."},
        {"(.T. .or. .F.) .and. .F.", {}, ".F."},
        {".not. 1 = 2 .and. .F.", {}, ".F."},
        {".not. (1 = 2 .and. .F.)", {}, ".T."},
        {"!.F.", {}, ".T."},
        {"!EMPTY(TIN) .and. NP > 0", {{"TIN", "1"}, {"NP", "1"}}, ".T."},
        {"1 + 2 = 3 .and. \"a\" + \"b\" = \"ab\"", {}, ".T."},
        {"1 < 2 = .T.", {}, ".T."},

        // Case of names and operators; four-letter function names.
        {"upper(fullname) = \"A\" .AnD. s_nar > 1", {{"FULLNAME", "ab"}, {"S_NAR", "2"}}, ".T."},
        {"SUBS(TIN, 2, 3) + ALLT(\"  x  \")", {{"TIN", "0123456789"}}, "\"123x\""},

        // The other functions.
        {"TRIM(TABN) + \"|\"", {{"TABN", "12"}}, "\"12|\""},
        {"RTRIM(\" a \") + \"|\"", {}, "\" a|\""},
        {"LTRIM(\"  a \") + \"|\"", {}, "\"a |\""},
        {"ALLTRIM(\"  a b \") + \"|\"", {}, "\"a b|\""},
        {"DTOS(D_PRIYN)", {{"D_PRIYN", "20040229"}}, "\"20040229\""},
        {"DTOS(D_PRIYN)", {}, "\"        \""},
        {"DTOS(D_PRIYN)", {{"D_PRIYN", "20050229"}}, "\"        \""}, // no such day
        {"VAL(\"  12.5abc\")", {}, "12.5"},
        {"VAL(\"-3\")", {}, "-3"},
        {"VAL(\"abc\")", {}, "0"},
        {"SUBSTR(TIN, 9)", {{"TIN", "0123456789"}}, "\"89\""},
        {"SUBSTR(TIN, 11)", {{"TIN", "0123456789"}}, "\"\""},
        {"SUBSTR(TIN, -3, 2)", {{"TIN", "0123456789"}}, "\"78\""},
        {"SUBSTR(\"abc\", 2, 0)", {}, "\"\""},
        {"LEFT(TIN, 3) + RIGHT(TIN, 2)", {{"TIN", "0123456789"}}, "\"01289\""},
        {"RIGHT(\"ab\", 5)", {}, "\"ab\""},
        {"LEN(FULLNAME)", {}, "30"},
        {"AT(\"34\", TIN)", {{"TIN", "0123456789"}}, "4"},
        {"IIF(NP > 99990, \"special\", \"person\")", {{"NP", "99999"}}, "\"special\""},
        {"IIF(NP > 99990, 1, 2)", {{"NP", "5"}}, "2"},
        {"\"ab  \" - \"cd\"", {}, "\"abcd  \""},

        // Dates.
        {"D_PRIYN", {{"D_PRIYN", "20040115"}}, "20040115"},
        {"D_PRIYN", {{"D_PRIYN", "2004011x"}}, "{}"},
        {"D_PRIYN + 1", {{"D_PRIYN", "20041231"}}, "20050101"},
        {"1 + D_PRIYN", {{"D_PRIYN", "20040228"}}, "20040229"},
        {"D_PRIYN - 1", {{"D_PRIYN", "20040301"}}, "20040229"},
        {"D_ZVILN - D_PRIYN", {{"D_PRIYN", "20040101"}, {"D_ZVILN", "20050101"}}, "366"},
        {"D_PRIYN < D_ZVILN", {{"D_PRIYN", "20040101"}, {"D_ZVILN", "20050101"}}, ".T."},
        {"D_PRIYN < D_ZVILN", {{"D_ZVILN", "20050101"}}, ".T."}, // empty date sorts first
        {"EMPTY(D_PRIYN + 5)", {}, ".T."},

        // Numbers as stored, including what a damaged file may hold.
        {"S_NAR", {{"S_NAR", "1234567.89"}}, "1234567.89"},
        {"S_NAR", {{"S_NAR", "-0.50"}}, "-0.5"},
        {"S_NAR", {{"S_NAR", "abc"}}, "0"},
        {"S_NAR", {{"S_NAR", "************"}}, "0"},
        {"S_NAR", {{"S_NAR", "12.5x"}}, "12.5"},
        {"NP", {{"NP", "-"}}, "0"},
        {"S_NAR = 250.5", {{"S_NAR", "250.50"}}, ".T."},
        {"S_NAR + S_DOX = 0.3", {{"S_NAR", "0.10"}, {"S_DOX", "0.20"}}, ".F."}, // doubles
        {"STR(S_NAR + S_DOX, 5, 2) = \" 0.30\"", {{"S_NAR", "0.10"}, {"S_DOX", "0.20"}}, ".T."},
        // Counts far outside an int are bounded, in literals as in values.
        {"LEN(SUBSTR(FULLNAME, 2, 56666666666))", {{"FULLNAME", "Марк"}}, "29"},
    };
    return cases;
}

TEST(Expression, EvaluatesOnWorkingRecords) {
    for (const Case& c : workingCases()) {
        // Every case fails on the same source line, so the trace is what tells which expression it
        // was.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(evalText(c.text, working(), record(working(), c.values)), c.expected);
    }
}

// Covers the L and F fields and a 20 wide number, which the working layout lacks. T, t and y count
// as true, F and ? as false, and a blank logical field is empty.
TEST(Expression, ForeignFieldKinds) {
    struct MiscCase {
        std::string text;
        Values values;
        std::string expected;
    };
    // The value for BIG has 15 significant digits, which a double still carries exactly enough to
    // print back; its 17 characters get three blanks in front to fill 20. In the SURN case byte F7
    // must become D7: in code page 1251 these are a letter pair, while Latin-1 has the division
    // and multiplication signs there.
    const std::vector<MiscCase> cases = {
        {"OK", {{"OK", "T"}}, ".T."},
        {"OK", {{"OK", "y"}}, ".T."},
        {"OK", {{"OK", "F"}}, ".F."},
        {"OK", {{"OK", "?"}}, ".F."},
        {"EMPTY(OK)", {}, ".T."},
        {"OK .or. RATE > 1", {{"RATE", "1.5"}}, ".T."},
        {"RATE * 2", {{"RATE", "-1.250"}}, "-2.5"},
        {"OK = .T.", {{"OK", "t"}}, ".T."},
        {"STR(BIG, 20, 2)", {{"BIG", "-9999999999999.99"}}, "\"   -9999999999999.99\""},
        {"UPPER(SURN)",
         {{"SURN", "\xF8\xE5\xE2\xF7\xE5\xED\xEA\xEE"}},
         "\"\xD8\xC5\xC2\xD7\xC5\xCD\xCA\xCE                      \""},
    };
    for (const MiscCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(evalText(c.text, misc(), record(misc(), c.values)), c.expected);
    }
}

// DELETED() is read from the first byte of the record and RECNO() from the argument of eval, so
// the same bytes can stand for different record numbers.
TEST(Expression, RecordFlagAndNumber) {
    std::string rec = record(working(), {});
    EXPECT_EQ(evalText("DELETED()", working(), rec), ".F.");
    // Marks the record as deleted in place; the fields start at byte 1 and are not touched.
    rec[0] = '*';
    EXPECT_EQ(evalText("DELETED()", working(), rec), ".T.");
    // The record is marked deleted here, so the left side is false and the result rests on RECNO()
    // = 42 alone.
    EXPECT_EQ(evalText(".not. DELETED() .or. RECNO() = 42", working(), rec, 42), ".T.");
    EXPECT_EQ(evalText("RECNO()", working(), rec, 99990), "99990");
}

// Type and text are known after parsing, before any record is seen. The type follows from the
// operation and not just from the fields: the difference of two dates is a number of days. The
// text comes back exactly as it was given.
TEST(Expression, KnowsItsTypeAndText) {
    const std::pair<const char*, Type> cases[] = {
        {"TIN", Type::String},   {"STR(NP,5,0)", Type::String},       {"S_NAR", Type::Number},
        {"D_PRIYN", Type::Date}, {"D_PRIYN - D_ZVILN", Type::Number}, {"EMPTY(TIN)", Type::Bool},
    };
    for (const auto& [text, type] : cases) {
        Expression e = Expression::parse(text, working());
        EXPECT_EQ(e.type(), type) << text;
        EXPECT_EQ(e.text(), text);
    }
}

// Any expression can be parsed and evaluated, but test() accepts only one whose type is Bool. The
// condition holds by the non-exact "=", as TIN begins with "0123"; the plain key is a string and
// must raise Error instead of being read as true or false.
TEST(Expression, TestNeedsACondition) {
    std::string rec = record(working(), {{"TIN", "0123456789"}});
    Expression cond = Expression::parse("TIN = \"0123\"", working());
    EXPECT_TRUE(cond.test(rec.data()));
    Expression key = Expression::parse("TIN", working());
    EXPECT_THROW(key.test(rec.data()), Error);
}

// An expression that was never parsed must raise Error from eval() and not read the record.
TEST(Expression, DefaultAndMovedFromAreNotEvaluable) {
    std::string rec = record(working(), {});
    Expression none;
    EXPECT_THROW(none.eval(rec.data()), Error);
    Expression a = Expression::parse("NP", working());
    // The move has to carry the whole parsed state over: b is evaluated without a new parse and
    // reads the blank NP as 0.
    Expression b = std::move(a);
    EXPECT_EQ(show(b.eval(rec.data())), "0");
}

// Expects parse() itself to refuse the text, with no record involved. The error must have the code
// Expression and a message that is not empty; when mentions is given, the message must also
// contain it. An empty mentions leaves the wording open.
void expectExpressionError(const std::string& text, const std::vector<FieldInfo>& fields,
                           const std::string& mentions = {}) {
    try {
        Expression::parse(text, fields);
        // Reached only when parse() did not throw. The failure does not end the test, so the
        // remaining texts of a caller's loop are still tried. Only 80 characters are printed, as
        // some texts are thousands long.
        ADD_FAILURE() << "accepted: " << text.substr(0, 80);
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::Expression) << text.substr(0, 80);
        EXPECT_NE(std::string(e.what()), "") << text.substr(0, 80);
        if (!mentions.empty()) {
            EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos)
                << text.substr(0, 80) << " -> " << e.what();
        }
    }
}

TEST(Expression, RejectsBadText) {
    // Each text stands beside a part of the message it must produce. Positions count from 1: in
    // "S_NAR >= abc" the unknown name starts at index 9 and is reported at 10. NAME is refused
    // because it belongs to misc() and not to working(). The text with a zero byte is built with
    // its length, 10, since a plain literal would end before that byte. A 1 with 400 zeros exceeds
    // the largest double, about 1.8e308.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Пустое"},
        {" \t ", "Пустое"},
        {"S_NAR >= abc", "\"abc\""},
        {"S_NAR >= abc", "в позиции 10 выражения"},
        {"NAME = \"x\"", "Неизвестное поле \"NAME\" в позиции 1"},
        {"(S_NAR >=100", "\"(\" без парной"},
        {"S_NAR >=100)", "\")\" без парной"},
        {"UPPER(TIN", ""},
        {"S_NAR >=", "справа нет значения"},
        {"S_NAR >= 1 .and.", ""},
        {".and. S_NAR > 1", ""},
        {"S_NAR + * 2", ""},
        {"S_NAR >=1,5", "отделяется точкой"},
        {"(S_NAR >=1,5)", "отделяется точкой"},
        {"S_NAR >= \"a\"", "слева число, справа строка"},
        {"TIN = 1234567890", "слева строка, справа число"},
        {"D_PRIYN = \"20040101\"", "Сравнение невозможно: слева дата"},
        {"TIN = \"123", "закрывающей кавычки"},
        {"TIN = '123", "закрывающей кавычки"},
        {"TIN + 1", "STR()"},
        {"STR(NP) + NP", ""},
        {"S_NAR - \"x\"", ""},
        {"S_NAR >= .", ""},
        {"S_NAR >= 1.2.3", "Неверно записано число"},
        {"S_NAR >= 1e5", "Неверно записано число"},
        {"S_NAR >= 12abc", "Неверно записано число"},
        {"TIN = 'x' .xor. .T.", "Неизвестная операция"},
        {"S_NAR $ S_DOX", "\"$\""},
        {".T. < .F.", "на равенство"},
        {"S_NAR .and. .T.", "слева требуется логическое значение, а не число"},
        {".not. S_NAR", "после него требуется логическое значение"},
        {"-TIN", "требуется число, а не строка"},
        {"TIN * 2", "нужны числа"},
        {"S_NAR >= ()", "Пустые скобки"},
        {"TIN @ 1", "Недопустимый символ \"@\""},
        {"TIN = \"1\" \"2\"", "после законченного выражения"},
        {"S_NAR S_DOX", "после законченного выражения"},
        {"FOO(TIN)", "Неизвестная функция \"FOO\""},
        {"UP(TIN)", "Неизвестная функция"},
        {"UPPER()", "UPPER: нужно аргументов: 1, а передано 0"},
        {"UPPER(TIN, TIN)", "нужно аргументов: 1, а передано 2"},
        {"STR()", "нужно аргументов: от 1 до 3"},
        {"STR(NP,5,0,1)", "нужно аргументов: от 1 до 3"},
        {"STR(NP,,0)", "пропущен аргумент"},
        {"STR(NP,5,)", "пропущен аргумент"},
        {"STR(TIN,5,0)", "аргумент 1 — строка, а требуется число"},
        {"STR(NP,\"5\")", "аргумент 2 — строка, а требуется число"},
        {"STR(NP,0)", "ширина"},
        {"STR(NP,300)", "ширина"},
        {"STR(NP,10,-1)", "знаков после точки"},
        {"UPPER(S_NAR)", "требуется строка"},
        {"EMPTY()", ""},
        {"DTOS(TIN)", "требуется дата"},
        {"IIF(.T., 1, \"a\")", "одного типа"},
        {"IIF(1, 2, 3)", "требуется логическое значение"},
        {"DELETED(1)", "нужно аргументов: 0"},
        {"SUBSTR(TIN)", ""},
        {std::string("TIN = \"a\"\0", 10), "код 0"},
        {"S_NAR >= 1" + std::string(400, '0'), "вне допустимого диапазона"},
    };
    for (const auto& [text, mentions] : cases) expectExpressionError(text, working(), mentions);
}

// Depth is limited for each way of nesting: parentheses, signs, both forms of not, a long sum and
// function calls. The sum has no brackets at all, yet 300 additions must count as depth too.
TEST(Expression, RejectsDeepNestingAndLongText) {
    // Large enough to pass the depth limit, while the texts stay short enough to be refused for
    // depth and not for length. The longest, with the calls, has 300 * 6 + 3 + 300 = 2103
    // characters.
    const std::size_t n = 300;
    std::string parens = std::string(n, '(') + "1" + std::string(n, ')');
    std::string signs = std::string(n, '-') + "1";
    std::string nots;
    for (std::size_t i = 0; i < n; ++i) nots += ".not. ";
    nots += ".T.";
    std::string bangs = std::string(n, '!') + ".T.";
    std::string sum = "1";
    for (std::size_t i = 0; i < n; ++i) sum += "+1";
    std::string calls;
    for (std::size_t i = 0; i < n; ++i) calls += "UPPER(";
    calls += "TIN" + std::string(n, ')');
    for (const std::string& text : {parens, signs, nots, bangs, sum, calls})
        expectExpressionError(text, working(), "Слишком глубокая вложенность");
    // No nesting here, just one long literal, so it is the length that must be refused: 5008
    // characters in all.
    expectExpressionError("TIN = \"" + std::string(5000, 'x') + "\"", working(),
                          "Выражение слишком длинное");

    // Well below the limits nesting is fine.
    std::string fine = std::string(50, '(') + "NP" + std::string(50, ')') + " = 0";
    EXPECT_EQ(evalText(fine, working(), record(working(), {})), ".T.");
}

TEST(Expression, GarbageRecordsNeverFail) {
    // Exactly one record long, since eval() and sortKey() get no length and must keep within the
    // layout by themselves.
    std::string garbage(recordSize(working()), '\0');
    // A fixed pattern, so a failure can be repeated. As 73 is odd, the values do not recur within
    // 256 bytes and the 137 bytes here are all different. They include control bytes, bytes above
    // 7F and a zero byte at index 77, in the middle of S_NAR.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 73 + 11) & 0xFF);
    for (const Case& c : workingCases()) {
        Expression e = Expression::parse(c.text, working());
        // Only the absence of an exception is checked; what damaged bytes evaluate to is left
        // open.
        EXPECT_NO_THROW(e.eval(garbage.data())) << c.text;
        EXPECT_NO_THROW(e.sortKey(garbage.data())) << c.text;
    }
}

// The order the keys are meant for: memcmp compares bytes as unsigned, so C0 comes after "Z", and
// of two keys with the same beginning the shorter goes first. Equal keys give false, which makes
// expectAscendingKeys demand a strict rise.
bool keyLess(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    int r = n ? std::memcmp(a.data(), b.data(), n) : 0;
    return r < 0 || (r == 0 && a.size() < b.size());
}

// The values must be listed in rising order. Comparing neighbours is enough, as a strict byte
// order carries over from pair to pair. Values that give equal keys fail as well.
void expectAscendingKeys(const std::string& text, const std::vector<FieldInfo>& fields,
                         const std::string& field, const std::vector<std::string>& values) {
    Expression e = Expression::parse(text, fields);
    for (std::size_t i = 1; i < values.size(); ++i) {
        // The temporary record lives until the end of this statement, so the pointer is good while
        // sortKey() builds its key, and the key is kept as a string of its own.
        std::string lo = e.sortKey(record(fields, {{field, values[i - 1]}}).data());
        std::string hi = e.sortKey(record(fields, {{field, values[i]}}).data());
        EXPECT_TRUE(keyLess(lo, hi)) << text << ": " << values[i - 1] << " < " << values[i];
    }
}

TEST(Expression, SortKeysFollowTheValues) {
    // Negative numbers are the hard part: as text "-1" comes before "-250.50", but the key must
    // put -250.50 first.
    expectAscendingKeys("BIG", misc(), "BIG",
                        {"-99999999999999999", "-99999999999.99", "-250.50", "-1", "-0.01", "0",
                         "0.01", "0.5", "1", "99.99", "100", "99999999999.99"});
    expectAscendingKeys("D_PRIYN", working(), "D_PRIYN",
                        {"", "19991231", "20000101", "20000201", "20041231"});
    // Here the key is text, and right alignment makes it follow the numbers: "   10" sorts before
    // "  100", because a blank is lower than a digit.
    expectAscendingKeys("STR(NP,5,0)", working(), "NP",
                        {"1", "10", "100", "99990", "99991", "99992", "99999"});
    // The order holds only through UPPER: "ab" becomes "AB" and falls between "A" and "AC", while
    // its raw bytes would sort after "Z". Likewise E1 becomes C1 and FF becomes DF, both after C0.
    expectAscendingKeys("UPPER(FULLNAME)", working(), "FULLNAME",
                        {"", "A", "ab", "AC", "Z", "\xC0", "\xE1", "\xFF"});
    expectAscendingKeys("OK", misc(), "OK", {"F", "T"});

    // Zero and negative zero are one key; a number key has a fixed length.
    std::string rec = record(working(), {});
    // Negating the blank NP gives a negative zero, whose bits differ from those of zero though the
    // two compare equal. The key has to merge them, or equal values would get different places in
    // the order.
    EXPECT_EQ(Expression::parse("-(NP)", working()).sortKey(rec.data()),
              Expression::parse("NP", working()).sortKey(rec.data()));
    EXPECT_EQ(Expression::parse("S_NAR", working()).sortKey(rec.data()).size(),
              Expression::parse("S_NAR - 123456789.25", working()).sortKey(rec.data()).size());
}

// Checks the string and the single character form against each other for all 256 bytes. Latin a to
// z and E0 to FF move down by 32; the rest of ASCII and C0 to DF stay. Between 80 and BF only the
// letter pairs listed at the end have their values checked.
TEST(Expression, Upper1251) {
    std::string all;
    // The counter is an int because an unsigned char wraps at 255 and the loop would not end. The
    // text begins with a zero byte, so the size check also shows that the conversion does not stop
    // there.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string up = dbf::expr::upper1251(all);
    // An assertion that ends the test, as the loops below index up to 255.
    ASSERT_EQ(up.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        unsigned char c = static_cast<unsigned char>(i);
        unsigned char u = static_cast<unsigned char>(up[i]);
        EXPECT_EQ(static_cast<unsigned char>(dbf::expr::upper1251(static_cast<char>(c))), u);
        if ((c >= 'a' && c <= 'z') || c >= 0xE0) {
            EXPECT_EQ(u, c - 32);
        } else if (c < 0x80 || (c >= 0xC0 && c <= 0xDF)) {
            EXPECT_EQ(u, c) << i;
        }
    }
    // Letters whose capital is not 32 below: B8 to A8 is 16, B4 to A5 is 15, B3 to B2 is 1. They
    // need entries of their own, and the capitals must come back unchanged.
    const std::pair<unsigned char, unsigned char> ukrainian[] = {
        {0xB8, 0xA8}, {0xB3, 0xB2}, {0xBF, 0xAF}, {0xBA, 0xAA}, {0xB4, 0xA5}, {0xA2, 0xA1}};
    for (const auto& [low, high] : ukrainian) {
        EXPECT_EQ(static_cast<unsigned char>(up[low]), high);
        EXPECT_EQ(static_cast<unsigned char>(up[high]), high);
    }
}

} // namespace

// Tags keep keys of one length in a flat buffer: the writers, of one key and of many records at
// once, must give exactly sortKey().
TEST(Expression, FixedWidthKeysMatchSortKeys) {
    // The expected key width, or -1 when the length is not fixed. Widths of joined parts add up: 6
    // + 2 + 30 + 10 = 48. String "-" moves trailing blanks to the end, so LOWER(KOD) - TABN is
    // still 10 + 6. IIF is fixed only if both branches have one length; with 10 and 11 it is not,
    // even under a constant .T. TRIM and STR(NP, NP) depend on the record. Numbers and dates take
    // 8 bytes, a logical value 1.
    const std::pair<const char*, int> cases[] = {
        {"TIN", 10},
        {"UPPER(FULLNAME)", 30},
        {"STR(NP,5,0)", 5},
        {"STR(NP)", 10},
        {"STR(NP,3)", 3},
        {"STR(OZN_DOX,5,0)", 5},
        {"STR(OZNAKA,1,0) + STR(NP,1,0)", 2},
        {"STR(S_NAR,12,2)", 12},
        {"STR(S_NAR,6,1)", 6},
        {"TIN + STR(OZN_DOX,2,0) + STR(OZN_PILG,2,0)+STR(RIK,4,0)+STR(PERIOD,1,0)+STR(OZNAKA,1,0)",
         20},
        {"UPPER(TABN) + 'ab' + UPPER(FULLNAME) + LOWER(KOD)", 48},
        {"DTOS(D_PRIYN) + 'x'", 9},
        {"LOWER(KOD) - TABN", 16},
        {"IIF(EMPTY(TIN), KOD, '0123456789')", 10},
        {"IIF(RECNO() > 9, KOD, TIN)", 10},
        {"S_NAR", 8},
        {"D_PRIYN", 8},
        {"EMPTY(TIN)", 1},
        {"TRIM(TIN)", -1},
        {"STR(NP, NP)", -1},
        {"SUBSTR(TIN, 2, 3)", -1},
        {"IIF(.T., TIN, KOD + 'x')", -1},
    };
    // Number texts as other programs may leave them, beside the ones we write.
    const char* numbers[] = {"    7", "  007", "   -0", "   -5", "     ",       "12345",
                             "  1.5", "7    ", "  abc", "-1234", "    0",       " +12 ",
                             "    -", "  - 5", "99999", "-9999", "\xff\x00 12", "   00"};
    // Each text must fill its field exactly, two bytes for OZN_DOX and one for OZNAKA, because
    // put() below swaps the whole field for it. The lists differ in length, so cycling through
    // them combines the values in changing ways.
    const char* small[] = {" 1", "99", "-1", "  ", "0 ", "-0", "00", " -"};
    const char* one[] = {"1", " ", "0", "-", "x"};
    for (const auto& [text, width] : cases) {
        Expression e = Expression::parse(text, working());
        std::size_t w = 0;
        // Ends the test on a mismatch, since w sizes the buffers below and means nothing when
        // fixedWidth() returned false.
        ASSERT_EQ(e.fixedWidth(w), width >= 0) << text;
        if (width < 0) {
            std::string rec = record(working(), {});
            char out[64];
            // Without a fixed width both writers must refuse with Error, as they cannot know how
            // much room the key needs.
            EXPECT_THROW(e.writeKey(rec.data(), out), Error) << text;
            EXPECT_THROW(e.writeKeys(rec.data(), rec.size(), 1, out, 1), Error) << text;
            continue;
        }
        EXPECT_EQ(w, std::size_t(width)) << text;
        std::string records;
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            // The different remainders mix blank and filled fields, so both branches of
            // IIF(EMPTY(TIN), ...) are taken. The amount -1234.565 has more decimals than the
            // field declares; with STR(S_NAR,6,1) it becomes -1234.6, seven characters for six,
            // which exercises the overflow to asterisks.
            std::string rec = record(working(), {{"TIN", i % 3 ? "0123456789" : ""},
                                                 {"FULLNAME", i % 4 ? "\xe0\xe1\xe2 Petrenko" : ""},
                                                 {"TABN", i % 2 ? "ab\xb3" : "12"},
                                                 {"KOD", "AbC"},
                                                 {"S_NAR", i % 2 ? "-1234.565" : "1.05"},
                                                 {"D_PRIYN", i % 2 ? "20240229" : ""}});
            // Writes raw bytes over the whole field, which record() cannot do, as it aligns the
            // values. The bytes must be as many as the field is wide, or the record would change
            // its length and later fields would shift.
            auto put = [&rec](const char* field, std::string_view bytes) {
                for (const FieldInfo& f : working())
                    if (f.name == field) rec.replace(f.offset, f.width, bytes);
            };
            // The length is given because one of the texts contains a zero byte, where a plain C
            // string would end.
            put("NP", std::string_view(numbers[i], 5));
            put("OZN_DOX", small[i % std::size(small)]);
            put("OZNAKA", one[i % std::size(one)]);
            put("RIK", i % 2 ? "2026" : "  26");
            // One byte more than the key needs; the mark in it must survive the write.
            std::string out(w + 1, '#');
            e.writeKey(rec.data(), out.data(), 7);
            EXPECT_EQ(out.substr(0, w), e.sortKey(rec.data(), 7))
                << text << " with NP \"" << numbers[i] << "\"";
            EXPECT_EQ(out[w], '#') << text; // nothing written past the width
            // Records are laid end to end, as writeKeys() steps through them by the record size.
            records += rec;
        }
        // All the records at once, numbered from 5.
        const std::size_t size = records.size() / std::size(numbers);
        // The keys lie one after another without separators, key i at i * w, with a single guard
        // byte behind the last.
        std::string keys(std::size(numbers) * w + 1, '#');
        // Numbering from 5 makes IIF(RECNO() > 9, KOD, TIN) change its branch within one call: the
        // first five records, 5 to 9, give TIN and those from 10 on give KOD. A writer that
        // evaluated the condition once for the whole batch would fail here.
        e.writeKeys(records.data(), size, std::size(numbers), keys.data(), 5);
        for (std::size_t i = 0; i < std::size(numbers); ++i)
            EXPECT_EQ(keys.substr(i * w, w),
                      e.sortKey(records.data() + i * size, std::uint32_t(5 + i)))
                << text << " with NP \"" << numbers[i] << "\"";
        EXPECT_EQ(keys.back(), '#') << text;
    }
}
