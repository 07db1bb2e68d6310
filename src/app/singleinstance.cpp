#include "app/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <pwd.h>
#include <unistd.h>

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");

QString userName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name;
}

} // namespace

QString singleInstanceKey() {
    QString user = userName();
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("KORVEL_8DR_v4.0b5-%1-%2").arg(user).arg(getuid());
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

bool SingleInstance::IsFirstInstance() {
    if (server_) return true;
    // Two copies started at the same moment must not both become the first.
    QLockFile lock(QDir::tempPath() + QLatin1Char('/') + key_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    const bool locked = lock.tryLock(5000);

    QLocalSocket socket;
    socket.connectToServer(key_);
    if (socket.waitForConnected(2000)) {
        socket.write(kRaise);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
        return false;
    }

    // Nobody answers: a socket left by a copy that crashed is in the way.
    QLocalServer::removeServer(key_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    server_->listen(key_);
    if (locked) lock.unlock();
    // A copy that cannot listen still runs; only the hand-over to later starts is lost.
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            while (client->canReadLine()) {
                if (client->readLine() != kRaise) continue;
                bringToFront(window_);
                emit raiseRequested();
            }
        });
    }
}
