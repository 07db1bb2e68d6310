#include "storage/documents.h"

#include "core/errors.h"
#include "storage/codec.h"
#include "storage/layouts.h"
#include "storage/staffbytin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <optional>

namespace talver {

namespace {

// The context of the texts of this unit.
class Documents {
    Q_DECLARE_TR_FUNCTIONS(Documents)
};

QString convertedSuffix() {
    return Documents::tr(" (преобразован из %1)");
}

} // namespace

QString FilterCaptionSuffix() {
    return Documents::tr(" (фильтр)");
}

QString ConvertedCaption(const QString& file, const QString& from) {
    return file + convertedSuffix().arg(from);
}

QString ShortCaption(const QString& text) {
    // Only the suffixes the window adds to its caption are cut: a file or folder name may hold
    // brackets of its own. A caption made before a change of language has the source's.
    QString head = text;
    const QString converted = convertedSuffix();
    const QString shownMark = converted.left(converted.indexOf(QLatin1String("%1")));
    qsizetype at = shownMark.isEmpty() ? -1 : head.indexOf(shownMark);
    if (at < 0) at = head.indexOf(QStringLiteral(" (преобразован из "));
    if (at >= 0) {
        head.truncate(at);
    } else {
        for (const QString& suffix : {FilterCaptionSuffix(), QStringLiteral(" (фильтр)")}) {
            if (!head.endsWith(suffix)) continue;
            head.chop(suffix.size());
            break;
        }
    }
    head.remove(QLatin1Char('&'));
    return head.trimmed();
}

std::string PadRight(std::string text, size_t length) {
    if (text.size() < length) text.append(length - text.size(), ' ');
    return text;
}

namespace {

bool existsIgnoringCase(const QStringList& entries, const QString& name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

QString NextNonameName(const QString& folder, const QStringList& openCaptions) {
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto taken = [&](int n) {
        return existsIgnoringCase(entries, QStringLiteral("NONAME%1.dbf").arg(n));
    };
    int n = 1;
    while (n < 100 && taken(n)) ++n;
    if (n >= 100) return {};
    int bound = 0;
    for (const QString& caption : openCaptions) {
        if (!caption.startsWith(QLatin1String("NONAME"))) continue;
        bool ok = false;
        int number = caption.mid(6, 2).toInt(&ok);
        if (!ok) number = caption.mid(6, 1).toInt(&ok);
        if (ok) bound = std::max(bound, number + 1);
    }
    n = std::max(n, bound);
    // Never hand out the name of a file that exists: a conversion would overwrite it.
    while (n < 100 && taken(n)) ++n;
    if (n >= 100) return {};
    return QStringLiteral("NONAME%1.DBF").arg(n);
}

QString MakeTempFileName(const QString& folder, const QString& prefix) {
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open()) throw EFile(Documents::tr("Ошибка создания временного файла %1").arg(prefix));
    const QString name = file.fileName();
    file.close();
    QFile::remove(name);
    return name;
}

QString WithExtension(const QString& file, const QString& extension) {
    const QFileInfo info(file);
    const QString base =
        info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QLatin1Char('.') + extension);
}

QStringList CompanionFiles(const QString& workingCopy) {
    QStringList files;
    for (const char* ext : {"nsx", "unt", "uni", "ret", "rei", "src", "blk"})
        files << WithExtension(workingCopy, QString::fromLatin1(ext));
    return files;
}

void DeleteCompanionFiles(const QString& workingCopy) {
    for (const QString& f : CompanionFiles(workingCopy)) QFile::remove(f);
}

QString SourceNameFile(const QString& workingCopy) {
    return WithExtension(workingCopy, QStringLiteral("src"));
}

void WriteSourceName(const QString& workingCopy, const QString& source) {
    // Complete or not there at all: a name cut short could name another file.
    QSaveFile file(SourceNameFile(workingCopy));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QFileInfo(source).absoluteFilePath().toUtf8() + '\n');
    if (!file.commit()) QFile::remove(SourceNameFile(workingCopy));
}

QString ReadSourceName(const QString& workingCopy) {
    constexpr qint64 kLongest = 4096; // a path no file system takes is no name
    QFile file(SourceNameFile(workingCopy));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kLongest + 1);
    if (bytes.size() > kLongest || !bytes.endsWith('\n')) return {};
    const QString name = QString::fromUtf8(bytes.chopped(1));
    if (name.contains(QLatin1Char('\n')) || name.contains(QChar(0)) ||
        !QFileInfo(name).isAbsolute() || name.toUtf8() != bytes.chopped(1))
        return {};
    return name;
}

