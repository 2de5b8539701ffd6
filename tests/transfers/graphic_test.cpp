// The Graphic menu's exchanges and its Optimize against the simulator, with the picker and the
// wait window stood in for.
#include "mainwindow/graphiccommands.h"
#include "transfertest.h"

namespace {

// Drives GraphicCommands directly, without a main window: the link talks to the simulator, while
// the fixture's screens and prompts supply the operator's answers and record what was offered and
// said. Tests prepare the simulator's files and faults first, run one command, then compare the
// commands sent, the local files and the messages.
class Graphic : public TransferTest
{
protected:
    GraphicCommands graphic { link, screens, prompts };

    // Queues the operator's choice before the call, because uploadJobs runs the picker callback in
    // the middle of its work, after the listing. "*" picks every job offered. The result holds
    // only the names that were really fetched.
    QStringList upload(const QStringList &want)
    {
        screens.picks.enqueue(want);
        return graphic.uploadJobs([this] { return screens.pickControllerFiles({}); });
    }
};

TEST_F(Graphic, DownloadNamesTheJobByItsFileLessFourCharacters)
{
    struct Case
    {
        const char *file;
        const char *command;
        const char *stored;
    };
    // The last four characters go, whatever they are, and ".JOB" is put on for the stored name.
    // "CUT.TXT" leaves "CUT", but "CUT.NC" has six characters and leaves "CU", so the dot plays no
    // part.
    const Case cases[] = {
        { "PART1.JOB", "JOB PART1", "PART1.JOB" },
        { "CUT.TXT", "JOB CUT", "CUT.JOB" },
        { "CUT.NC", "JOB CU", "CU.JOB" },
    };
    for (const Case &c : cases) {
        home.write(QStringLiteral("jobs/") + c.file, "G01X1Y1\r\n");
        // The log and messages are emptied each round, so that the first command and the exact
        // message list belong to this case alone.
        sim.clearLog();
        prompts.clear();
        ASSERT_TRUE(graphic.downloadJob(home.file(QStringLiteral("jobs/") + c.file))) << c.file;
        EXPECT_EQ(commands().value(0), QLatin1String(c.command)) << c.file;
        EXPECT_EQ(sim.file(QLatin1String(c.stored)), "G01X1Y1\r\n") << c.file;
        EXPECT_EQ(prompts.messages(), QStringList { "Download Complete" }) << c.file;
        EXPECT_EQ(screens.waits.last(), QStringLiteral("Downloading ") + home.file(QStringLiteral("jobs/") + c.file));
    }
}

TEST_F(Graphic, DownloadOfAMissingFileIsReportedOnce)
{
    // GONE.JOB is never written, so the download fails on the local side. The count below makes
    // sure the failure is not reported a second time by the caller.
    EXPECT_FALSE(graphic.downloadJob(home.file("GONE.JOB")));
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));
    EXPECT_EQ(1, prompts.messages().size());
}

