/*
 * Lists and checks local files, tests names against the controller's limits, runs other programs
 * and reports the local names. Relative paths are resolved through InstallFolder, and started
 * programs get that folder as their working directory. NextSortedFile keeps one shared listing
 * between calls, so two walks cannot be interleaved: a new pattern discards the one in progress.
 */
#include "core/files.h"

#include "core/installfolder.h"
#include "core/shellsort.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace modMain {

namespace {

// The controller's store refuses these, tried in this order (the blank first).
const QString RefusedCharacters = QStringLiteral(" :\\/*?<>|!#$%&'()@^`{}~+,.;=[]");

// Returns unsorted names without their folder; SortedFileList orders them after merging both
// patterns.
QStringList matchingFiles(const QString &pattern)
{
    const QString p = InstallFolder::normalise(pattern);
    const int slash = int(p.lastIndexOf(QLatin1Char('/')));
    const QString filter = slash < 0 ? p : p.mid(slash + 1);
    QString folder = InstallFolder::path();
    if (slash >= 0)
        folder = QDir(folder).filePath(p.left(slash + 1));
    // Without QDir::CaseSensitive the filter ignores case, as the old file system did;
    // without QDir::Hidden and QDir::System, hidden and special files stay out.
    return QDir(folder).entryList({ filter }, QDir::Files, QDir::NoSort);
}

// A snapshot of names and the position of the next one to hand out. The index equals names.size()
// once all are used.
struct Listing
{
    QStringList names;
    qsizetype index = 0;
};

Listing &listing()
{
    static Listing l;
    return l;
}

// Where an unusable character comes first in the table order; control characters after them.
std::optional<QString> refusedIn(const QString &part)
{
    // Table order decides which character is reported, not its place in the text: "a+b:c" reports
    // ":" because it precedes "+" in the table.
    for (const QChar c : RefusedCharacters)
        if (part.contains(c))
            return c == QLatin1Char(' ') ? QStringLiteral("SPACE") : QString(c);
    // Here the first one in the text is reported, by its code: a tab gives "CHR(9)".
    for (const QChar c : part)
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("CHR(%1)").arg(c.unicode());
    return std::nullopt;
}

} // namespace

QStringList SortedFileList(const QString &pattern, const QString &pattern2)
{
    QStringList names;
    if (!pattern.isEmpty())
        names = matchingFiles(pattern);
    if (!pattern2.isEmpty())
        names += matchingFiles(pattern2);
    // Sorting comes after both lists are joined, so names from the two patterns are mixed in one
    // order.
    modSort::ShellSort(names, false);
    return names;
}

QString NextSortedFile(const QString &pattern, const QString &pattern2)
{
    Listing &l = listing();
    // With an empty pattern, pattern2 is ignored and the current listing continues. Files created
    // or deleted since it began do not change it.
    if (!pattern.isEmpty()) {
        l.names = SortedFileList(pattern, pattern2);
        l.index = 0;
    }
    if (l.index >= l.names.size())
        return QString();
    return l.names.at(l.index++);
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(InstallFolder::filePath(path));
    // exists() follows symbolic links, so a link whose target is gone counts as no file.
    return info.exists() && !info.isDir();
}

QDateTime FileModifiedDate(const QString &path)
{
    const QFileInfo info(path.isEmpty() ? QString() : InstallFolder::filePath(path));
    // Folders pass this test, unlike in FileExists. The fallback is a valid date, so callers can
    // compare it like any other.
    if (path.isEmpty() || !info.exists())
        return QDateTime(QDate(2000, 12, 1), QTime(0, 0));
    return info.lastModified();
}

