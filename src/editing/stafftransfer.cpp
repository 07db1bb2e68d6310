/*
 * Carries people both ways between the staff list and a quarterly report, and asks for the
 * report's year and quarter. Towards the report, records are copied by record number and their
 * dates filtered by the quarter rules. Towards the staff list, marked records are matched by TIN
 * and only unknown ones are added. Both loops work on the caller's open tables, so they save the
 * cursor or modes they change and restore them before returning or rethrowing.
 */
#include "editing/stafftransfer.h"

#include "core/progress.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include <QCoreApplication>

namespace talver {

namespace {

// Exists only to give the free functions below a tr() with its own translation context.
class StaffTransfer {
    Q_DECLARE_TR_FUNCTIONS(StaffTransfer)
};

} // namespace

// Integer division groups the months by three: 3 gives 2 / 3 + 1 = 1, 4 gives 3 / 3 + 1 = 2, 12
// gives 11 / 3 + 1 = 4. Expects a month from 1 to 12.
int QuarterOfMonth(int month) {
    return (month - 1) / 3 + 1;
}

dbf::Date HireDateInReport(const dbf::Date& hired, int quarter, int year) {
    // For quarter 2 of 2023 a hiring in May 2023 is kept, while one in July 2023 or May 2022 gives
    // an empty date.
    if (hired.isNull() || hired.year != year || QuarterOfMonth(hired.month) != quarter) return {};
    return hired;
}

dbf::Date DismissalDateInReport(const dbf::Date& dismissed, int quarter, int year) {
    if (dismissed.isNull()) return {};
    if (dismissed.year < year) return dismissed;
    // Earlier quarters of the same year count too: for quarter 2 of 2023, February 2023 is kept
    // and July 2023 is not. Any earlier year has already been accepted above.
    if (dismissed.year == year && QuarterOfMonth(dismissed.month) <= quarter) return dismissed;
    return {};
}

std::optional<ReportPeriod> PeriodOfFirstRecord(dbf::Table& report) {
    report.goTop();
    if (report.eof() || report.isBlank("RIK")) return std::nullopt;
    const long long quarter = report.getInt("PERIOD"), year = report.getInt("RIK");
    // The range is checked on the wide values, so the narrowing to int below cannot lose anything.
    if (quarter < 1 || quarter > 4 || year < 2000 || year > 2100) return std::nullopt;
    return ReportPeriod{int(quarter), int(year)};
}

int AppendStaffRecords(dbf::Table& report, dbf::Table& staff,
                       const QList<std::uint32_t>& staffRecords, const Requisites& requisites,
                       const ReportPeriod& period) {
    const std::uint32_t staffBack = staff.recNo();
    const std::string kod = toDbf(requisites.Kod);
    // Field positions are looked up once here instead of by name for each record.
    const int sTabn = staff.fieldIndex("TABN"), sSurn = staff.fieldIndex("SURN"),
              sPilg = staff.fieldIndex("OZN_PILG"), sTin = staff.fieldIndex("TIN"),
              sHired = staff.fieldIndex("D_PRIYN"), sGone = staff.fieldIndex("D_ZVILN");
    const int rTabn = report.fieldIndex("TABN"), rName = report.fieldIndex("FULLNAME"),
              rPilg = report.fieldIndex("OZN_PILG"), rTin = report.fieldIndex("TIN"),
              rKod = report.fieldIndex("KOD"), rTyp = report.fieldIndex("TYP"),
              rPeriod = report.fieldIndex("PERIOD"), rRik = report.fieldIndex("RIK"),
              rHired = report.fieldIndex("D_PRIYN"), rGone = report.fieldIndex("D_ZVILN");
    int added = 0;
    // The former mode is kept because the caller may already have switched fast mode on; both
    // exits put it back.
    const bool wasFast = report.fastMode();
    report.setFastMode(true);
    try {
        for (const std::uint32_t record : staffRecords) {
            // Numbers outside the table are passed over, so the returned count can be smaller than
            // the list.
            if (record == 0 || record > staff.recordCount()) continue;
            staff.go(record);
            report.append();
            report.setString(rTabn, staff.rawField(sTabn));
            report.setString(rName, staff.rawField(sSurn));
            // A blank mark stays blank in the report instead of turning into a number.
            if (staff.isBlank(sPilg))
                report.setBlank(rPilg);
            else
                report.setInt(rPilg, staff.getInt(sPilg));
            report.setString(rTin, staff.rawField(sTin));
            report.setString(rKod, kod);
            report.setInt(rTyp, requisites.Typ);
            report.setInt(rPeriod, period.quarter);
            report.setInt(rRik, period.year);
            report.setDate(rHired,
                           HireDateInReport(staff.getDate(sHired), period.quarter, period.year));
            report.setDate(
                rGone, DismissalDateInReport(staff.getDate(sGone), period.quarter, period.year));
            report.post();
            ++added;
        }
        report.setFastMode(wasFast);
    } catch (...) {
        // Drops only the record being filled; those posted before the error remain in the report.
        if (report.state() != dbf::EditState::Browse) report.cancel();
        report.setFastMode(wasFast);
        // Zero means there was no current record to return to.
        if (staffBack) staff.go(staffBack);
        throw;
    }
    if (staffBack) staff.go(staffBack);
    return added;
}

QString ExportQuestionText() {
    return StaffTransfer::tr("Сейчас данные из отмеченных записей будут\r\n"
                             "добавлены в справочник списочного состава.");
}

QString ExportCaption() {
    return StaffTransfer::tr("Экспорт отмеченных");
}

QString ExportDoneText(int added) {
    return StaffTransfer::tr("Передача данных завершена\r\nДобавлено новых записей: %n", nullptr,
                             added);
}

int ExportToStaffList(dbf::Table& report, int reportTinOrder,
                      const QList<std::uint32_t>& markedRecords, dbf::Table& staff,
                      int staffTinOrder, Progress& progress) {
    const std::uint32_t reportBack = report.recNo(), staffBack = staff.recNo();
    const int reportOrder = report.setOrder(reportTinOrder);
    const int staffOrder = staff.setOrder(staffTinOrder);
    const bool soft = staff.softSeek();
    staff.setSoftSeek(false);
    int added = 0;
    // Shared by the normal and the error exit. An unfinished staff record is cancelled first,
    // before the order and position are changed; each order is put back before its table's
    // position.
    auto restore = [&] {
        if (staff.state() != dbf::EditState::Browse) staff.cancel();
        staff.setSoftSeek(soft);
        staff.setOrder(staffOrder);
        if (staffBack) staff.go(staffBack);
        report.setOrder(reportOrder);
        if (reportBack) report.go(reportBack);
    };
    try {
        ProgressScope scope(progress, markedRecords.size());
        std::string previous; // the TIN of the record before, blank at the start
        for (qsizetype i = 0; i < markedRecords.size(); ++i) {
            // A stop ends the loop without undoing it: records already added stay and are counted.
            if (progress.ProgressStep(i)) break;
            const std::uint32_t record = markedRecords[i];
            if (record == 0 || record > report.recordCount()) continue;
            report.go(record);
            std::string tin = report.getString("TIN");
            // Catches neighbours only. With marks A, A, B, A and A unknown to the staff list, the
            // first A is added, the second is skipped here, and the last is found by the seek
            // below, because the first was posted.
            if (fromDbfTrimmed(tin) == fromDbfTrimmed(previous)) continue;
            previous = tin;
            // Relies on the TIN order set above; a person already listed is left unchanged, dates
            // included.
            if (staff.seek(tin)) continue;
            staff.append();
            staff.setString("TIN", tin);
            staff.setDate("D_PRIYN", report.getDate("D_PRIYN"));
            staff.setDate("D_ZVILN", report.getDate("D_ZVILN"));
            staff.post();
            ++added;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return added;
}

int AskYear(ChoiceAsker& asker, const QDate& today) {
    QStringList years;
    // Gives 21 years with the current one at position 10, the default passed below: for 2024 the
    // list runs from 2014 to 2034, and position 10 is 2024.
    for (int y = today.year() - 10; y <= today.year() + 10; ++y) years << QString::number(y);
    const int chosen =
        asker.AskChoice(StaffTransfer::tr("Проверка файла"),
                        StaffTransfer::tr("Укажите ГОД для всех записей"), years, false, 10);
    return chosen < 0 ? 0 : years.value(chosen).toInt();
}

int AskQuarter(ChoiceAsker& asker, const QDate& today) {
    const QStringList quarters{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4")};
    // Positions count from 0, hence the minus one: August is quarter 3, so position 2, the answer
    // "3", is preselected.
    const int chosen = asker.AskChoice(StaffTransfer::tr("Проверка файла"),
                                       StaffTransfer::tr("Укажите КВАРТАЛ для всех записей"),
                                       quarters, false, QuarterOfMonth(today.month()) - 1);
    return chosen < 0 ? 0 : quarters.value(chosen).toInt();
}

} // namespace talver
