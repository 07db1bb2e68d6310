// xBase expressions: a lexer, a recursive-descent parser that type-checks as it builds the tree,
// and typed evaluators that read field values straight from the record bytes.
#include "expr.h"

#include "message.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

// The context of the messages about expressions (keys, filters) the user wrote.
class DbfExpression {
    // The macro gives this class a static tr() whose translation context is the class name, so
    // renaming the class would cut the messages off from their existing translations.
    Q_DECLARE_TR_FUNCTIONS(DbfExpression)
};

namespace dbf::expr {

namespace {

// Limits that keep hostile or pasted text from exhausting the stack or the heap. The program's
// own keys and filters stay far below them.
constexpr int kMaxDepth = 200;
// Counted in bytes and checked before lexing, so it also bounds the number of tokens.
constexpr std::size_t kMaxLength = 4096;
// parseCall() rejects a literal width above this; a computed one is clamped to it by strWidth() at
// run time.
constexpr int kMaxStrWidth = 255;
// Has to stay at 15 or below for the quick path of writeStr(): its 40-byte buffer holds a sign, 15
// digits, the point and these decimals.
constexpr int kMaxStrDecimals = 15;

// ---- Windows-1251 case mapping -------------------------------------------------------------

struct CaseTables {
    // A byte that has no partner in the other case maps to itself in both tables, so the tables
    // can be applied to digits, blanks and signs as well.
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

// Starts from the identity and then overwrites one entry in each table per letter pair. Being
// constexpr, the tables are built at compile time and are ready before any other static object
// runs its constructor.
constexpr CaseTables makeCaseTables() {
    CaseTables t;
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = static_cast<unsigned char>(i);
        t.lower[i] = static_cast<unsigned char>(i);
    }
    // Sets upper[small] and lower[capital] only; upper[capital] and lower[small] keep the
    // identity, so mapping a text twice gives the same as mapping it once.
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32); // А..Я / а..я
    pair(0xA8, 0xB8);                                   // Ё ё
    pair(0xB2, 0xB3);                                   // І і
    pair(0xAF, 0xBF);                                   // Ї ї
    pair(0xAA, 0xBA);                                   // Є є
    pair(0xA5, 0xB4);                                   // Ґ ґ
    pair(0xA1, 0xA2);                                   // Ў ў
    pair(0xA3, 0xBC);                                   // Ј ј
    pair(0xBD, 0xBE);                                   // Ѕ ѕ
    pair(0x80, 0x90);                                   // Ђ ђ
    pair(0x81, 0x83);                                   // Ѓ ѓ
    pair(0x8A, 0x9A);                                   // Љ љ
    pair(0x8C, 0x9C);                                   // Њ њ
    pair(0x8D, 0x9D);                                   // Ќ ќ
    pair(0x8E, 0x9E);                                   // Ћ ћ
    pair(0x8F, 0x9F);                                   // Џ џ
    return t;
}

// The addresses of these two tables matter as well as their contents: weighLast() recognises a
// case-mapping step by comparing its table pointer with them.
constexpr CaseTables kCase = makeCaseTables();

// ---- Windows-1251 sort weights ----------------------------------------------------------------

// The place of each byte in a string key: ASCII as it is, then the other signs in their byte
// order, then the capitals and then the small letters in the order of the Ukrainian alphabet
// with the Russian (and Belarusian) letters where they stand in theirs. A permutation, so keys
// stay as wide, and equal, as the texts.
struct SortWeights {
    // weight[b] is the place of byte b in the order. Bytes compared by weight follow the alphabet,
    // which their code values do not: Ґ is 0xA5, far from Г at 0xC3.
    std::array<unsigned char, 256> weight{};
    std::array<unsigned char, 256> byte{}; // the inverse
};

// Gives out the places 0 to 255 in three runs. The list has 38 capitals, so 76 bytes are letters
// and 180 are not: the others take 0 to 179, the capitals 180 to 217 and the small letters 218 to
// 255. Thus А gets 180, Б 181 and а 218.
constexpr SortWeights makeSortWeights() {
    // А Б В Г Ґ Д Е Ё Є Ж З И І Ї Й К Л М Н О П Р С Т У Ў Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
    constexpr unsigned char capitals[] = {
        0xC0, 0xC1, 0xC2, 0xC3, 0xA5, 0xC4, 0xC5, 0xA8, 0xAA, 0xC6, 0xC7, 0xC8, 0xB2,
        0xAF, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xA1,
        0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
    SortWeights w;
    // Marks both cases of each listed letter, so that the first run passes over them and no byte
    // is placed twice.
    std::array<bool, 256> letter{};
    for (unsigned char c : capitals) {
        letter[c] = true;
        letter[kCase.lower[c]] = true;
    }
    int next = 0;
    // Fills the table and its inverse together, which keeps them matched. Each byte has to be
    // placed exactly once: a second placing would push `next` past 255 and out of the array.
    auto place = [&](int b) {
        w.weight[std::size_t(b)] = static_cast<unsigned char>(next);
        w.byte[std::size_t(next)] = static_cast<unsigned char>(b);
        ++next;
    };
    // The ASCII bytes come first and none is skipped, so each one's weight equals its own code.
    // Cyrillic letters missing from the list, such as Ђ or Љ, take their place among the signs by
    // byte value.
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || !letter[std::size_t(b)]) place(b);
    // Capitals go before small letters as whole runs, so Я still sorts before а; a key that should
    // ignore case needs UPPER() or LOWER() in the expression.
    for (unsigned char c : capitals) place(c);
    for (unsigned char c : capitals) place(kCase.lower[c]);
    return w;
}

constexpr SortWeights kSort = makeSortWeights();

// A case mapping followed by the sort weights, as one table: a key of UPPER(text) is mapped
// once, not twice.
constexpr std::array<unsigned char, 256> weighed(const std::array<unsigned char, 256>& table) {
    // The case mapping is applied first and the weight looked up for its result: а (0xE0) becomes
    // А (0xC0) and then 180. The other way round would treat a weight as a character.
    std::array<unsigned char, 256> out{};
    for (std::size_t b = 0; b < 256; ++b) out[b] = kSort.weight[table[b]];
    return out;
}
// Stands in for kCase.upper when a mapping covers the whole key; see weighLast().
constexpr std::array<unsigned char, 256> kWeighedUpper = weighed(kCase.upper);
constexpr std::array<unsigned char, 256> kWeighedLower = weighed(kCase.lower);

// Works in place and keeps the length. The cast to unsigned char is needed because a plain char
// may be signed, and Cyrillic bytes would then index below the table.
void weigh(char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(kSort.weight[static_cast<unsigned char>(s[i])]);
}

// Copies the text first, so the view may point into a record or a literal without that being
// changed.
std::string mapCase(std::string_view s, const std::array<unsigned char, 256>& table) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

// Touches only a to z and ignores the locale. Identifiers, field names and type letters go through
// it; text values use the Windows-1251 tables instead.
char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Only ASCII letters are folded; other bytes have to be identical, so Cyrillic names match in the
// same case alone.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// ---- Values from text --------------------------------------------------------------------

bool isBlankByte(char c) {
    // The zero byte counts as blank too, so a field filled with zeros instead of spaces reads as
    // empty. rtrim() and ltrim() are narrower and drop spaces only.
    return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n';
}

// True for an empty text as well, which makes EMPTY() of a zero-length string true and lets the
// parser refuse an empty expression with the same test.
bool allBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isBlankByte);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number at the start of `s` ([+-]digits[.digits], at least one digit), 0 if none.
std::size_t numberPrefix(std::string_view s) {
    // Examples: "-12.5abc" gives 5, "5." gives 2, ".5" gives 2, and "-." gives 0.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // Counts digits on both sides of the point together, so a lone sign or point is not taken for
    // a number.
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    return digits ? i : 0;
}

// Converts text already known to match the number pattern; false when out of double range.
bool convertNumber(std::string_view s, double& out) {
    // The sign is taken off here and put back at the end, because from_chars does not accept a
    // leading plus.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars wants a digit on both sides of the point in some implementations.
    char buf[600];
    // The two spare bytes leave room for the zero that may be put in front. A longer text is
    // reported as out of range rather than cut.
    if (s.size() + 2 > sizeof buf) return false;
    std::size_t n = 0;
    // Relies on the caller's pattern check: with nothing left after the sign there would be no
    // first byte to look at. ".5" becomes "0.5" here and "5." becomes "5" below.
    if (s.front() == '.') buf[n++] = '0';
    std::memcpy(buf + n, s.data(), s.size());
    n += s.size();
    if (buf[n - 1] == '.') --n;
    double v = 0;
    // The fixed format keeps exponents out, and from_chars ignores the locale, so the point is the
    // decimal sign everywhere. The text must be consumed to its end to count as converted.
    auto [ptr, ec] = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != buf + n) return false;
    out = negative ? -v : v;
    return true;
}

// xBase reading of a number: leading blanks skipped, the number at the start taken, anything
// else (blank, garbage, "*****" of an overflowed field) reads as 0.
double textToNumber(std::string_view s) {
    while (!s.empty() && isBlankByte(s.front())) s.remove_prefix(1);
    // Field texts are short: up to 15 digits fit a double exactly, and one correctly rounded
    // division by an exact power of ten gives the same double as from_chars, without its cost.
    {
        // Powers of ten up to 1e22 are exact in a double, so the division below rounds just once.
        // The index stays within the table because the fraction has no more digits than the total,
        // which is checked to be at most 15.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::size_t i = 0;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        // May wrap around on a long run of digits. That is well defined for an unsigned type, and
        // the value is then thrown away, since more than 15 digits take the slow path.
        std::uint64_t mant = 0;
        int digits = 0, fraction = 0;
        while (i < s.size() && isDigit(s[i])) mant = mant * 10 + unsigned(s[i++] - '0'), ++digits;
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && isDigit(s[i]))
                mant = mant * 10 + unsigned(s[i++] - '0'), ++digits, ++fraction;
        }
        // Blank text, a lone sign, letters and a row of asterisks end here, as none of them begins
        // with a digit.
        if (digits == 0) return 0;
        if (digits <= 15) {
            // "-12.50" gives the digits 1250 with two of them after the point: 1250 / 100 = 12.5,
            // then the sign.
            double v = double(mant) / kPow10[fraction];
            // A zero comes back without its sign, so "-0.00" and "0" are the same value for
            // whoever looks at the bits.
            return v == 0 ? 0.0 : (negative ? -v : v);
        }
    }
    // More than 15 digits, leading zeros included, need the correctly rounding conversion. One
    // that goes out of range reads as 0 like other unusable text.
    std::size_t len = numberPrefix(s);
    double v = 0;
    if (len == 0 || !convertNumber(s.substr(0, len), v)) return 0;
    return v == 0 ? 0.0 : v; // no negative zero
}

// The month must already be known to be 1 to 12, as it indexes the array. Century years are leap
// only when divisible by 400: 2000 has 29 days in February, 1900 has 28.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

