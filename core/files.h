#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Local files and other programs.
namespace modMain {

// The names (without folder) of the ordinary files matching pattern and, when not empty,
// pattern2, sorted without regard to case; a name matching both is listed twice. Patterns
// are matched without regard to case; one without a folder is looked up in the
// installation folder. Hidden files and folders are left out.
QStringList SortedFileList(const QString &pattern, const QString &pattern2 = QString());

// A listing handed out one name a call: a non-empty pattern starts a new listing and gives
// its first name, "" gives the next one; "" when none is left. One listing for the whole
// program, walked on the window thread.
QString NextSortedFile(const QString &pattern, const QString &pattern2 = QString());

// True when path names an existing file (not a folder). A bare name is looked up in the
// installation folder.
bool FileExists(const QString &path);

// The file's last change; 1 December 2000, 00:00, when it cannot be read.
QDateTime FileModifiedDate(const QString &path);

// Whether the file-name part of path fits the controller's store: at most 8 characters
// before the first ".", at most 3 after it, none of the refused characters and no control
// characters. On false, message holds the reason; on true it is left alone.
bool CheckDosFileName(const QString &path, QString &message);

// The result of RunAndWait when the program cannot be started.
inline constexpr int RunFailed = -999;

// Starts program with arguments (never through a shell) in the installation folder. Without
// wait: 0 once started (the program lives on by itself). With wait: lets window events run
// until it ends and gives its exit code; a program killed by a signal gives 128 + the signal.
// RunFailed when it cannot be started.
int RunAndWait(const QString &program, const QStringList &arguments, bool wait);

// The computer's and the logged-on user's names; "" when the system gives none.
QString LocalComputerName();
QString LocalUserName();

// The controller's function menu, index = function number.
QStringList FunctionMenuNames();

} // namespace modMain
