// The file dialogs as the program calls them: filter conversion, the split of a multiple
// selection, what each dialog asks Prompts for, and the current folder afterwards.
#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/installfolder.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Kept as a QChar because a NUL inside a char literal would end the text that fromLatin1 reads.
const QChar NUL(0);

// Builds the text of a multiple selection: a NUL after each piece and one more to close. The
// pieces "/jobs" and "A.JOB" give /jobs, NUL, A.JOB, NUL, NUL.
QString raw(std::initializer_list<const char *> pieces)
{
    QString out;
    for (const char *p : pieces)
        out += QString::fromLatin1(p) + NUL;
    return out + NUL;
}

} // namespace

// A filter is read as pairs of description and patterns separated by "|". Patterns split by ";"
// come out split by spaces, and "*.*" becomes "*", because a literal "*.*" wildcard would ask for
// a dot in the name.
TEST(FileFilter, ConvertsToQtNameFilters)
{
    struct Case
    {
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        { "Job Files|*.job|All Files|*.*", { "Job Files (*.job)", "All Files (*)" } },
        { "Import Files|*.plt;*.dxf|HPGL Files|*.plt|DXF Files|*.dxf",
            { "Import Files (*.plt *.dxf)", "HPGL Files (*.plt)", "DXF Files (*.dxf)" } },
        { "TJB Files|*.TJB", { "TJB Files (*.TJB)" } },
        // A description without patterns after it cannot be shown as a type.
        { "Job Files|*.job|Dangling", { "Job Files (*.job)" } },
        { "", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, FileFilter::qtNameFilters(QString::fromLatin1(c.filter))) << c.filter;
}

TEST(FileFilter, SelectsTheTypeShownFirstByIndex)
{
    const QString filter = QStringLiteral("Job Files|*.job|All Files|*.*");
    QString selected;
    // The index counts from 1, so 2 picks the second type, All Files.
    EXPECT_EQ(QStringLiteral("Job Files (*.job);;All Files (*)"), FileFilter::qtFilter(filter, 2, &selected));
    EXPECT_EQ(QStringLiteral("All Files (*)"), selected);
    // The variable still holds All Files from the call before, so the check proves that an index
    // beyond the two types writes the first one rather than leaving the variable alone.
    FileFilter::qtFilter(filter, 9, &selected);
    EXPECT_EQ(QStringLiteral("Job Files (*.job)"), selected) << "an index out of range shows the first type";
}

TEST(FileFilter, MatchesWithoutRegardToCase)
{
    struct Case
    {
        const char *name;
        const char *filter;
        bool expected;
    };
    const Case cases[] = {
        { "part.job", "Jobs|*.JOB", true },
        { "PART.JOB", "Jobs|*.job", true },
        { "part.jobx", "Jobs|*.JOB", false },
        { "drawing.DXF", "Import|*.plt;*.dxf", true },
        { "drawing.svg", "Import|*.plt;*.dxf", false },
        // "*.*" lists every file, also one without a "."
        { "README", "All Files|*.*", true },
    };
    for (const Case &c : cases) {
        const auto entries = FileFilter::parse(QString::fromLatin1(c.filter));
        // Two patterns joined by ";" still make one entry, so each filter here must parse to
        // exactly one before entries[0] is read.
        ASSERT_EQ(1, entries.size());
        EXPECT_EQ(c.expected, FileFilter::matches(QString::fromLatin1(c.name), entries[0].patterns))
            << c.name << " against " << c.filter;
    }
}

// With several pieces the first is the folder and the rest are names; a single piece is taken as a
// whole path and goes into the list unsplit.
TEST(ParseMultiFileName, SplitsFolderAndNames)
{
    struct Case
    {
        QString raw;
        // The three "Before" values are what the caller's variables hold going in, since the
        // function updates them in place: one name counted before plus D.JOB gives a count of 2.
        QString dirBefore;
        QStringList filesBefore;
        int countBefore;
        QString dir;
        QStringList files;
        int count;
    };
    const Case cases[] = {
        // One chosen file comes as its whole path; the folder is left as it was.
        { raw({ "/jobs/LOGO.JOB" }), "", {}, 0, "", { "/jobs/LOGO.JOB" }, 1 },
        { raw({ "/jobs", "B.JOB", "A.JOB", "C.TJB" }), "", {}, 0, "/jobs", { "B.JOB", "A.JOB", "C.TJB" }, 3 },
        // Names are added after the ones already counted.
        { raw({ "/jobs", "D.JOB" }), "", { "X.JOB" }, 1, "/jobs", { "X.JOB", "D.JOB" }, 2 },
        // A Windows path comes through untouched.
        { raw({ "C:\\Data", "a b.job" }), "", {}, 0, "C:\\Data", { "a b.job" }, 1 },
        // Without the closing pair of NULs the whole text is read.
        { QStringLiteral("/jobs") + NUL + QStringLiteral("A.JOB"), "", {}, 0, "/jobs", { "A.JOB" }, 1 },
    };
    for (const Case &c : cases) {
        // Fresh copies for each case, because the call writes to all three and the table is const.
        QString dir = c.dirBefore;
        QStringList files = c.filesBefore;
        int count = c.countBefore;
        modMain::ParseMultiFileName(c.raw, dir, files, count);
        // The failure message stops at the first NUL, so it shows only the folder or the single
        // path, not the names after it.
        EXPECT_EQ(c.dir, dir) << qPrintable(c.raw);
        EXPECT_EQ(c.files, files) << qPrintable(c.raw);
        EXPECT_EQ(c.count, count) << qPrintable(c.raw);
    }
}

// The writer mirrors the parser: one path is written whole, while several give their common folder
// once and then the bare names. An empty selection gives an empty text, not a lone pair of NULs,
// so it can be told from a choice by isEmpty.
TEST(ParseMultiFileName, ReadsWhatMultiSelectionTextWrites)
{
    EXPECT_EQ(raw({ "/jobs/A.JOB" }), modMain::MultiSelectionText({ "/jobs/A.JOB" }));
    EXPECT_EQ(raw({ "/jobs", "A.JOB", "B.JOB" }), modMain::MultiSelectionText({ "/jobs/A.JOB", "/jobs/B.JOB" }));
    EXPECT_EQ(QString(), modMain::MultiSelectionText({}));
}

// The given folder is used only when developer mode is on, the extension is exe in whatever case,
// and the folder is not empty. If one of these fails, the result is the home folder.
TEST(DialogInitialFolder, DeveloperFolderOnlyForProgramFilesInDeveloperMode)
{
    // Has to exist before the table, whose expected values take its path.
    TempHome home;
    const QString dev = QStringLiteral("/home/dev/trvn");
    struct Case
    {
        bool developer;
        const char *ext;
        QString folder;
        QString expected;
    };
    const Case cases[] = {
        { true, "exe", dev, dev },
        { true, "EXE", dev, dev },
        { true, "Exe", dev, dev },
        { true, "job", dev, home.path() },
        { false, "exe", dev, home.path() },
        // Without a developer folder of this user there is nothing else to start in.
        { true, "exe", QString(), home.path() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, modMain::DialogInitialFolder(c.developer, QString::fromLatin1(c.ext), c.folder))
            << c.developer << " " << c.ext;
}

// Each test scripts an answer in prompts, calls the dialog function, then inspects the recorded
// request and the current folder. When no answer was scripted, the dialog behaves as cancelled.
class FileDialogsTest : public ::testing::Test
{
protected:
    // Starting away from the home folder gives installFolderIsCurrent its meaning: a dialog
    // function that never touched the current folder would fail the check.
    void SetUp() override
    {
        // Some other folder is current, as after the operator browsed elsewhere.
        QDir::setCurrent(elsewhere.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folders by the
    // time they are removed. Some platforms refuse to delete a current folder, and others leave
    // the process in one that no longer exists.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    // Both sides are made canonical because a temporary folder may be reached through a symbolic
    // link, while the system reports the current folder by its resolved path.
    bool installFolderIsCurrent() const
    {
        return QDir(QDir::currentPath()).canonicalPath() == QDir(home.path()).canonicalPath();
    }

    TempHome home;
    QTemporaryDir elsewhere;
    ScriptedPrompts prompts;
};

TEST_F(FileDialogsTest, OpenAsksForAJobWithThePreviewAndRestoresTheFolder)
{
    // The answer must be in place before the call. The path is only handed back as text, so no
    // such file is created.
    prompts.chooseFile(QStringLiteral("/data/LOGO.JOB"));
    EXPECT_EQ(QStringLiteral("/data/LOGO.JOB"),
        modMain::OpenFileDialog(true, QStringLiteral("LOGO.JOB"), QStringLiteral("job"),
            QStringLiteral("Job Files|*.job|All Files|*.*"), true));
    // Guards the indexing below and shows that the call asked exactly once.
    ASSERT_EQ(1, prompts.shown().size());
    const auto &s = prompts.shown()[0];
    EXPECT_EQ(QStringLiteral("open"), s.kind);
    EXPECT_EQ(QStringLiteral("Open File"), s.request.title);
    EXPECT_EQ(QStringLiteral("LOGO.JOB"), s.request.fileName);
    EXPECT_EQ(QStringLiteral("job"), s.request.defaultExt);
    EXPECT_EQ(QStringLiteral("Job Files|*.job|All Files|*.*"), s.request.filter);
    // Counted from 1, so this is Job Files.
    EXPECT_EQ(1, s.request.filterIndex);
    EXPECT_EQ(home.path(), s.request.folder);
    EXPECT_TRUE(s.request.preview);
    EXPECT_TRUE(s.request.startInPreview);
    EXPECT_TRUE(installFolderIsCurrent());
}

TEST_F(FileDialogsTest, SaveAsksUnderItsOwnTitleAndRestoresTheFolder)
{
    prompts.chooseFile(home.file(QStringLiteral("NEW.TJB")));
    EXPECT_EQ(home.file(QStringLiteral("NEW.TJB")),
        modMain::SaveFileDialog(false, QString(), QStringLiteral("tjb"), QStringLiteral("TJB Files|*.TJB"), false));
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(QStringLiteral("save"), prompts.shown()[0].kind);
    EXPECT_EQ(QStringLiteral("Save File As"), prompts.shown()[0].request.title);
    EXPECT_FALSE(prompts.shown()[0].request.preview);
    EXPECT_TRUE(installFolderIsCurrent());
}

TEST_F(FileDialogsTest, CancelGivesNothingAndStillRestoresTheFolder)
{
    EXPECT_EQ(QString(),
        modMain::OpenFileDialog(false, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job"), false));
    EXPECT_TRUE(installFolderIsCurrent()) << "after open";
    // The open dialog has just made the home folder current; moving away again keeps the next
    // check from passing on that earlier result.
    QDir::setCurrent(elsewhere.path());
    EXPECT_EQ(QString(),
        modMain::SaveFileDialog(false, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job"), false));
    EXPECT_TRUE(installFolderIsCurrent()) << "after save";
    QDir::setCurrent(elsewhere.path());
    // Both outputs start with recognisable values, so the test can tell being left alone from
    // being cleared.
    QString dir = QStringLiteral("untouched");
    QStringList files { QStringLiteral("kept") };
    EXPECT_EQ(
        QString(), modMain::MultiOpenDialog(QStringLiteral("job"), QStringLiteral("Job Files|*.job"), dir, files));
    EXPECT_EQ(QStringLiteral("untouched"), dir);
    EXPECT_EQ(QStringList { QStringLiteral("kept") }, files);
    EXPECT_TRUE(installFolderIsCurrent()) << "after multiple open";
}

// Unlike ParseMultiFileName, which leaves a single path whole and the folder unset, the dialog
// function splits it: /data/jobs/A.JOB gives the folder /data/jobs and the name A.JOB. The
// returned text serves here only as the sign that something was chosen.
TEST_F(FileDialogsTest, MultiOpenOfOneFileSplitsItsPath)
{
    prompts.chooseFiles({ QStringLiteral("/data/jobs/A.JOB") });
    QString dir;
    QStringList files;
    EXPECT_FALSE(
        modMain::MultiOpenDialog(QStringLiteral("job"), QStringLiteral("Job Files|*.job"), dir, files).isEmpty());
    EXPECT_EQ(QStringLiteral("/data/jobs"), dir);
    EXPECT_EQ(QStringList { QStringLiteral("A.JOB") }, files);
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(QStringLiteral("openMany"), prompts.shown()[0].kind);
    EXPECT_EQ(QStringLiteral("Download File(s)"), prompts.shown()[0].request.title);
    EXPECT_FALSE(prompts.shown()[0].request.preview);
    EXPECT_TRUE(installFolderIsCurrent());
}

TEST_F(FileDialogsTest, MultiOpenOfSeveralFilesKeepsTheDialogsOrder)
{
    // B comes before A on purpose: sorting the names anywhere on the way would fail the comparison
    // below.
    prompts.chooseFiles({ QStringLiteral("/data/jobs/B.JOB"), QStringLiteral("/data/jobs/A.JOB") });
    QString dir;
    QStringList files;
    modMain::MultiOpenDialog(QStringLiteral("job"), QStringLiteral("Job Files|*.job"), dir, files);
    EXPECT_EQ(QStringLiteral("/data/jobs"), dir);
    EXPECT_EQ((QStringList { QStringLiteral("B.JOB"), QStringLiteral("A.JOB") }), files);
    EXPECT_TRUE(installFolderIsCurrent());
}
