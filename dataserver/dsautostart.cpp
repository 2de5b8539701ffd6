#include "dataserver/dsautostart.h"

#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace DsAutostart {

QString folder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base
        = config.isEmpty() || QDir::isRelativePath(config) ? QDir::homePath() + QStringLiteral("/.config") : config;
    return QDir(base).filePath(QStringLiteral("autostart"));
}

QString entryPath()
{
    return QDir(folder()).filePath(QString::fromLatin1(EntryName));
}

bool present()
{
    // Listed rather than tested with exists(): on a file system that ignores case a
    // "torvaneds.desktop" must not count.
    return QDir(folder()).entryList(QDir::Files).contains(QString::fromLatin1(EntryName));
}

namespace {

// A path as one argument of a desktop entry's Exec key: in double quotes, with the four
// characters that are special inside them escaped, and "%" doubled (field codes).
QString quotedArgument(const QString &path)
{
    QString escaped;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        escaped += c;
    }
    QString quoted = QLatin1Char('"') + escaped + QLatin1Char('"');
    // The key's value is itself a string in which a backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

} // namespace

QByteArray entryText(const QString &program, const QString &home)
{
    // A desktop entry is UTF-8 text with LF line ends, whatever our own formats use; a line
    // break in a path would start a key of its own, so it is left out.
    const auto oneLine = [](QString text) {
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        return text;
    };
    const QString path = oneLine(program);
    // The server started at log-in serves the installation folder the program uses.
    const QString command = home.isEmpty() ? quotedArgument(path)
                                           : QStringLiteral("env ")
            + quotedArgument(QStringLiteral("TORVANE_HOME=") + oneLine(home)) + QLatin1Char(' ') + quotedArgument(path);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Torvane Data Server\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(command);
    return text.toUtf8();
}

Status write(const QString &program)
{
    if (!QDir().mkpath(folder()))
        return Status::failure(QStringLiteral("The folder %1 cannot be made.").arg(folder()), ErrorKind::Io);
    return WriteWholeFile(entryPath(), entryText(program, qEnvironmentVariable("TORVANE_HOME")));
}

Status remove()
{
    if (!QFile::exists(entryPath()))
        return {};
    QFile file(entryPath());
    if (!file.remove())
        return Status::failure(file.errorString() + QStringLiteral(": ") + entryPath(), ErrorKind::Io);
    return {};
}

} // namespace DsAutostart
