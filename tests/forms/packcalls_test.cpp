// The engine's rewrite of a table seen through the file-call hooks: a pack writes the new file
// beside the table, flushes it, renames it over the table and flushes the folder; a failed flush
// leaves the table as it was. A zap, whose table is empty afterwards, waits for no flush.
#include "dbf/table.h"
#include "preload/file_call_hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class PackCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = QDir(dir.path()).canonicalPath();
        path = (folder + QStringLiteral("/T.DBF")).toStdString();
        dbf::Table::create(path, {{"N", 'N', 5, 0}});
        dbf::Table t;
        t.open(path);
        for (int n : {1, 2, 3}) {
            t.append();
            t.setString("N", std::to_string(n));
            t.post();
        }
        t.go(2);
        t.deleteRecord();
    }

    // The rewrite with the hooks watching the folder; `failKind` fails its first call.
    QStringList run(void (dbf::Table::*rewrite)(), const char* failKind, bool& failed) {
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        const QByteArray f = QFile::encodeName(folder), l = QFile::encodeName(log);
        dbf::Table t;
        t.open(path);
        talverWatchFileCalls(f.constData(), l.constData(), failKind, EIO);
        failed = false;
        try {
            (t.*rewrite)();
        } catch (const dbf::Error&) {
            failed = true;
        }
        talverWatchFileCalls(nullptr, nullptr, nullptr, 0);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    unsigned records() {
        dbf::Table t;
        t.open(path);
        return t.recordCount();
    }

    QTemporaryDir dir;
    QString folder;
    std::string path;
};

} // namespace

TEST_F(PackCallsTest, NewFileFlushedBeforeItsRenameAndTheFolderAfter) {
    bool failed = true;
    const QStringList calls = run(&dbf::Table::pack, nullptr, failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(calls.size(), 4) << calls.join(u'|').toStdString();
    const QString temporary = calls[0].section(u' ', 1);
    EXPECT_TRUE(temporary.startsWith(QStringLiteral(".T.DBF."))) << temporary.toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("write ") + temporary);
    EXPECT_EQ(calls[1], QStringLiteral("fsync ") + temporary);
    EXPECT_EQ(calls[2], QStringLiteral("rename ") + temporary + QStringLiteral(" T.DBF"));
    EXPECT_EQ(calls[3], QStringLiteral("fsync ."));
    EXPECT_EQ(records(), 2u); // of three, one deleted
}

TEST_F(PackCallsTest, FailedFlushLeavesTheTableAsItWas) {
    bool failed = false;
    const QStringList calls = run(&dbf::Table::pack, "fsync", failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(records(), 3u);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("T.DBF"), QStringLiteral("calls.log")}));
    for (const QString& c : calls)
        EXPECT_FALSE(c.startsWith(QStringLiteral("rename"))) << c.toStdString();
}

TEST_F(PackCallsTest, ZapRenamesWithoutAFlush) {
    bool failed = true;
    const QStringList calls = run(&dbf::Table::zap, nullptr, failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(calls.size(), 2) << calls.join(u'|').toStdString();
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("write .T.DBF.")));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("rename .T.DBF.")));
    EXPECT_EQ(records(), 0u);
}
