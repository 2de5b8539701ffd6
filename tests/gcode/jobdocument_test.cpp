// The job editor's file, without a window: what is read is written back byte for byte, a
// failed read or write says so under the editor's own words, and a failed write leaves the
// old file whole. Then the optimise command's file steps.
#include "gcode/jobdocument.h"
#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/gcode/printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs JobDocument and JobOptimise against real files in a temporary home and compares bytes,
// messages and flags. The fixture holds the home, the prompts that record what the user would be
// told, and the job that reports through them; GoogleTest builds a new fixture for each test and
// each parameter row, so nothing carries over. Tests put files in the home first, then open, edit
// and save the job, and read the result back from the folder. The optimise tests leave the job
// object aside and hand JobOptimise a lambda that records its calls.
class JobDocumentTest : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    // Declared last because members are built in order and destroyed in reverse: the prompts the
    // job reports to must exist before it and outlive it.
    JobDocument job { prompts };
};

struct RoundTrip
{
    const char *name;
    QByteArray file;
    QByteArray saved; // what saving the unchanged job writes
};

// Built byte by byte because a QByteArray made from a string literal stops at the first zero byte.
// LF (10) and CR (13) are not neighbours here, so both stay lone bytes; the CR LF at the end means
// a save has nothing to add to these 258 bytes.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes + "\r\n";
}

// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of a
// dump of the struct.
void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.name;
}

class JobRoundTrip : public JobDocumentTest, public ::testing::WithParamInterface<RoundTrip>
{
};

