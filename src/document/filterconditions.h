// A document window's view conditions and the xBase conditions built from them.
#pragma once

#include <QString>

namespace talver {

struct FilterConditions {
    QString DoxSN, DoxPN, TaxSN, TaxPN, DoxSP, DoxPP, TaxSP, TaxPP, Ozn, Lgt, Dl;
    bool Empty = true;
};

// The eight amounts empty and the three codes (the lists' texts cut to their code) empty.
bool conditionsAllEmpty(const FilterConditions& filter);
// Every text empty, as "Очистить" leaves them.
bool textsAllEmpty(const FilterConditions& filter);
// A text that would not go into the condition as a number (digits with at most one "." for an
// amount, digits for a code), or "" when all are numbers or empty. Only numbers reach the
// condition, so nothing typed can change what it means.
QString FilterValueError(const FilterConditions& filter);
// The condition of the filter view, "" when nothing is set. The texts must pass
// FilterValueError.
QString BuildFilterText(const FilterConditions& filter);
// The one-person view of a TIN: "EMPTY(TIN)" for an empty one.
QString OnePersonFilterText(const QString& tin);

} // namespace talver
