#include "storage/saving.h"

#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talver {

Period ReportPeriod(dbf::Table& t) {
    Period p{QStringLiteral("dbf"), QString()};
    const std::uint32_t remembered = t.recNo();
    try {
        if (t.recordCount() > 0) {
            t.go(1);
            while (!t.eof() && t.getInt("OZNAKA") != 0) t.skip();
            if (!t.eof()) {
                const long long period = t.getInt("PERIOD");
                if (period >= 1 && period <= 4) p.extension = QString::number(period);
                p.year = QString::number(t.getInt("RIK"));
            }
        }
    } catch (const dbf::Error&) {
        p.extension = QStringLiteral("dbf");
    }
    if (remembered > 0 && remembered <= t.recordCount()) t.go(remembered);
    return p;
}

QString StandardFileName(const QString& region, const QString& office, int n,
                         const QString& extension) {
    const QString sequence = n >= 100 ? QStringLiteral("xx")
                             : n <= 9 ? QStringLiteral("0") + QString::number(n)
                                      : QString::number(n);
    return QStringLiteral("DA") + region + office + sequence + QLatin1Char('.') + extension;
}

QString BackupName(const QString& target) {
    const QFileInfo info(target);
    const QString name = info.fileName();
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
    const std::string workingPath = working.path();
    const int order = working.order();
    try {
        working.closeIndexes();
        // Shared while the new file reads it.
        working.close();
        working.open(workingPath, dbf::OpenMode::Shared);
        source.close();
        if (backup && QFileInfo::exists(target)) {
            const QString copy = BackupName(target);
            QFile::remove(copy);
            QFile::copy(target, copy);
        }
        if (CreateTableFromLayout(target, ReportLayout())) {
            out.created = true;
            try {
                source.open(target.toStdString());
                source.zap();
                try {
                    source.appendFrom(workingPath);
                    out.filled = true;
                } catch (const dbf::Error&) {
                    out.error = QStringLiteral("AppendFrom не прошел!!");
                }
            } catch (const dbf::Error& e) {
                out.error = QString::fromStdString(e.what());
            }
        }
    } catch (const dbf::Error& e) {
        if (out.error.isEmpty()) out.error = QString::fromStdString(e.what());
    }
    working.close();
    working.open(workingPath, dbf::OpenMode::Exclusive);
    working.setCentury(true);
    orders = BuildIndexTags(working);
    working.setOrder(order);
    working.goTop();
    return out;
}

QStringList MediaFolders() {
    const QString user = qEnvironmentVariable("USER");
    QStringList folders;
    if (!user.isEmpty())
        folders << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    folders << QStringLiteral("/media");
    return folders;
}

} // namespace talver
