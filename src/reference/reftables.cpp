/*
 * Opens the staff, income kind and benefit tables of one program folder, and closes them again. A
 * small descriptor gives each table its file name, backup name, layout and texts; one shared
 * routine works from it to create a missing file, compare its structure with the layout and open
 * it. The staff list has extra steps around that: its index file is removed first, the user may
 * import a ready table instead of an empty one, and the orders are built once the table is open.
 * Closing removes the index again, so each start builds it anew.
 */
#include "reference/reftables.h"

#include "core/errors.h"
#include "core/folders.h"
#include "core/interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talver {

QString programFile(const QString& folder, const QString& name) {
    return FileInFolder(folder, name);
}

namespace {

// The context of the texts of this unit.
class RefTables {
    Q_DECLARE_TR_FUNCTIONS(RefTables)
};

// The two texts are kept untranslated, only marked for the translation tools, and are translated
// where they are shown, since these constants exist before a translator can be installed. That
// lookup uses the context "RefTables", which must match the one in the marks. The layout is a
// function to call, so it is not needed while the constants are set up.
struct TableKind {
    const char* file;
    const char* backup;
    const TableLayout& (*layout)();
    const char* createError;
    const char* openHeader;
};

const TableKind kStaff{"spr.dbf", "Spr.bak", &StaffLayout,
                       QT_TRANSLATE_NOOP("RefTables", "Ошибка создания справочника."),
                       QT_TRANSLATE_NOOP("RefTables", "Ошибка открытия справочника:\n\r")};
const TableKind kIncome{"ozn.dbf", "ozn.bak", &IncomeKindLayout,
                        QT_TRANSLATE_NOOP("RefTables", "Ошибка создания признаков дохода"),
                        QT_TRANSLATE_NOOP("RefTables", "Ошибка открытия признаков дохода:\n\r")};
const TableKind kBenefit{"lgt.dbf", "lgt.bak", &BenefitLayout,
                         QT_TRANSLATE_NOOP("RefTables", "Ошибка создания кодов льгот"),
                         QT_TRANSLATE_NOOP("RefTables", "Ошибка открытия кодов льгот:\n\r")};

void createEmpty(const QString& path, const TableKind& kind) {
    if (!CreateTableFromLayout(path, kind.layout()))
        throw ETmpTable(QCoreApplication::translate("RefTables", kind.createError));
}

// Steps shared by the three tables: create when missing, check the structure, open.
void openReference(dbf::Table& table, const QString& folder, const TableKind& kind, bool backup,
                   Interaction& ui, bool askForImport) {
    QString path = programFile(folder, QString::fromUtf8(kind.file));
    if (!QFileInfo::exists(path)) {
        bool imported = false;
        if (askForImport) {
            const MsgResult answer = ui.message(
                RefTables::tr("Стравочник списочного состава не заполнен"),
                RefTables::tr("Справочник списочного состава не заполнен. Можно создать пустой "
                              "справочник,\rчтобы заполнить его вручную, или попробовать найти "
                              "этот файл на диске, если\rВы заполняли его для Вальдерон.\r\r<ОК> "
                              "- искать готовый справоник (рекомендуется)\r<Отмена> - создать "
                              "пустой справочник"),
                MsgIcon::Question, MsgButtons::OkCancel);
            // The file search starts only after OK. Giving it up there ends the same way as Cancel
            // here: an empty table is created.
            imported = answer == MsgResult::Ok && ImportStaffList(folder, ui);
            // Looked up again, because the import may have changed what the folder holds.
            path = programFile(folder, QString::fromUtf8(kind.file));
        }
        if (!imported) createEmpty(path, kind);
    }
    makeWritable(path);
    // The user is told why, the table is kept aside under the backup name and an empty one takes
    // its place; false when it stays (no backups, or the backup name is taken).
    auto setAside = [&](const QString& why) {
        // The message comes before the backup check, so the user sees the reason even when the
        // table is not moved.
        ui.message(QString(), QCoreApplication::translate("RefTables", kind.openHeader) + why,
                   MsgIcon::None);
        if (!backup) return false;
        const QString backupName = QString::fromUtf8(kind.backup);
        // A taken backup name keeps the old table in use, unchanged.
        if (QFileInfo::exists(programFile(folder, backupName)) ||
            !QFile::rename(path, QDir(folder).filePath(backupName)))
            return false;
        // The rename has freed the path, so the empty table takes the very name that is opened
        // afterwards.
        createEmpty(path, kind);
        return true;
    };
    QString differences;
    // The result is not used: a table with another structure that could not be set aside is opened
    // as it is. A failed check that names no differences is left to the open below, which reports
    // its own error.
    if (!CheckTableLayout(path, kind.layout(), differences) && !differences.isEmpty())
        setAside(differences);
    try {
        table.open(path.toStdString());
    } catch (const dbf::Error& e) {
        // A damaged table (cut short, not a table at all) would lock the user out at every start.
        if (e.code() == dbf::Error::Code::InUse || !setAside(QString::fromUtf8(e.what()))) throw;
        table.open(path.toStdString());
    }
}

} // namespace