// Reads the first eight bytes as YYYYMMDD and ignores the rest. Whatever is not a real calendar
// day gives the null date: "20230229" fails because that February has 28 days.
Date textToDate(std::string_view s) {
    if (s.size() < 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (!isDigit(s[i])) return {};
        v[i] = s[i] - '0';
    }
    Date d{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    // The order of the tests matters: the month is checked before daysInMonth() uses it as an
    // index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month))
        return {};
    return d;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(const Date& d) {
    // The year is counted from March, so that the leap day falls at its very end and the month
    // lengths before it do not depend on the year. January and February therefore belong to the
    // year before.
    long long y = d.year - (d.month <= 2 ? 1 : 0);
    // Rounds down for years below zero too, where plain integer division would round towards zero
    // and pick the wrong 400-year era.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long mp = (d.month + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, counted from March: 0, 31, 61, 92
    // and so on.
    long long doy = (153 * mp + 2) / 5 + d.day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, the era 4, yoe 369 and
    // doy 306, so doe is 135080; 4 * 146097 + 135080 = 719468, and the result is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil(): finds the era, then the year in it, then the month counted from
// March. Both must keep the same constants.
Date civilFromDays(long long z) {
    z += 719468;
    // Rounds down for days before the first era, as the matching line of daysFromCivil() does for
    // years.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // The corrections take the leap days out of the count before dividing, so the last day of a
    // leap year is not taken for the first day of the next one.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their own year back
    // here.
    y += (m <= 2 ? 1 : 0);
    // A date key has four digits for the year, so a result that does not fit them becomes the null
    // date.
    if (y < 1 || y > 9999) return {};
    return Date{static_cast<int>(y), m, d};
}

Date addDays(const Date& d, double days) {
    // The limit of ten million days is checked before the cast to an integer, which would be
    // undefined for a huge value. It exceeds the whole span of years 1 to 9999, about 3.65 million
    // days, so no reachable date is lost.
    if (d.isNull() || !std::isfinite(days) || std::fabs(days) > 1e7) return {};
    // A fraction of a day is dropped towards zero: adding 1.9 moves one day forward and adding
    // -1.9 one day back.
    return civilFromDays(daysFromCivil(d) + static_cast<long long>(std::trunc(days)));
}

// Writes exactly eight bytes and no terminator. The null date becomes eight spaces, which sort
// before any digit, so records without a date come first.
void writeDateKey(const Date& d, char* buf) {
    if (d.isNull()) {
        std::memset(buf, ' ', 8);
        return;
    }
    // Keeps the year within four digits, so that no position can receive a byte other than a
    // digit.
    int y = std::clamp(d.year, 0, 9999);
    buf[0] = static_cast<char>('0' + y / 1000);
    buf[1] = static_cast<char>('0' + y / 100 % 10);
    buf[2] = static_cast<char>('0' + y / 10 % 10);
    buf[3] = static_cast<char>('0' + y % 10);
    buf[4] = static_cast<char>('0' + d.month / 10 % 10);
    buf[5] = static_cast<char>('0' + d.month % 10);
    buf[6] = static_cast<char>('0' + d.day / 10 % 10);
    buf[7] = static_cast<char>('0' + d.day % 10);
}

// The same key as a string of its own, for DTOS() and sortKey().
std::string dateToKey(const Date& d) {
    std::string out(8, ' ');
    writeDateKey(d, out.data());
    return out;
}

// STR(): the decimal text of the double (shortest round-trip form, so 2.675 is "2.675" and not
// 2.67499...), rounded half away from zero on those digits, right-aligned; too wide gives '*'.
// Writes exactly strWidth(width) bytes.
int strWidth(int width) {
    // The one rule for the width of an STR() result. writeStr(), formatStr() and measure() all go
    // through it, so the buffer and the bytes written into it agree.
    return std::clamp(width, 1, kMaxStrWidth);
}

// Tries the cheap cases first: not finite, then whole, and only then rounding on the decimal
// digits. `out` must have room for strWidth(width) bytes.
void writeStr(double value, int width, int decimals, char* out) {
    width = strWidth(width);
    const auto w = static_cast<std::size_t>(width);
    decimals = std::clamp(decimals, 0, kMaxStrDecimals);
    // Keeps room for one digit and the point. With width 5 and 4 decimals only 3 are kept, so
    // 1.23456 comes out as "1.235".
    if (decimals > 0 && decimals > width - 2) decimals = std::max(0, width - 2);
    // Places the finished text at the right edge. A text that does not fit is replaced by
    // asterisks throughout, since a number with its front cut off would look like a valid smaller
    // one.
    auto put = [&](const char* text, std::size_t len) {
        if (len > w) {
            std::memset(out, '*', w);
            return;
        }
        std::memset(out, ' ', w - len);
        std::memcpy(out + (w - len), text, len);
    };
    // to_chars would spell these values as words, so they are turned into asterisks beforehand.
    if (!std::isfinite(value)) {
        std::memset(out, '*', w);
        return;
    }
    // Below 1e15 the value fits a long long with room to spare. The cast also turns a negative
    // zero into a plain 0.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // Whole numbers (every code and row number) need no rounding: the quick way.
        char buf[40];
        char* end = std::to_chars(buf, buf + 20, static_cast<long long>(value)).ptr;
        if (decimals > 0) {
            *end++ = '.';
            // 42 with two decimals and width 8 becomes "   42.00": the zeros are simply appended,
            // as there is nothing to round.
            end = std::fill_n(end, decimals, '0');
        }
        put(buf, static_cast<std::size_t>(end - buf));
        return;
    }
    // The sign is set aside and the magnitude rounded, which is what makes a half go away from
    // zero for negative numbers as well.
    bool negative = value < 0;
    char buf[400];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) {
        std::memset(out, '*', w);
        return;
    }
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    // Very large whole numbers have no point: the integer part is then the whole text and the
    // fraction is empty.
    std::size_t point = text.find('.');
    std::string intPart(text.substr(0, point));
    std::string frac(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    // Only the first dropped digit decides. 2.675 with two decimals has the fraction "675", whose
    // third digit is 5, so it goes up to 2.68. The length test comes first because it guards the
    // index.
    bool roundUp = frac.size() > static_cast<std::size_t>(decimals) && frac[decimals] >= '5';
    // Cuts the dropped digits or pads a short fraction: 3.5 with three decimals gets "500".
    frac.resize(static_cast<std::size_t>(decimals), '0');
    if (roundUp) {
        // The carry runs over both parts as one row of digits. 9.996 with two decimals gives
        // "999", which turns into "000" and then gets a 1 in front: "1000", that is 10.00.
        std::string digits = intPart + frac;
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0)
            ++digits[i];
        else
            digits.insert(digits.begin(), '1');
        // Split by counting from the right, since the integer part may have grown by a digit.
        intPart = digits.substr(0, digits.size() - frac.size());
        frac = digits.substr(digits.size() - frac.size());
    }
    // Looked at after the rounding, so that -0.004 with two decimals is written as "0.00" and not
    // "-0.00".
    bool zero = std::all_of(intPart.begin(), intPart.end(), [](char c) { return c == '0'; }) &&
                std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
    std::string result;
    if (negative && !zero) result += '-';
    result += intPart;
    if (decimals > 0) {
        result += '.';
        result += frac;
    }
    put(result.data(), result.size());
}

// Allocates by strWidth() and not by the raw width, because that is how many bytes writeStr()
// fills.
std::string formatStr(double value, int width, int decimals) {
    std::string out(static_cast<std::size_t>(strWidth(width)), ' ');
    writeStr(value, width, decimals, out.data());
    return out;
}

// Order-preserving bytes of a double: the IEEE bits big-endian, sign bit flipped for positives
// and all bits flipped for negatives.
void writeNumberKey(double v, char* out) {
    // Negative zero equals zero but has other bits, so both get one key; NaN, which has no place
    // in an order, is filed with them.
    if (v == 0 || std::isnan(v)) v = 0.0;
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    // Examples by first byte: -1.0 begins with BF and is inverted to 40, 0 becomes 80, and 1.0
    // goes from 3F to BF, so unsigned comparison puts them in order. Inverting is needed for
    // negatives because a larger magnitude has larger bits but must sort earlier.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    // Fills from the last byte to the first, so the most significant byte leads whatever the
    // machine's byte order is.
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
}

std::string numberKey(double v) {
    std::string out(8, '\0');
    writeNumberKey(v, out.data());
    return out;
}

// Returns a narrower view of the same bytes, valid only as long as they are. Spaces alone are
// removed; tabs and zero bytes stay.
std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view ltrim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// A count argument (SUBSTR, LEFT, ...) as a bounded integer.
long long toCount(double v) {
    // NaN is handled first because clamping does not change it and casting it is undefined.
    if (std::isnan(v)) return 0;
    // The clamp is done on the double, before the cast. A billion either way also fits an int,
    // which the callers for STR() rely on when they narrow the result.
    return static_cast<long long>(std::clamp(std::trunc(v), -1e9, 1e9));
}

// The translated type name that goes into the parser's messages.
std::string typeName(Type t) {
    switch (t) {
    case Type::String:
        return message(DbfExpression::tr("строка"));
    case Type::Number:
        return message(DbfExpression::tr("число"));
    case Type::Date:
        return message(DbfExpression::tr("дата"));
    case Type::Bool:
        return message(DbfExpression::tr("логическое значение"));
    }
    return "?";
}

// What a node computes. Each evaluator handles the operations that yield its own type, and the
// parser's type checks keep the rest away from it. A new operation therefore needs a branch in the
// matching evaluator, and in measure() if it yields a string of fixed width.
enum class Op {
    StrLit,
    NumLit,
    BoolLit,
    FieldC,
    FieldN,
    FieldD,
    FieldL,
    Concat,
    // The "-" between two strings: the trailing spaces of the left one move to the end of the
    // result.
    ConcatTrim,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Neg,
    DateAdd,
    DateSub,
    DateDiff,
    Compare,
    And,
    Or,
    Not,
    Upper,
    Lower,
    Str,
    Empty,
    Trim,
    Ltrim,
    Alltrim,
    Dtos,
    Val,
    Substr,
    Left,
    Right,
    Len,
    At,
    // The one operation present in all four evaluators, since its type is that of its two results.
    Iif,
    Deleted,
    Recno,
};

// For strings Eq and Ne look only at the beginning, ExactEq at the whole text, and Contains is the
// "$" operator. For the other types Eq and ExactEq are the same.
enum class Cmp { Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains };

} // namespace

// ---- Tree ----------------------------------------------------------------------------------

struct Node {
    // Nodes are built by the parser, completed by measure(), and only read once
    // Expression::parse() has made the tree const.
    Op op = Op::BoolLit;
    Type type = Type::Bool;
    Cmp cmp = Cmp::Eq;
    // The longest path down to a leaf, which itself counts 1. Parser::make() limits it, and with
    // it the recursion of the evaluators, measure(), flatten() and the destruction of the tree.
    int height = 1;
    std::string text;          // StrLit
    double number = 0;         // NumLit
    // Also set on an STR node whose width and decimals are known at parse time; evalString(),
    // writeString(), measure() and flatten() branch on it.
    bool flag = false;         // BoolLit
    // On such an STR node `width` is the width and `offset` the number of decimals, not a place in
    // the record.
    int offset = 0, width = 0; // fields; STR with literal width and decimals keeps them here
    int keyWidth = -1;         // a string of this length for every record; -1 when it varies
    // The operands in the order the evaluators expect, owned by this node. For a date plus a
    // number the date comes first however it was written.
    std::vector<std::unique_ptr<Node>> kids;
    std::vector<struct KeyStep> program; // the root of a fixed-width string key: see flatten()
};

