/*
 * Loads, edits and saves jobs through TextJob against files in a temporary home, with scripted
 * answers in place of dialogs. A saved file is one COMMENT line followed by the object lines, each
 * ended by CR LF, and a job holds at most 1001 object lines. SaveTjbFile takes its name by
 * reference: an empty one means the loaded file, or a dialog for a new job, and the name used is
 * handed back. The changed flag goes off only when a save succeeds or setUnchanged is called.
 */
#include "textjob/textjob.h"

#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The number i appears as the second field and in the text, so a lost or moved line shows; between
// follows every line, the last included.
QByteArray objectLines(int count, const QByteArray &between = {})
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "0," + QByteArray::number(i) + ",0,0,,0,0,0,0,L" + QByteArray::number(i) + "@@,\r\n" + between;
    return out;
}

class TextJobFile : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    TextJob job;

    // Loads bytes written under name; true when no message was shown.
    bool loadBytes(const QByteArray &bytes, const QString &name = "JOB.TJB")
    {
        // Messages pile up over a test, so one shown earlier also makes a later call return false
        // unless prompts is cleared.
        home.write(name, bytes);
        job.LoadTjbFile(name);
        return prompts.messages().isEmpty();
    }
};

TEST_F(TextJobFile, CommentOnlyFile)
{
    ASSERT_TRUE(loadBytes("COMMENT,Test\r\n"));
    EXPECT_EQ(0, job.iJobLineCount());
    EXPECT_EQ("Test", job.strJobComment());
    EXPECT_FALSE(job.bJobChanged());

    job.clear();
    QString name = "EMPTY.TJB";
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ("COMMENT,\r\n", home.read("EMPTY.TJB")) << "an empty job is its comment line alone";
}

TEST_F(TextJobFile, CommentAfterLinesMovesToTheTopOnSave)
{
    ASSERT_TRUE(loadBytes("2,1,1\r\n0,0,0\r\nCOMMENT,late\r\n"));
    EXPECT_EQ(QStringList({ "2,1,1", "0,0,0" }), job.strJobLines());
    EXPECT_EQ("late", job.strJobComment());

    // Left empty, the name is filled in with that of the loaded file, which is then overwritten.
    QString name;
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ("JOB.TJB", name);
    EXPECT_EQ("COMMENT,late\r\n2,1,1\r\n0,0,0\r\n", home.read("JOB.TJB"));
}

TEST_F(TextJobFile, LaterOfTwoCommentsWinsAndLowerCaseIsALine)
{
    ASSERT_TRUE(loadBytes("COMMENT,first\r\ncomment,not one\r\nCOMMENT,second\r\n"));
    EXPECT_EQ("second", job.strJobComment());
    EXPECT_EQ(QStringList({ "comment,not one" }), job.strJobLines());
    // The first field is no number, and the type reads as 0 instead of failing.
    EXPECT_EQ(0, job.GetJobObject(0).Type);
}

// CR LF, LF and a lone CR each end a line, the last line needs no end, and saving writes CR LF
// throughout.
TEST_F(TextJobFile, EmptyLinesVanishAndAnyLineEndCounts)
{
    ASSERT_TRUE(loadBytes("\r\nCOMMENT,c\r\n\r\n1,1\r\n\r\n\r\n2,2\n3,3\r4,4"));
    EXPECT_EQ(QStringList({ "1,1", "2,2", "3,3", "4,4" }), job.strJobLines());

    QString name;
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ("COMMENT,c\r\n1,1\r\n2,2\r\n3,3\r\n4,4\r\n", home.read("JOB.TJB"));
}

TEST_F(TextJobFile, EightBitBytesSurvive)
{
    // These bytes are not valid UTF-8, so decoding the file as UTF-8 would replace them; the round
    // trip needs one character for each byte.
    QByteArray bytes("COMMENT,\xe9\xff\r\n0,0,0,0,,0,0,0,0,\x80\xa0\xfe@@\r\n");
    ASSERT_TRUE(loadBytes(bytes));
    QString name;
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ(bytes, home.read("JOB.TJB"));
}

TEST_F(TextJobFile, ThousandAndOneLinesLoadWithoutMessage)
{
    // The empty lines at the end do not count towards the limit, so 1001 objects still fit and the
    // last has index 1000.
    ASSERT_TRUE(loadBytes(objectLines(1001) + "\r\n\r\n\r\n"));
    EXPECT_EQ(1001, job.iJobLineCount());
    EXPECT_FALSE(job.truncated());
    EXPECT_EQ("L1000", job.GetJobObject(1000).Text);
}

TEST_F(TextJobFile, ThousandAndTwoLinesAreCutAndSavingOverThemAsks)
{
    const QByteArray original = "COMMENT,long\r\n" + objectLines(1002);
    loadBytes(original);
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Load(JOB.TJB) "));
    EXPECT_EQ(1001, job.iJobLineCount());
    EXPECT_EQ("long", job.strJobComment());
    EXPECT_TRUE(job.truncated());

    // Declining keeps every line of the file.
    prompts.clear();
    prompts.answer(Prompts::Answer::No);
    // The empty name means JOB.TJB itself, which still holds the line that was cut. Writing the
    // job over it would lose that line for good, hence the question.
    QString name;
    EXPECT_FALSE(job.SaveTjbFile(name));
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ(Prompts::Buttons::YesNo, prompts.shown().at(0).buttons);
    EXPECT_EQ(original, home.read("JOB.TJB"));

    // Another file takes the 1001 lines without a question.
    prompts.clear();
    name = "OTHER.TJB";
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ("COMMENT,long\r\n" + objectLines(1001), home.read("OTHER.TJB"));
    EXPECT_FALSE(job.truncated());
}

