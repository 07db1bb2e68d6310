// The eighteen rules of the form, the validity tests of codes and identification numbers, and the
// check that counts the findings and builds the corrected copy in one pass.
#pragma once

#include "dbf/table.h"
#include "storage/layouts.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace talver {

class Progress;
class ReferenceTables;
struct Requisites;

struct Finding {
    QString Title;
    bool CountAll = false; // false: the counter stops at 1
    int Kind = 0; // 0 record limit, 1 repaired by the user, 2 year or quarter, 3 repaired by the
                  // correction
    QString Hint;
    int Count = 0;
};

constexpr int kRuleCount = 18;
using RuleTable = std::array<Finding, kRuleCount>;

// Rule numbers, the positions in the table.
enum CheckRule : int {
    RuleSpecialFields = 0,
    RuleHeads = 1,
    RuleTotalsSums = 2,
    RuleTotalsCount = 3,
    RuleNumbering = 4,
    RuleSpecialOrder = 5,
    RuleDuplicate = 6,
    RuleDismissal = 7,
    RuleHire = 8,
    RuleType = 9,
    RuleCode = 10,
    RuleYear = 11,
    RuleQuarter = 12,
    RuleMark = 13,
    RuleBenefit = 14,
    RuleIncome = 15,
    RuleTin = 16,
    RuleLimit = 17,
};

// The table as the program starts: titles, counting, kinds and hints, all counts 0.
RuleTable DefaultCheckRules();
// The program-wide table: it always describes the last check.
extern RuleTable CheckRules;

// Count grows by one when CountAll is set or Count is still 0.
void HitRule(RuleTable& rules, int rule);
void ResetCounts(RuleTable& rules);
// A finding as it is listed: the title in the user's language, followed by " (" Count ")" when
// Count is above 1. Title and Hint themselves stay the source texts.
QString FindingCaption(const Finding& rule);
// The hint in the user's language.
QString FindingHint(const Finding& rule);

constexpr long long kDirectorNp = 99991;
constexpr long long kAccountantNp = 99992;
constexpr long long kTotalsNp = 99999;

// True for NP 99999; otherwise the TIN must hold exactly ten digits.
bool IsValidTinText(long long np, std::string_view tin);
bool IsValidTin(const dbf::Table& record); // the current record

// Whether a validity range covers the quarter: D_BEGIN ≤ its first day and the first day of the
// next quarter < D_END (an empty D_END is 31.12.2999, an empty D_BEGIN never fails). Raises
// ProgramError for a quarter outside 1..4 or a year outside 1..9999.
bool IsValidForQuarter(long long year, long long quarter, dbf::Date begin, dbf::Date end);

// The first row in record order with the code decides. The tables' position is restored.
bool IsValidIncomeKind(dbf::Table& incomeKinds, long long code, long long year, long long quarter);
bool IsValidBenefitCode(dbf::Table& benefitCodes, long long code, long long year,
                        long long quarter);

// "20042" for 15.05.2004; empty for an empty date.
QString QuarterKey(dbf::Date date);
// RIK and PERIOD as decimal texts, one after the other.
QString PeriodText(long long year, long long quarter);

// What one check works on. `data` is the window's working copy (tblData, open exclusively, in
// browse state), `copy` the window's second table object (tblSource): it is closed for the check,
// receives the corrected copy at `copyFile` (the working copy with the extension "ret") and is
// opened again on its old file afterwards, when it was open and the file still exists.
struct CheckContext {
    dbf::Table& data;
    int orderTop; // the window's OrderTop
    dbf::Table& copy;
    QString copyFile;
    ReferenceTables& refs; // tblSpr with sprOrders.kod, tblOzn, tblLgt
    const Requisites& requisites;
    Progress& progress;
    RuleTable& rules = CheckRules;
    // When given, every hit of a rule with the working copy's record it was found on (0 for
    // what concerns the whole table), in the order found.
    std::vector<std::pair<int, std::uint32_t>>* hits = nullptr;
    // From this many records on, the pass reads its records ahead side by side (the same
    // findings and copy; tests lower it to compare the two ways).
    std::uint32_t readAheadRecords = 20000;
    // False for a working copy checked once and dropped (the command line): it may hold the TOP
    // tag alone, and after the check its tags are not built again nor their index file written.
    bool keepIndexTags = true;
    // True where one check is all the process does (the command line): the corrected copy's
    // room is taken at once. A window that checks again and again does better letting the copy
    // grow, in memory its earlier checks handed back.
    bool copyRoomAtOnce = false;
};

struct CheckResult {
    std::array<int, kRuleCount> counts{}; // also left in the rule table
    bool stopped = false;                 // the user pressed Esc during the pass
    QString failure;  // the text for the error message box; empty when the check ran through
    TagOrders orders; // the working copy's tags, built anew: store them in the window (none
                      // without keepIndexTags)
    long long year = 0, quarter = 0; // the report's year and quarter the check used
    bool failed() const { return !failure.isEmpty(); }
};

// Runs the check on the working copy. Afterwards the rule table holds the counts, the corrected
// copy lies at copyFile (WorkingLayout, no index file), the working copy has fresh tags (the
// order it had, on its first record) and the staff list its old order and row. A failure ends
// the check where it happens; the clean-up runs anyway and the text comes back in the result.
//
// The check command of the window does, in this order:
//   1. focus the grid; the window's cancel flag false; post a pending edit;
//   2. suspendDisplay(), ClearFilter(), UnmarkAll(), UpdateCounters(0);
//   3. r = CheckTable({tblData, OrderTop, tblSource, WithExtension(workingCopy(), "ret"), ...});
//   4. store r.orders in the Order* members; ApplyFilter(); resumeDisplay();
//   5. r.failed(): the error message box with r.failure, nothing else; r.stopped: nothing;
//      otherwise CheckResultsDialog::ShowFindings() and, when it returns true, the dialog with its
//      correction callback bound to this window (ApplyCorrection below).
CheckResult CheckTable(const CheckContext& context);

// The first field of the table, record by record in the natural order, that holds no value of
// its type (text in a number, a date that does not exist), named as the check names it: "Запись
// № n (NP x): поле F содержит не число «...»". Empty when every field holds one. The table's
// position is given back.
QString FirstInvalidValue(dbf::Table& table);

// Puts the check's corrected copy in place of the working copy: the current table becomes the
// undo snapshot, the tags are built anew and the order is restored; Saved becomes false. The
// window's frame around it (ClearFilter, suspend, the Order* members from the result,
// UpdateMenuItems, ApplyFilter, resume) is the caller's. Without the corrected copy, or when it
// cannot be put in place, raises ProgramError and the working copy stays as it was.
TagOrders ApplyCorrection(dbf::Table& working, bool& saved);

} // namespace talver