bool CheckDosFileName(const QString &path, QString &message)
{
    const QString p = InstallFolder::normalise(path);
    const QString fileName = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    // The name ends at the first dot, so further dots fall into the extension and are refused
    // there: "A.B.C" splits into "A" and "B.C", which is short enough but reports ".".
    const int dot = int(fileName.indexOf(QLatin1Char('.')));
    const QString name = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);

    // Checks run from the extension's length to the name's length, then characters, and the first
    // failure sets the message. "ABCDEFGHI.TOOL" is therefore reported for its extension.
    if (extension.size() >= 4) {
        message = QStringLiteral("Extension is longer than 3 characters");
        return false;
    }
    if (name.size() >= 9) {
        message = QStringLiteral("Name is longer than 8 characters");
        return false;
    }
    if (const auto c = refusedIn(name)) {
        message = QStringLiteral("Invalid character ") + *c + QStringLiteral(" in name");
        return false;
    }
    if (const auto c = refusedIn(extension)) {
        message = QStringLiteral("Invalid character ") + *c + QStringLiteral(" in extension");
        return false;
    }
    return true;
}

int RunAndWait(const QString &program, const QStringList &arguments, bool wait)
{
    if (program.isEmpty())
        return RunFailed;
    const QString folder = InstallFolder::path();
    if (!wait)
        return QProcess::startDetached(program, arguments, folder) ? 0 : RunFailed;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // Output goes straight to this program's own channels, and the null device gives a program
    // that reads its input an immediate end of file.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    // The window stays live while the other program runs; only its end stops the wait.
    QEventLoop loop;
    bool startFailed = false;
    // Both connections are made before start(), so a failure reported during that call is not
    // missed. Errors other than a failed start leave the loop running, and a crash ends it through
    // finished.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            startFailed = true;
            loop.quit();
        }
    });
    process.start();
    // A quit() sent before exec() has no effect, so the loop is entered only while the process is
    // still starting or running; otherwise it could wait forever.
    if (!startFailed && process.state() != QProcess::NotRunning)
        loop.exec();
    if (startFailed || process.error() == QProcess::FailedToStart)
        return RunFailed;
    // The loop can also end because the application is quitting. This then blocks until the
    // program ends; without it, destroying the QProcess would kill it.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::CrashExit) {
        // On a crash QProcess gives the signal number; report it as a shell would.
        const int signal = process.exitCode();
        // Signal 9 gives 137. A number outside 1 to 127 gives plain 128.
        return 128 + (signal > 0 && signal < 128 ? signal : 0);
    }
    return process.exitCode();
}

QString LocalComputerName()
{
    return QSysInfo::machineHostName();
}

QString LocalUserName()
{
    // The system's entry for the effective user comes first, and the environment is only a
    // fallback. The entry lies in storage that later calls may overwrite, so its name is copied at
    // once.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char *var : { "USER", "LOGNAME" })
        if (const QString name = qEnvironmentVariable(var); !name.isEmpty())
            return name;
    return QString();
}

// The position is the function number, from 0 for "Function Menu" to 22 for "Adjust Job".
// "***Reserved***" holds place 5; removing it would shift all later numbers.
QStringList FunctionMenuNames()
{
    return {
        QStringLiteral("Function Menu"),
        QStringLiteral("Set Tool Height"),
        QStringLiteral("Edit Tool File"),
        QStringLiteral("Rotary Valve Fun"),
        QStringLiteral("Custom Command"),
        QStringLiteral("***Reserved***"),
        QStringLiteral("Calibrate Tool"),
        QStringLiteral("Register Tip"),
        QStringLiteral("Edit Fill Values"),
        QStringLiteral("Calibrate Pump"),
        QStringLiteral("Tool Select"),
        QStringLiteral("Set Pressure"),
        QStringLiteral("Express Text"),
        QStringLiteral("New Job"),
        QStringLiteral("Edit Job"),
        QStringLiteral("Edit Lines"),
        QStringLiteral("Set Origin"),
        QStringLiteral("Set Batch Count"),
        QStringLiteral("Set Park Path"),
        QStringLiteral("Edit Text"),
        QStringLiteral("Set Dwell"),
        QStringLiteral("Set Start Position"),
        QStringLiteral("Adjust Job"),
    };
}

} // namespace modMain
