/*
 * Builds display text for amounts and dates with separators written out here, so the locale has no
 * part in it. An amount is rounded to whole cents first, and its digits are then split from that
 * one number.
 */
#include "core/formats.h"

#include <cmath>

namespace talver {
namespace {

QString groupThousands(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // The digits still to come decide: "1234567" gets blanks before i = 1 and i = 4, giving "1
        // 234 567".
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

} // namespace

QString formatMoney(double value) {
    if (!std::isfinite(value)) return {};
    const double cents = std::round(std::fabs(value) * 100.0);
    QString whole, fraction;
    if (cents < 9.0e15) { // exact in a double and in a 64-bit integer
        const auto c = static_cast<long long>(cents);
        whole = QString::number(c / 100);
        fraction = QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
    } else {
        const QString text = QString::number(cents / 100.0, 'f', 2);
        whole = text.left(text.size() - 3);
        fraction = text.right(2);
    }
    // Testing the rounded cents keeps -0.004 from showing as "-0,00 ".
    const bool negative = value < 0 && cents > 0;
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + QLatin1Char(',') +
           fraction + QLatin1Char(' ');
}

QString formatDate(const QDate& date) {
    if (!date.isValid()) return {};
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString formatDate(const dbf::Date& date) {
    if (date.isNull()) return {};
    return formatDate(QDate(date.year, date.month, date.day));
}

} // namespace talver
