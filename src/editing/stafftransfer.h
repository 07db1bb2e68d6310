// Moving people between the staff list and a report: the records added from the staff list,
// the quarter rules of their dates, the report's quarter and year, and the export of marked
// records into the staff list. No widgets here.
#pragma once

#include "dbf/table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace talver {

class Progress;
struct Requisites;

int QuarterOfMonth(int month);

// The staff dates as a report of quarter Q of year Y carries them: the hiring date when it falls
// in that quarter, the dismissal date when it is not later than that quarter; else empty.
dbf::Date HireDateInReport(const dbf::Date& hired, int quarter, int year);
dbf::Date DismissalDateInReport(const dbf::Date& dismissed, int quarter, int year);

struct ReportPeriod {
    int quarter = 0, year = 0;
};
// The quarter and year of the table's first record in its current order, when its PERIOD is
// 1 to 4 and its RIK (not empty) 2000 to 2100. The table is left on its first record.
std::optional<ReportPeriod> PeriodOfFirstRecord(dbf::Table& report);

// Appends one record per staff record, in the given order, filled from the staff list, the
// company's Kod and Typ and the period. The staff list and the report keep their positions.
// Returns the number of records appended.
int AppendStaffRecords(dbf::Table& report, dbf::Table& staff,
                       const QList<std::uint32_t>& staffRecords, const Requisites& requisites,
                       const ReportPeriod& period);

// The question before the export and its caption.
QString ExportQuestionText();
QString ExportCaption();
QString ExportDoneText(int added);

// The persons of the marked records (in marking order) whose TIN the staff list lacks become
// staff records with TIN, D_PRIYN and D_ZVILN. A marked record with the TIN of the record just
// before it is skipped. Both tables keep their order and position, also after an error; the
// loop reports to `progress` and stops when asked. Returns the count added.
int ExportToStaffList(dbf::Table& report, int reportTinOrder,
                      const QList<std::uint32_t>& markedRecords, dbf::Table& staff,
                      int staffTinOrder, Progress& progress);

// The question dialog of the year and the quarter: one choice from a list.
class ChoiceAsker {
public:
    virtual ~ChoiceAsker() = default;
    // The chosen position when confirmed, else -1.
    virtual int AskChoice(const QString& caption, const QString& message,
                          const QStringList& answers, bool cancelAllowed, int defaultPosition) = 0;
};

// The year (the current one ± 10, default the current) and the quarter (default the current
// one); 0 when closed without confirming.
int AskYear(ChoiceAsker& asker, const QDate& today);
int AskQuarter(ChoiceAsker& asker, const QDate& today);

} // namespace talver
