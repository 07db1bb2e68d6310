// The engine's rewrite of a table (pack, zap) seen through the file-call hooks: the new file is
// written beside the table, flushed, renamed over it and the folder flushed; a failed flush
// leaves the table as it was.
#include "dbf/table.h"
#include "preload/file_call_hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

struct Rewrite {
    const char* name;
    void (dbf::Table::*run)();
    unsigned kept; // of the three records, one of them deleted
};

class PackCallsTest : public ::testing::TestWithParam<Rewrite> {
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
    QStringList run(const char* failKind, bool& failed) {
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        const QByteArray f = QFile::encodeName(folder), l = QFile::encodeName(log);
        dbf::Table t;
        t.open(path);
        talverWatchFileCalls(f.constData(), l.constData(), failKind, EIO);
        failed = false;
        try {
            (t.*GetParam().run)();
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

TEST_P(PackCallsTest, NewFileFlushedBeforeItsRenameAndTheFolderAfter) {
    bool failed = true;
    const QStringList calls = run(nullptr, failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(calls.size(), 4) << calls.join(u'|').toStdString();
    const QString temporary = calls[0].section(u' ', 1);
    EXPECT_TRUE(temporary.startsWith(QStringLiteral(".T.DBF."))) << temporary.toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("write ") + temporary);
    EXPECT_EQ(calls[1], QStringLiteral("fsync ") + temporary);
    EXPECT_EQ(calls[2], QStringLiteral("rename ") + temporary + QStringLiteral(" T.DBF"));
    EXPECT_EQ(calls[3], QStringLiteral("fsync ."));
    EXPECT_EQ(records(), GetParam().kept);
}

TEST_P(PackCallsTest, FailedFlushLeavesTheTableAsItWas) {
    bool failed = false;
    const QStringList calls = run("fsync", failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(records(), 3u);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("T.DBF"), QStringLiteral("calls.log")}));
    for (const QString& c : calls)
        EXPECT_FALSE(c.startsWith(QStringLiteral("rename"))) << c.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PackAndZap, PackCallsTest,
                         ::testing::Values(Rewrite{"Pack", &dbf::Table::pack, 2},
                                           Rewrite{"Zap", &dbf::Table::zap, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
