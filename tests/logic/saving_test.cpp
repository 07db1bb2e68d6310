// The file work of a save on real files: the new report replaces the target only when it is
// complete, the backup is made before, and any failure leaves the target, the folder and the
// working copy as they were.
#include "core/errors.h"
#include "storage/filereplacement.h"
#include "storage/layouts.h"
#include "storage/saving.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace talver;

namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class SavingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        work = dir.filePath("tblSAVE.tmp");
        target = dir.filePath("R.2");
        ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
        working.open(work.toStdString());
        working.setCentury(true);
        for (int i = 1; i <= 400; ++i) {
            working.append();
            working.setInt("NP", i);
            working.setInt("PERIOD", 2);
            working.setString("TIN", std::to_string(1000000000 + i));
            working.setDouble("S_DOX", i * 1.5);
            working.post();
        }
        orders = BuildIndexTags(working);
        // The user's previous report: one record.
        ASSERT_TRUE(CreateTableFromLayout(target, ReportLayout()));
        dbf::Table old;
        old.open(target.toStdString());
        old.append();
        old.setInt("NP", 7);
        old.post();
    }

    SaveOutcome save(bool backup) {
        working.setOrder(0);
        return WriteReportFile(working, source, target, backup, orders);
    }

    QTemporaryDir dir;
    QString work, target;
    dbf::Table working, source;
    TagOrders orders;
};

} // namespace

TEST_F(SavingFixture, FullDiskLeavesTheTargetTheFolderAndTheWorkingCopy) {
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup);
        const QByteArray before = bytesOf(target);
        const QStringList files = entries(dir.path());
        // The child opens the working copy itself: a lock shared across fork would refuse it.
        working.close();
        // The old report fits under the limit, the new one does not.
        const int rc = test::runWithFileSizeLimit(std::size_t(before.size()) + 4096, [&] {
            working.open(work.toStdString());
            const SaveOutcome out = save(backup);
            if (!out.created) return 2;
            if (out.filled) return 3; // a save that failed must not count as filled
            if (out.error.isEmpty()) return 4;
            if (!working.isOpen() || working.mode() != dbf::OpenMode::Exclusive) return 5;
            if (working.recordCount() != 400 || working.tagCount() != 5) return 6;
            return 0;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(bytesOf(target), before);
        EXPECT_EQ(entries(dir.path()), files); // no temporary file, no backup
        working.open(work.toStdString());
        EXPECT_EQ(working.recordCount(), 400u);
    }
}

TEST_F(SavingFixture, CompleteSaveReplacesTheTargetAndKeepsItsPermissions) {
    ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0640), 0);
    // An index file of another program under the report's name is not ours: left as it is.
    QFile stale(dir.filePath("R.nsx"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not an index of this table");
    stale.close();
    const QByteArray before = bytesOf(target);
    const SaveOutcome out = save(true);
    EXPECT_TRUE(out.created);
    EXPECT_TRUE(out.filled);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(bytesOf(dir.filePath("R.bak")), before);
    ASSERT_TRUE(source.isOpen());
    EXPECT_EQ(QString::fromStdString(source.path()), target);
    EXPECT_EQ(source.recordCount(), 400u);
    struct stat st {};
    ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()),
              (QStringList{"R.2", "R.bak", "R.nsx", "tblSAVE.nsx", "tblSAVE.tmp"}));
    EXPECT_EQ(bytesOf(dir.filePath("R.nsx")), QByteArray("not an index of this table"));
    EXPECT_EQ(source.tagCount(), 0);
}

TEST_F(SavingFixture, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("real")));
    const QString real = dir.filePath("real/R.2");
    ASSERT_TRUE(QFile::rename(target, real));
    ASSERT_TRUE(QFile::link(real, target));
    const SaveOutcome out = save(false);
    EXPECT_TRUE(out.filled) << out.error.toStdString();
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    source.close();
    dbf::Table saved;
    saved.open(real.toStdString(), dbf::OpenMode::Shared);
    EXPECT_EQ(saved.recordCount(), 400u);
    EXPECT_EQ(entries(dir.filePath("real")), QStringList{"R.2"});
}