TEST_F(TextJobFile, AgreeingToCutWritesTheKeptLines)
{
    loadBytes(objectLines(1005));
    prompts.clear();
    prompts.answer(Prompts::Answer::Yes);
    // Whether to ask depends on which file is meant, not on how the name is spelled, so the full
    // path must bring up the same question.
    QString name = home.file("JOB.TJB"); // the same file, named by its path
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ(1, prompts.shown().size());
    EXPECT_EQ("COMMENT,\r\n" + objectLines(1001), home.read("JOB.TJB"));
}

TEST_F(TextJobFile, MissingFileShowsLoadMessage)
{
    job.LoadTjbFile("NOPE.TJB");
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Load(NOPE.TJB) "));
    EXPECT_EQ(0, job.iJobLineCount());
}

TEST_F(TextJobFile, LoadFindsTheFileWithoutRegardToCase)
{
    ASSERT_TRUE(loadBytes("1,2,3\r\n", "job.tjb"));
    TextJob other;
    other.LoadTjbFile("JOB.TJB");
    EXPECT_EQ(QStringList({ "1,2,3" }), other.strJobLines());
}

TEST_F(TextJobFile, NewJobAsksForANameAndCancelLeavesItUnsaved)
{
    // newName() marks a job that has no file yet, so saving it has to ask for one even though the
    // name passed is empty.
    job.LoadTjbFile(TextJob::newName());
    job.insertLine(0, "0,1,1");
    ASSERT_TRUE(job.bJobChanged());

    QString name;
    EXPECT_FALSE(job.SaveTjbFile(name)); // the dialog is cancelled
    EXPECT_EQ("", name);
    EXPECT_TRUE(job.bJobChanged());
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ("save", prompts.shown().at(0).kind);
    EXPECT_EQ("", prompts.shown().at(0).request.fileName) << "a new job proposes no name";
    EXPECT_EQ("TJB Files|*.TJB|All Files|*.*", prompts.shown().at(0).request.filter);

    prompts.chooseFile(home.file("made"));
    name.clear();
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ(home.file("made.tjb"), name) << "the default extension is added";
    EXPECT_EQ(name, job.fileName());
    EXPECT_FALSE(job.bJobChanged());
    EXPECT_EQ("COMMENT,\r\n0,1,1\r\n", home.read("made.tjb"));
}

TEST_F(TextJobFile, SaveUnderANonFolderFailsAndStaysChanged)
{
    // A plain file stands where the path needs a folder, so the save cannot succeed. The job must
    // keep its old file name and stay marked as changed.
    home.write("plain", "not a folder");
    ASSERT_TRUE(loadBytes("1,1\r\n"));
    job.setComment("edited");
    QString name = home.file("plain/JOB.TJB");
    EXPECT_FALSE(job.SaveTjbFile(name));
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_EQ("JOB.TJB", job.fileName());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Save(" + name + ") "));
}

// Root ignores permissions, but not the file-size limit: a save that cannot be written out
// must leave the old file as it was.
TEST_F(TextJobFile, FailedWriteLeavesTheOldFileWhole)
{
    const QByteArray original = "COMMENT,old\r\n" + objectLines(3);
    ASSERT_TRUE(loadBytes(original));
    // At over 50 bytes a line, 200 lines come to more than ten times the limit of 1024, so the
    // write must break off partway.
    for (int i = 0; i < 200; ++i)
        job.insertLine(0, "0,0,0,0,,0,0,0,0,a long enough line to pass the limit@@");

    QString name;
    bool saved = false;
    {
        // The inner block confines the limit to the save, so the checks after it run without it.
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.set());
        saved = job.SaveTjbFile(name);
    }

    EXPECT_FALSE(saved);
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_EQ(original, home.read("JOB.TJB"));
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_EQ(QStringList({ "JOB.TJB" }), QDir(home.path()).entryList(QDir::Files))
        << "no half-written file is left beside it";
}

TEST_F(TextJobFile, LineBreaksAreNeverWrittenInsideLines)
{
    // Each CR and each LF becomes one space, so CR LF leaves two. A break written as it is would
    // split the line in two at the next load.
    job.setComment("two\r\nlines");
    job.insertLine(0, "0,1\n2");
    QString name = "BREAKS.TJB";
    ASSERT_TRUE(job.SaveTjbFile(name));
    EXPECT_EQ("COMMENT,two  lines\r\n0,1 2\r\n", home.read("BREAKS.TJB"));
}

TEST(TextJobEdits, FullJobRefusesMoreLinesAndEditsMarkChanged)
{
    TextJob job;
    QStringList lines;
    for (int i = 0; i < 1005; ++i)
        lines << QString("0,%1").arg(i);
    job.setLines(lines);
    EXPECT_EQ(1001, job.iJobLineCount());
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_FALSE(job.insertLine(0, "x"));

    job.setUnchanged();
    // Index 1000 is the last of 1001 lines. Once it is gone the same index lies past the end and
    // is refused.
    EXPECT_TRUE(job.removeLine(1000));
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_FALSE(job.removeLine(1000));

    job.setUnchanged();
    JobObject o = job.GetJobObject(3);
    // The text field ends at @@, so a text containing it could not be read back whole; the object
    // is refused and the old line stays as it was.
    o.Text = "bad@@,";
    EXPECT_FALSE(job.setObject(3, o).ok());
    EXPECT_FALSE(job.bJobChanged()) << "a refused line changes nothing";
    EXPECT_EQ("0,3", job.strJobLines().at(3));
}

TEST(TextJobEdits, LoadKeepsTheSelection)
{
    TempHome home;
    ScriptedPrompts prompts;
    TextJob job;
    job.selection().ToggleLineSelection(4, false);
    job.LoadTjbFile(TextJob::newName());
    EXPECT_EQ("4", job.selection().strSelectedLines());
}

} // namespace
