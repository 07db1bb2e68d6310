#include "document/marking.h"

#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/progress.h"

namespace talver {

namespace {
const char* const kAmountFields[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};
}

void RecordMarks::add(std::uint32_t record) {
    if (set_.contains(record)) return;
    list_.append(record);
    set_.insert(record);
}

void RecordMarks::remove(std::uint32_t record) {
    if (!set_.remove(record)) return;
    list_.removeOne(record);
}

void RecordMarks::clear() {
    list_.clear();
    set_.clear();
}

void RecordMarks::dropBeyond(std::uint32_t recordCount) {
    if (list_.isEmpty()) return;
    list_.removeIf([&](std::uint32_t r) {
        if (r <= recordCount) return false;
        set_.remove(r);
        return true;
    });
}

void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign) {
    for (std::size_t i = 0; i < 4; ++i)
        totals[i] += sign * static_cast<long double>(table.getDouble(kAmountFields[i]));
}

MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records) {
    MarkedAmounts totals{};
    const std::uint32_t saved = table.recNo();
    for (std::uint32_t r : records) {
        if (r == 0 || r > table.recordCount()) continue;
        table.go(r);
        addRecordAmounts(totals, table, 1);
    }
    table.go(saved);
    return totals;
}

bool isSpecialRecord(const dbf::Table& table) {
    return table.getTrimmed("NP").starts_with("9999");
}

bool failsMarkTest(int kind, const dbf::Table& record, dbf::Table& incomeKinds,
                   dbf::Table& benefitCodes) {
    const long long np = record.getInt("NP");
    const bool special = np == kTotalsNp || np == kDirectorNp || np == kAccountantNp;
    auto codeFails = [&](const char* field, dbf::Table& codes, bool income) {
        const long long code = record.getInt(field);
        if (special) return code != 0;
        try {
            const long long year = record.getInt("RIK"), quarter = record.getInt("PERIOD");
            return income ? !IsValidIncomeKind(codes, code, year, quarter)
                          : !IsValidBenefitCode(codes, code, year, quarter);
        } catch (const ProgramError&) {
            return true; // no quarter to test the code against
        }
    };
    switch (kind) {
    case 0:
        return !IsValidTin(record);
    case 1:
        return codeFails("OZN_DOX", incomeKinds, true);
    case 2:
        return codeFails("OZN_PILG", benefitCodes, false);
    case 3:
        return special ? record.getInt("OZNAKA") != 0 : record.getInt("OZNAKA") > 1;
    default:
        return false;
    }
}

QList<std::uint32_t> recordsFailingTest(int kind, dbf::Table& table,
                                        const std::vector<std::uint32_t>& rows,
                                        dbf::Table& incomeKinds, dbf::Table& benefitCodes,
                                        Progress& progress, bool* stopped) {
    QList<std::uint32_t> found;
    if (stopped) *stopped = false;
    long long step = 0;
    for (std::uint32_t r : rows) {
        if (progress.ProgressStep(++step)) {
            if (stopped) *stopped = true;
            break;
        }
        table.go(r);
        if (failsMarkTest(kind, table, incomeKinds, benefitCodes)) found.append(r);
    }
    return found;
}

} // namespace talver
