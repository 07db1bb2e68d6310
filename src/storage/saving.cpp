/*
 * Writes a working copy out as a report file and works out the names and the period that go with
 * it. WriteReportFile closes the old report, fills a temporary table, makes the backup if asked,
 * and only then renames the new file over the target. Afterwards it opens a report again and
 * restores the working copy's tags and order, whether or not the save succeeded. Failures of the
 * save come back in SaveOutcome.
 */
#include "storage/saving.h"

#include "core/errors.h"
#include "storage/filereplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace talver {

namespace {

// The context of the texts of this unit.
class Saving {
    Q_DECLARE_TR_FUNCTIONS(Saving)
};

} // namespace

Period ReportPeriod(dbf::Table& t) {
    // What stands when no record qualifies: extension "dbf" and no year.
    Period p{QStringLiteral("dbf"), QString()};
    const std::uint32_t remembered = t.recNo();
    try {
        if (t.recordCount() > 0) {
            t.go(1);
            while (!t.eof() && t.getInt("OZNAKA") != 0) t.skip();
            if (!t.eof()) {
                const long long period = t.getInt("PERIOD");
                // A period outside 1 to 4 leaves the extension "dbf", but the year is still taken.
                if (period >= 1 && period <= 4) p.extension = QString::number(period);
                p.year = QString::number(t.getInt("RIK"));
            }
        }
    } catch (const dbf::Error&) {
        // The extension may already be set when reading the year fails, so it is put back.
        p.extension = QStringLiteral("dbf");
    }
    if (remembered > 0 && remembered <= t.recordCount()) t.go(remembered);
    return p;
}

QString StandardFileName(const QString& region, const QString& office, int n,
                         const QString& extension) {
    // 7 gives "07" and 14 gives "14"; from 100 on the number no longer fits two characters and
    // "xx" stands for it.
    const QString sequence = n >= 100 ? QStringLiteral("xx")
                             : n <= 9 ? QStringLiteral("0") + QString::number(n)
                                      : QString::number(n);
    return QStringLiteral("DA") + region + office + sequence + QLatin1Char('.') + extension;
}

QString BackupName(const QString& target) {
    const QFileInfo info(target);
    const QString name = info.fileName();
    // The first dot counts, so "A.B.2" gives "A.bak". Only the file name is searched, not the
    // folders.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString backup =
        dot < 0 ? name + QStringLiteral(".bak") : name.left(dot + 1) + QStringLiteral("bak");
    return info.dir().filePath(backup);
}

QString TargetWithExtension(const QString& target, const QString& extension) {
    return target.contains(QLatin1Char('.')) ? target : target + QLatin1Char('.') + extension;
}

SaveOutcome WriteReportFile(dbf::Table& working, dbf::Table& source, const QString& target,
                            bool backup, TagOrders& orders) {
    SaveOutcome out;
    // Noted before the close, for opening the same file again if the save fails.
    const std::string sourcePath = source.isOpen() ? source.path() : std::string();
    // The report file is the user's: an index file beside it is none of ours.
    source.setIndexFile(dbf::IndexFile::None);
    const int order = working.order();
    try {
        // Must come before lockTarget(), which refuses a target held open by another opener: the
        // target may be this very file.
        source.close();
        // Lives only inside this try block, so the lock and any temporary file left over are gone
        // before `source` is opened again below.
        std::optional<FileReplacement> file;
        try {
            file.emplace(target);
            file->lockTarget();
        } catch (const EFile&) {
            // The caller sees this case as `created` false with an empty `error`.
            file.reset(); // the target cannot be written: nothing is reported yet
        }
        if (file) {
            out.created = true;
            try {
                // The engine's error names the reason (a full or failing disk).
                dbf::Table::create(file->temporary().toStdString(), fieldDefs(ReportLayout()),
                                   dbf::IndexFile::None);
                {
                    // Closed before commit(), so that the records are written out before the file
                    // is flushed and renamed.
                    dbf::Table fresh;
                    fresh.setIndexFile(dbf::IndexFile::None);
                    fresh.open(file->temporary().toStdString());
                    try {
                        fresh.appendFrom(working);
                    } catch (const dbf::Error&) {
                        throw ProgramError(Saving::tr("AppendFrom не прошел!!"));
                    }
                    fresh.close();
                }
                // The previous version is kept before the new one takes its name.
                if (backup && QFileInfo::exists(target)) {
                    // A failed backup ends the save before commit(), with the target untouched.
                    const QString copy = BackupName(target);
                    try {
                        CopyReplacing(target, copy);
                    } catch (const EFile& e) {
                        throw EFile(Saving::tr("Не удается создать резервную копию %1:\n%2")
                                        .arg(QFileInfo(copy).fileName(), e.text()));
                    }
                }
                file->commit();
                out.filled = true;
            } catch (const ProgramError& e) {
                out.error = e.text();
            } catch (const dbf::Error& e) {
                out.error = QString::fromStdString(e.what());
            }
        }
    } catch (const dbf::Error& e) {
        // Reached when closing `source` fails, for one; an error already noted is kept.
        if (out.error.isEmpty()) out.error = QString::fromStdString(e.what());
    }
    // The report file stays open: the new one, or after a failure the one it was before.
    const std::string bound = out.filled ? target.toStdString() : sourcePath;
    // Empty when the save failed and `source` was not open to begin with: then there is nothing to
    // open.
    if (!bound.empty()) {
        try {
            source.open(bound, dbf::OpenMode::Held);
        } catch (const dbf::Error&) {
        }
    }
    // The working copy was only read: its tags stand.
    working.setCentury(true);
    orders = KeepOrBuildIndexTags(working);
    // Rebuilding can leave fewer tags than before; an order beyond them falls back to 0, no tag.
    working.setOrder(order <= working.tagCount() ? order : 0);
    working.goTop();
    return out;
}

} // namespace talver