// One step of writing a fixed-width string key: the tree flattened into copies at fixed places.
struct KeyStep {
    // MapCopy copies record bytes through a table; MapCase maps key bytes in place.
    enum Kind { Copy, MapCase, MapCopy, Literal, WholeNumber, Subtree } kind = Copy;
    // For WholeNumber `size` is the width of the field being read, while the number of bytes
    // written is the keyWidth of its STR node. In the other kinds it is the number of key bytes.
    int from = 0, size = 0, to = 0;       // record bytes → key bytes
    // Not owned. It points into the tree that also holds this program, and the nodes do not move
    // in memory when the root changes hands.
    const Node* node = nullptr;           // Literal, WholeNumber (the STR node), Subtree
    const unsigned char* table = nullptr; // MapCase, MapCopy: 256 bytes
};

namespace {

using NodePtr = std::unique_ptr<Node>;

struct Ctx {
    // Byte 0 is the deletion mark, and field offsets count from it.
    const char* record;
    std::uint32_t recno;
};

// Declared ahead because the evaluators call one another: SUBSTR() needs numbers, LEN() needs a
// string and IIF() a condition.
std::string evalString(const Node& n, const Ctx& c);
void appendString(const Node& n, const Ctx& c, std::string& out);
double evalNumber(const Node& n, const Ctx& c);
Date evalDate(const Node& n, const Ctx& c);
bool evalBool(const Node& n, const Ctx& c);

// Points into the record itself: no copy, no terminator, and the padding spaces of the field
// included.
std::string_view fieldBytes(const Node& n, const Ctx& c) {
    return std::string_view(c.record + n.offset, static_cast<std::size_t>(n.width));
}

// A view of a string operand without copying when it is a field or a literal.
std::string_view viewString(const Node& n, const Ctx& c, std::string& scratch) {
    // The result may refer to `scratch`, so that string has to live as long as the view, and two
    // operands viewed at once need two of them.
    if (n.op == Op::FieldC) return fieldBytes(n, c);
    if (n.op == Op::StrLit) return n.text;
    scratch = evalString(n, c);
    return scratch;
}

// Concatenation chains (the TOP key) append into one buffer instead of building temporaries.
void appendString(const Node& n, const Ctx& c, std::string& out) {
    // Goes down only through "+" nodes. For the chain A + B + C the tree is (A + B) + C, and the
    // three parts land in `out` from left to right.
    switch (n.op) {
    case Op::Concat:
        appendString(*n.kids[0], c, out);
        appendString(*n.kids[1], c, out);
        break;
    case Op::FieldC:
        out += fieldBytes(n, c);
        break;
    case Op::StrLit:
        out += n.text;
        break;
    default:
        out += evalString(n, c);
        break;
    }
}

std::string evalString(const Node& n, const Ctx& c) {
    // Backing storage for the views taken below; they stay untouched when the operand is a field
    // or a literal.
    std::string a, b;
    switch (n.op) {
    case Op::StrLit:
        return n.text;
    case Op::FieldC:
        return std::string(fieldBytes(n, c));
    // No endless recursion here: appendString() takes "+" nodes apart itself and calls back only
    // for other operations.
    case Op::Concat: {
        std::string out;
        appendString(n, c, out);
        return out;
    }
    // "AB  " - "CD" gives "ABCD  ". The total length does not change, and measure() counts on that
    // when it adds the two widths.
    case Op::ConcatTrim: {
        std::string_view l = viewString(*n.kids[0], c, a);
        std::string_view r = viewString(*n.kids[1], c, b);
        std::string_view core = rtrim(l);
        std::string out(core);
        out += r;
        out.append(l.size() - core.size(), ' ');
        return out;
    }
    case Op::Upper:
        return mapCase(viewString(*n.kids[0], c, a), kCase.upper);
    case Op::Lower:
        return mapCase(viewString(*n.kids[0], c, a), kCase.lower);
    case Op::Str: {
        double v = evalNumber(*n.kids[0], c);
        if (n.flag) return formatStr(v, n.width, n.offset); // width and decimals fixed
        // Width 10 and no decimals when the arguments are left out. Computed values are bounded by
        // toCount() for the narrowing to int and then clamped by formatStr().
        int width = n.kids.size() > 1 ? static_cast<int>(toCount(evalNumber(*n.kids[1], c))) : 10;
        int dec = n.kids.size() > 2 ? static_cast<int>(toCount(evalNumber(*n.kids[2], c))) : 0;
        return formatStr(v, width, dec);
    }
    case Op::Trim:
        return std::string(rtrim(viewString(*n.kids[0], c, a)));
    case Op::Ltrim:
        return std::string(ltrim(viewString(*n.kids[0], c, a)));
    case Op::Alltrim:
        return std::string(ltrim(rtrim(viewString(*n.kids[0], c, a))));
    case Op::Dtos:
        return dateToKey(evalDate(*n.kids[0], c));
    case Op::Substr: {
        std::string_view s = viewString(*n.kids[0], c, a);
        long long size = static_cast<long long>(s.size());
        long long start = toCount(evalNumber(*n.kids[1], c));
        // Positions count from 1, and 0 is treated as 1. A negative start counts from the end: for
        // "ABCDE", -2 gives index 3 and so "DE", and -9 stops at the first character.
        start = start > 0 ? start - 1 : (start < 0 ? std::max(0LL, size + start) : 0);
        // Has to come before substr(), which throws for a position beyond the end.
        if (start >= size) return {};
        // Without a third argument the rest of the text is taken; a length that reaches past the
        // end is cut by substr() itself.
        long long len = n.kids.size() > 2 ? toCount(evalNumber(*n.kids[2], c)) : size - start;
        if (len <= 0) return {};
        return std::string(
            s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len)));
    }
    case Op::Left: {
        std::string_view s = viewString(*n.kids[0], c, a);
        long long len = toCount(evalNumber(*n.kids[1], c));
        // Zero and negative counts give an empty text. They must not reach the cast below, which
        // would make them huge.
        if (len <= 0) return {};
        return std::string(s.substr(0, static_cast<std::size_t>(len)));
    }
    case Op::Right: {
        std::string_view s = viewString(*n.kids[0], c, a);
        long long len = toCount(evalNumber(*n.kids[1], c));
        if (len <= 0) return {};
        // Limited to the length first, so the subtraction below cannot wrap round.
        std::size_t keep = std::min(s.size(), static_cast<std::size_t>(len));
        return std::string(s.substr(s.size() - keep));
    }
    case Op::Iif:
        // Only the chosen result is evaluated.
        return evalBool(*n.kids[0], c) ? evalString(*n.kids[1], c) : evalString(*n.kids[2], c);
    default:
        return {};
    }
}

// n bytes copied in at most two overlapping moves when short, as key parts are: a library call
// per part would cost more than the copy.
[[gnu::always_inline]] inline void copyBytes(char* to, const char* from, std::size_t n) {
    // Copies the first k and the last k bytes, which cover everything when n is between k and 2k.
    // For 11 bytes and an 8-byte word these are bytes 0 to 7 and 3 to 10. memcpy with a constant
    // size is used because the addresses need not be aligned.
    auto two = [&](auto word) {
        constexpr std::size_t k = sizeof word;
        decltype(word) tail;
        std::memcpy(&word, from, k);
        std::memcpy(&tail, from + n - k, k);
        std::memcpy(to, &word, k);
        std::memcpy(to + n - k, &tail, k);
    };
    if (n >= 16 && n <= 32) {
        struct Block {
            std::uint64_t a, b;
        };
        two(Block{});
    } else if (n >= 8 && n < 16) {
        two(std::uint64_t{});
    } else if (n >= 4 && n < 8) {
        two(std::uint32_t{});
    } else if (n > 0 && n < 4) {
        // One to three bytes without a loop: n = 1 writes index 0 three times, n = 2 touches 0, 1,
        // 1 and n = 3 touches 0, 1, 2.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    } else if (n > 32) {
        std::memcpy(to, from, n);
    }
}

// STR(field, width, 0) of a field that holds a plain whole number ("  -42": blanks, an optional
// minus, digits without a leading zero) is that text right-aligned, and of a blank one "0":
// no parsing and formatting.
// False for anything else, which then takes the general way.
[[gnu::always_inline]] inline bool copyWholeNumber(const char* p, std::size_t size,
                                                   std::size_t width, char* out) {
    // The limit keeps the field within the 32-bit masks below and the shifts by `size` defined.
    if (size == 0 || size > 20) return false;
    // Bit k for byte k, found without a branch on the bytes: a branch per byte is mispredicted
    // whenever the numbers of a column differ in length.
    std::uint32_t blank = 0, digit = 0;
    for (std::size_t k = 0; k < size; ++k) {
        blank |= std::uint32_t(p[k] == ' ') << k;
        // After the subtraction and the cast, bytes below '0' wrap to large values, so one
        // comparison checks both ends of the digit range.
        digit |= std::uint32_t(static_cast<unsigned char>(p[k] - '0') <= 9) << k;
    }
    // Bit 0 stands for the first byte, so the run of ones at the low end is the number of leading
    // spaces.
    const auto lead = static_cast<std::size_t>(std::countr_one(blank));
    if (lead == size) { // a blank field reads as 0
        // Needs a width of at least 1, which strWidth() guarantees for a fixed STR node.
        std::memset(out, ' ', width - 1);
        out[width - 1] = '0';
        return true;
    }
    // For "  -42" the size is 5, lead is 2, from is 3 and len, which includes the minus, is 3.
    const std::size_t from = lead + (p[lead] == '-' ? 1 : 0), len = size - lead;
    // The bits from the first expected digit to the end: 11000 in binary for "  -42". The digit
    // mask has to cover them all, which also rules out trailing spaces and a decimal point.
    const std::uint32_t rest = ((std::uint32_t(1) << size) - 1) & ~((std::uint32_t(1) << from) - 1);
    // The first test catches a lone minus, which has no digits after it.
    if (from == size || (digit & rest) != rest) return false;
    if ((p[from] == '0') & (len > 1)) return false; // "007", "-0"
    // Beyond 15 digits the general way would go through a double that may not hold the number
    // exactly, and a number wider than the key has to become asterisks; both are left to
    // writeStr().
    if (size - from > 15 || len > width) return false;
    // The field's own leading blanks are the key's: its last `width` bytes, or all of it after
    // more blanks.
    if (size >= width) {
        // Only spaces are cut off at the front, since the number itself was found to fit: "   42"
        // in a key of width 3 becomes " 42".
        copyBytes(out, p + (size - width), width);
    } else {
        std::memset(out, ' ', width - size);
        copyBytes(out + (width - size), p, size);
    }
    return true;
}

