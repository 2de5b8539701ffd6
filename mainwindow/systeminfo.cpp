/*
 * Finds a system-information program on the desktop and starts it detached. The search runs anew
 * on each call, so a program installed meanwhile is found without a restart.
 */
#include "mainwindow/systeminfo.h"

#include <QProcess>
#include <QStandardPaths>

namespace SystemInfo {

const QStringList &candidates()
{
    static const QStringList names { QStringLiteral("hardinfo"), QStringLiteral("hardinfo2"),
        QStringLiteral("kinfocenter"), QStringLiteral("gnome-system-monitor") };
    return names;
}

QString program()
{
    // The list's order decides: with several installed, the earliest name wins.
    for (const QString &name : candidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool start()
{
    const QString path = program();
    return !path.isEmpty() && QProcess::startDetached(path, QStringList());
}

} // namespace SystemInfo
