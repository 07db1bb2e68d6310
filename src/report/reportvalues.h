// The named values a print template asks for, and the end of the data rows. Works on the
// working copy as it stands (its order and filter); no widgets.
#pragma once

#include "dbf/table.h"
#include "reference/requisites.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace talver {

// The director's, the chief accountant's and the totals row.
bool IsSpecialNp(long long np);

// One character of a requisite for a numbered box ("И_3"): boxes are counted from the right.
// No value when the name is not of that form.
std::optional<QString> RequisiteCharacter(const Requisites& r, const QString& name);

class ReportValues {
public:
    // `orderNp` and `orderTin` are the working copy's tags "NP" and "TIN".
    ReportValues(dbf::Table& data, const Requisites& requisites, int orderNp, int orderTin);

    // The value of a name, or none when no rule answers it. Row values (S_..., D_PRIYN, D_ZVILN,
    // TIN) are those of the current row; totals, "Квартал" and "Людей" move the current record.
    std::optional<QString> value(const QString& name);

    // Before each data row: true at the first special row; otherwise the row is remembered as
    // the last ordinary row reached.
    bool DataEnded();
    std::uint32_t lastOrdinaryRow() const { return lastOrdinary_; }

    QString QuarterInWords();
    int CountPersons();
    // A field of the totals row as money text, "???" without a totals row.
    QString TotalsValue(const char* field);

private:
    QString dateText(const char* field) const;

    dbf::Table& data_;
    const Requisites& requisites_;
    int orderNp_, orderTin_;
    std::uint32_t lastOrdinary_ = 0;
};

} // namespace talver