// A fixed-width string node written straight into a key buffer of its keyWidth bytes.
void writeString(const Node& n, const Ctx& c, char* out) {
    // Requires a node whose keyWidth is not -1 and writes exactly that many bytes. The kids it
    // descends into have fixed widths too, by the rules of measure().
    switch (n.op) {
    case Op::FieldC:
        std::memcpy(out, c.record + n.offset, static_cast<std::size_t>(n.width));
        return;
    case Op::StrLit:
        std::memcpy(out, n.text.data(), n.text.size());
        return;
    case Op::Concat:
        writeString(*n.kids[0], c, out);
        // The second part starts where the first one ends, which can be known in advance only
        // because the first has a fixed width.
        writeString(*n.kids[1], c, out + n.kids[0]->keyWidth);
        return;
    case Op::Upper:
    case Op::Lower: {
        // The operand is written into its final place and then mapped there, so no temporary
        // string is needed.
        writeString(*n.kids[0], c, out);
        const auto& table = n.op == Op::Upper ? kCase.upper : kCase.lower;
        for (int i = 0; i < n.keyWidth; ++i)
            out[i] = static_cast<char>(table[static_cast<unsigned char>(out[i])]);
        return;
    }
    case Op::Str:
        if (!n.flag) break;
        // Tried first for STR() of a bare numeric field without decimals. When it answers false,
        // writeStr() below fills the key anew.
        if (n.offset == 0 && n.kids[0]->op == Op::FieldN &&
            copyWholeNumber(c.record + n.kids[0]->offset,
                            static_cast<std::size_t>(n.kids[0]->width),
                            static_cast<std::size_t>(n.keyWidth), out))
            return;
        writeStr(evalNumber(*n.kids[0], c), n.width, n.offset, out);
        return;
    case Op::Dtos:
        writeDateKey(evalDate(*n.kids[0], c), out);
        return;
    case Op::Iif:
        // Both results have the same width, otherwise measure() would have left this node at -1.
        writeString(evalBool(*n.kids[0], c) ? *n.kids[1] : *n.kids[2], c, out);
        return;
    default:
        break;
    }
    // The way for a fixed-width node without a branch of its own, such as the "-" of two strings.
    // The text has keyWidth bytes, so it fits.
    std::string s = evalString(n, c);
    std::memcpy(out, s.data(), s.size());
}

// Fills keyWidth bottom-up once the tree is complete.
void measure(Node& n) {
    // The kids come first because a node's width is worked out from theirs. This is done for every
    // type of node: a number such as LEN() may have strings below it.
    for (auto& k : n.kids) measure(*k);
    if (n.type != Type::String) return;
    auto kid = [&n](std::size_t i) { return n.kids[i]->keyWidth; };
    switch (n.op) {
    case Op::FieldC:
        n.keyWidth = n.width;
        break;
    case Op::StrLit:
        n.keyWidth = static_cast<int>(n.text.size());
        break;
    case Op::Concat:
    case Op::ConcatTrim:
        // If either side varies, the -1 set at construction stays and the whole string counts as
        // varying.
        if (kid(0) >= 0 && kid(1) >= 0) n.keyWidth = kid(0) + kid(1);
        break;
    case Op::Upper:
    case Op::Lower:
        // Case mapping changes bytes one for one, so the width, or its absence, carries over from
        // the operand.
        n.keyWidth = kid(0);
        break;
    case Op::Str:
        // Without fixed arguments the width may change from record to record, so it stays -1.
        if (n.flag) n.keyWidth = strWidth(n.width);
        break;
    case Op::Dtos:
        n.keyWidth = 8;
        break;
    case Op::Iif:
        // Two results of different widths make the key vary. Two varying ones are equal at -1 and
        // leave it at -1.
        if (kid(1) == kid(2)) n.keyWidth = kid(1);
        break;
    default:
        break;
    }
}

// The steps that write node n's key at key offset `to`; neighbouring copies become one.
void flatten(const Node& n, int to, std::vector<KeyStep>& out) {
    // Joins a copy to the one before it only when they touch both in the record and in the key.
    // Fields at offset 1 (10 bytes) and 11 (5 bytes) used one after the other become a single copy
    // of 15 bytes.
    auto add = [&out](KeyStep s) {
        if (s.kind == KeyStep::Copy && !out.empty()) {
            KeyStep& last = out.back();
            if (last.kind == KeyStep::Copy && last.from + last.size == s.from &&
                last.to + last.size == s.to) {
                last.size += s.size;
                return;
            }
        }
        out.push_back(s);
    };
    switch (n.op) {
    case Op::FieldC:
        add({KeyStep::Copy, n.offset, n.width, to, nullptr, nullptr});
        return;
    case Op::StrLit:
        add({KeyStep::Literal, 0, n.keyWidth, to, &n, nullptr});
        return;
    case Op::Concat:
        flatten(*n.kids[0], to, out);
        flatten(*n.kids[1], to + n.kids[0]->keyWidth, out);
        return;
    case Op::Upper:
    case Op::Lower:
        // The operand's steps come first and the mapping after them, limited to the same bytes, so
        // the neighbouring parts of the key keep their case. The steps must run in this order.
        flatten(*n.kids[0], to, out);
        add({KeyStep::MapCase, 0, n.keyWidth, to, nullptr,
             (n.op == Op::Upper ? kCase.upper : kCase.lower).data()});
        return;
    case Op::Str:
        // Only this simple form gets its own step; with decimals, or with a computed number, STR()
        // goes to Subtree.
        if (n.flag && n.offset == 0 && n.kids[0]->op == Op::FieldN) {
            add({KeyStep::WholeNumber, n.kids[0]->offset, n.kids[0]->width, to, &n, nullptr});
            return;
        }
        break;
    default:
        break;
    }
    // Everything else, such as DTOS(), IIF() or the "-" of strings, is left to writeString()
    // record by record.
    add({KeyStep::Subtree, 0, n.keyWidth, to, &n, nullptr});
}

// The sort weights put on the whole key as the last step, folded into the steps before it
// where they can be: a case mapping of the whole key takes them into its table, and a copy of
// the whole key right before its mapping becomes one pass through the table.
void weighLast(std::vector<KeyStep>& program, int width) {
    // A step may absorb the weights only if it covers every byte of the key; otherwise the rest
    // would stay unweighed.
    const auto whole = [width](const KeyStep& s) { return s.to == 0 && s.size == width; };
    // For UPPER(NAME) the program is a copy and a mapping. The mapping gets the combined table
    // here, and below the two merge into a single MapCopy.
    if (!program.empty() && program.back().kind == KeyStep::MapCase && whole(program.back()) &&
        (program.back().table == kCase.upper.data() || program.back().table == kCase.lower.data()))
        program.back().table =
            (program.back().table == kCase.upper.data() ? kWeighedUpper : kWeighedLower).data();
    else
        program.push_back({KeyStep::MapCase, 0, width, 0, nullptr, kSort.weight.data()});
    // A bare field arrives here as a copy followed by the pass of weights and also shrinks to one
    // step. With several parts before the last step no single copy covers the key, and the program
    // stays as it is.
    if (program.size() >= 2) {
        KeyStep& copy = program[program.size() - 2];
        if (copy.kind == KeyStep::Copy && whole(copy)) {
            copy.kind = KeyStep::MapCopy;
            copy.table = program.back().table;
            program.pop_back();
        }
    }
}

// The keys of `count` records, `recLen` bytes apart and numbered from `recno`, each `width`
// bytes after the one before. Each step is taken for every record before the next: a few
// decisions per step, not per step and record.
void runProgram(const std::vector<KeyStep>& program, const char* records, std::size_t recLen,
                std::size_t count, char* out, std::size_t width, std::uint32_t recno) {
    // The steps run strictly in order: a mapping works on bytes the earlier steps have put into
    // the key.
    for (const KeyStep& s : program) {
        const auto size = static_cast<std::size_t>(s.size);
        // Counted from the first record; each use adds i * recLen. Steps that do not copy from the
        // record leave s.from at 0.
        const char* from = records + s.from;
        char* to = out + s.to;
        switch (s.kind) {
        case KeyStep::Copy:
            for (std::size_t i = 0; i < count; ++i)
                copyBytes(to + i * width, from + i * recLen, size);
            break;
        // Reads the record and writes the key in one pass, so the record itself is left unchanged.
        case KeyStep::MapCopy:
            for (std::size_t i = 0; i < count; ++i) {
                const char* at = from + i * recLen;
                char* key = to + i * width;
                for (std::size_t k = 0; k < size; ++k)
                    key[k] = static_cast<char>(s.table[static_cast<unsigned char>(at[k])]);
            }
            break;
        // Unlike MapCopy it reads and writes the key, so it depends on the steps before it.
        case KeyStep::MapCase: {
            const unsigned char* table = s.table;
            for (std::size_t i = 0; i < count; ++i) {
                char* at = to + i * width;
                for (std::size_t k = 0; k < size; ++k)
                    at[k] = static_cast<char>(table[static_cast<unsigned char>(at[k])]);
            }
            break;
        }
        // The same bytes go into each key; `size` is the length of the literal.
        case KeyStep::Literal:
            for (std::size_t i = 0; i < count; ++i)
                copyBytes(to + i * width, s.node->text.data(), size);
            break;
        // Here `size` is the width of the field, and the width in the key comes from the STR node.
        // A record whose field is not a plain whole number is formatted the general way, without
        // affecting its neighbours.
        case KeyStep::WholeNumber: {
            const Node& str = *s.node;
            const auto keyWidth = static_cast<std::size_t>(str.keyWidth);
            for (std::size_t i = 0; i < count; ++i) {
                char* at = to + i * width;
                if (!copyWholeNumber(from + i * recLen, size, keyWidth, at))
                    writeStr(evalNumber(*str.kids[0],
                                        Ctx{records + i * recLen, recno + std::uint32_t(i)}),
                             str.width, str.offset, at);
            }
            break;
        }
        // The context is made anew for each record, with its own number, so RECNO() inside the
        // subtree is right for each key.
        case KeyStep::Subtree:
            for (std::size_t i = 0; i < count; ++i)
                writeString(*s.node, Ctx{records + i * recLen, recno + std::uint32_t(i)},
                            to + i * width);
            break;
        }
    }
}

// Operations that do not yield a number cannot get here, as the parser checks the type of each
// operand; the default branch only completes the switch.
double evalNumber(const Node& n, const Ctx& c) {
    switch (n.op) {
    case Op::NumLit:
        return n.number;
    case Op::FieldN:
        return textToNumber(fieldBytes(n, c));
    case Op::Add:
        return evalNumber(*n.kids[0], c) + evalNumber(*n.kids[1], c);
    case Op::Sub:
        return evalNumber(*n.kids[0], c) - evalNumber(*n.kids[1], c);
    case Op::Mul:
        return evalNumber(*n.kids[0], c) * evalNumber(*n.kids[1], c);
    case Op::Div: {
        // A zero divisor gives 0: a filter must not stop half-way through a table.
        double d = evalNumber(*n.kids[1], c);
        // The divisor is evaluated first, and the dividend only when it is needed.
        return d == 0 ? 0.0 : evalNumber(*n.kids[0], c) / d;
    }
    case Op::Mod: {
        double d = evalNumber(*n.kids[1], c);
        // The remainder takes the sign of the dividend: -7 % 3 is -1.
        return d == 0 ? 0.0 : std::fmod(evalNumber(*n.kids[0], c), d);
    }
    case Op::Neg:
        return -evalNumber(*n.kids[0], c);
    case Op::DateDiff: {
        Date x = evalDate(*n.kids[0], c), y = evalDate(*n.kids[1], c);
        // A null date has no day number, so a difference with one is 0 rather than some huge
        // count.
        if (x.isNull() || y.isNull()) return 0;
        return static_cast<double>(daysFromCivil(x) - daysFromCivil(y));
    }
    case Op::Val: {
        std::string a;
        return textToNumber(viewString(*n.kids[0], c, a));
    }
    case Op::Len: {
        std::string a;
        // Length in bytes, which in Windows-1251 are characters. For a field it is the full width
        // with the trailing spaces; LEN(TRIM(...)) counts without them.
        return static_cast<double>(viewString(*n.kids[0], c, a).size());
    }
    case Op::At: {
        std::string a, b;
        std::string_view needle = viewString(*n.kids[0], c, a);
        std::string_view hay = viewString(*n.kids[1], c, b);
        // find() would report an empty text at the very beginning, which would come out as
        // position 1.
        if (needle.empty()) return 0;
        std::size_t at = hay.find(needle);
        // Positions count from 1, so that 0 can mean "not found".
        return at == std::string_view::npos ? 0.0 : static_cast<double>(at + 1);
    }
    case Op::Recno:
        return static_cast<double>(c.recno);
    case Op::Iif:
        return evalBool(*n.kids[0], c) ? evalNumber(*n.kids[1], c) : evalNumber(*n.kids[2], c);
    default:
        return 0;
    }
}

