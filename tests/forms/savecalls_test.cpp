// What every command that writes a user's file does on disk, seen through the file-call hooks
// (tests/preload): the new bytes are written beside the file, flushed, renamed over it and the
// folder flushed, in that order; a failure at any of those calls leaves the file as it was and
// says why, once.
#include "core/settings.h"
#include "forms/report_frame_fixture.h"
#include "preload/file_call_hooks.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>

using namespace talver;
using namespace talver::test;

namespace {

enum class Command { Save, SaveAs, SaveAll, Floppy, Fix, Print };

struct CommandCase {
    Command command;
    const char* name;
    const char* target; // the file it replaces
};
const CommandCase kCommands[] = {
    {Command::Save, "Save", "R.2"},        {Command::SaveAs, "Save as", "OTHER.2"},
    {Command::SaveAll, "Save all", "R.2"}, {Command::Floppy, "Save to floppy", "R.2"},
    {Command::Fix, "fix", "FIXED.2"},      {Command::Print, "print", "R.pdf"},
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// The calls a failure is put at, after the new file is made: its filling, its flush, its rename.
const char* const kPoints[] = {"write", "fsync", "rename"};

const std::vector<ReportRow> kRows = {{1, "2020202020", 1000, 150, 2},
                                      {2, "3030303030", 2000.5, 300, 2}};

struct Outcome {
    QStringList calls; // as the hooks recorded them
    QStringList messages;
    bool saved = false; // the window's Saved afterwards
    int status = 0;     // talver-cli's exit status
};

class SaveCallsTest : public ReportFrameTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    void SetUp() override {
        ReportFrameTest::SetUp();
        writeCompanyCode(ini(), QStringLiteral("12345678"));
        // Without the backup the first file made beside the report is its new version.
        writeBool(ini(), QStringLiteral("Turning"), QStringLiteral("Backup"), false);
        ASSERT_TRUE(medium.isValid());
        writeValue(ini(), QStringLiteral("Floppy"), QStringLiteral("Folder"), medium.path());
        const QString build = QFileInfo(QStringLiteral(TALVER_CLI_PATH)).absolutePath();
        for (const char* name : {"Portrait.frf", "Landscap.frf"})
            ASSERT_TRUE(QFile::copy(build + QLatin1Char('/') + QLatin1String(name),
                                    home->filePath(QLatin1String(name))));
    }

    // The folder the command writes into.
    QString folderOf(Command c) const {
        return c == Command::Floppy ? medium.path() : QFileInfo(data()).canonicalFilePath();
    }

    // The command run with the hooks watching its folder and failing `failKind` with `error`.
    Outcome run(Command c, const char* failKind, int error) {
        Outcome out;
        const QString folder = folderOf(c);
        const QString log = home->filePath(QStringLiteral("calls.log"));
        QFile::remove(log);
        const QByteArray folderBytes = QFile::encodeName(folder), logBytes = QFile::encodeName(log);
        if (c == Command::Fix || c == Command::Print) {
            const QString target =
                folder + QLatin1Char('/') + QLatin1String(c == Command::Fix ? "FIXED.2" : "R.pdf");
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TALVER_HOME"), home->path());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TALVER_SAVEKILL_PATH));
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
            env.insert(QStringLiteral("TALVER_WATCH_FOLDER"), folder);
            env.insert(QStringLiteral("TALVER_WATCH_LOG"), log);
            if (failKind)
                env.insert(QStringLiteral("TALVER_WATCH_FAIL"),
                           QStringLiteral("%1:%2").arg(QLatin1String(failKind)).arg(error));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(TALVER_CLI_PATH),
                    {c == Command::Fix ? QStringLiteral("fix") : QStringLiteral("print"),
                     data(QStringLiteral("R.2")), QStringLiteral("-o"), target,
                     QStringLiteral("--force")});
            EXPECT_TRUE(p.waitForFinished(60000)) << "talver-cli did not end";
            out.status = p.exitCode();
            const QString err = QString::fromUtf8(p.readAllStandardError());
            if (!err.isEmpty()) out.messages << err;
        } else {
            user.clear();
            makeFrame();
            DocumentWindow* w = openReport(data(QStringLiteral("R.2")));
            if (!w) {
                ADD_FAILURE() << "the report did not open";
                return out;
            }
            type(w, 1, "S_DOX", QStringLiteral("77"));
            user.clear();
            user.files << data(QStringLiteral("OTHER.2"));
            talverWatchFileCalls(folderBytes.constData(), logBytes.constData(), failKind, error);
            switch (c) {
            case Command::Save:
                frame->mnFileSaveClick();
                break;
            case Command::SaveAs:
                frame->mnFileSaveAsClick();
                break;
            case Command::SaveAll:
                frame->mnFileSaveAllClick();
                break;
            default:
                frame->mnFileFloppyClick();
                break;
            }
            talverWatchFileCalls(nullptr, nullptr, nullptr, 0);
            out.saved = w->Saved;
            out.messages = user.texts();
        }
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            out.calls = QString::fromLocal8Bit(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return out;
    }

    // The report and the file each command replaces, as they are before it runs.
    void writeFiles() {
        writeReport(data(QStringLiteral("R.2")), kRows);
        std::vector<ReportRow> other = kRows;
        other[0].paid = 5;
        writeReport(data(QStringLiteral("OTHER.2")), other);
        writeReport(data(QStringLiteral("FIXED.2")), other);
        writeBytes(data(QStringLiteral("R.pdf")), "an older PDF");
        writeReport(medium.filePath(QStringLiteral("R.2")), other);
    }

    QTemporaryDir medium, runtime;
};

// The calls on the temporary that replaced `target`, in order: its writes, its flush, the rename,
// the folder's flush. Empty when the log holds no rename onto the target.
QString replacementFault(const QStringList& calls, const QString& target) {
    qsizetype renamed = -1;
    QString temporary;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QStringList words = calls[i].split(u' ');
        if (words.size() == 3 && words[0] == QLatin1String("rename") && words[2] == target) {
            renamed = i;
            temporary = words[1];
        }
    }
    if (renamed < 0) return QStringLiteral("no rename onto ") + target;
    // A file made without a name and linked to the temporary's is the temporary.
    QStringList names{temporary};
    for (qsizetype i = 0; i < renamed; ++i)
        if (calls[i].endsWith(QLatin1Char(' ') + temporary) &&
            calls[i].startsWith(QLatin1String("link ")))
            names << calls[i].split(u' ')[1];
    qsizetype lastWrite = -1, sync = -1;
    for (qsizetype i = 0; i < renamed; ++i) {
        for (const QString& name : names) {
            if (calls[i] == QLatin1String("write ") + name) lastWrite = i;
            if (calls[i] == QLatin1String("fsync ") + name) sync = i;
        }
        if (calls[i] == QLatin1String("write ") + target) return QStringLiteral("written in place");
    }
    if (lastWrite < 0) return QStringLiteral("the temporary was never written");
    if (sync < lastWrite) return QStringLiteral("not flushed after its last write");
    if (!calls.mid(renamed + 1).contains(QStringLiteral("fsync .")))
        return QStringLiteral("the folder not flushed after the rename");
    return {};
}

} // namespace

