/*
 * Works out folders and file names afresh at each call and caches nothing, so a changed
 * TORVANE_HOME counts from the next call. path() is the root that tempPath, settingsPath and
 * filePath build on, and locateIn does the name lookup for the last two.
 */
#include "core/installfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace InstallFolder {

QString path()
{
    const QString home = qEnvironmentVariable("TORVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    // applicationDirPath needs an application object. Until one exists the current folder is used,
    // so an answer taken that early may differ from a later one.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programPath(const QString &name)
{
    const QString beside = QDir(programFolder()).filePath(name);
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString inHome = QDir(path()).filePath(name);
    if (QFileInfo(inHome).isExecutable())
        return inHome;
    return beside;
}

QString tempPath()
{
    return QDir(path()).filePath(QStringLiteral("Temp"));
}

QString settingsPath()
{
    return locateIn(path(), QStringLiteral("Torvane.ini"));
}

QString normalise(const QString &p)
{
    QString out = p;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString locateIn(const QString &folder, const QString &name)
{
    const QString n = normalise(name);
    QDir dir(folder);
    // A name with a folder in it is joined as typed, with no lookup by case.
    if (n.contains(QLatin1Char('/')))
        return QDir::cleanPath(dir.filePath(n));
    const QString exact = dir.filePath(n);
    if (QFileInfo::exists(exact))
        return exact;
    // Reached when the exact name is missing: "torvane.ini" finds "Torvane.ini" here. Hidden
    // entries and folders count too.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(n, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

QString filePath(const QString &name)
{
    // Separators are changed before the test, so a path written with "\" is judged in the form it
    // is returned in.
    if (QDir::isAbsolutePath(normalise(name)))
        return normalise(name);
    return locateIn(path(), name);
}

bool isPlainName(const QString &name)
{
    // Dots are refused only as the whole name: "a..b" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32
            || c.unicode() == 127)
            return false;
    }
    return true;
}

} // namespace InstallFolder
