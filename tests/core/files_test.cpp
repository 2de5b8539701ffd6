/*
 * Exercises the file helpers, the sort, the program launcher, the function menu, the close request
 * between programs and the one-copy lock against real files, processes and sockets. Tests that use
 * bare file names first build a TempHome, which stands in for the installation folder until it
 * goes out of scope. NextSortedFile keeps its listing between calls: a pattern starts one, and an
 * empty string takes the next name from it. The close tests run server and closer on one thread,
 * so the closer has to let events through while it waits.
 */
#include "core/closeserver.h"
#include "core/files.h"
#include "core/shellsort.h"
#include "core/singleinstance.h"
#include "core/ui/functionmenu.h"
#include "support/fakeclock.h"
#include "support/temphome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace modMain;

namespace {

struct DosNameCase
{
    const char *path;
    bool ok;
    const char *message; // expected message when refused
};

// One instance per row, so a failing name is reported by itself and the remaining rows still run.
class CheckDosFileNameTest : public ::testing::TestWithParam<DosNameCase>
{
};

} // namespace

TEST_P(CheckDosFileNameTest, GivesTheFirstReason)
{
    const DosNameCase &c = GetParam();
    // A marker no refusal produces: an accepted name must leave the caller's text as it was, not
    // clear it.
    QString message = QStringLiteral("untouched");
    EXPECT_EQ(c.ok, CheckDosFileName(QString::fromLatin1(c.path), message));
    EXPECT_EQ(QString::fromLatin1(c.ok ? "untouched" : c.message), message);
}

// The rows fix the order of the checks: extension length, name length, then characters from left
// to right. "A$B#.JOB" is refused for the #, so $ is allowed. "A.B.C" splits at its first point
// into A and B.C; three characters pass the length check, and the second point is then the invalid
// one. Folders don't count towards the length, with either separator.
INSTANTIATE_TEST_SUITE_P(Names, CheckDosFileNameTest,
    ::testing::Values(DosNameCase { "C:\\DIR\\LONGNAME9.JOB", false, "Name is longer than 8 characters" },
        DosNameCase { "/home/op/LONGNAME9.JOB", false, "Name is longer than 8 characters" },
        DosNameCase { "PART.JOBS", false, "Extension is longer than 3 characters" },
        // The extension is checked before the name.
        DosNameCase { "LONGNAME9.JOBS", false, "Extension is longer than 3 characters" },
        DosNameCase { "MY PART.JOB", false, "Invalid character SPACE in name" },
        DosNameCase { "A#B.J+B", false, "Invalid character # in name" },
        DosNameCase { "A$B#.JOB", false, "Invalid character # in name" },
        DosNameCase { "A.B.C", false, "Invalid character . in extension" },
        DosNameCase { "PART.J B", false, "Invalid character SPACE in extension" },
        DosNameCase { "A\tB.JOB", false, "Invalid character CHR(9) in name" },
        DosNameCase { "AB.J\x7f", false, "Invalid character CHR(127) in extension" },
        DosNameCase { "PART.JOB", true, "" }, DosNameCase { "C:\\JOBS\\PART1.TJB", true, "" },
        DosNameCase { "12345678.123", true, "" }, DosNameCase { ".JOB", true, "" }, DosNameCase { "NOEXT", true, "" }));

