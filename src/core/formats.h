// The program's number and date display, fixed at start and independent of the system's
// regional settings: blank thousands separator, decimal comma, an empty currency symbol.
#pragma once

#include "dbf/table.h"

#include <QDate>
#include <QString>

namespace talver {

// Two decimals (half away from zero), blank between thousands, decimal comma, then a blank for
// the empty currency symbol: "1 234,50 ", "-1 234,50 ". Not a number or infinite: empty.
QString formatMoney(double value);

// dd.mm.yyyy; empty for an empty or invalid date.
QString formatDate(const dbf::Date& date);
QString formatDate(const QDate& date);

} // namespace talver