void ReferenceTables::OpenStaffList(bool backup, Interaction& ui) {
    const QString index = programFile(folder_, QStringLiteral("spr.nsx"));
    if (QFileInfo::exists(index)) {
        // The index of a copy that holds the staff list stays: this start is refused.
        try {
            dbf::Table probe;
            probe.open(programFile(folder_, QStringLiteral("spr.dbf")).toStdString());
        } catch (const dbf::Error& e) {
            // Other errors, such as a missing or damaged table, are passed over, since
            // openReference meets the same state below and deals with it.
            if (e.code() == dbf::Error::Code::InUse) throw;
        }
        QFile::remove(index);
    }
    openReference(tblSpr, folder_, kStaff, backup, ui, true);
    tblSpr.setCentury(true);
    // The orders kept in sprOrders are built on the open table, so this must follow openReference,
    // and indexes already open are closed first.
    tblSpr.closeIndexes();
    sprOrders = BuildStaffTags(tblSpr);
}

void ReferenceTables::OpenIncomeKinds(bool backup, Interaction& ui) {
    openReference(tblOzn, folder_, kIncome, backup, ui, false);
}

void ReferenceTables::OpenBenefitCodes(bool backup, Interaction& ui) {
    openReference(tblLgt, folder_, kBenefit, backup, ui, false);
}

// The tables are closed before the index is deleted, as the staff table may still hold that file.
// An index that is not there counts as success.
bool ReferenceTables::closeAll() {
    tblSpr.close();
    tblOzn.close();
    tblLgt.close();
    const QString index = programFile(folder_, QStringLiteral("spr.nsx"));
    return !QFileInfo::exists(index) || QFile::remove(index);
}

QString FindOtherInstallation() {
    for (const QString& base : {QDir::homePath(), QStringLiteral("/opt")}) {
        const QDir dir(base);
        // Sorted by name, so the first match is the same on each run. The pattern ignores letter
        // case, and files match as well as folders: with "a8dr" and "b8DR" present, "a8dr" is
        // returned.
        const QStringList found = dir.entryList(
            {QStringLiteral("*8dr*")}, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        if (!found.isEmpty()) return dir.filePath(found.first());
    }
    return {};
}

// Asks until a table is in place or the user gives up. Cancelling the file dialog leads to a
// question, where No opens the dialog again; after a failed copy, anything but OK ends the loop.
// The caller creates the empty table when this returns false.
bool ImportStaffList(const QString& programFolder, Interaction& ui) {
    FileDialogRequest request;
    request.title = RefTables::tr("Поиск справочника списочного состава");
    request.filter = RefTables::tr("Справочник списочного состава (spr.dbf)|spr.dbf");
    request.defaultSuffix = QStringLiteral("dbf");
    request.mustExist = true;
    const QString other = FindOtherInstallation();
    if (!other.isEmpty()) {
        request.folder = other + QLatin1Char('/');
        request.proposedName = other + QStringLiteral("/spr.dbf");
    }
    const QString target = QDir(programFolder).filePath(QStringLiteral("spr.dbf"));
    bool imported = false;
    for (;;) {
        const QString chosen = ui.openFile(request);
        if (!chosen.isEmpty()) {
            // Choosing the table already in the folder must not delete it before the copy, hence
            // the comparison of resolved paths. A path that does not exist resolves to an empty
            // text, so a missing target differs from an existing chosen file and the copy is made.
            if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
                // QFile::copy does not overwrite, so the old file goes first.
                QFile::remove(programFile(programFolder, QStringLiteral("spr.dbf")));
                QFile::copy(chosen, target);
            }
            // Judged by the target being there, so a chosen file that is already the target also
            // counts as imported.
            if (QFileInfo::exists(target)) {
                imported = true;
                break;
            }
            const MsgResult again = ui.message(
                RefTables::tr("Нет доступа к файлу"),
                RefTables::tr("Не удается импортировать файл '%1'. \r\rПовторить попытку?")
                    .arg(chosen),
                MsgIcon::Warning, MsgButtons::OkCancel);
            if (again != MsgResult::Ok) break;
        } else {
            const MsgResult giveUp =
                ui.message(RefTables::tr("Создание справочника"),
                           RefTables::tr("Отказаться от импорта и создать пустой справочник?"),
                           MsgIcon::Question, MsgButtons::YesNo);
            if (giveUp == MsgResult::Yes) break;
        }
    }
    if (imported)
        ui.message(RefTables::tr("Файл импортирован"),
                   RefTables::tr("Справочник списочного состава успешно импортирован."),
                   MsgIcon::Information);
    return imported;
}

} // namespace talver