QString BulkMarkFile(const QString& workingCopy) {
    return WithExtension(workingCopy, QStringLiteral("blk"));
}

void SetBulkMark(const QString& workingCopy, bool on) {
    if (!on) {
        QFile::remove(BulkMarkFile(workingCopy));
        return;
    }
    // An empty file: it takes no room on the disk, and only its presence counts. One that
    // cannot be made costs only the question after a crash.
    QFile mark(BulkMarkFile(workingCopy));
    (void)mark.open(QIODevice::WriteOnly);
}

bool HasBulkMark(const QString& workingCopy) {
    return QFileInfo(BulkMarkFile(workingCopy)).isFile();
}

QStringList FindLeftOverCopies(const QString& tempFolder, const QStringList& openCopies) {
    QStringList result;
    const QDir dir(tempFolder);
    for (const QString& name :
         dir.entryList({QStringLiteral("tbl*.tmp")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        const bool open = std::any_of(openCopies.begin(), openCopies.end(), [&](const QString& o) {
            return QFileInfo(o).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
        });
        if (!open) result << path;
    }
    return result;
}

qint64 EstimateRecordCount(qint64 fileSize) {
    return (fileSize - 577) / 137;
}

QString RecoveryQuestion(qint64 count) {
    return Documents::tr("Обнаружена несохраненная таблица 1ДФ.\r\nПриблизительное число записей "
                         "- %1.\r\nВосстановить?")
        .arg(count);
}

void DeleteNewTemps(const QString& tempFolder) {
    const QDir dir(tempFolder);
    for (const QString& name : dir.entryList({QStringLiteral("new*.tmp")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

QString SetAsideLeftOver(const QString& path) {
    QString target = WithExtension(path, QStringLiteral("bad"));
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = WithExtension(path, QString::number(n) + QStringLiteral(".bad"));
    return QFile::rename(path, target) ? target : QString();
}

bool IsOldReportFile(const QString& path) {
    std::uint32_t records = 0;
    try { // a file that cannot be read at all: the engine's reason, naming it
        records = dbf::Table::recordCountOf(path.toStdString());
    } catch (const dbf::Error& e) {
        throw ETmpTable(
            Documents::tr("Ошибка открытия таблицы:\n\r%1").arg(QString::fromUtf8(e.what())));
    }
    // Its records would all be read into memory first, for nothing a report can be.
    if (records > kMaxReadableRecords)
        throw ETmpTable(Documents::tr("Ошибка открытия таблицы:\n\rТаблица DBF слишком велика "
                                      "для отчёта: %1 (%2 записей; в отчёте их не больше %3)")
                            .arg(path)
                            .arg(records)
                            .arg(kMaxReportRecords));
    QString differences;
    if (CheckTableLayout(path, ReportLayout(), differences)) return false;
    if (CheckTableLayout(path, OldReportLayout(), differences)) return true;
    throw ETmpTable(Documents::tr("Ошибка открытия таблицы:\n\r%1").arg(differences));
}

bool LoadReport(dbf::Table& source, dbf::Table& working, dbf::Table& staff, int staffTinOrder,
                const std::function<bool(std::uint32_t)>& step) {
    struct Span {
        int from, to, width;
    };
    // Fields that follow each other in both layouts are copied as one block.
    std::vector<Span> spans;
    for (const auto& f : ReportLayout()) {
        const Span s{source.fieldOffset(f.name) - 1, working.fieldOffset(f.name) - 1, f.width};
        if (!spans.empty() && spans.back().from + spans.back().width == s.from &&
            spans.back().to + spans.back().width == s.to)
            spans.back().width += s.width;
        else
            spans.push_back(s);
    }
    const int tin = working.fieldOffset("TIN") - 1;
    const int tabn = working.fieldOffset("TABN") - 1;
    const int fullname = working.fieldOffset("FULLNAME") - 1;

    const int staffOrder = staff.setOrder(staffTinOrder);
    const bool softSeek = staff.softSeek();
    staff.setSoftSeek(false);
    const int staffTabn = staff.fieldIndex("TABN");
    const int staffSurn = staff.fieldIndex("SURN");
    // The staff field's first `width` bytes over the blanks of the record (a missing field
    // throws, as the look-up by name does).
    auto putStaffField = [&staff](char* to, int index, const char* name, size_t width) {
        if (index < 0) staff.getString(name);
        const std::string_view value = staff.rawField(index);
        std::copy_n(value.data(), std::min(width, value.size()), to);
    };
    // A report of at least as many records as the staff list has people: the staff fields by
    // identification number, taken in one walk of the list in its order (the first visible
    // person of a number, as a seek finds), cost less than a seek per record.
    const int staffTin = staff.fieldIndex("TIN");
    std::optional<StaffByTin> byTin;
    if (staffTin >= 0 && staffTabn >= 0 && staffSurn >= 0 &&
        StaffByTin::pays(source.recordCount(), staff))
        byTin.emplace(staff, staffTin, staffTabn, staffSurn);
    // TABN and FULLNAME are written whole for every record, found or not.
    auto putStaff = [&](char* record, std::string_view tinKey) {
        std::memset(record + tabn, ' ', StaffByTin::kTabn);
        std::memset(record + fullname, ' ', StaffByTin::kName);
        if (tinKey.find_first_not_of(' ') == std::string_view::npos) return;
        if (byTin) {
            if (const char* found = byTin->find(tinKey.data())) {
                std::memcpy(record + tabn, found, StaffByTin::kTabn);
                std::memcpy(record + fullname, found + StaffByTin::kTabn, StaffByTin::kName);
            }
        } else if (staff.seek(tinKey)) {
            putStaffField(record + tabn, staffTabn, "TABN", StaffByTin::kTabn);
            putStaffField(record + fullname, staffSurn, "SURN", StaffByTin::kName);
        }
    };
    // The records go in as one block write: the working copy is new, nothing typed is at stake.
    working.setFastMode(true);
    working.reserve(working.recordCount() + source.recordCount());
    // They are put together here a block at a time, each record as it would be posted.
    std::string block;
    const std::size_t blockBytes = std::size_t(working.recordSize()) * 512;
    auto appendBlock = [&] {
        working.appendRecords(block);
        block.clear();
    };
    auto copyAll = [&] {
        // Bytes neither the spans nor the staff fields cover stay blank.
        std::string record(size_t(working.recordSize()), ' ');
        block.reserve(blockBytes);
        for (source.goTop(); !source.eof(); source.skip()) {
            const std::string_view in = source.rawRecordView();
            if (in[0] == '*') { // marked deleted: not part of the report
                if (step && step(source.recNo())) return false;
                continue;
            }
            for (const Span& s : spans)
                std::memcpy(record.data() + s.to, in.data() + s.from, size_t(s.width));
            putStaff(record.data(), std::string_view(record).substr(size_t(tin), 10));
            const bool stop = step && step(source.recNo());
            block += record;
            if (stop) return false;
            if (block.size() >= blockBytes) appendBlock();
        }
        return true;
    };
    auto restore = [&] {
        staff.setSoftSeek(softSeek);
        staff.setOrder(staffOrder);
    };
    bool complete = false;
    try {
        complete = copyAll();
        appendBlock();
    } catch (...) {
        restore();
        try {
            appendBlock();
            working.setFastMode(false);
        } catch (const dbf::Error&) {
        }
        throw;
    }
    restore();
    if (!complete) working.setFastMode(false);
    return complete;
}

void ConvertOldFile(const QString& oldPath, const QString& newPath, bool paid, bool accrued,
                    const QString& kod, int typ) {
    dbf::Table target, old;
    // Both are the user's files: no index beside them is read or written.
    target.setIndexFile(dbf::IndexFile::None);
    old.setIndexFile(dbf::IndexFile::None);
    target.open(newPath.toStdString());
    target.zap();
    // Only read: a reader beside others, and the file is left as it is.
    old.open(oldPath.toStdString(), dbf::OpenMode::Shared);
    const std::string code = toDbf(kod);
    for (old.goTop(); !old.eof(); old.skip()) {
        if (old.isDeleted()) continue; // a deleted record is not carried over
        target.append();
        for (const char* name : {"NP", "PERIOD", "RIK", "TIN", "OZN_DOX", "OZN_PILG", "OZNAKA"})
            target.setString(name, old.getString(name));
        target.setString("KOD", code);
        target.setInt("TYP", typ);
        if (accrued) {
            target.setString("S_NAR", old.getString("S_DOX"));
            target.setString("S_TAXN", old.getString("S_TAX"));
        }
        if (paid) {
            target.setString("S_DOX", old.getString("S_DOX"));
            target.setString("S_TAXP", old.getString("S_TAX"));
        }
        target.post();
    }
}

} // namespace talver
