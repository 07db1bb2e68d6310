// The real program is killed right after an edit is posted; the next start offers the edit back.
// The program runs on Qt's VNC platform, so that the test types into it as a user would: a small
// RFB client sends the keys.
#include "core/settings.h"
#include "forms/frame_support.h"
#include "report_frame_fixture.h"
#include "storage/documents.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

using namespace talver;
using namespace talver::test;

namespace {

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// The client side of the remote framebuffer protocol, as far as typing needs it.
class VncKeyboard {
public:
    bool connect(quint16 port, const QProcess& program) {
        return waitUntil(
                   [&] {
                       if (program.state() != QProcess::Running) return true;
                       socket_.abort();
                       socket_.connectToHost(QHostAddress::LocalHost, port);
                       return socket_.waitForConnected(200);
                   },
                   30000) &&
               socket_.state() == QAbstractSocket::ConnectedState && handshake();
    }

    // One key pressed and released (X keysyms).
    bool press(quint32 keysym) {
        for (const bool down : {true, false}) {
            char event[8] = {4, char(down ? 1 : 0), 0, 0};
            qToBigEndian(keysym, event + 4);
            socket_.write(event, sizeof event);
        }
        return socket_.waitForBytesWritten(5000) || socket_.bytesToWrite() == 0;
    }

private:
    QByteArray read(qint64 count) {
        QByteArray bytes;
        while (bytes.size() < count) {
            if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(10000)) break;
            bytes += socket_.read(count - bytes.size());
        }
        return bytes;
    }

    bool handshake() {
        const QByteArray version = read(12);
        if (!version.startsWith("RFB ")) return false;
        socket_.write("RFB 003.003\n"); // no authentication in the oldest version
        if (qFromBigEndian<quint32>(read(4).constData()) != 1) return false;
        socket_.write("\x01", 1); // shared
        const QByteArray init = read(24);
        if (init.size() != 24) return false;
        read(qFromBigEndian<quint32>(init.constData() + 20)); // the desktop's name
        return true;
    }

    QTcpSocket socket_;
};

class CrashRecoveryTest : public ReportFrameTest {
protected:
    // The real program opens a report of two records, 777 is typed over the first row's number
    // with `keys` after it, and the program is killed once the working copy holds it.
    void typeAndKill(const QList<quint32>& keys);
};

} // namespace

void CrashRecoveryTest::typeAndKill(const QList<quint32>& keys) {
    const QString exe = talverExe();
    ASSERT_FALSE(exe.isEmpty()) << "neither TALVER_EXE nor the built program";
    writeCompanyCode(ini(), QStringLiteral("12345678"));
    const QString report = data(QStringLiteral("R.1"));
    writeReport(report, {{1, "1010101010", 100, 18}, {2, "2020202020", 200, 36}});
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const quint16 port = freePort();
    ASSERT_NE(port, 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVER_HOME"), home->path());
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    // A single-instance key of its own: this copy never meets the user's program or another test's.
    env.insert(QStringLiteral("TALVER_INSTANCE"),
               QStringLiteral("crash-test-%1").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("vnc:size=800x600:port=%1").arg(port));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(exe, {report});
    ASSERT_TRUE(program.waitForStarted());

    // The report is loaded when its working copy holds both records and nothing else is open.
    QString copy;
    const bool loaded = waitUntil(
        [&] {
            if (program.state() != QProcess::Running) return true;
            const QStringList found = FindLeftOverCopies(temp(), {});
            if (found.size() != 1 || QFileInfo(found[0]).size() < 577 + 2 * 137) return false;
            copy = found[0];
            return true;
        },
        60000);
    ASSERT_TRUE(loaded && program.state() == QProcess::Running);

    VncKeyboard keyboard;
    ASSERT_TRUE(keyboard.connect(port, program));
    // NP of the first record: after the header and the record's deletion flag.
    auto firstNp = [&] { return bytesOf(copy).mid(577 + 1, 5); };
    const QByteArray before = firstNp();
    // On a busy machine the window may not have the keyboard yet when the copy is complete: the
    // keys are typed again, Escape first to drop a half-typed edit, while nothing has reached
    // the row.
    bool posted = false;
    for (int attempt = 0; attempt < 8 && !posted; ++attempt) {
        for (const quint32 key : QList<quint32>{0xff1bu, 0x37u, 0x37u, 0x37u} + keys)
            ASSERT_TRUE(keyboard.press(key));
        posted = waitUntil(
            [&] {
                return program.state() != QProcess::Running || firstNp() == QByteArray("  777");
            },
            2000 + 2000 * attempt);
        if (!posted && firstNp() != before) break; // something else reached the row
    }
    ASSERT_TRUE(posted && program.state() == QProcess::Running);

    program.kill(); // SIGKILL: nothing is written on the way out
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
}

// Enter, then Down: leaving the row posts it.
TEST_F(CrashRecoveryTest, EditPostedBeforeAKillIsOfferedAtTheNextStart) {
    typeAndKill({0xff0du, 0xff54u});
    if (HasFatalFailure()) return;

    // The next start finds the working copy and offers it.
    user.answers << MsgResult::Yes;
    makeFrame();
    frame->OpenCommandLineFiles({});
    settle();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Восстановление"));
    EXPECT_EQ(user.messages[0].text, RecoveryQuestion(2));
    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* w = frame->documents()[0];
    EXPECT_EQ(column(w, "NP"), (QStringList{QStringLiteral("777"), QStringLiteral("2")}));
    EXPECT_FALSE(w->Saved);
    // Bound to the report it came from.
    EXPECT_EQ(w->DocumentFileName, data(QStringLiteral("R.1")));
    EXPECT_FALSE(w->IsNewDocument);
}

// Enter alone, the cursor still in the row: the confirmed cell is in the working copy.
TEST_F(CrashRecoveryTest, ACellConfirmedBeforeAKillIsInTheWorkingCopy) {
    typeAndKill({0xff0du});
    if (HasFatalFailure()) return;
    user.answers << MsgResult::Yes;
    makeFrame();
    frame->OpenCommandLineFiles({});
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* w = frame->documents()[0];
    EXPECT_EQ(column(w, "NP"), (QStringList{QStringLiteral("777"), QStringLiteral("2")}));
    EXPECT_EQ(column(w, "TIN"),
              (QStringList{QStringLiteral("1010101010"), QStringLiteral("2020202020")}));
}