TEST(ShellSort, OrdersWithoutRegardToCase)
{
    QStringList names { "b", "A", "c", "a" };
    modSort::ShellSort(names, false);
    // "A" and "a" are equal here and may come out in either order, so both are compared without
    // case.
    EXPECT_EQ(0, names.at(0).compare("a", Qt::CaseInsensitive));
    EXPECT_EQ(0, names.at(1).compare("a", Qt::CaseInsensitive));
    EXPECT_EQ("b", names.at(2));
    EXPECT_EQ("c", names.at(3));

    // The flag turns the order round, so the largest name comes first.
    modSort::ShellSort(names, true);
    EXPECT_EQ("c", names.at(0));
    EXPECT_EQ("b", names.at(1));

    // Long enough for the larger gaps (1, 4, 13, 40) to take part.
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("%1%2").arg(QChar(i % 2 ? 'F' : 'f')).arg((i * 37) % 150, 3, 10, QChar('0'));
    // 37 and 150 share no factor, so each number from 0 to 149 occurs once and no two names are
    // equal without case. That leaves one correct order to compare with. Odd numbers carry F and
    // even ones f, so a sort that minds case would put F001 before f000 and fail.
    QStringList expected = many;
    std::sort(expected.begin(), expected.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    modSort::ShellSort(many, false);
    EXPECT_EQ(expected, many);

    // A list of one has nothing to compare and must come back unchanged.
    QStringList one { "x" };
    modSort::ShellSort(one, true);
    EXPECT_EQ(QStringList { "x" }, one);
}

TEST(NextSortedFile, ListsFilesOfBothPatternsSortedWithoutRegardToCase)
{
    TempHome home;
    // Two names match *.job and one *.tjb; notes.txt matches neither. The hidden file and the
    // folder made below do match *.job, but must stay out of the listing.
    for (const char *name : { "B.JOB", "a.tjb", "C.job", "notes.txt", ".hidden.job" })
        home.write(name, "x");
    ASSERT_TRUE(QDir(home.path()).mkdir("folder.job"));

    EXPECT_EQ("a.tjb", NextSortedFile("*.job", "*.tjb"));
    EXPECT_EQ("B.JOB", NextSortedFile(""));
    EXPECT_EQ("C.job", NextSortedFile(""));
    // A listing that has run out keeps answering with an empty name, so a loop may safely ask once
    // more.
    EXPECT_EQ("", NextSortedFile(""));
    EXPECT_EQ("", NextSortedFile(""));

    // A pattern with a folder, written with the controller's separator.
    home.write("Temp/ONE.LST", "x");
    // The answer is the bare file name, without the folder of the pattern.
    EXPECT_EQ("ONE.LST", NextSortedFile("Temp\\*.lst"));
    EXPECT_EQ("", NextSortedFile("*.none"));
    // A name matching both patterns is listed twice.
    EXPECT_EQ((QStringList { "a.tjb", "a.tjb" }), SortedFileList("a.*", "*.tjb"));
}

TEST(NextSortedFile, ListsEveryMatchingFile)
{
    TempHome home;
    for (int i = 0; i < 1001; ++i)
        home.write(QStringLiteral("F%1.FIX").arg(i, 4, 10, QChar('0')), "");
    // Four digits with leading zeros make text order the same as number order. Unpadded, F1000
    // would come before F2 and the last name would be another.
    EXPECT_EQ("F0000.FIX", NextSortedFile("*.fix"));
    QString last;
    // Starts at 1 because the call with the pattern has already taken the first name.
    int count = 1;
    for (QString name = NextSortedFile(""); !name.isEmpty(); name = NextSortedFile("")) {
        last = name;
        ++count;
    }
    EXPECT_EQ(1001, count);
    EXPECT_EQ("F1000.FIX", last);
}

TEST(Files, ExistsOnlyForFiles)
{
    TempHome home;
    home.write("PART.JOB", "x");
    ASSERT_TRUE(QDir(home.path()).mkdir("Folder"));
    EXPECT_TRUE(FileExists(home.file("PART.JOB")));
    // Also shows that case is ignored: the file on disk is PART.JOB.
    EXPECT_TRUE(FileExists("part.job")) << "bare names are found in the installation folder";
    EXPECT_FALSE(FileExists(home.file("Folder")));
    EXPECT_FALSE(FileExists(home.file("MISSING.JOB")));
    EXPECT_FALSE(FileExists(""));
}

TEST(Files, ModifiedDateOrTheFallback)
{
    TempHome home;
    home.write("PART.JOB", "x");
    // Whole seconds, so the stamp still compares equal on a file system that keeps no finer times.
    const QDateTime stamp(QDate(2019, 6, 3), QTime(14, 5, 6));
    {
        QFile f(home.file("PART.JOB"));
        // Qt sets a file's time only while the file is open. The block closes it again before the
        // date is read.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(stamp, FileModifiedDate(home.file("PART.JOB")));
    // Midnight on 1 December 2000 is the answer for a missing file and for an empty name alike.
    const QDateTime fallback(QDate(2000, 12, 1), QTime(0, 0));
    EXPECT_EQ(fallback, FileModifiedDate(home.file("MISSING.JOB")));
    EXPECT_EQ(fallback, FileModifiedDate(""));
}

TEST(RunAndWait, ExitCodes)
{
    TempHome home;
    // A program that can't be started gives RunFailed whether or not the caller waits.
    EXPECT_EQ(RunFailed, RunAndWait(home.file("no-such-program"), {}, true));
    EXPECT_EQ(RunFailed, RunAndWait(home.file("no-such-program"), {}, false));
    EXPECT_EQ(RunFailed, RunAndWait("no-such-program-on-the-path", {}, true));
    home.write("not-executable", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(RunFailed, RunAndWait(home.file("not-executable"), {}, true));
    EXPECT_EQ(0, RunAndWait("sh", { "-c", "exit 0" }, true));
    EXPECT_EQ(3, RunAndWait("sh", { "-c", "exit 3" }, true));
    // 259 was once "still running"; here it is just a code (the shell keeps its low byte).
    EXPECT_EQ(259 % 256, RunAndWait("sh", { "-c", "exit 259" }, true));
    // Arguments go to the program as they are, never through a shell.
    EXPECT_EQ(0, RunAndWait("test", { "a b;exit 4", "=", "a b;exit 4" }, true));

    // The shell kills itself by signal. The result must differ from success and also from
    // RunFailed, which means the program never started.
    const int crashed = RunAndWait("sh", { "-c", "kill -SEGV $$" }, true);
    EXPECT_NE(0, crashed);
    EXPECT_NE(RunFailed, crashed);
}

TEST(RunAndWait, RunsInTheInstallationFolder)
{
    TempHome home;
    // The shell resolves here.txt against its own working folder, so finding the file in home
    // already proves where it ran. pwd -P prints the path with links resolved, hence the canonical
    // path in the comparison.
    EXPECT_EQ(0, RunAndWait("sh", { "-c", "pwd -P > here.txt" }, true));
    EXPECT_EQ(QDir(home.path()).canonicalPath(), QString::fromLocal8Bit(home.read("here.txt")).trimmed());

    // Without waiting the call returns at once; the program still runs to its end.
    EXPECT_EQ(0, RunAndWait("sh", { "-c", "echo done > later.txt" }, false));
    // A guard against a hang only: starting a program can take long on a busy machine.
    for (int i = 0; i < 3000 && !home.read("later.txt").endsWith('\n'); ++i)
        QThread::msleep(10);
    // The loop stops at the line's end, not at the file's first appearance, or after 3000 rounds
    // of 10 ms, about 30 seconds.
    EXPECT_EQ("done\n", home.read("later.txt"));
}

TEST(Files, LocalNames)
{
    // The names depend on the machine, so only their presence can be checked.
    EXPECT_FALSE(LocalComputerName().isEmpty());
    EXPECT_FALSE(LocalUserName().isEmpty());
}

TEST(Files, FunctionMenu)
{
    QComboBox list;
    // Filling must replace what the list held: had this entry stayed, the count would be 24.
    list.addItem("stale");
    FillFunctionMenu(&list);
    ASSERT_EQ(23, list.count());
    EXPECT_EQ(0, list.currentIndex());
    EXPECT_EQ("Function Menu", list.currentText());
    EXPECT_EQ("***Reserved***", list.itemText(5));
    EXPECT_EQ("Adjust Job", list.itemText(22));
}

TEST(CloseWindowByTitle, NobodyListening)
{
    TempHome home;
    EXPECT_EQ(CloseOutcome::NotRunning, CloseProgramByTitle("Torvane Data Server"));
    EXPECT_FALSE(ProgramRunning("Torvane Data Server"));
}

TEST(CloseWindowByTitle, AsksTheListenerAndWaitsForItToGo)
{
    TempHome home;
    // The wait runs on this clock, so a busy machine cannot make the closer give up first.
    FakeClock clock;
    auto server = std::make_unique<CloseServer>("Torvane Data Server");
    ASSERT_TRUE(server->listen());
    // The ending below is dropped with the test if it has not come by then.
    QObject ending;
    int requests = 0;
    // The program ends when asked, which drops the closer's connection.
    QObject::connect(server.get(), &CloseServer::closeRequested, [&] {
        ++requests;
        // Deleting the server inside its own signal would pull it away from under the code that
        // emits it. A zero timer puts this off until the event loop runs again.
        QTimer::singleShot(0, &ending, [&] { server.reset(); });
    });
    EXPECT_EQ(CloseOutcome::Closed, CloseProgramByTitle("Torvane Data Server"));
    EXPECT_EQ(1, requests);
    // Shows that the server was really gone by the time the closer reported Closed.
    EXPECT_EQ(nullptr, server);
}

TEST(CloseWindowByTitle, AListenerThatStaysIsReported)
{
    TempHome home;
    FakeClock clock;
    CloseServer server("Torvane Data Server");
    ASSERT_TRUE(server.listen());
    int requests = 0;
    QObject::connect(&server, &CloseServer::closeRequested, [&] { ++requests; });
    EXPECT_EQ(CloseOutcome::StillRunning, CloseProgramByTitle("Torvane Data Server"));
    // The closer gives up only after at least five seconds on the fake clock, which pass without a
    // real wait.
    EXPECT_GE(clock.steadyMs(), 5000);
    EXPECT_TRUE(ProgramRunning("Torvane Data Server")) << "looking asks nothing";
    // Counted after ProgramRunning, so it covers that call as well: one request from the closer,
    // none from the look.
    EXPECT_EQ(1, requests);
}

TEST(CloseWindowByTitle, OnlyTheSameTitleInTheSameInstallation)
{
    TempHome other;
    CloseServer server("Torvane Data Server");
    ASSERT_TRUE(server.listen());
    int requests = 0;
    QObject::connect(&server, &CloseServer::closeRequested, [&] { ++requests; });
    {
        // While this inner home lives it is the installation, so the server started under the
        // outer one isn't found.
        TempHome home;
        EXPECT_EQ(CloseOutcome::NotRunning, CloseProgramByTitle("Torvane Data Server"));
    }
    // The beginning of a title is not enough; the whole title has to match.
    EXPECT_EQ(CloseOutcome::NotRunning, CloseProgramByTitle("Torvane"));
    EXPECT_EQ(0, requests);

    // A second listener under the same name is refused while the first lives.
    CloseServer second("Torvane Data Server");
    EXPECT_FALSE(second.listen());
}

TEST(CloseWindowByTitle, ListenerReplacesOneLeftBehind)
{
    TempHome home;
    // A program that died leaves its bound socket file behind, with nobody listening.
    const QByteArray path = QDir(QDir::tempPath()).filePath(CloseServer::serverName("Orlidex")).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // Strictly less, which leaves a zero byte from the cleared struct to end the path.
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)));
    ::close(fd);
    // Closing the descriptor does not remove the file. Without it the test would only show an
    // ordinary first start.
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    CloseServer again("Orlidex");
    EXPECT_TRUE(again.listen());
    FakeClock clock;
    int requests = 0;
    QObject::connect(&again, &CloseServer::closeRequested, [&] { ++requests; });
    // A true from listen() is not enough: the request must reach the new server. Nothing here ends
    // it, so StillRunning is the right outcome.
    EXPECT_EQ(CloseOutcome::StillRunning, CloseProgramByTitle("Orlidex"));
    EXPECT_EQ(1, requests);
}

TEST(SingleInstance, OneCopyPerProgramAndInstallation)
{
    TempHome home;
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(first->tryLock("TorvaneDS"));
    // The holder may ask again for the lock it already has.
    EXPECT_TRUE(first->tryLock("TorvaneDS"));
    SingleInstance second;
    // Another object is refused even within the same process.
    EXPECT_FALSE(second.tryLock("TorvaneDS"));
    SingleInstance mainProgram;
    EXPECT_TRUE(mainProgram.tryLock("Torvane"));
    {
        TempHome otherInstallation;
        SingleInstance elsewhere;
        EXPECT_TRUE(elsewhere.tryLock("TorvaneDS"));
    }
    first.reset();
    // Destroying the holder frees the lock, and an object refused earlier can then take it.
    EXPECT_TRUE(second.tryLock("TorvaneDS"));
}
