#pragma once

#include "support/temphome.h"

#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Points the per-user store (where the Developer switch and the old settings live) at a
// folder of the test's own while the object lives, so no test reads or writes the real
// user's store.
class UserStoreHome
{
public:
    UserStoreHome() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path()); }
    ~UserStoreHome() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + "/gone"); }
    QString path() const { return m_dir.path(); }
    void setDeveloper(const QString &value)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Torvane", "Torvane");
        store.setValue("Settings/Developer", value);
        store.sync();
    }

private:
    QTemporaryDir m_dir;
};

// The installed Torvane program run on the offscreen platform in a test's installation folder,
// with a per-user configuration folder of its own.
class TorvaneProcess
{
public:
    TorvaneProcess(const TempHome &home, const QString &configHome);
    ~TorvaneProcess();

    void start(const QStringList &arguments);
    // Waits (up to 20 s) until the program listens for close requests under its title.
    bool waitUntilUp();
    bool waitForExit(int ms);
    QProcess &process() { return m_process; }

    static QString program();
    static QString mainTitle();

private:
    QProcess m_process;
};

// Reads one key of Torvane.ini in the given installation folder the way the program does.
QString iniValue(const TempHome &home, const QString &key, const QString &section = "Settings");
