#include "storage/documents.h"

#include "core/errors.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

#include <unordered_map>

namespace talver {

QString ShortCaption(const QString& text) {
    QString head = text.left(text.indexOf(QLatin1Char('(')) < 0 ? text.size()
                                                                : text.indexOf(QLatin1Char('(')));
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
    if (!file.open()) throw EFile(QStringLiteral("Ошибка создания временного файла ") + prefix);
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
    for (const char* ext : {"nsx", "unt", "uni", "ret", "rei"})
        files << WithExtension(workingCopy, QString::fromLatin1(ext));
    return files;
}

void DeleteCompanionFiles(const QString& workingCopy) {
    for (const QString& f : CompanionFiles(workingCopy)) QFile::remove(f);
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
    return QStringLiteral("Обнаружена несохраненная таблица 1ДФ.\r\nПриблизительное число "
                          "записей - ") +
           QString::number(count) + QStringLiteral(".") + QStringLiteral("\r\n") +
           QStringLiteral("Восстановить?");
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
    QString differences;
    if (CheckTableLayout(path, ReportLayout(), differences)) return false;
    if (CheckTableLayout(path, OldReportLayout(), differences)) return true;
    throw ETmpTable(QStringLiteral("Ошибка открытия таблицы:\n\r") + differences);
}

bool LoadReport(dbf::Table& source, dbf::Table& working, dbf::Table& staff, int staffTinOrder,
                const std::function<bool(std::uint32_t)>& step) {
    struct Span {
        int from, to, width;
    };
    std::vector<Span> spans;
    for (const auto& f : ReportLayout())
        spans.push_back({source.fieldOffset(f.name) - 1, working.fieldOffset(f.name) - 1, f.width});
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
    std::unordered_map<std::string, std::pair<std::string, std::string>> byTin;
    const bool table = staffTabn >= 0 && staffSurn >= 0 && staff.recordCount() > 0 &&
                       source.recordCount() >= std::max<std::uint32_t>(staff.recordCount(), 1000);
    if (table) {
        byTin.reserve(staff.recordCount());
        const std::uint32_t was = staff.recNo();
        for (staff.goTop(); !staff.eof(); staff.skip()) {
            const std::string key = staff.currentKey();
            if (key.size() >= 10)
                byTin.try_emplace(key.substr(0, 10), staff.rawField(staffTabn),
                                  staff.rawField(staffSurn));
        }
        staff.go(was);
    }
    auto putStaff = [&](char* record, std::string_view tinKey) {
        if (table) {
            const auto it = byTin.find(std::string(tinKey));
            if (it == byTin.end()) return;
            std::copy_n(it->second.first.data(), std::min<size_t>(6, it->second.first.size()),
                        record + tabn);
            std::copy_n(it->second.second.data(), std::min<size_t>(30, it->second.second.size()),
                        record + fullname);
        } else if (staff.seek(tinKey)) {
            putStaffField(record + tabn, staffTabn, "TABN", 6);
            putStaffField(record + fullname, staffSurn, "SURN", 30);
        }
    };
    // The records go in as one block write: the working copy is new, nothing typed is at stake.
    working.setFastMode(true);
    working.reserve(working.recordCount() + source.recordCount());
    auto copyAll = [&] {
        std::string record(size_t(working.recordSize()), ' ');
        for (source.goTop(); !source.eof(); source.skip()) {
            const std::string_view in = source.rawRecordView();
            if (in[0] == '*') { // marked deleted: not part of the report
                if (step && step(source.recNo())) return false;
                continue;
            }
            std::fill(record.begin(), record.end(), ' ');
            for (const Span& s : spans)
                std::copy_n(in.data() + s.from, s.width, record.data() + s.to);
            const std::string_view key = std::string_view(record).substr(size_t(tin), 10);
            const bool blank = key.find_first_not_of(' ') == std::string_view::npos;
            if (!blank) putStaff(record.data(), key);
            working.append();
            working.setRawRecord(record);
            const bool stop = step && step(source.recNo());
            working.post();
            if (stop) return false;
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
    } catch (...) {
        restore();
        try {
            working.setFastMode(false);
        } catch (const dbf::Error&) {
        }
        throw;
    }
    restore();
    working.setFastMode(false);
    return complete;
}

void ConvertOldFile(const QString& oldPath, const QString& newPath, bool paid, bool accrued,
                    const QString& kod, int typ) {
    dbf::Table target, old;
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
