// The bulk fill of marked records ("Заполнить"): what the dialog hands over, its checks, the
// sum operations and the fill loop. No widgets here.
#pragma once

#include "core/interaction.h"
#include "dbf/table.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace talver {

class Progress;
struct Requisites;

// The four sums in the order the fill writes them.
enum SumField { SumNar, SumDox, SumTaxN, SumTaxP };
const char* SumFieldName(int sum);
// S_NAR and S_DOX are partners, and S_TAXN and S_TAXP.
int PartnerSum(int sum);
// The one word of a sum's value list that names its partner.
QString SumKeyword(int sum);

struct SumOperation {
    enum Kind { Clear, Partner, Assign, Add, Subtract, Multiply, Divide, Percent };
    Kind kind = Assign;
    double value = 0;
};
// From the operation list's text ("=", "+", "-", "*", "/", "%") and the value's text.
SumOperation MakeSumOperation(const QString& operation, const QString& value);

// A computation that cannot be done, as the user is told of it.
struct FillError {
    QString text;
    MsgIcon icon = MsgIcon::Warning;
};
// The new value of a field that holds `field` (an empty one counts as 0). Throws FillError.
double ComputeSum(const SumOperation& op, double field);

// The dialog's rows: which are checked, their texts and list positions (-1 none chosen).
struct FillInput {
    bool incomeKind = false;
    QString incomeKindText;
    bool benefit = false;
    QString benefitText;
    std::array<bool, 4> sum{}; // by SumField
    std::array<QString, 4> sumOperation;
    std::array<QString, 4> sumValue;
    bool deletion = false;
    int deletionIndex = -1;
    bool quarter = false;
    int quarterIndex = -1;
    bool year = false;
    QString yearText;
    bool kod = false;
    QString kodText;
    bool type = false;
    int typeIndex = -1;

    bool anyChecked() const;
};

// The checks of "&OK", in their order: the year, the sums, the income kind, the benefit code.
bool FillInputValid(const FillInput& in);

struct FillOutcome {
    bool stopped = false; // the caller puts the table back from its snapshot
    bool failed = false;  // `message` with `icon` is to be shown
    int filled = 0;       // records posted
    QString message;
    MsgIcon icon = MsgIcon::None;
};

// Fills the records in their order, one progress step before each (total n), each posted by
// the entry rules (empty numbers 0, an empty KOD and TYP from the requisites). A failure ends the
// loop with the failing record posted as far as it was written. The cursor is left on the last
// record visited.
FillOutcome FillRecords(dbf::Table& table, const QList<std::uint32_t>& records, const FillInput& in,
                        const Requisites& requisites, Progress& progress);

} // namespace talver