TEST_P(SaveCallsTest, FlushesTheNewFileRenamesItAndFlushesTheFolder) {
    const CommandCase& c = GetParam();
    writeFiles();
    const Outcome out = run(c.command, nullptr, 0);
    EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join('|').toStdString();
    EXPECT_NE(out.status, 2);
    EXPECT_EQ(replacementFault(out.calls, QLatin1String(c.target)), QString())
        << out.calls.join('\n').toStdString();
}

TEST_P(SaveCallsTest, AFailureAfterTheNewFileIsMadeLeavesTheFileAsItWasAndSaysWhy) {
    // A full disk, in the program's words: the file helper's and the engine's are the same.
    const QString reason = QStringLiteral("на диске нет места");
    const CommandCase& c = GetParam();
    for (const char* point : kPoints) {
        SCOPED_TRACE(std::string(c.name) + " failing at " + point);
        SetUp();
        writeFiles();
        const QString folder = folderOf(c.command);
        const QString target = folder + QLatin1Char('/') + QLatin1String(c.target);
        const QByteArray before = bytesOf(target);
        const QStringList files = filesIn(folder);
        const Outcome out = run(c.command, point, ENOSPC);
        ASSERT_EQ(out.messages.size(), 1) << out.calls.join('\n').toStdString();
        EXPECT_TRUE(out.messages[0].contains(reason)) << out.messages[0].toStdString();
        EXPECT_FALSE(out.saved);
        if (c.command == Command::Fix || c.command == Command::Print) {
            EXPECT_EQ(out.status, 2);
        }
        EXPECT_EQ(bytesOf(target), before);
        EXPECT_EQ(filesIn(folder), files);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, SaveCallsTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });
