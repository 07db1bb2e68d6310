// Writes a made-up program folder: settings, the three reference tables and one report with a
// few faults for the check to find. For screenshots and trying the program by hand; every name
// and number in it is invented.
#include "core/settings.h"
#include "dbf/table.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <cstdio>
#include <string>

using namespace talver;

namespace {

// With 15 surnames and 6 initials, both picked by remainder, a full name first repeats after 30
// persons. Person 15 shares the surname of person 0 but gets initials 3 instead of 0.
const char* const kSurnames[] = {"Коваленко", "Бондар",   "Ткаченко", "Мельник",    "Шевчук",
                                 "Кравець",   "Олійник",  "Лисенко",  "Руденко",    "Савчук",
                                 "Гончар",    "Марченко", "Левчук",   "Захарченко", "Поліщук"};
const char* const kInitials[] = {"І.П.", "О.М.", "Н.В.", "С.Г.", "Т.А.", "В.Д."};

// The same person always gets the same number, which ties report records to staff rows: person 1
// gives 2710007331.
std::string tinOf(int person) {
    // Ten digits for every person the demo makes (fewer than 1,000,000).
    std::string tin = std::to_string(2710000000LL + person * 7331LL);
    return tin.size() < 10 ? std::string(10 - tin.size(), '0') + tin : tin;
}

// The code and name columns are parameters because the two code tables call them differently. Each
// row starts on 1 January 2004, the year of the report.
void fillCodes(const QString& path, const TableLayout& layout, const char* codeField,
               const char* nameField, const QList<QPair<int, QString>>& rows) {
    CreateTableFromLayout(path, layout);
    dbf::Table t;
    t.open(path.toStdString());
    for (const auto& [code, name] : rows) {
        t.append();
        t.setInt(codeField, code);
        t.setString(nameField, toDbf(name));
        t.setDate("D_BEGIN", {2004, 1, 1});
        t.post();
    }
    t.close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: talver-demo FOLDER\n", stderr);
        return 2;
    }
    // The closing slash lets file names be appended directly below.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    QDir().mkpath(folder + "DATA");

    writeCompanyCode(folder + "talver.ini", QStringLiteral("12345678"));
    {
        // The block ends the life of the QSettings object, whose destructor writes pending values
        // to the file.
        QSettings ini(folder + "talver.ini", SettingsFormat());
        ini.beginGroup("Properties");
        ini.setValue("Name", QStringLiteral("ТОВ Приклад"));
        ini.setValue("NameNal", QStringLiteral("ДПІ у Зразковому районі"));
        ini.setValue("KodNal", QStringLiteral("2614"));
        ini.setValue("NameDir", QStringLiteral("Вигаданий В.В."));
        // Persons 900 and 901 lie outside the staff range, so these two numbers match no staff
        // row.
        ini.setValue("TinDir", QString::fromStdString(tinOf(900)));
        ini.setValue("TelDir", QStringLiteral("1234567"));
        ini.setValue("NameBux", QStringLiteral("Уявна У.У."));
        ini.setValue("TinBux", QString::fromStdString(tinOf(901)));
        ini.setValue("TelBux", QStringLiteral("7654321"));
        ini.setValue("Stat", QStringLiteral("18"));
        ini.setValue("Sovm", QStringLiteral("2"));
        ini.endGroup();
    }

    // The report uses kinds 1 and 5 from this list; its faulty kind 77 must stay absent here.
    fillCodes(folder + "ozn.dbf", IncomeKindLayout(), "OZN_DOX", "NAME_SHOT",
              {{1, QStringLiteral("Заробітна плата")},
               {2, QStringLiteral("Цивільно-правовий договір")},
               {3, QStringLiteral("Дивіденди")},
               {5, QStringLiteral("Матеріальна допомога")}});
    fillCodes(folder + "lgt.dbf", BenefitLayout(), "KOD_P", "NAME_P",
              {{0, QStringLiteral("Без пільги")},
               {1, QStringLiteral("Податкова соціальна пільга")},
               {2, QStringLiteral("Пільга для одного з батьків")}});

    // Both loops below run over this count, so person p in the report is row p of the staff table.
    const int people = 18;
    CreateTableFromLayout(folder + "spr.dbf", StaffLayout());
    {
        dbf::Table t;
        t.open((folder + "spr.dbf").toStdString());
        for (int p = 0; p < people; ++p) {
            t.append();
            t.setString("TIN", tinOf(p));
            t.setString("TABN", std::to_string(101 + p));
            t.setString("SURN", toDbf(QString::fromUtf8(kSurnames[p % 15]) + ' ' +
                                      QString::fromUtf8(kInitials[p % 6])));
            // Days stop at 28, so the date is valid in every month, and the years 2001 to 2003
            // come before the report. Person 17 gets 18 June 2003.
            t.setDate("D_PRIYN", {2001 + p % 3, 1 + p % 12, 1 + p % 28});
            t.post();
        }
        t.close();
    }

    const QString report = folder + "DATA/DA26140101.1";
    CreateTableFromLayout(report, ReportLayout());
    dbf::Table t;
    t.open(report.toStdString());
    int np = 1;
    for (int p = 0; p < people; ++p) {
        // Each person gets a record of kind 1, and every fourth one a second of kind 5; 0 only
        // marks that there is none. For 18 persons that makes 18 + 5 = 23 records.
        for (int kind : {1, p % 4 == 0 ? 5 : 0}) {
            if (kind == 0) continue;
            // Kind 1 grows with the person, from 3000 for person 0 to 5133.5 for person 17; kind 5
            // is a flat 400.
            const double income = kind == 1 ? 3000 + p * 125.5 : 400;
            t.append();
            // Counted after the skip above, so the numbers run from 1 to 23 without gaps.
            t.setInt("NP", np++);
            t.setInt("PERIOD", 1);
            t.setInt("RIK", 2004);
            t.setString("KOD", "12345678");
            t.setInt("TYP", 0);
            // Two faults for the check: a short identification number and an unknown kind.
            t.setString("TIN", p == 5 ? std::string("27100") : tinOf(p));
            t.setDouble("S_NAR", income);
            t.setDouble("S_DOX", income);
            // Both amounts are 13 percent of the income, 390 for 3000, and are passed on
            // unrounded.
            t.setDouble("S_TAXN", income * 0.13);
            t.setDouble("S_TAXP", income * 0.13);
            // Neither 5 nor 9 is divisible by 4, so each fault falls on a single record: number 8
            // has the short TIN and number 13 the unknown kind.
            t.setInt("OZN_DOX", p == 9 ? 77 : kind);
            // Both values exist in lgt.dbf, so this column adds no unknown code.
            t.setInt("OZN_PILG", p % 3 == 0 ? 1 : 0);
            t.post();
        }
    }
    t.close();
    std::printf("%s\n", report.toLocal8Bit().constData());
    return 0;
}