// The backup's name is the program's own: a link planted there is replaced by the backup, and the
// file it names is never written. The backup is no more open to others than the report.
TEST_F(SavingFixture, APlantedBackupLinkIsReplacedNotWrittenThrough) {
    const QString secret = dir.filePath("secret.txt");
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's own file");
    f.close();
    ASSERT_EQ(::chmod(secret.toLocal8Bit().constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(secret, dir.filePath("R.bak")));
    ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0600), 0);
    const QByteArray before = bytesOf(target);
    const SaveOutcome out = save(true);
    EXPECT_TRUE(out.filled) << out.error.toStdString();
    EXPECT_EQ(bytesOf(secret), QByteArray("the user's own file"));
    const QFileInfo backup(dir.filePath("R.bak"));
    EXPECT_FALSE(backup.isSymLink());
    EXPECT_EQ(bytesOf(backup.filePath()), before);
    struct stat st {};
    ASSERT_EQ(::stat(backup.filePath().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(secret.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SavingFixture, ABackupThatCannotBeMadeIsReportedAndNothingIsReplaced) {
    // A folder in the backup's place, with a file in it: nothing can take its name.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("R.bak/keep")));
    const QByteArray before = bytesOf(target);
    source.open(target.toStdString()); // the window holds its report
    const QStringList files = entries(dir.path());
    const SaveOutcome out = save(true);
    EXPECT_TRUE(out.created);
    EXPECT_FALSE(out.filled);
    EXPECT_TRUE(out.error.startsWith("Не удается создать резервную копию R.bak"))
        << out.error.toStdString();
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_EQ(entries(dir.path()), files);
    // The window's report is held again, and the working copy is whole.
    ASSERT_TRUE(source.isOpen());
    EXPECT_EQ(QString::fromStdString(source.path()), target);
    EXPECT_EQ(working.recordCount(), 400u);
    EXPECT_EQ(working.tagCount(), 5);
}

TEST_F(SavingFixture, ATargetHeldByAnotherOpenerIsNotReplaced) {
    dbf::Table other;
    other.open(target.toStdString(), dbf::OpenMode::Shared);
    const QByteArray before = bytesOf(target);
    const SaveOutcome out = save(false);
    EXPECT_FALSE(out.created);
    EXPECT_FALSE(out.filled);
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_EQ(entries(dir.path()), (QStringList{"R.2", "tblSAVE.nsx", "tblSAVE.tmp"}));
}

TEST(CopyReplacing, ReplacesOnlyWithACompleteCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString from = dir.filePath("from"), to = dir.filePath("to");
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'n'));
    f.close();
    QFile t(to);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("old");
    t.close();
    const int rc = test::runWithFileSizeLimit(50000, [&] {
        try {
            CopyReplacing(from, to);
            return 2;
        } catch (const EFile&) {
            return 0;
        }
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(bytesOf(to), "old");
    EXPECT_EQ(entries(dir.path()), (QStringList{"from", "to"}));
    CopyReplacing(from, to);
    EXPECT_EQ(bytesOf(to), QByteArray(100000, 'n'));
    EXPECT_THROW(CopyReplacing(dir.filePath("missing"), to), EFile);
    EXPECT_THROW(CopyReplacing(from, dir.filePath("no/such/folder")), EFile);
    EXPECT_EQ(entries(dir.path()), (QStringList{"from", "to"}));
}

// A killed save leaves its hidden temporary file beside the report: the next write into that
// folder removes those older than the program's start, and only ours that no one holds.
TEST(CopyReplacing, RemovesStaleTemporariesOfOurOwnPattern) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto make = [&](const char* name, qint64 ageSeconds) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
        f.close();
        const std::time_t when = std::time(nullptr) - std::time_t(ageSeconds);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        return path;
    };
    const QString stale = make(".R.2.k3x9q1.tmp", 3600);
    const QString staleEngine = make(".tblAB12.tmp.0a1b2c3d.tmp", 3600);
    const QString fresh = make(".R.2.zz7.tmp", -60); // written since the program started
    const QString held = make(".R.3.abc.tmp", 3600); // another program still writes it
    const QString foreign = make("notes.tmp", 3600);
    const QString hidden = make(".config.tmp~", 3600);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const QString source = make("source.txt", 0);
    CopyReplacing(source, dir.filePath("R.2"));
    ::close(holder);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleEngine));
    for (const QString& kept : {fresh, held, foreign, hidden})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(bytesOf(dir.filePath("R.2")), QByteArray("left over"));
}
