// The small shared windows: pick an entry, pick or make a folder, the wait window, About.
#include "core/ui/frmdirectory.h"
#include "core/ui/frmselect.h"
#include "core/ui/frmwait.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/systeminfo.h"
#include "mainwindow/ui/frmabout.h"
#include "support/scriptedprompts.h"
#include "support/settle.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// --- frmSelect ---------------------------------------------------------------------------

TEST(frmSelectTest, SelectGivesTheChosenEntry)
{
    // The window writes its result through this pointer, so the string is declared first and
    // outlives the window.
    QString strSelect;
    frmSelect w(&strSelect);
    w.List1->addItems({ "Bracket A", "Bracket B", "Housing" });
    w.show();
    w.List1->setCurrentRow(1);
    QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(strSelect, "Bracket B");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Select File");
}

TEST(frmSelectTest, DoubleClickChoosesToo)
{
    QString strSelect;
    frmSelect w(&strSelect);
    w.List1->addItems({ "One", "Two" });
    w.show();
    // The clicks below are aimed at a position inside the list, which can be relied on only once
    // the window is laid out and on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The rectangle is in the viewport's coordinates, which is why both clicks go to the viewport
    // and not to the list itself.
    const QRect r = w.List1->visualItemRect(w.List1->item(0));
    // A double click comes after the press of its first click.
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(strSelect, "One");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(frmSelectTest, SelectWithNothingSelectedGivesEmpty)
{
    // Starts out filled, so that the empty result can come only from the window writing it and not
    // from a string nobody touched.
    QString strSelect = "left by an earlier pick";
    frmSelect w(&strSelect);
    w.show();
    QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(strSelect, "");
}

TEST(frmSelectTest, CancelAndCloseBoxLeaveTheResultAlone)
{
    for (const bool closeBox : { false, true }) {
        QString strSelect;
        frmSelect w(&strSelect);
        w.List1->addItems({ "One" });
        w.show();
        // An entry is selected on purpose: if leaving the window took the selection along, the
        // string would hold "One".
        w.List1->setCurrentRow(0);
        if (closeBox)
            w.close();
        else
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(strSelect, "") << (closeBox ? "close box" : "cancel");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

// --- frmDirectory ------------------------------------------------------------------------

class frmDirectoryTest : public ::testing::Test
{
protected:
    // The folders are made and the starting folder is set before show(), because the window takes
    // up its initial folder when it is shown.
    void SetUp() override
    {
        QDir(root.path()).mkpath("jobs/backup");
        w.initialDirectory = root.path() + "/jobs";
        w.setWindowTitle("Select folder for backup");
        w.show();
    }
    // Cleaned in the same way as the paths the window reports, so that the two can be compared as
    // plain strings.
    QString jobs() const { return QDir::cleanPath(root.path() + "/jobs"); }

    // Members are destroyed in reverse order, so the window goes first, while its folders and the
    // prompts still exist.
    QTemporaryDir root;
    ScriptedPrompts prompts;
    frmDirectory w;
};

TEST_F(frmDirectoryTest, OkAtOnceGivesTheInitialFolder)
{
    // Moving about in the tree is kept apart from choosing: the current folder is set from the
    // start, but the result stays empty until OK.
    EXPECT_EQ(w.selectedPath, "");
    EXPECT_EQ(w.currentFolder(), jobs());
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.selectedPath, jobs());
    EXPECT_EQ(w.windowTitle(), "Select folder for backup");
}

TEST_F(frmDirectoryTest, ThePresetFolderShowsSelectedInViewWithItsPathWrittenOut)
{
    // Deep enough below the root that the tree must scroll to show it.
    const QString deep = root.path() + "/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/preset";
    ASSERT_TRUE(QDir().mkpath(deep));
    // The fixture has already shown the window on another folder. Hiding and showing it again
    // makes it take up the new one.
    w.hide();
    w.initialDirectory = deep;
    w.show();
    const QModelIndex current = w.Dir1->currentIndex();
    // The current index is read anew on every call, since the tree may still be filling and
    // scrolling. The middle of the row decides, so a row cut at its edge still counts as in view.
    const auto inView = [&] {
        const QRect item = w.Dir1->visualRect(w.Dir1->currentIndex());
        return item.isValid() && w.Dir1->viewport()->rect().contains(item.center());
    };
    // Scrolling may happen some time after show(), so the condition is tried repeatedly for up to
    // 5000 ms before the test gives up.
    EXPECT_TRUE(settle(inView, 5000)) << "the preset folder is scrolled into view";
    EXPECT_TRUE(current.isValid());
    EXPECT_TRUE(w.Dir1->selectionModel()->isSelected(w.Dir1->currentIndex())) << "and selected";
    EXPECT_EQ(QDir::cleanPath(deep), w.currentFolder());
    auto *path = w.findChild<QLabel *>("lblPath");
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(QDir::toNativeSeparators(QDir::cleanPath(deep)), path->text());
}

TEST_F(frmDirectoryTest, CancelGivesEmpty)
{
    // The window is first moved away from its starting folder, so that a result slipping through
    // Cancel would be seen.
    ASSERT_TRUE(w.setCurrentFolder(jobs() + "/backup"));
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(w.selectedPath, "");
}

TEST_F(frmDirectoryTest, ChosenFolderIsReturned)
{
    ASSERT_TRUE(w.setCurrentFolder(jobs() + "/backup"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.selectedPath, jobs() + "/backup");
}

TEST_F(frmDirectoryTest, NewFolderIsMadeAndEntered)
{
    // The name must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    prompts.typeText(QString("2026-12 run"));
    QTest::mouseClick(w.cmdNewFolder, Qt::LeftButton);
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown().first().text, "Enter new folder name");
    EXPECT_TRUE(QFileInfo(jobs() + "/2026-12 run").isDir());
    EXPECT_EQ(w.currentFolder(), jobs() + "/2026-12 run");
    // The question for the name counts among the prompts shown but not among the messages, so an
    // empty list here means that no error was reported.
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(frmDirectoryTest, NewFolderRefusals)
{
    // Taken names, names that leave the folder shown, and names of more than one folder.
    for (const QString &name :
        { QString("backup"), QString(".."), QString("a/b"), QString("a\\b"), QString("../escape"), QString(".") }) {
        // Clears what the previous name left behind; otherwise its error message would be counted
        // for this name as well.
        prompts.clear();
        prompts.typeText(name);
        QTest::mouseClick(w.cmdNewFolder, Qt::LeftButton);
        EXPECT_EQ(prompts.messages(), QStringList { "Error creating folder" }) << name.toStdString();
        EXPECT_EQ(w.currentFolder(), jobs()) << name.toStdString();
        EXPECT_TRUE(w.isVisible());
    }
    // An error message could also follow a folder already made. These checks show that "../escape"
    // and "a/b" left nothing on the disk, outside the folder shown or in it.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/escape"));
    EXPECT_FALSE(QFileInfo::exists(jobs() + "/a"));
}

TEST_F(frmDirectoryTest, EmptyNameOrCancelDoesNothing)
{
    prompts.typeText(QString(""));
    QTest::mouseClick(w.cmdNewFolder, Qt::LeftButton);
    // No value stands for the question being cancelled, while the empty string before it stands
    // for OK with nothing typed.
    prompts.typeText(std::nullopt);
    QTest::mouseClick(w.cmdNewFolder, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(QDir(jobs()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { "backup" });
}

TEST_F(frmDirectoryTest, UnreadablePlaceIsReportedAndTheTreeGoesBack)
{
    // Moves off the initial folder first, so that going back to it can be told from merely staying
    // where the tree was.
    ASSERT_TRUE(w.setCurrentFolder(jobs() + "/backup"));
    EXPECT_FALSE(w.setCurrentFolder(root.path() + "/no-such-folder"));
    // Must hold before the last message is read in the next check.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.lastMessage().contains("no-such-folder"));
    EXPECT_EQ(w.currentFolder(), jobs()) << "back to the initial folder";
    EXPECT_TRUE(w.isVisible());
}

// --- frmWait -----------------------------------------------------------------------------

TEST(frmWaitTest, ShowsTheActionOverPleaseWait)
{
    frmWait w;
    w.showWait("Downloading C:/jobs/PART1.JOB");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Label1->text(), "Downloading C:/jobs/PART1.JOB\n\nPlease Wait ...");
    // Together with the next check this asks for a title made of blanks only, such as a single
    // space: not empty, yet with nothing to read.
    EXPECT_FALSE(w.windowTitle().isEmpty()) << "an empty title would show the program's name";
    EXPECT_TRUE(w.windowTitle().trimmed().isEmpty()) << "no title text";
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint))
        << "a window manager may put minimise and maximise on any title bar";
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(w.windowType(), Qt::Tool) << "no task-bar entry";
    EXPECT_TRUE(w.Label1->font().bold());

    w.showWait("Uploading PART2.JOB");
    EXPECT_EQ(w.Label1->text(), "Uploading PART2.JOB\n\nPlease Wait ...")
        << "a second caller's text replaces the first";

    // Closing goes through the base class, which is how the link knows the window.
    WaitWindow &asLinkSeesIt = w;
    asLinkSeesIt.closeWait();
    EXPECT_FALSE(w.isVisible());
    asLinkSeesIt.closeWait();
    EXPECT_FALSE(w.isVisible()) << "closing it twice does nothing the second time";
}

// --- frmAbout ----------------------------------------------------------------------------

// PATH replaced for one test, so the system-information lookup sees only what the test puts there.
class PathScope
{
public:
    // The old value is saved in the initializer list, before the body replaces it. The change
    // applies to the whole process, so two of these must be nested and not overlap.
    explicit PathScope(const QString &path)
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", path.toLocal8Bit());
    }
    // Runs also when a failed assertion leaves the test early, so later tests get their PATH back.
    ~PathScope() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

TEST(frmAboutTest, ShowsTitleVersionAndBuildDate)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Torvane");
    EXPECT_EQ(about.lblTitle->text(), "Torvane");
    // Compared with the program's own version text, so a new version needs no change here.
    EXPECT_EQ(about.lblVersion->text(), "Version " + ProgramInfo::versionText());
    EXPECT_TRUE(about.lblDate->text().startsWith("Build Date "));
    // The prefix alone would pass the check before this one; a longer text shows that a date
    // follows it.
    EXPECT_GT(about.lblDate->text().size(), QString("Build Date ").size());
    EXPECT_FALSE(about.lblCopyright->text().isEmpty());
    EXPECT_TRUE(about.cmdOK->isDefault());
}

TEST(frmAboutTest, EscapeAndOkClose)
{
    for (const bool escape : { false, true }) {
        frmAbout about;
        about.show();
        if (escape)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(about.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(frmAboutTest, NoSystemInformationProgramGivesTheMessage)
{
    QTemporaryDir empty;
    // With an empty folder as the whole PATH no program can be found, whatever is installed on the
    // machine running the test.
    PathScope path(empty.path());
    ScriptedPrompts prompts;
    frmAbout about;
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    EXPECT_EQ(prompts.messages(), QStringList { "System Information Is Unavailable At This Time" });
}

TEST(frmAboutTest, InstalledSystemInformationProgramIsStarted)
{
    QTemporaryDir bin;
    const QString marker = bin.filePath("started");
    const QString tool = bin.filePath("kinfocenter");
    {
        // The inner block closes the file before the script is started. Until then its text may
        // still be in the buffer, and Linux refuses to run a file that is open for writing.
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The mark is written aside and moved into place, so that it is whole once it is there.
        f.write(QString("#!/bin/sh\necho \"$#\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(marker).toLocal8Bit());
    }
    // Without the execute permission the script could be neither found as a program nor started.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH now holds this folder alone, which is why the script calls mv by its full path; echo is
    // built into the shell.
    PathScope path(bin.path());
    ScriptedPrompts prompts;
    EXPECT_EQ(SystemInfo::program(), tool);

    frmAbout about;
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The program runs on its own; give it a moment to leave its mark.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QTest::qWait(20);
    // The wait before this is at most 100 rounds of 20 ms, about two seconds, and ends as soon as
    // the mark is there.
    ASSERT_TRUE(QFile::exists(marker));
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The script writes the number of its arguments, so 0 means none were passed. The line end
    // that echo adds is trimmed off.
    EXPECT_EQ(f.readAll().trimmed(), "0") << "started without arguments";
}

} // namespace