TEST_P(JobRoundTrip, SavingWhatWasOpenedWritesTheSameBytes)
{
    const RoundTrip &c = GetParam();
    home.write("ROUND.JOB", c.file);
    ASSERT_TRUE(job.open(home.file("ROUND.JOB")));
    EXPECT_EQ(c.file, job.bytes()) << "read as the file holds it";
    EXPECT_FALSE(job.changed());
    // Saving over the opened path comes before the copy, so the copy also shows that line ends do
    // not pile up: "G00X0Y0 CR LF END" must end in one CR LF in both files.
    ASSERT_TRUE(job.saveTo(home.file("ROUND.JOB")));
    EXPECT_EQ(c.saved, home.read("ROUND.JOB"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();

    // Saved elsewhere, the copy is the same and becomes the job's name.
    ASSERT_TRUE(job.saveTo(home.file("COPY.JOB")));
    EXPECT_EQ(c.saved, home.read("COPY.JOB"));
    EXPECT_EQ(home.file("COPY.JOB"), job.name());
}

// Only a missing CR LF at the end is added: the controller reads the last line by its end.
INSTANTIATE_TEST_SUITE_P(Files, JobRoundTrip,
    ::testing::Values(RoundTrip { "CrLf", "G00X0Y0\r\nG01X1Y1\r\nEND\r\n", "G00X0Y0\r\nG01X1Y1\r\nEND\r\n" },
        RoundTrip { "LfOnly", "G00X0Y0\nG01X1Y1\n", "G00X0Y0\nG01X1Y1\n\r\n" },
        RoundTrip { "LoneCrAndLf", "G00X0Y0\r\nA\rB\nC\r\n", "G00X0Y0\r\nA\rB\nC\r\n" },
        RoundTrip { "EveryByte", everyByte(), everyByte() },
        RoundTrip { "WindowsAccents", "M\x80\x96\x91\x93\xE9\xFF\r\n", "M\x80\x96\x91\x93\xE9\xFF\r\n" },
        RoundTrip { "NoFinalLineEnd", "G00X0Y0\r\nEND", "G00X0Y0\r\nEND\r\n" }, RoundTrip { "Empty", "", "\r\n" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JobDocumentTest, ANewJobsFileIsMadeEmptyWhereItWasNamed)
{
    ASSERT_TRUE(job.open(home.file("NEW1.JOB")));
    EXPECT_TRUE(home.exists("NEW1.JOB"));
    // Opening writes nothing into the new file; the CR LF that an empty job gets is added by a
    // save.
    EXPECT_EQ(QByteArray(), home.read("NEW1.JOB"));
    EXPECT_TRUE(job.bytes().isEmpty());
    EXPECT_EQ(home.file("NEW1.JOB"), job.name());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(JobDocumentTest, ABareNameIsFoundInTheInstallationFolderWhateverItsCase)
{
    home.write("textjob.job", "G01X1Y1\r\n");
    // Where the file system tells case apart, a plain open of this name would find nothing and
    // make an empty new job, as the test above expects for an unknown path. The folder has to be
    // searched without regard to case first.
    ASSERT_TRUE(job.open("TEXTJOB.JOB"));
    EXPECT_EQ(QByteArray("G01X1Y1\r\n"), job.bytes());
    EXPECT_FALSE(home.exists("TEXTJOB.JOB")) << "no second file made beside it";
}

// A job that cannot be had: one message, in the editor's words, and nothing held.
struct FailedOpen
{
    const char *name;
    const char *path;
    // Sets up the obstacle in the home and has to run before the open.
    std::function<void(TempHome &)> prepare;
};

void PrintTo(const FailedOpen &c, std::ostream *os)
{
    *os << c.name;
}

class JobFailedOpen : public JobDocumentTest, public ::testing::WithParamInterface<FailedOpen>
{
};

TEST_P(JobFailedOpen, IsReportedOnceAndHoldsNothing)
{
    const FailedOpen &c = GetParam();
    c.prepare(home);
    // Gives the failed open something to discard; with an empty job the check on bytes() below
    // would prove nothing.
    job.setBytes("left from before\r\n");
    const Status opened = job.open(home.file(c.path));
    EXPECT_FALSE(opened);
    // An ASSERT, since the next line reads the first message.
    ASSERT_EQ(1, prompts.messages().size());
    // The job shows the message itself and also returns the bare reason, so a caller that shows
    // the returned error would tell the user twice.
    EXPECT_EQ("LoadFile() " + opened.error(), prompts.messages().at(0));
    EXPECT_FALSE(opened.error().isEmpty());
    EXPECT_TRUE(job.bytes().isEmpty());
    EXPECT_FALSE(job.changed());
    EXPECT_EQ(home.file(c.path), job.name()) << "the path is kept, as the caption shows it";
}

// A missing file is created by an open, but a missing folder is not, so "nofolder/NEW.JOB" fails
// with nothing to prepare.
INSTANTIATE_TEST_SUITE_P(Jobs, JobFailedOpen,
    ::testing::Values(FailedOpen { "InAFolderThatIsNotThere", "nofolder/NEW.JOB", [](TempHome &) {} },
        FailedOpen { "AFolderInItsPlace", "FOLDER.JOB", [](TempHome &h) { QDir(h.path()).mkdir("FOLDER.JOB"); } }),
    [](const auto &info) { return std::string(info.param.name); });

// Root ignores permissions, but not the file-size limit: the write itself fails half-way.
Status underFileSizeLimit(const std::function<Status()> &write)
{
    // A local that lives until write() has returned, so the limit covers the whole save.
    const FileSizeLimit limit(1024);
    // Without a limit write() is not called and no message is shown, so the test stops at its
    // check for one message instead of taking this for a failed save.
    if (!limit.set())
        return Status::failure("the limit could not be set");
    return write();
}

struct FailedSave
{
    const char *name;
    bool sizeLimit; // else the target is a folder
};

void PrintTo(const FailedSave &c, std::ostream *os)
{
    *os << c.name;
}

class JobFailedSave : public JobDocumentTest, public ::testing::WithParamInterface<FailedSave>
{
};

TEST_P(JobFailedSave, LeavesTheOldFileWholeAndTheEditsHeld)
{
    const FailedSave &c = GetParam();
    home.write("OLD.JOB", "G01X1Y1\r\n");
    ASSERT_TRUE(job.open(home.file("OLD.JOB")));
    QByteArray edited;
    // Makes 10,290 bytes (200 lines of 49 bytes plus 490 digits), about ten times the 1024 given
    // as the limit.
    for (int i = 0; i < 200; ++i)
        edited += "G01X" + QByteArray::number(i) + "Y1.000 a line long enough to pass the limit\r\n";
    job.setBytes(edited);
    ASSERT_TRUE(job.changed());

    // With the size limit the job is saved over its own file, so the old text is what a failed
    // write would put at risk.
    QString target = home.file("OLD.JOB");
    if (!c.sizeLimit) {
        target = home.file("FOLDER.JOB");
        QDir(home.path()).mkdir("FOLDER.JOB");
    }
    const Status saved = c.sizeLimit ? underFileSizeLimit([&] { return job.saveTo(target); }) : job.saveTo(target);
    EXPECT_FALSE(saved);
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_EQ("SaveFile() " + saved.error(), prompts.messages().at(0));
    EXPECT_EQ(QByteArray("G01X1Y1\r\n"), home.read("OLD.JOB"));
    // QDir::Files leaves out the folder FOLDER.JOB, so both rows expect the same single name.
    EXPECT_EQ(QStringList({ "OLD.JOB" }), QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
        << "no half-written file is left beside it";
    EXPECT_TRUE(job.changed());
    EXPECT_EQ(edited, job.bytes());
    EXPECT_EQ(home.file("OLD.JOB"), job.name()) << "a failed save keeps the job's name";
}

INSTANTIATE_TEST_SUITE_P(Writes, JobFailedSave,
    ::testing::Values(FailedSave { "CutShort", true }, FailedSave { "OntoAFolder", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JobDocumentTest, NewBytesSetTheChangedFlagOnlyWhenTheyDiffer)
{
    home.write("FLAG.JOB", "G01X1Y1\r\n");
    ASSERT_TRUE(job.open(home.file("FLAG.JOB")));
    job.setBytes("G01X1Y1\r\n");
    EXPECT_FALSE(job.changed());
    job.setBytes("G01X2Y1\r\n");
    EXPECT_TRUE(job.changed());
    // The save makes the present text the one that later changes are compared with.
    ASSERT_TRUE(job.saveTo(job.name()));
    EXPECT_FALSE(job.changed());
}

// Every change reaches the listeners as one replace, and the changed flag says whether the
// text differs from the file: an edit taken back whole leaves the job unchanged.
TEST_F(JobDocumentTest, EditsAreHeardAsReplacesAndTakenBackWholeLeaveItUnchanged)
{
    home.write("EDIT.JOB", "G01X1Y1\r\nG01X2Y2\r\n");
    QList<JobDocument::Edit> heard;
    // Subscribed before the open so that the open's own edit is heard as well.
    job.subscribeEdits([&](const JobDocument::Edit &edit) { heard << edit; });
    ASSERT_TRUE(job.open(home.file("EDIT.JOB")));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard.last().whole) << "an open is a fresh start";
    EXPECT_FALSE(job.changed());

    job.setBytes("G01X1Y1\r\nG01X9Y2\r\n");
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard.last().pos, 13);
    EXPECT_EQ(heard.last().removed, "2");
    EXPECT_EQ(heard.last().inserted, 1);
    EXPECT_FALSE(heard.last().whole);
    EXPECT_EQ(job.lines().body(1), "G01X9Y2");
    EXPECT_TRUE(job.changed());

    job.replace(13, 1, "2");
    EXPECT_FALSE(job.changed()) << "the text is the file's again";
    job.replace(0, 0, "W1\r\n");
    // Three lines ended by CR LF, and the empty one after the last CR LF.
    EXPECT_EQ(job.lines().count(), 4);
    EXPECT_TRUE(job.changed());
    ASSERT_TRUE(job.saveTo(job.name()));
    EXPECT_FALSE(job.changed());
    EXPECT_EQ(home.read("EDIT.JOB"), "W1\r\nG01X1Y1\r\nG01X2Y2\r\n");
}

// The history belongs to the job: checkpoints record its text, and a step back or forth
// restores it as one edit with the line that was current.
TEST_F(JobDocumentTest, TheHistoryRestoresTheTextAndTheCurrentLine)
{
    home.write("UNDO.JOB", "A\r\n");
    ASSERT_TRUE(job.open(home.file("UNDO.JOB")));
    // The text as loaded has to be recorded too, or the first step back would have nothing to
    // return to.
    job.checkpoint(1);
    job.setBytes("A\r\nB\r\n");
    job.checkpoint(2);
    EXPECT_EQ(job.restore(CheckpointFile::Direction::Back), 1);
    EXPECT_EQ(job.bytes(), "A\r\n");
    EXPECT_FALSE(job.changed());
    // A refused step leaves the position where it was, so the step forward below still reaches the
    // second checkpoint.
    EXPECT_EQ(job.restore(CheckpointFile::Direction::Back), std::nullopt) << "nothing before the first";
    EXPECT_EQ(job.restore(CheckpointFile::Direction::Forward), 2);
    EXPECT_EQ(job.bytes(), "A\r\nB\r\n");
    EXPECT_TRUE(job.changed());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
}

// The optimise command's copy and run.
class JobOptimiseTest : public JobDocumentTest
{
protected:
    struct Call
    {
        QString source, target;
        EditPoint start;
        bool useEndpoints = false;
    };
    QList<Call> calls;
    bool optimiserSucceeds = true;
    // Captures this, so optimiserSucceeds is read at each call and a test can change it between
    // runs. It writes nothing to the target; the outcome rests on the value it returns.
    JobOptimise::Optimiser optimiser
        = [this](const QString &source, const QString &target, EditPoint start, bool useEndpoints) {
              calls << Call { source, target, start, useEndpoints };
              return optimiserSucceeds;
          };
};

TEST_F(JobOptimiseTest, TheCopyLiesBesideTheJobNamedUpToItsFirstDot)
{
    // Cut at the first dot, not the last: PART.1.JOB gives PART.BAK, not PART.1.BAK.
    EXPECT_EQ(home.file("jobs/PART.BAK"), JobOptimise::backupPath(home.file("jobs/PART.1.JOB")));
    EXPECT_EQ(home.file("PART.BAK"), JobOptimise::backupPath("PART.JOB"));
}

TEST_F(JobOptimiseTest, TheOptimiserReadsAWholeCopyAndWritesTheJob)
{
    const QByteArray bytes = "G00X5Y5\r\nG01X6Y5\r\n\x80\r\n";
    home.write("jobs/PATH.JOB", bytes);
    // At 39 bytes against the job's 21, this copy would leave a tail behind if it were overwritten
    // without being cut to length.
    home.write("jobs/PATH.BAK", "an older copy, longer than the job is\r\n");
    const auto done = JobOptimise::run(home.file("jobs/PATH.JOB"), { 7, 6 }, true, optimiser);
    EXPECT_EQ(JobOptimise::Outcome::Optimised, done.outcome);
    EXPECT_EQ(bytes, home.read("jobs/PATH.BAK")) << "the older copy replaced";
    ASSERT_EQ(1, calls.size());
    // The copy is the source and the job the target, so the optimiser never reads the file it is
    // writing.
    EXPECT_EQ(home.file("jobs/PATH.BAK"), calls[0].source);
    EXPECT_EQ(home.file("jobs/PATH.JOB"), calls[0].target);
    EXPECT_EQ((EditPoint { 7, 6 }), calls[0].start);
    EXPECT_TRUE(calls[0].useEndpoints);

    optimiserSucceeds = false;
    EXPECT_EQ(JobOptimise::Outcome::OptimiserFailed,
        JobOptimise::run(home.file("jobs/PATH.JOB"), {}, false, optimiser).outcome);
}

TEST_F(JobOptimiseTest, AJobThatCannotBeCopiedIsNotOptimised)
{
    // Only the copy exists, not GONE.JOB: the old copy may not be given up before the job is known
    // to be readable.
    home.write("GONE.BAK", "kept\r\n");
    const auto done = JobOptimise::run(home.file("GONE.JOB"), {}, false, optimiser);
    EXPECT_EQ(JobOptimise::Outcome::CopyFailed, done.outcome);
    EXPECT_EQ("Cannot copy the job to " + home.file("GONE.BAK"), done.error);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(QByteArray("kept\r\n"), home.read("GONE.BAK")) << "an older copy stays whole";
}

} // namespace
