// One running copy per user: a second start hands its files and the focus to the first and ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLocalServer;

// The main window's identity "KORVEL_8DR_v4.0b5" joined with the user, so that every user of
// the machine has a copy of their own. A non-empty `privateName` (the program takes it from the
// environment variable TALVER_INSTANCE) makes a key apart, so that tests never meet the copy the
// user has open.
QString singleInstanceKey(const QString& privateName = qEnvironmentVariable("TALVER_INSTANCE"));

// A frame brought into view: from minimised or hidden back to its state before, then in front.
void bringToFront(QWidget* window);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key = singleInstanceKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs; this copy then answers later starts. False when another
    // copy answered: it has been handed `files` (absolute paths) and asked to come to the front.
    bool IsFirstInstance(const QStringList& files = {});
    // The window a later start brings to the front.
    void setWindow(QWidget* window) { window_ = window; }
    QString key() const { return key_; }

signals:
    void raiseRequested();
    // The files a later start was given, as absolute paths, before it asked to come forward.
    void filesRequested(const QStringList& files);

private:
    bool askRunningCopy(const QStringList& files) const;
    void acceptConnection();

    QString key_;
    QLocalServer* server_ = nullptr;
    QPointer<QWidget> window_;
};