// Text that is no date gives the null date, which addDays() passes on, so a whole calculation with
// an empty date field stays null.
Date evalDate(const Node& n, const Ctx& c) {
    switch (n.op) {
    case Op::FieldD:
        return textToDate(fieldBytes(n, c));
    case Op::DateAdd:
        return addDays(evalDate(*n.kids[0], c), evalNumber(*n.kids[1], c));
    case Op::DateSub:
        // Subtracting is adding the opposite number, so the limits and the dropping of fractions
        // in addDays() hold in both directions.
        return addDays(evalDate(*n.kids[0], c), -evalNumber(*n.kids[1], c));
    case Op::Iif:
        return evalBool(*n.kids[0], c) ? evalDate(*n.kids[1], c) : evalDate(*n.kids[2], c);
    default:
        return {};
    }
}

// Serves numbers, dates and logical values. The parser lets "$" through for strings only and
// allows logical values no more than the equality tests.
template <class T> bool ordered(Cmp cmp, const T& l, const T& r) {
    switch (cmp) {
    case Cmp::Eq:
    case Cmp::ExactEq:
        return l == r;
    case Cmp::Ne:
        return !(l == r);
    case Cmp::Lt:
        return l < r;
    case Cmp::Le:
        return l <= r;
    case Cmp::Gt:
        return l > r;
    case Cmp::Ge:
        return l >= r;
    case Cmp::Contains:
        return false;
    }
    return false;
}

// Byte order as unsigned, then the shorter first.
int compareBytes(std::string_view l, std::string_view r) {
    // The bytes are compared by code, not by sort weight, so "<" in a filter and the order of the
    // keys may differ for Cyrillic letters. "AB" comes before "ABC".
    std::size_t n = std::min(l.size(), r.size());
    // Skips the call for an empty side, where the view may have no data pointer.
    int res = n ? std::memcmp(l.data(), r.data(), n) : 0;
    if (res != 0) return res;
    return l.size() < r.size() ? -1 : (l.size() > r.size() ? 1 : 0);
}

bool compareStrings(Cmp cmp, std::string_view l, std::string_view r) {
    switch (cmp) {
    // Non-exact xBase equality: the left side begins with the right side.
    case Cmp::Eq:
        // "ABC" = "AB" is true and "AB" = "ABC" is false; an empty right side matches any text.
        // The sizes are compared first so that memcmp does not read past the left side.
        return r.size() <= l.size() &&
               (r.empty() || std::memcmp(l.data(), r.data(), r.size()) == 0);
    case Cmp::Ne:
        // The exact opposite of the test above, so "ABC" # "AB" is false.
        return !compareStrings(Cmp::Eq, l, r);
    case Cmp::ExactEq:
        // Lengths must agree as well, so the padding spaces of a field count; "==" with a shorter
        // literal needs a trimmed field.
        return l == r;
    case Cmp::Lt:
        return compareBytes(l, r) < 0;
    case Cmp::Le:
        return compareBytes(l, r) <= 0;
    case Cmp::Gt:
        return compareBytes(l, r) > 0;
    case Cmp::Ge:
        return compareBytes(l, r) >= 0;
    case Cmp::Contains:
        // The left text is looked for inside the right one. An empty left text is never found.
        return !l.empty() && r.find(l) != std::string_view::npos;
    }
    return false;
}

bool evalBool(const Node& n, const Ctx& c) {
    switch (n.op) {
    case Op::BoolLit:
        return n.flag;
    case Op::FieldL: {
        // One byte decides, and whatever is not one of these letters, a space or "?" included,
        // reads as false. fieldNode() makes sure that the field has this byte.
        char ch = c.record[n.offset];
        return ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y';
    }
    case Op::And:
        // The right side is evaluated only if the left is true; .OR. likewise stops at the first
        // true side.
        return evalBool(*n.kids[0], c) && evalBool(*n.kids[1], c);
    case Op::Or:
        return evalBool(*n.kids[0], c) || evalBool(*n.kids[1], c);
    case Op::Not:
        return !evalBool(*n.kids[0], c);
    case Op::Compare: {
        const Node& l = *n.kids[0];
        const Node& r = *n.kids[1];
        // Looking at the left side is enough, as parseCompare() accepts only operands of the same
        // type.
        switch (l.type) {
        case Type::String: {
            std::string a, b;
            return compareStrings(n.cmp, viewString(l, c, a), viewString(r, c, b));
        }
        case Type::Number:
            return ordered(n.cmp, evalNumber(l, c), evalNumber(r, c));
        case Type::Date:
            return ordered(n.cmp, evalDate(l, c), evalDate(r, c));
        case Type::Bool:
            return ordered(n.cmp, evalBool(l, c), evalBool(r, c));
        }
        return false;
    }
    case Op::Empty: {
        const Node& x = *n.kids[0];
        // What counts as empty depends on the type: blanks only, zero, the null date, or false.
        switch (x.type) {
        case Type::String: {
            std::string a;
            return allBlank(viewString(x, c, a));
        }
        case Type::Number:
            // Unreadable text in a numeric field reads as 0 and therefore counts as empty too.
            return evalNumber(x, c) == 0;
        case Type::Date:
            return evalDate(x, c).isNull();
        case Type::Bool:
            return !evalBool(x, c);
        }
        return false;
    }
    case Op::Deleted:
        // The first byte of a dBASE record is its deletion mark, an asterisk when the record is
        // deleted.
        return c.record[0] == '*';
    case Op::Iif:
        return evalBool(*n.kids[0], c) ? evalBool(*n.kids[1], c) : evalBool(*n.kids[2], c);
    default:
        return false;
    }
}

// Fills only the member that belongs to the type; the others keep their defaults, so a reader has
// to look at `type` first.
Value evalValue(const Node& n, const Ctx& c) {
    Value v;
    v.type = n.type;
    switch (n.type) {
    case Type::String:
        v.text = evalString(n, c);
        break;
    case Type::Number:
        v.number = evalNumber(n, c);
        break;
    case Type::Date:
        v.date = evalDate(n, c);
        break;
    case Type::Bool:
        v.flag = evalBool(n, c);
        break;
    }
    return v;
}

// ---- Lexer ---------------------------------------------------------------------------------

enum class Tok {
    // Closes the token list, and being there exactly once, at the end, it lets peek() work without
    // a bounds check.
    End,
    Number,
    String,
    Ident,
    LParen,
    RParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Eq,
    ExactEq,
    // Written as "#", "!=" or "<>".
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Dollar,
    // Both "!" and ".NOT." end up here.
    Not,
    And,
    Or,
    True,
    False,
};

struct Token {
    Tok kind = Tok::End;
    // The token's place in the source in bytes, counted from 0. Messages use it to point at the
    // error and to quote the text as the user typed it.
    std::size_t pos = 0, len = 0;
    std::string text; // identifier (upper-cased) or string contents
    double number = 0;
};

// Used once per expression: lex() turns the text into tokens, then one method per level of
// precedence builds the tree, from .OR. (the loosest) through .AND., .NOT., comparison, "+ -" and
// "* / %" to signs and single values. Each method checks the types of its operands, so the
// evaluators need not. The first error throws.
class Parser {
public:
    Parser(const std::string& text, const std::vector<FieldInfo>& fields)
        : src_(text), fields_(fields) {}

    NodePtr run() {
        // Checked before anything else, so that an overlong text costs no tokens or nodes.
        if (src_.size() > kMaxLength)
            throw Error(
                Error::Code::Expression,
                message(DbfExpression::tr(
                            "Выражение слишком длинное (%1 символов, допускается не больше %2)"),
                        {std::to_string(src_.size()), std::to_string(kMaxLength)}));
        if (allBlank(src_))
            throw Error(Error::Code::Expression, message(DbfExpression::tr("Пустое выражение")));
        lex();
        NodePtr root = parseOr();
        // parseOr() stops at the first token it cannot use. Anything but the end is then an error,
        // and the two likeliest get a message of their own: "PRICE > 1,5" stops at the comma.
        if (peek().kind != Tok::End) {
            if (peek().kind == Tok::Comma)
                fail(message(DbfExpression::tr(
                         "Лишняя \",\": в числах дробная часть отделяется точкой \".\"")),
                     peek().pos);
            if (peek().kind == Tok::RParen)
                fail(message(DbfExpression::tr("\")\" без парной \"(\"")), peek().pos);
            fail(message(DbfExpression::tr("Лишнее %1 после законченного выражения"),
                         {describe(peek())}),
                 peek().pos);
        }
        return root;
    }

private:
    // References, so the text and the field list have to outlive the parser. The tree copies what
    // it needs and does not depend on them.
    const std::string& src_;
    const std::vector<FieldInfo>& fields_;
    std::vector<Token> toks_;
    // Index of the next token; take() does not move it past End.
    std::size_t at_ = 0;
    // Levels of recursion currently open, counted by DepthGuard.
    int depth_ = 0;

    // Takes a position counted from 0 and shows it counted from 1. An expression over 120 bytes is
    // cut to 117 and three dots to keep the message readable.
    [[noreturn]] void fail(const std::string& what, std::size_t pos) const {
        std::string shown = src_.size() > 120 ? src_.substr(0, 117) + "..." : src_;
        throw Error(Error::Code::Expression,
                    message(DbfExpression::tr("%1 в позиции %2 выражения \"%3\""),
                            {what, std::to_string(pos + 1), shown}));
    }

    // Quotes the source rather than the token's text, which may be upper-cased; long tokens are
    // cut at 40 bytes.
    std::string describe(const Token& t) const {
        if (t.kind == Tok::End) return message(DbfExpression::tr("конец выражения"));
        return "\"" + src_.substr(t.pos, std::min<std::size_t>(t.len, 40)) + "\"";
    }

    // -- lexing

