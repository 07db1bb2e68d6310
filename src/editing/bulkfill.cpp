/*
 * Writes the same values and sum operations into a list of records. FillRecords() turns each sum's
 * sign and text into a SumOperation once, then takes the records one by one: edit, writeFields(),
 * fill the empty fields, post. ComputeSum() throws FillError for arithmetic that has no usable
 * result; that and the table's errors end the walk and come back in FillOutcome, while records
 * already posted stay written. FillRecords() does not check the texts itself, so FillInputValid()
 * has to accept them first.
 */
#include "editing/bulkfill.h"

#include "core/progress.h"
#include "document/fieldentry.h"
#include "reference/requisites.h"
#include "storage/codec.h"

#include <QCoreApplication>
#include <cmath>

namespace talver {

namespace {

// Never instantiated: it only gives tr() a context for the messages and keywords of the free
// functions below.
class BulkFill {
    Q_DECLARE_TR_FUNCTIONS(BulkFill)
};

// The position here is the sum index used throughout, also for sum, sumOperation and sumValue of
// FillInput, so the order must match the Sum constants.
const char* const kSumFields[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};

bool isNumber(const QString& text) {
    bool ok = false;
    parseNumberText(text, &ok);
    return ok;
}

bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// The code of a list text: its first two characters, blanks trimmed.
QString codeText(const QString& text) {
    // The cut comes before the trim: "1 abc" gives "1 " and then "1".
    return text.left(2).trimmed();
}

// Empty text leaves the field blank, not 0. Other text must already be known to be a whole number,
// as toLongLong() gives 0 for what it cannot read.
void setNumberText(dbf::Table& t, const char* field, const QString& text) {
    if (text.trimmed().isEmpty())
        t.setBlank(field);
    else
        t.setInt(field, text.trimmed().toLongLong());
}

// The four sums by their places in the table, looked up once for the walk (-1: not there).
using SumPlaces = std::array<int, 4>;

// A missing field raises no error here; place() does that when the sum is really used, so a table
// without it can still have the others filled.
SumPlaces sumPlaces(const dbf::Table& t) {
    SumPlaces at;
    for (int s = 0; s < 4; ++s) at[std::size_t(s)] = t.fieldIndex(kSumFields[s]);
    return at;
}

// The place of a sum; one the table lacks is refused by its name, as the table words it.
int place(const dbf::Table& t, const SumPlaces& at, int sum) {
    if (at[std::size_t(sum)] < 0) t.isBlank(kSumFields[sum]); // throws
    return at[std::size_t(sum)];
}

void writeSum(dbf::Table& t, const SumPlaces& at, int sum, const SumOperation& op) {
    switch (op.kind) {
    case SumOperation::Clear:
        t.setBlank(place(t, at, sum));
        return;
    case SumOperation::Partner: {
        const int partner = place(t, at, PartnerSum(sum));
        // A blank partner is copied as blank, not as zero. The partner is read as it stands, so
        // one with a lower index may already have been changed in this record.
        if (t.isBlank(partner))
            t.setBlank(place(t, at, sum));
        else
            t.setDouble(place(t, at, sum), t.getDouble(partner));
        return;
    }
    default: {
        const int field = place(t, at, sum);
        t.setDouble(field, ComputeSum(op, t.getDouble(field)));
        return;
    }
    }
}

void writeFields(dbf::Table& t, const FillInput& in, const std::array<SumOperation, 4>& ops,
                 const SumPlaces& at) {
    if (in.kod) t.setString("KOD", toDbf(in.kodText));
    // The input counts quarters from 0, the field from 1: index 2 is stored as 3.
    if (in.quarter) t.setInt("PERIOD", in.quarterIndex + 1);
    // A negative index leaves the field alone even when its box is checked.
    if (in.type && in.typeIndex >= 0) t.setInt("TYP", in.typeIndex);
    if (in.incomeKind) setNumberText(t, "OZN_DOX", codeText(in.incomeKindText));
    if (in.benefit) setNumberText(t, "OZN_PILG", codeText(in.benefitText));
    if (in.year) setNumberText(t, "RIK", in.yearText);
    if (in.deletion && in.deletionIndex >= 0) t.setInt("OZNAKA", in.deletionIndex);
    for (int s = 0; s < 4; ++s)
        if (in.sum[std::size_t(s)]) writeSum(t, at, s, ops[std::size_t(s)]);
}

} // namespace

const char* SumFieldName(int sum) {
    return kSumFields[sum];
}

int PartnerSum(int sum) {
    switch (sum) {
    case SumNar:
        return SumDox;
    case SumDox:
        return SumNar;
    case SumTaxN:
        return SumTaxP;
    default:
        return SumTaxN;
    }
}

// The word stands for the sum's partner, and two of the sums share one word. It is translated, so
// typed text has to be compared with this function's result, not with a literal.
QString SumKeyword(int sum) {
    switch (sum) {
    case SumNar:
        return BulkFill::tr("выплачен");
    case SumTaxN:
        return BulkFill::tr("перечислен");
    default:
        return BulkFill::tr("начислен");
    }
}

SumOperation MakeSumOperation(const QString& operation, const QString& value) {
    SumOperation op;
    // An empty value clears the sum whatever the sign.
    if (value.isEmpty()) {
        op.kind = SumOperation::Clear;
        return op;
    }
    // Only the first character counts; no sign, or one not listed below, means assignment.
    const QChar sign = operation.isEmpty() ? QLatin1Char('=') : operation.at(0);
    // A keyword (the partner sum) is the only text with letters the dialog lets through.
    const bool keyword =
        value == SumKeyword(SumNar) || value == SumKeyword(SumTaxN) || value == SumKeyword(SumDox);
    if (sign == u'=' && keyword) {
        op.kind = SumOperation::Partner;
        return op;
    }
    bool ok = false;
    op.value = parseNumberText(value, &ok);
    switch (sign.unicode()) {
    case '+':
        op.kind = SumOperation::Add;
        break;
    case '-':
        op.kind = SumOperation::Subtract;
        break;
    case '*':
        op.kind = SumOperation::Multiply;
        break;
    case '/':
        op.kind = SumOperation::Divide;
        break;
    case '%':
        op.kind = SumOperation::Percent;
        break;
    default:
        op.kind = SumOperation::Assign;
        break;
    }
    return op;
}

double ComputeSum(const SumOperation& op, double f) {
    const double v = op.value;
    double result = f;
    switch (op.kind) {
    case SumOperation::Assign:
        result = v;
        break;
    case SumOperation::Add:
        result = f + v;
        break;
    case SumOperation::Subtract:
        result = f - v;
        break;
    case SumOperation::Multiply:
        result = f * v;
        break;
    case SumOperation::Divide:
        // Caught before dividing, so that 0 / 0 and 5 / 0 get their own messages.
        if (v == 0) {
            if (f == 0) throw FillError{BulkFill::tr("Недопустимая операция."), MsgIcon::Warning};
            throw FillError{BulkFill::tr("Деление на ноль."), MsgIcon::Information};
        }
        result = f / v;
        break;
    case SumOperation::Percent:
        // The result is the percentage itself, not a sum raised by it: 200 with 20 gives 40.
        result = f * v / 100;
        break;
    case SumOperation::Clear:
    case SumOperation::Partner:
        break;
    }
    // NaN is tested first because it is not finite either and would otherwise be reported as an
    // overflow.
    if (std::isnan(result))
        throw FillError{BulkFill::tr("Недопустимая операция."), MsgIcon::Warning};
    if (!std::isfinite(result))
        throw FillError{BulkFill::tr("Переполнение при операции с плавающей точкой."),
                        MsgIcon::Warning};
    return result;
}

bool FillInput::anyChecked() const {
    return incomeKind || benefit || sum[0] || sum[1] || sum[2] || sum[3] || deletion || quarter ||
           year || kod || type;
}

// Only checked items are looked at, and empty text passes since it clears the field. A sum also
// accepts a keyword, but only its own.
bool FillInputValid(const FillInput& in) {
    if (in.year && !in.yearText.isEmpty() && !isWholeNumber(in.yearText)) return false;
    for (int s = 0; s < 4; ++s) {
        const QString& value = in.sumValue[std::size_t(s)];
        if (in.sum[std::size_t(s)] && !value.isEmpty() && value != SumKeyword(s) &&
            !isNumber(value))
            return false;
    }
    if (in.incomeKind && !in.incomeKindText.isEmpty() &&
        !isWholeNumber(codeText(in.incomeKindText)))
        return false;
    if (in.benefit && !in.benefitText.isEmpty() && !isWholeNumber(codeText(in.benefitText)))
        return false;
    return true;
}

FillOutcome FillRecords(dbf::Table& table, const QList<std::uint32_t>& records, const FillInput& in,
                        const Requisites& requisites, Progress& progress) {
    FillOutcome out;
    std::array<SumOperation, 4> ops;
    for (int s = 0; s < 4; ++s)
        ops[std::size_t(s)] =
            MakeSumOperation(in.sumOperation[std::size_t(s)], in.sumValue[std::size_t(s)]);
    const SumPlaces at = sumPlaces(table);
    auto fail = [&out](const QString& text, MsgIcon icon) {
        out.failed = true;
        out.message = text;
        out.icon = icon;
    };
    // Counted after post() returns, so a refused record is not in filled.
    auto post = [&] {
        FillEmptyFields(table, requisites);
        table.post();
        ++out.filled;
    };
    ProgressScope scope(progress, records.size());
    long long i = 0;
    try {
        // The records written and the tags computed once, after the walk.
        table.setBatchMode(true);
        for (std::uint32_t r : records) {
            // Asked before the record is touched, so a stop leaves nothing half written.
            if (progress.ProgressStep(i++)) {
                out.stopped = true;
                break;
            }
            table.go(r);
            table.edit();
            writeFields(table, in, ops, at);
            post();
        }
    } catch (const FillError& e) {
        fail(e.text, e.icon);
    } catch (const dbf::Error& e) {
        // A value too wide for its field is named as such; the rest is the table's fault.
        if (e.code() == dbf::Error::Code::Field)
            fail(QString::fromUtf8(e.what()), MsgIcon::Warning);
        else
            fail(BulkFill::tr("Ошибка открытия таблицы."), MsgIcon::Warning);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), MsgIcon::Warning);
    }
    // An error in writeFields() or post() can leave the record in edit. It is posted with the
    // fields written so far, and counted; if that fails too, it is cancelled. The first message is
    // kept.
    if (table.state() != dbf::EditState::Browse) {
        try {
            post();
        } catch (const std::exception&) {
            table.cancel();
            if (!out.failed) fail(BulkFill::tr("Ошибка открытия таблицы."), MsgIcon::Warning);
        }
    }
    // Batch mode is ended after a stop or a failure too. An error here is reported only when the
    // walk itself had none.
    try {
        table.setBatchMode(false);
    } catch (const std::exception&) {
        if (!out.failed) fail(BulkFill::tr("Ошибка открытия таблицы."), MsgIcon::Warning);
    }
    return out;
}

} // namespace talver