TEST_F(Graphic, UploadFetchesEveryPickedJobInTheListsOrder)
{
    sim.putFile("A.JOB", "a\r\n");
    sim.putFile("B.JOB", "b\r\n");
    sim.putFile("C.JOB", "c\r\n");
    sim.putFile("D.TJB", "d\r\n");
    // The picks are queued as C, A, B to show that the order of picking does not matter: the jobs
    // are fetched in the order of the list.
    const QStringList fetched = upload({ "C.JOB", "A.JOB", "B.JOB" });
    EXPECT_EQ((QList<QStringList> { { "A.JOB", "B.JOB", "C.JOB" } }), screens.offered) << "jobs only";
    EXPECT_EQ((QStringList { "A.JOB", "B.JOB", "C.JOB" }), fetched);
    EXPECT_EQ((QStringList { "ZX9100JOBS", "ZX9100FILE A.JOB", "ZX9100FILE B.JOB", "ZX9100FILE C.JOB" }), commands());
    EXPECT_EQ("c\r\n", home.read("C.JOB"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the menu says what comes next";
}

TEST_F(Graphic, AFailedFetchIsNotCountedAsFetched)
{
    sim.putFile("A.JOB", "new a\r\n");
    sim.putFile("B.JOB", "new b\r\n");
    home.write("B.JOB", "old b\r\n");
    sim.faults().failTransfer = 3; // the listing, A, then B cut off half-way
    const QStringList fetched = upload({ "*" });
    // A.JOB was complete before the cut, so it stays in the result. B.JOB exists locally too,
    // which is why the result must come from the transfers and not from a look at the folder.
    EXPECT_EQ(QStringList { "A.JOB" }, fetched) << "the stale B.JOB is not shown as the controller's";
    EXPECT_EQ("old b\r\n", home.read("B.JOB"));
}

TEST_F(Graphic, UploadRefusesNamesThatAreNoPlainFileNames)
{
    sim.putFile("A.JOB", "a\r\n");
    // A listing as a faulty or hostile controller might send it.
    home.write("Temp/tmp.lst", "");
    // Replaces the simulator's answer to the listing command, so that the bad name reaches the
    // client exactly as written here.
    sim.registerCommand("JOBS",
        [this](ControllerSimulator::Session &s, const QByteArray &) { sim.reply(s, "../EVIL.JOB\r\nA.JOB\r\n"); });
    // The bad name comes first, to show that refusing it does not end the run: A.JOB is still
    // fetched, and the refusal gives the single message.
    const QStringList fetched = upload({ "../EVIL.JOB", "A.JOB" });
    EXPECT_EQ(QStringList { "A.JOB" }, fetched);
    EXPECT_FALSE(commands().contains("ZX9100FILE ../EVIL.JOB"));
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(QFile::exists(home.path() + "/../EVIL.JOB"));
}

TEST_F(Graphic, AJobTheControllerAnswersEmptyForLeavesTheLocalOne)
{
    // The controller lists a job it then answers with nothing: its way of saying it has none.
    sim.putFile("A.JOB", "a\r\n");
    home.write("GONE.JOB", "mine\r\n");
    // GONE.JOB is listed but was never put on the simulator, so the fetch itself completes and
    // brings no bytes. An empty answer has to count as a failure, or the local job would be
    // overwritten with nothing.
    sim.registerCommand(
        "JOBS", [this](ControllerSimulator::Session &s, const QByteArray &) { sim.reply(s, "A.JOB\r\nGONE.JOB\r\n"); });
    const QStringList fetched = upload({ "A.JOB", "GONE.JOB" });
    EXPECT_EQ(QStringList { "A.JOB" }, fetched);
    EXPECT_EQ("mine\r\n", home.read("GONE.JOB")) << "the operator's job is not emptied";
    ASSERT_EQ(1, prompts.messages().size()) << "said once";
    EXPECT_TRUE(prompts.lastMessage().contains("GONE.JOB")) << prompts.lastMessage().toStdString();
}

TEST_F(Graphic, ListingFailureEndsBeforeThePicker)
{
    // The first transfer is the listing itself. Without it there is nothing to offer, so the
    // queued "*" is never used and the list of offers stays empty.
    sim.faults().failTransfer = 1;
    EXPECT_TRUE(upload({ "*" }).isEmpty());
    EXPECT_TRUE(screens.offered.isEmpty());
}

TEST_F(Graphic, OptimizeWorksOnTheChosenJobAndKeepsABackupBesideIt)
{
    // A namesake in the installation folder stays as it is: only the chosen job changes.
    const QByteArray job = "G00X5Y0\r\nG01X1Y0\r\n";
    const QByteArray namesake = "G01X9Y9\r\n";
    home.write("PART.JOB", namesake);
    home.write("elsewhere/PART.JOB", job);
    // An older backup is in the way on purpose: it must be replaced by the job as it was just
    // before this run, not kept and not a reason to fail.
    home.write("elsewhere/PART.BAK", "an older backup");
    const Result<QString> out = graphic.optimizeJob(home.file("elsewhere/PART.JOB"), {});
    ASSERT_TRUE(out.ok());
    // The result is the path of the chosen job, because the optimized program is written back over
    // it.
    EXPECT_EQ(*out, home.file("elsewhere/PART.JOB"));
    EXPECT_EQ(home.read("elsewhere/PART.BAK"), job);
    // The input moves to X5 and cuts to X1. The output cuts the same stroke the other way, from X1
    // to X5, entering at the end nearer the start at 0,0. Around it come G90, the move to the
    // origin, the tool change and the return to the origin.
    EXPECT_EQ(home.read("elsewhere/PART.JOB"),
        "G90\r\nG00X0.000Y0.000\r\nM06T1\r\nG00X1.000Y0.000\r\nG01X5.000Y0.000\r\nG00X0.000Y0.000\r\n");
    EXPECT_EQ(home.read("PART.JOB"), namesake);
    EXPECT_FALSE(home.exists("PART.BAK"));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Optimize Complete"));
    EXPECT_FALSE(screens.shown);
}

TEST_F(Graphic, OptimizeFailuresLeaveTheJobAsItWas)
{
    // No such job: the copy fails.
    Result<QString> out = graphic.optimizeJob(home.file("elsewhere/NONE.JOB"), {});
    // The backup copy is the first step, so a job that does not exist fails there and leaves no
    // .BAK behind.
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Optimize Error-")) << prompts.lastMessage().toStdString();
    EXPECT_FALSE(home.exists("elsewhere/NONE.BAK"));

    prompts.clear();
    // Tool 20 is refused after the backup has been made, so this failure differs from the one
    // above: T20.BAK exists and equals the job.
    const QByteArray job = "G01X1Y1\r\nM06T20\r\nG01X2Y2\r\n";
    home.write("T20.JOB", job);
    out = graphic.optimizeJob(home.file("T20.JOB"), {});
    EXPECT_FALSE(out.ok());
    // The order matters to the operator: first the message that names the tool, then the general
    // one that closes the run.
    ASSERT_EQ(2, prompts.messages().size());
    EXPECT_TRUE(prompts.messages().first().startsWith("Optimize-Tool 20")) << prompts.messages().first().toStdString();
    EXPECT_EQ("Optimize Failed", prompts.lastMessage());
    EXPECT_EQ(job, home.read("T20.JOB"));
    EXPECT_EQ(job, home.read("T20.BAK"));
    EXPECT_FALSE(screens.shown);
}

} // namespace
