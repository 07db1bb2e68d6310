#include "app/singleinstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");
// One line per file: the prefix, then the name's bytes in Base64 (a name may hold a line break).
const QByteArray kOpen = QByteArrayLiteral("open ");

QString userName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name;
}

bool sameUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == getuid();
}

} // namespace

QString singleInstanceKey(const QString& privateName) {
    QString user = userName();
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString key = QStringLiteral("KORVEL_8DR_v4.0b5-%1-%2").arg(user).arg(getuid());
    if (!privateName.isEmpty()) key += QLatin1Char('-') + privateName;
    return key;
}

void bringToFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (window->isHidden()) window->show();
    window->raise();
    window->activateWindow();
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

// The socket lives in the abstract namespace: it does not depend on TMPDIR, leaves nothing
// behind when a copy crashes, and only one copy can listen under a name.
bool SingleInstance::askRunningCopy(const QStringList& files) const {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(key_);
    if (!socket.waitForConnected(2000)) return false;
    // Anyone may take a name in the abstract namespace: only a copy of this user counts.
    if (!sameUser(&socket)) return false;
    for (const QString& file : files)
        socket.write(kOpen + QFile::encodeName(file).toBase64() + '\n');
    socket.write(kRaise);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return true;
}

bool SingleInstance::IsFirstInstance(const QStringList& files) {
    if (server_) return true;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // Two copies started at the same moment: the one that does not get the name asks the other.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (askRunningCopy(files)) {
            delete server;
            return false;
        }
        if (server->listen(key_)) {
            server_ = server;
            return true;
        }
        if (server->serverError() != QAbstractSocket::AddressInUseError) break;
    }
    delete server;
    // A copy that cannot listen still runs; only the hand-over to later starts is lost.
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Anyone may connect to a name in the abstract namespace: only this user's starts are
        // heard, or another user could have this copy open files.
        if (!sameUser(client)) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // The files of one start, kept until its request to come forward.
        auto pending = std::make_shared<QStringList>();
        connect(client, &QLocalSocket::readyRead, this, [this, client, pending] {
            bool raise = false;
            while (client->canReadLine()) {
                const QByteArray line = client->readLine();
                if (line.startsWith(kOpen) && line.endsWith('\n')) {
                    const QByteArray name = QByteArray::fromBase64(
                        line.mid(kOpen.size(), line.size() - kOpen.size() - 1));
                    if (!name.isEmpty()) *pending << QFile::decodeName(name);
                } else if (line == kRaise) {
                    raise = true;
                    break;
                }
            }
            if (!raise) return;
            // The files come with the request to come forward, all of them at once, from the
            // event loop: opening them runs loops of its own, in which this start's connection
            // may end and go.
            const QStringList files = std::exchange(*pending, {});
            QMetaObject::invokeMethod(
                this,
                [this, files] {
                    bringToFront(window_);
                    if (!files.isEmpty()) emit filesRequested(files);
                    emit raiseRequested();
                },
                Qt::QueuedConnection);
        });
    }
}