    void lex() {
        // The whole text is turned into tokens before parsing starts, so a bad character at the
        // end is reported ahead of a grammar error at the beginning.
        std::size_t i = 0;
        const std::size_t n = src_.size();
        auto isIdentStart = [](char c) {
            // ASCII letters and the underscore only. A Cyrillic letter outside quotes ends in the
            // default branch below and is refused with its code.
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        };
        auto isIdentChar = [&](char c) { return isIdentStart(c) || isDigit(c); };
        while (true) {
            while (i < n &&
                   (src_[i] == ' ' || src_[i] == '\t' || src_[i] == '\r' || src_[i] == '\n'))
                ++i;
            Token t;
            t.pos = i;
            if (i >= n) {
                toks_.push_back(t);
                return;
            }
            char c = src_[i];
            if (c == '"' || c == '\'') {
                // The string ends at the next quote of the same kind and there is no escape. A
                // text with one kind of quote in it has to be enclosed in the other.
                std::size_t close = src_.find(c, i + 1);
                if (close == std::string::npos)
                    fail(message(DbfExpression::tr("Строка без закрывающей кавычки")), i);
                t.kind = Tok::String;
                t.text = src_.substr(i + 1, close - i - 1);
                i = close + 1;
            } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(src_[i + 1]))) {
                std::size_t j = i;
                while (j < n && isDigit(src_[j])) ++j;
                // The point belongs to the number unless it opens a word like .AND.: "1.and.x"
                // splits into 1, .AND. and x, while "1." and "1.5" are read whole.
                if (j < n && src_[j] == '.' && !startsDotWord(j)) {
                    ++j;
                    while (j < n && isDigit(src_[j])) ++j;
                }
                // "12abc" and "1.2.3" are refused here instead of being split into two tokens,
                // which would give a more puzzling message later.
                if (j < n && (isIdentStart(src_[j]) || src_[j] == '.'))
                    fail(message(DbfExpression::tr("Неверно записано число \"%1\""),
                                 {src_.substr(i, j - i + 1)}),
                         i);
                t.kind = Tok::Number;
                if (!convertNumber(std::string_view(src_).substr(i, j - i), t.number))
                    fail(message(DbfExpression::tr("Число вне допустимого диапазона")), i);
                i = j;
            } else if (c == '.') {
                std::size_t j = i + 1;
                while (j < n && isIdentStart(src_[j])) ++j;
                std::string word = src_.substr(i + 1, j - i - 1);
                // A word needs both its points and at least one letter between them; ".5" has
                // already been taken as a number.
                if (j >= n || src_[j] != '.' || word.empty())
                    fail(
                        message(DbfExpression::tr(
                            "Лишняя точка \".\" (логические операции пишутся .AND., .OR., .NOT.)")),
                        i);
                for (char& ch : word) ch = asciiUpper(ch);
                if (word == "AND")
                    t.kind = Tok::And;
                else if (word == "OR")
                    t.kind = Tok::Or;
                else if (word == "NOT")
                    t.kind = Tok::Not;
                else if (word == "T" || word == "Y")
                    t.kind = Tok::True;
                else if (word == "F" || word == "N")
                    t.kind = Tok::False;
                else
                    fail(message(DbfExpression::tr("Неизвестная операция \".%1.\""), {word}), i);
                i = j + 1;
            } else if (isIdentStart(c)) {
                std::size_t j = i;
                while (j < n && isIdentChar(src_[j])) ++j;
                t.kind = Tok::Ident;
                // Kept in capitals so that findFunction() can compare directly; the spelling of
                // the user remains available through pos and len.
                t.text = src_.substr(i, j - i);
                for (char& ch : t.text) ch = asciiUpper(ch);
                i = j;
            } else {
                // Looks one character ahead, within the text, to tell "==", "!=", "<=", "<>" and
                // ">=" from the one-character signs.
                auto next = [&](char want) { return i + 1 < n && src_[i + 1] == want; };
                std::size_t len = 1;
                switch (c) {
                case '(':
                    t.kind = Tok::LParen;
                    break;
                case ')':
                    t.kind = Tok::RParen;
                    break;
                case ',':
                    t.kind = Tok::Comma;
                    break;
                case '+':
                    t.kind = Tok::Plus;
                    break;
                case '-':
                    t.kind = Tok::Minus;
                    break;
                case '*':
                    t.kind = Tok::Star;
                    break;
                case '/':
                    t.kind = Tok::Slash;
                    break;
                case '%':
                    t.kind = Tok::Percent;
                    break;
                case '$':
                    t.kind = Tok::Dollar;
                    break;
                case '#':
                    t.kind = Tok::Ne;
                    break;
                case '=':
                    t.kind = next('=') ? Tok::ExactEq : Tok::Eq;
                    len = next('=') ? 2 : 1;
                    break;
                case '!':
                    t.kind = next('=') ? Tok::Ne : Tok::Not;
                    len = next('=') ? 2 : 1;
                    break;
                case '<':
                    if (next('='))
                        t.kind = Tok::Le, len = 2;
                    else if (next('>'))
                        t.kind = Tok::Ne, len = 2;
                    else
                        t.kind = Tok::Lt;
                    break;
                case '>':
                    if (next('='))
                        t.kind = Tok::Ge, len = 2;
                    else
                        t.kind = Tok::Gt;
                    break;
                default: {
                    // Unsigned, so that bytes of the upper half show their code as 128 to 255.
                    // They and the control characters are reported by number, because the
                    // character itself might not be displayed.
                    unsigned char u = static_cast<unsigned char>(c);
                    if (u < 0x20 || u >= 0x7F)
                        fail(message(DbfExpression::tr("Недопустимый символ (код %1)"),
                                     {std::to_string(u)}),
                             i);
                    fail(message(DbfExpression::tr("Недопустимый символ \"%1\""),
                                 {std::string(1, c)}),
                         i);
                }
                }
                i += len;
            }
            // Taken from how far the scan went, so for a string it includes the quotes.
            t.len = i - t.pos;
            toks_.push_back(std::move(t));
        }
    }

    // ".AND." and friends right after a number ("1.and.x") end the number.
    bool startsDotWord(std::size_t i) const {
        // Wants at least one letter and a closing point, without checking which word it is; lex()
        // does that when it comes to it.
        std::size_t j = i + 1;
        while (j < src_.size() &&
               ((src_[j] >= 'A' && src_[j] <= 'Z') || (src_[j] >= 'a' && src_[j] <= 'z')))
            ++j;
        return j > i + 1 && j < src_.size() && src_[j] == '.';
    }

    // -- parsing

    const Token& peek() const { return toks_[at_]; }
    // Stays on End once it is reached, so peek() remains valid however often it is called. The
    // reference stays good because toks_ does not change after lex().
    const Token& take() { return toks_[at_ < toks_.size() - 1 ? at_++ : at_]; }
    bool accept(Tok k) {
        if (peek().kind != k) return false;
        take();
        return true;
    }

    // Limits the recursion of the parser itself. It stands where the grammar can nest without
    // bound: in parseOr() for brackets and arguments, in parseNot() and in parseUnary().
    struct DepthGuard {
        Parser& p;
        DepthGuard(Parser& parser, std::size_t pos) : p(parser) {
            if (++p.depth_ > kMaxDepth)
                p.fail(message(DbfExpression::tr(
                                   "Слишком глубокая вложенность выражения (больше %1 уровней)"),
                               {std::to_string(kMaxDepth)}),
                       pos);
        }
        ~DepthGuard() { --p.depth_; }
    };

    // Creates each node and checks the height of the tree. DepthGuard does not cover this: a chain
    // like 1+1+1 is parsed in a loop but leans to the left, one level per term, so 201 terms are
    // refused here.
    NodePtr make(Op op, Type type, std::size_t pos, std::vector<NodePtr> kids) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->type = type;
        for (const auto& k : kids) n->height = std::max(n->height, k->height + 1);
        if (n->height > kMaxDepth)
            fail(message(DbfExpression::tr(
                             "Слишком глубокая вложенность выражения (больше %1 уровней)"),
                         {std::to_string(kMaxDepth)}),
                 pos);
        n->kids = std::move(kids);
        return n;
    }

    // The vector is filled by push_back because an initializer list would have to copy its
    // elements, and a unique_ptr cannot be copied.
    NodePtr make2(Op op, Type type, std::size_t pos, NodePtr a, NodePtr b) {
        std::vector<NodePtr> kids;
        kids.push_back(std::move(a));
        kids.push_back(std::move(b));
        return make(op, type, pos, std::move(kids));
    }

    // Where the operand stands relative to the operator; it only selects the wording. After is for
    // the one-sided .NOT.
    enum class Side { Left, Right, After };
    void needBool(const Node& n, const Token& op, Side side) const {
        if (n.type == Type::Bool) return;
        const QString text =
            side == Side::Left
                ? DbfExpression::tr("%1: слева требуется логическое значение, а не %2")
            : side == Side::Right
                ? DbfExpression::tr("%1: справа требуется логическое значение, а не %2")
                : DbfExpression::tr("%1: после него требуется логическое значение, а не %2");
        // The wording is chosen as a whole sentence for each side, so that translators do not have
        // to fit fragments together.
        fail(message(text, {describe(op), typeName(n.type)}), op.pos);
    }

    NodePtr parseOr() {
        // Each bracket and each function argument comes back to this method, so this one guard
        // counts both.
        DepthGuard guard(*this, peek().pos);
        NodePtr left = parseAnd();
        // A loop rather than recursion: equal operators group from the left, and a long chain adds
        // no parser depth.
        while (peek().kind == Tok::Or) {
            Token op = take();
            NodePtr right = parseAnd();
            // Types are checked once the right side has been parsed, so a syntax error there is
            // reported before a wrong type on the left.
            needBool(*left, op, Side::Left);
            needBool(*right, op, Side::Right);
            left = make2(Op::Or, Type::Bool, op.pos, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseAnd() {
        // Called for each side of .OR., so "A .OR. B .AND. C" groups as A .OR. (B .AND. C).
        NodePtr left = parseNot();
        while (peek().kind == Tok::And) {
            Token op = take();
            NodePtr right = parseNot();
            needBool(*left, op, Side::Left);
            needBool(*right, op, Side::Right);
            left = make2(Op::And, Type::Bool, op.pos, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseNot() {
        // Stands above comparison, so ".NOT. A = B" negates the whole comparison. A .NOT. that
        // follows an arithmetic or comparison sign is taken by parseUnary() instead.
        if (peek().kind != Tok::Not) return parseCompare();
        DepthGuard guard(*this, peek().pos);
        Token op = take();
        NodePtr operand = parseNot();
        needBool(*operand, op, Side::After);
        std::vector<NodePtr> kids;
        kids.push_back(std::move(operand));
        return make(Op::Not, Type::Bool, op.pos, std::move(kids));
    }

    // Doubles as the loop condition of parseCompare(): false means that the token is no
    // comparison, and `cmp` is then left alone.
    static bool compareToken(Tok k, Cmp& cmp) {
        switch (k) {
        case Tok::Eq:
            cmp = Cmp::Eq;
            return true;
        case Tok::ExactEq:
            cmp = Cmp::ExactEq;
            return true;
        case Tok::Ne:
            cmp = Cmp::Ne;
            return true;
        case Tok::Lt:
            cmp = Cmp::Lt;
            return true;
        case Tok::Le:
            cmp = Cmp::Le;
            return true;
        case Tok::Gt:
            cmp = Cmp::Gt;
            return true;
        case Tok::Ge:
            cmp = Cmp::Ge;
            return true;
        case Tok::Dollar:
            cmp = Cmp::Contains;
            return true;
        default:
            return false;
        }
    }

    NodePtr parseCompare() {
        NodePtr left = parseAdd();
        Cmp cmp;
        // Comparisons may be chained and group from the left: "A = B = C" compares the logical
        // result of A = B with C.
        while (compareToken(peek().kind, cmp)) {
            Token op = take();
            // Caught here so that the message names the operator lacking its right side, instead
            // of the general one from parsePrimary().
            if (peek().kind == Tok::End || peek().kind == Tok::RParen || peek().kind == Tok::Comma)
                fail(message(DbfExpression::tr("%1: справа нет значения"), {describe(op)}), op.pos);
            NodePtr right = parseAdd();
            if (left->type != right->type)
                fail(message(DbfExpression::tr("Сравнение невозможно: слева %1, справа %2 (%3)"),
                             {typeName(left->type), typeName(right->type), describe(op)}),
                     op.pos);
            if (cmp == Cmp::Contains && left->type != Type::String)
                fail(message(DbfExpression::tr("Для \"$\" с обеих сторон нужны строки")), op.pos);
            if (left->type == Type::Bool && cmp != Cmp::Eq && cmp != Cmp::ExactEq && cmp != Cmp::Ne)
                fail(message(DbfExpression::tr(
                                 "Логические значения можно только проверять на равенство (%1)"),
                             {describe(op)}),
                     op.pos);
            NodePtr n = make2(Op::Compare, Type::Bool, op.pos, std::move(left), std::move(right));
            // make2() leaves the default Eq, so the operator has to be set afterwards.
            n->cmp = cmp;
            left = std::move(n);
        }
        return left;
    }

    NodePtr parseAdd() {
        NodePtr left = parseMul();
        while (peek().kind == Tok::Plus || peek().kind == Tok::Minus) {
            Token op = take();
            if (peek().kind == Tok::End || peek().kind == Tok::RParen || peek().kind == Tok::Comma)
                fail(message(DbfExpression::tr("%1: справа нет значения"), {describe(op)}), op.pos);
            NodePtr right = parseMul();
            Type l = left->type, r = right->type;
            bool plus = op.kind == Tok::Plus;
            // The types on both sides choose the operation, since "+" and "-" mean something else
            // for strings, numbers and dates. Combinations not listed, such as date plus date, are
            // errors.
            if (l == Type::String && r == Type::String) {
                left = make2(plus ? Op::Concat : Op::ConcatTrim, Type::String, op.pos,
                             std::move(left), std::move(right));
            } else if (l == Type::Number && r == Type::Number) {
                left = make2(plus ? Op::Add : Op::Sub, Type::Number, op.pos, std::move(left),
                             std::move(right));
            } else if (l == Type::Date && r == Type::Number) {
                left = make2(plus ? Op::DateAdd : Op::DateSub, Type::Date, op.pos, std::move(left),
                             std::move(right));
            } else if (plus && l == Type::Number && r == Type::Date) {
                // The operands change places, because evalDate() expects the date first and the
                // number second.
                left = make2(Op::DateAdd, Type::Date, op.pos, std::move(right), std::move(left));
            } else if (!plus && l == Type::Date && r == Type::Date) {
                left = make2(Op::DateDiff, Type::Number, op.pos, std::move(left), std::move(right));
            } else {
                std::string what =
                    message(plus ? DbfExpression::tr("Сложение невозможно: слева %1, справа %2")
                                 : DbfExpression::tr("Вычитание невозможно: слева %1, справа %2"),
                            {typeName(l), typeName(r)});
                // The hint is added when a string is involved, as joining text with a number is
                // the mistake that STR() solves.
                if (l == Type::String || r == Type::String)
                    what =
                        message(DbfExpression::tr("%1 (число превращается в текст функцией STR())"),
                                {what});
                fail(what, op.pos);
            }
        }
        return left;
    }

    NodePtr parseMul() {
        NodePtr left = parseUnary();
        while (peek().kind == Tok::Star || peek().kind == Tok::Slash ||
               peek().kind == Tok::Percent) {
            Token op = take();
            NodePtr right = parseUnary();
            if (left->type != Type::Number || right->type != Type::Number)
                fail(message(DbfExpression::tr("%1: с обеих сторон нужны числа"), {describe(op)}),
                     op.pos);
            // The token kinds are narrowed to three by the loop condition, so what is neither "*"
            // nor "/" is "%".
            Op o = op.kind == Tok::Star ? Op::Mul : (op.kind == Tok::Slash ? Op::Div : Op::Mod);
            left = make2(o, Type::Number, op.pos, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseUnary() {
        Tok k = peek().kind;
        // .NOT. is accepted at this level too, so that it can follow another operator, as in "A =
        // .NOT. B". There it binds to the next value only.
        if (k != Tok::Minus && k != Tok::Plus && k != Tok::Not) return parsePrimary();
        DepthGuard guard(*this, peek().pos);
        Token op = take();
        NodePtr operand = parseUnary();
        if (k == Tok::Not) {
            needBool(*operand, op, Side::After);
            std::vector<NodePtr> kids;
            kids.push_back(std::move(operand));
            return make(Op::Not, Type::Bool, op.pos, std::move(kids));
        }
        if (operand->type != Type::Number)
            fail(message(DbfExpression::tr("После знака требуется число, а не %1"),
                         {typeName(operand->type)}),
                 op.pos);
        // A plus sign has no effect beyond the type check and leaves no node behind.
        if (k == Tok::Plus) return operand;
        if (operand->op == Op::NumLit) { // keeps "-1" a literal, so STR() can check it
            operand->number = -operand->number;
            return operand;
        }
        std::vector<NodePtr> kids;
        kids.push_back(std::move(operand));
        return make(Op::Neg, Type::Number, op.pos, std::move(kids));
    }

    NodePtr parsePrimary() {
        // A reference into toks_, still valid after take(), which only moves the index.
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            auto n = make(Op::NumLit, Type::Number, t.pos, {});
            n->number = take().number;
            return n;
        }
        case Tok::String: {
            auto n = make(Op::StrLit, Type::String, t.pos, {});
            n->text = take().text;
            return n;
        }
        case Tok::True:
        case Tok::False: {
            auto n = make(Op::BoolLit, Type::Bool, t.pos, {});
            n->flag = take().kind == Tok::True;
            return n;
        }
        case Tok::LParen: {
            // Kept for its position: a bracket that is never closed is reported where it was
            // opened, not at the end of the text.
            Token open = take();
            if (peek().kind == Tok::RParen)
                fail(message(DbfExpression::tr("Пустые скобки")), open.pos);
            NodePtr inner = parseOr();
            if (!accept(Tok::RParen)) {
                if (peek().kind == Tok::Comma)
                    fail(message(DbfExpression::tr(
                             "Лишняя \",\": в числах дробная часть отделяется точкой \".\"")),
                         peek().pos);
                if (peek().kind == Tok::End)
                    fail(message(DbfExpression::tr("\"(\" без парной \")\"")), open.pos);
                fail(
                    message(DbfExpression::tr("Ожидалась \")\", а найдено %1"), {describe(peek())}),
                    peek().pos);
            }
            return inner;
        }
        case Tok::Ident: {
            Token id = take();
            // The bracket alone makes a name a function, so a field called LEFT or LEN can still
            // be used by its bare name.
            if (peek().kind == Tok::LParen) return parseCall(id);
            return fieldNode(id);
        }
        case Tok::End:
            fail(message(DbfExpression::tr("Выражение обрывается там, где ожидается значение")),
                 t.pos);
        default:
            fail(message(DbfExpression::tr("Ожидалось значение, а найдено %1"), {describe(t)}),
                 t.pos);
        }
    }

    NodePtr fieldNode(const Token& id) {
        // If two fields have the same name, the first one in the list is taken.
        for (const FieldInfo& f : fields_) {
            if (!equalsNoCase(f.name, id.text)) continue;
            Op op = Op::FieldC;
            Type type = Type::String;
            switch (asciiUpper(f.type)) {
            case 'N':
            case 'F':
                op = Op::FieldN, type = Type::Number;
                break;
            case 'D':
                op = Op::FieldD, type = Type::Date;
                break;
            case 'L':
                op = Op::FieldL, type = Type::Bool;
                break;
            default:
                break; // C and anything foreign read as bytes
            }
            // A negative width becomes 0, so the field reads as an empty text instead of turning
            // into a huge size.
            int width = std::max(0, f.width);
            // Byte 0 of the record is the deletion mark, so no field can start there. A logical
            // field also needs a byte to read, since evalBool() looks at it without checking the
            // width.
            if (f.offset < 1 || (op == Op::FieldL && width < 1))
                fail(message(DbfExpression::tr("У поля \"%1\" нет допустимого места в записи"),
                             {f.name}),
                     id.pos);
            auto n = make(op, type, id.pos, {});
            n->offset = f.offset;
            n->width = width;
            return n;
        }
        fail(message(DbfExpression::tr("Неизвестное поле \"%1\""), {src_.substr(id.pos, id.len)}),
             id.pos);
    }

    // What parseCall() needs to know about a function; the types of the arguments are checked
    // separately in its switch.
    struct FunctionInfo {
        const char* name;
        Op op;
        int minArgs, maxArgs;
    };

    // Expects the name in capitals, as lex() leaves it. Returns null for an unknown function.
    static const FunctionInfo* findFunction(const std::string& name) {
        static constexpr FunctionInfo kFunctions[] = {
            {"UPPER", Op::Upper, 1, 1},     {"LOWER", Op::Lower, 1, 1},
            {"STR", Op::Str, 1, 3},         {"EMPTY", Op::Empty, 1, 1},
            {"TRIM", Op::Trim, 1, 1},       {"RTRIM", Op::Trim, 1, 1},
            {"LTRIM", Op::Ltrim, 1, 1},     {"ALLTRIM", Op::Alltrim, 1, 1},
            {"DTOS", Op::Dtos, 1, 1},       {"VAL", Op::Val, 1, 1},
            {"SUBSTR", Op::Substr, 2, 3},   {"LEFT", Op::Left, 2, 2},
            {"RIGHT", Op::Right, 2, 2},     {"IIF", Op::Iif, 3, 3},
            {"DELETED", Op::Deleted, 0, 0}, {"RECNO", Op::Recno, 0, 0},
            {"LEN", Op::Len, 1, 1},         {"AT", Op::At, 2, 2},
        };
        // Full names are tried over the whole table before any shortened one. After that "SUBS"
        // finds SUBSTR and "ALLT" finds ALLTRIM, while "SUB" is too short.
        for (const auto& f : kFunctions)
            if (name == f.name) return &f;
        // xBase accepts a function name cut to its first four letters or more.
        if (name.size() >= 4)
            for (const auto& f : kFunctions)
                if (std::string_view(f.name).starts_with(name)) return &f;
        return nullptr;
    }

    // Works in four stages: read the arguments, check their number, check their types, build the
    // node. The later stages index the arguments freely because the number has been checked.
    NodePtr parseCall(const Token& id) {
        const FunctionInfo* fn = findFunction(id.text);
        if (!fn)
            fail(message(DbfExpression::tr("Неизвестная функция \"%1\""),
                         {src_.substr(id.pos, id.len)}),
                 id.pos);
        Token open = take(); // "("
        std::vector<NodePtr> args;
        // The start of each argument, so that a wrong type is reported at the argument and not at
        // the function name.
        std::vector<std::size_t> argPos;
        if (peek().kind != Tok::RParen) {
            while (true) {
                // Catches "LEFT(,2)" and also "LEFT(A,)", since the loop comes back here after
                // each comma.
                if (peek().kind == Tok::Comma || peek().kind == Tok::RParen)
                    fail(message(DbfExpression::tr("%1: пропущен аргумент"), {fn->name}),
                         peek().pos);
                argPos.push_back(peek().pos);
                args.push_back(parseOr());
                if (accept(Tok::Comma)) continue;
                if (accept(Tok::RParen)) break;
                if (peek().kind == Tok::End)
                    fail(message(DbfExpression::tr("\"(\" без парной \")\"")), open.pos);
                fail(message(DbfExpression::tr("%1: ожидалась \",\" или \")\", а найдено %2"),
                             {fn->name, describe(peek())}),
                     peek().pos);
            }
        } else {
            take();
        }
        int count = static_cast<int>(args.size());
        if (count < fn->minArgs || count > fn->maxArgs) {
            const std::string given = std::to_string(count);
            if (fn->minArgs == fn->maxArgs)
                fail(message(DbfExpression::tr("%1: нужно аргументов: %2, а передано %3"),
                             {fn->name, std::to_string(fn->minArgs), given}),
                     id.pos);
            fail(message(
                     DbfExpression::tr("%1: нужно аргументов: от %2 до %3, а передано %4"),
                     {fn->name, std::to_string(fn->minArgs), std::to_string(fn->maxArgs), given}),
                 id.pos);
        }
        // Call it only for arguments that are present: the required ones, or those below `count`.
        auto need = [&](int i, Type t) {
            if (args[i]->type != t)
                fail(message(
                         DbfExpression::tr("%1: аргумент %2 — %3, а требуется %4"),
                         {fn->name, std::to_string(i + 1), typeName(args[i]->type), typeName(t)}),
                     argPos[i]);
        };
        // Functions that yield strings are the majority; the cases below change it for the others.
        Type result = Type::String;
        switch (fn->op) {
        case Op::Upper:
        case Op::Lower:
        case Op::Trim:
        case Op::Ltrim:
        case Op::Alltrim:
            need(0, Type::String);
            break;
        case Op::Str:
            need(0, Type::Number);
            for (int i = 1; i < count; ++i) need(i, Type::Number);
            // Only literal widths can be refused here; a computed one is clamped by writeStr()
            // when it is known. A minus sign does not hide a literal, as parseUnary() folds it.
            if (count > 1 && args[1]->op == Op::NumLit &&
                (args[1]->number < 1 || args[1]->number > kMaxStrWidth))
                fail(message(DbfExpression::tr("STR: ширина должна быть от 1 до %1"),
                             {std::to_string(kMaxStrWidth)}),
                     argPos[1]);
            if (count > 2 && args[2]->op == Op::NumLit &&
                (args[2]->number < 0 || args[2]->number > kMaxStrDecimals))
                fail(message(DbfExpression::tr("STR: знаков после точки должно быть от 0 до %1"),
                             {std::to_string(kMaxStrDecimals)}),
                     argPos[2]);
            break;
        // Takes a value of any type, so there is nothing to require of the argument.
        case Op::Empty:
            result = Type::Bool;
            break;
        case Op::Dtos:
            need(0, Type::Date);
            break;
        case Op::Val:
        case Op::Len:
            need(0, Type::String);
            result = Type::Number;
            break;
        case Op::At:
            need(0, Type::String);
            need(1, Type::String);
            result = Type::Number;
            break;
        case Op::Substr:
        case Op::Left:
        case Op::Right:
            need(0, Type::String);
            for (int i = 1; i < count; ++i) need(i, Type::Number);
            break;
        case Op::Iif:
            need(0, Type::Bool);
            // The result must have one type known at parse time, since the operators around it are
            // checked against it.
            if (args[1]->type != args[2]->type)
                fail(message(DbfExpression::tr(
                                 "IIF: оба результата должны быть одного типа, а здесь %1 и %2"),
                             {typeName(args[1]->type), typeName(args[2]->type)}),
                     argPos[2]);
            result = args[1]->type;
            break;
        case Op::Deleted:
            result = Type::Bool;
            break;
        case Op::Recno:
            result = Type::Number;
            break;
        default:
            break;
        }
        // Also true for STR(X) alone, because there are no further arguments to fail the test; its
        // default width of 10 makes it a fixed-width string too.
        bool fixedFormat =
            fn->op == Op::Str && std::all_of(args.begin() + 1, args.end(),
                                             [](const NodePtr& a) { return a->op == Op::NumLit; });
        // Literal widths are bounded as the evaluation bounds them: any double may stand there.
        int width = count > 1 ? static_cast<int>(toCount(args[1]->number)) : 10;
        int decimals = count > 2 ? static_cast<int>(toCount(args[2]->number)) : 0;
        // The width and the decimals have to be read above this line, as the arguments are moved
        // into the node here.
        NodePtr node = make(fn->op, result, id.pos, std::move(args));
        if (fixedFormat) {
            // Marks the node for the fixed-width paths; only from here on do its `width` and
            // `offset` carry the format.
            node->flag = true;
            node->width = width;
            node->offset = decimals;
        }
        return node;
    }
};

} // namespace

// ---- Public API ----------------------------------------------------------------------------

Expression Expression::parse(const std::string& text, const std::vector<FieldInfo>& fields) {
    // The order is fixed: measure() needs the complete tree, flatten() needs the widths it fills
    // in, and weighLast() needs the finished program.
    Parser parser(text, fields);
    NodePtr root = parser.run();
    measure(*root);
    Expression e;
    e.type_ = root->type;
    switch (root->type) {
    case Type::String:
        e.keyWidth_ = root->keyWidth;
        // A string of varying width gets no program; its keys can be had from sortKey() only.
        if (root->keyWidth >= 0) {
            flatten(*root, 0, root->program);
            weighLast(root->program, root->keyWidth);
        }
        break;
    case Type::Number:
    case Type::Date:
        // Eight bytes in both cases: the reordered bits of a number, or the digits YYYYMMDD.
        e.keyWidth_ = 8;
        break;
    case Type::Bool:
        e.keyWidth_ = 1;
        break;
    }
    // From here on the tree is read-only. The root keeps its address when the shared_ptr takes it
    // over, so the node pointers inside the program stay valid.
    e.root_ = std::shared_ptr<const Node>(std::move(root));
    e.text_ = text;
    return e;
}

Expression::Expression() = default;
Expression::~Expression() = default;
// The source is left without a tree, just like a default-constructed expression: evaluating it
// throws.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Type Expression::type() const {
    return type_;
}
const std::string& Expression::text() const {
    return text_;
}

namespace {
// The common check of the evaluating methods, turning an expression that was never parsed into an
// error message instead of a null dereference.
const Node& rootOf(const std::shared_ptr<const Node>& root) {
    if (!root)
        throw Error(Error::Code::Expression, message(DbfExpression::tr("Выражение не задано")));
    return *root;
}
} // namespace

// The record has to be long enough for the fields given to parse(); no length is passed, so none
// can be checked.
Value Expression::eval(const char* record, std::uint32_t recno) const {
    return evalValue(rootOf(root_), Ctx{record, recno});
}

bool Expression::test(const char* record, std::uint32_t recno) const {
    const Node& root = rootOf(root_);
    // A filter must be logical. A number or a text is refused rather than being read as true or
    // false.
    if (root.type != Type::Bool)
        throw Error(Error::Code::Expression, message(DbfExpression::tr("\"%1\" — %2, а не условие"),
                                                     {text_, typeName(root.type)}));
    return evalBool(root, Ctx{record, recno});
}

std::string Expression::sortKey(const char* record, std::uint32_t recno) const {
    const Node& root = rootOf(root_);
    Ctx c{record, recno};
    switch (root.type) {
    case Type::String: {
        // The expression is evaluated on the original characters and the weights are put on last.
        // Doing it earlier would upset UPPER(), "$" and the comparisons inside it.
        std::string key = evalString(root, c);
        weigh(key.data(), key.size());
        return key;
    }
    case Type::Number:
        return numberKey(evalNumber(root, c));
    case Type::Date:
        return dateToKey(evalDate(root, c));
    case Type::Bool:
        // "F" is less than "T", so false sorts before true.
        return evalBool(root, c) ? "T" : "F";
    }
    return {};
}

namespace {
bool readsAny(const Node& n, const std::vector<char>& bytes) {
    auto flagged = [&bytes](int from, int size) {
        // A byte outside the vector counts as flagged, so a short vector leads to a "yes" and not
        // to a change being missed.
        for (int i = from; i < from + size; ++i)
            if (i < 0 || std::size_t(i) >= bytes.size() || bytes[std::size_t(i)]) return true;
        return false;
    };
    switch (n.op) {
    case Op::FieldC:
    case Op::FieldN:
    case Op::FieldD:
    case Op::FieldL:
        return flagged(n.offset, n.width);
    // DELETED() depends on the first byte of the record alone. RECNO() and literals read no bytes
    // and fall through to the kids, of which they have none.
    case Op::Deleted:
        return flagged(0, 1);
    default:
        break;
    }
    for (const auto& kid : n.kids)
        if (readsAny(*kid, bytes)) return true;
    return false;
}
} // namespace

bool Expression::readsAny(const std::vector<char>& bytes) const {
    // Without a tree the answer is the cautious "yes". The full name is needed because the plain
    // one would find this method and hide the function above.
    return !root_ || dbf::expr::readsAny(*root_, bytes);
}

bool Expression::fixedWidth(std::size_t& width) const {
    // Answers false for varying keys and leaves `width` unchanged.
    if (!root_ || keyWidth_ < 0) return false;
    width = static_cast<std::size_t>(keyWidth_);
    return true;
}

void Expression::writeKey(const char* record, char* out, std::uint32_t recno) const {
    const Node& root = rootOf(root_);
    // `out` must hold as many bytes as fixedWidth() reports, and a varying key has no such number,
    // so it is refused.
    if (keyWidth_ < 0)
        throw Error(Error::Code::Expression,
                    message(DbfExpression::tr("У выражения \"%1\" ключи разной длины"), {text_}));
    Ctx c{record, recno};
    switch (root.type) {
    case Type::String:
        // One record, so both distances can be 0; they are only ever multiplied by the index 0.
        runProgram(root.program, record, 0, 1, out, 0, recno); // its last step weighs
        return;
    case Type::Number:
        writeNumberKey(evalNumber(root, c), out);
        return;
    case Type::Date:
        writeDateKey(evalDate(root, c), out);
        return;
    case Type::Bool:
        *out = evalBool(root, c) ? 'T' : 'F';
        return;
    }
}

void Expression::writeKeys(const char* records, std::size_t recordLength, std::size_t count,
                           char* out, std::uint32_t recno) const {
    const Node& root = rootOf(root_);
    // Keys that have no program are written one at a time. For strings of varying width the first
    // call of writeKey() throws, and the max() merely keeps the offset from being computed with
    // -1.
    if (root.type != Type::String || keyWidth_ < 0) {
        for (std::size_t i = 0; i < count; ++i)
            writeKey(records + i * recordLength, out + i * std::size_t(std::max(keyWidth_, 0)),
                     recno + std::uint32_t(i));
        return;
    }
    // Blocks of records that stay in the cache while each step passes over them.
    constexpr std::size_t kBlock = 128;
    const auto width = static_cast<std::size_t>(keyWidth_);
    // 300 records go in blocks of 128, 128 and 44. Each block gets the number of its own first
    // record, so RECNO() runs on across the blocks.
    for (std::size_t at = 0; at < count; at += kBlock)
        runProgram(root.program, records + at * recordLength, recordLength,
                   std::min(kBlock, count - at), out + at * width, width,
                   recno + std::uint32_t(at));
}

// Puts a search text into the form of the string keys. Each byte is weighed by itself, so the
// beginning of a text gives the beginning of its key. Case is not changed: for an UPPER() key the
// text must already be in capitals.
std::string keyOfText(std::string_view text) {
    std::string key(text);
    weigh(key.data(), key.size());
    return key;
}

// Possible because the weights are a permutation, so each has exactly one byte behind it. Meant
// for string keys: number and date keys are not weighed.
std::string textOfKey(std::string_view key) {
    std::string text(key);
    for (char& c : text) c = static_cast<char>(kSort.byte[static_cast<unsigned char>(c)]);
    return text;
}

// For one character; bytes that are not small letters come back unchanged.
char upper1251(char c) {
    return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
}

std::string upper1251(std::string_view s) {
    return mapCase(s, kCase.upper);
}

} // namespace dbf::expr
