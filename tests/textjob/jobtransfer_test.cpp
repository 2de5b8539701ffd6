// Download, run and upload of a text job with the files it names: what is planned, and what the
// simulated controller receives on loopback.
#include "textjob/jobtransfer.h"

#include "textjob/jobline.h"
#include "textjob/textjob.h"
#include "transfers/transfertest.h"

#include <QTemporaryDir>

namespace {

// Builds a line whose type and text are set and whose other columns are defaults. The depth format
// is passed in, so the result does not depend on the units setting; a text that cannot be written
// gives an empty line.
QString jobLine(qint32 type, const QString &text)
{
    JobObject o;
    o.Type = type;
    o.Text = text;
    return FormatJobLine(o, QStringLiteral("0.000")).valueOr(QString());
}

// Reduces a plan to its commands in order. Local paths and wait texts are checked in a test of
// their own.
QStringList commandsOf(const QList<JobTransferStep> &steps)
{
    QStringList out;
    for (const JobTransferStep &s : steps)
        out << s.command;
    return out;
}

// A job of every kind of object that names a file, some twice.
QStringList mixedJob()
{
    // PART.JOB comes twice, three caps share one table and so do two scales, and the second panel
    // names nothing. A correct plan sends each file once, at its first use, and sends nothing for
    // the normal text and the empty panel.
    return {
        jobLine(JobGraphic, "PART.JOB"),
        jobLine(JobCap, "Red"),
        jobLine(JobNormal, "HELLO"),
        jobLine(JobGraphic, "PART.JOB"),
        jobLine(JobCap, "Blue"),
        jobLine(JobRaster, "LOGO.RAS"),
        jobLine(JobImage, "PHOTO.JOB"),
        jobLine(JobPanel, "P1.PAN"),
        jobLine(JobCap, "Green"),
        jobLine(JobScale, "Heavy"),
        jobLine(JobClosedPath, "EDGE.JOB"),
        jobLine(JobPressure, "LOW.PRE"),
        jobLine(JobDataMatrix, "SN.DM"),
        jobLine(JobFill, "F1.FIL"),
        jobLine(JobPanel, ""),
        jobLine(JobScale, "Light"),
    };
}

TEST(JobTransferPlan, GcodeJobNames)
{
    const struct
    {
        const char *name;
        const char *command;
    } cases[] = {
        { "PART.JOB", "PART" },
        { "part.job", "PART" },
        { "A.JOB.BAK", "A.JOB" }, // the last four characters go, whatever they are
        { "LOGO.GCD", "LOGO.GCD" },
    };
    // The extension is recognised in any case and the result is in upper case. LOGO.GCD contains
    // no .JOB and stays whole.
    for (const auto &c : cases)
        EXPECT_EQ(c.command, JobTransferPlan::gcodeJobName(c.name)) << c.name;
}

TEST(JobTransferPlan, WhatEachPressSends)
{
    TempHome home;
    JobTransferSettings plain;
    JobTransferSettings noImagesAsTjb;
    // Two independent switches in one object: the first drops the PHOTO.JOB step, the second
    // changes the name the job gets on the controller to TJB.TJB.
    noImagesAsTjb.dontDownloadImages = true;
    noImagesAsTjb.downloadAsTjb = true;
    JobTransferSettings fixture;
    fixture.fixtureOn = true;
    fixture.fixture = "FIX1.FIX";
    JobTransferSettings fixtureAsTjb = fixture;
    fixtureAsTjb.downloadAsTjb = true;

    // The command depends on the object: G-code files go out as JOB without their extension,
    // rasters as DLBIN, everything else as DFILE. Red, Blue and Green all lead to the one
    // Default.cap, and Heavy and Light to the one Default.sca.
    const QStringList files { "JOB PART", "ZX9100DFILE Default.cap", "ZX9100DLBIN LOGO.RAS", "JOB PHOTO",
        "ZX9100DFILE P1.PAN", "ZX9100DFILE Default.sca", "JOB EDGE", "ZX9100DFILE LOW.PRE", "ZX9100DFILE SN.DM",
        "ZX9100DFILE F1.FIL" };
    QStringList noImages = files;
    noImages.removeAll("JOB PHOTO");
    // A run sends fewer files than a download: caps, rasters, images, scales, closed paths and
    // pressures are left out, even with default settings.
    const QStringList runFiles { "JOB PART", "ZX9100DFILE P1.PAN", "ZX9100DFILE SN.DM", "ZX9100DFILE F1.FIL" };

    // The fixture changes place with the mode. A download sends it after the job, a run sends it
    // before. With a fixture the run also ignores downloadAsTjb, so the job is sent as PART.TJB
    // and the RUNFIX command names it that way.
    const struct
    {
        const char *why;
        JobTransferSettings settings;
        bool run;
        QStringList expected;
    } cases[] = {
        { "download", plain, false, files + QStringList { "ZX9100DFILE PART.TJB" } },
        { "download without images, as TJB.TJB", noImagesAsTjb, false,
            noImages + QStringList { "ZX9100DFILE TJB.TJB" } },
        { "download with the fixture after the job", fixture, false,
            files + QStringList { "ZX9100DFILE PART.TJB", "ZX9100DFILE FIX1.FIX" } },
        { "run", plain, true, runFiles + QStringList { "ZX9100DFILE PART.TJB", "ZX9100RUN PART.TJB" } },
        { "run as TJB.TJB", noImagesAsTjb, true,
            runFiles + QStringList { "ZX9100DFILE TJB.TJB", "ZX9100RUN TJB.TJB" } },
        { "run with the fixture: the job under its own name", fixtureAsTjb, true,
            runFiles
                + QStringList { "ZX9100DFILE FIX1.FIX", "ZX9100DFILE PART.TJB", "ZX9100RUNFIX FIX1.FIX,PART.TJB" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, commandsOf(JobTransferPlan::download(mixedJob(), "PART.TJB", c.settings, c.run)))
            << c.why;
}

TEST(JobTransferPlan, LocalFilesAndWaitTexts)
{
    TempHome home;
    // The command asks for Default.cap, while the file on disk is spelled differently; the step
    // must point to the file that exists.
    home.write("default.CAP", "x");
    JobTransferSettings s;
    s.downloadAsTjb = true;
    const QList<JobTransferStep> steps = JobTransferPlan::download(
        { jobLine(JobCap, "Red"), jobLine(JobRaster, "LOGO.RAS"), jobLine(JobScale, "Heavy") },
        "/data/my.jobs/PART.TJB", s, false);
    ASSERT_EQ(4, steps.size());
    EXPECT_EQ(home.file("default.CAP"), steps[0].localPath) << "the table found whatever its case";
    EXPECT_EQ("Downloading Cap File", steps[0].waitText);
    // Rasters go out as raw bytes. LOGO.RAS was not created in this test, so making the plan does
    // not depend on the file being there.
    EXPECT_EQ(JobTransferStep::Kind::Bytes, steps[1].kind);
    EXPECT_EQ(home.file("LOGO.RAS"), steps[1].localPath);
    EXPECT_EQ("Downloading LOGO.RAS", steps[1].waitText);
    EXPECT_EQ("Downloading Scale File", steps[2].waitText);
    EXPECT_EQ("/data/my.jobs/PART.TJB", steps[3].localPath);
    // The full local path is shown, with a second line only because the name on the controller
    // differs.
    EXPECT_EQ("Downloading /data/my.jobs/PART.TJB\r\nas TJB.TJB", steps[3].waitText);
}

TEST(JobTransferPlan, UploadNamesEachFetchableFileOnce)
{
    // In order of first use, with PART.JOB once and nothing for the empty panel. The flag in the
    // second call leaves out PHOTO.JOB alone.
    EXPECT_EQ((QStringList { "PART.JOB", "PHOTO.JOB", "P1.PAN", "EDGE.JOB", "LOW.PRE", "SN.DM", "F1.FIL" }),
        JobTransferPlan::uploadNames(mixedJob(), false));
    EXPECT_EQ((QStringList { "PART.JOB", "P1.PAN", "EDGE.JOB", "LOW.PRE", "SN.DM", "F1.FIL" }),
        JobTransferPlan::uploadNames(mixedJob(), true))
        << "images left out; caps, scales and rasters are never fetched";
}

// --- against the simulator ------------------------------------------------------------------

class JobTransferSim : public TransferTest
{
protected:
    // Works on the link, screens and prompts of the base class, which are constructed before this
    // member, so the tests can read what was sent, shown and reported.
    JobTransfer transfer { link, screens, prompts };

    // The bytes the simulator received for the first exchange of that command.
    QByteArray receivedFor(const QString &command) const
    {
        for (const auto &e : sim.exchanges())
            if (QString::fromLatin1(e.command) == command)
                return e.received;
        // A command that never arrived gives no bytes, so the checks on the end marker fail
        // instead of passing by accident.
        return {};
    }
    // The argument of a DLBIN command: name, size and byte sum, separated by commas, as in
    // "LOGO.RAS,5," followed by the sum.
    QByteArray dlbin(const QString &name, const QByteArray &bytes) const
    {
        return name.toLatin1() + ',' + QByteArray::number(bytes.size()) + ','
            + QByteArray::number(modComm::byteSum(bytes));
    }
    void writeFiles(const QStringList &names)
    {
        // Each file contains its own name, so bytes sent under the wrong name would show.
        for (const QString &n : names)
            home.write(n, n.toLatin1() + " line\r\n");
    }
};

TEST_F(JobTransferSim, MixedJobSendsEachFileOnceThenTheJobThenTheFixture)
{
    // The length is given because the data holds a zero byte; without it the array would end
    // there, after three bytes.
    const QByteArray raster("\x01\x02\xff\x00\x10", 5);
    writeFiles({ "PART.JOB", "Default.cap", "P1.PAN", "FIX1.FIX" });
    home.write("LOGO.RAS", raster);
    const QStringList lines { jobLine(JobGraphic, "PART.JOB"), jobLine(JobCap, "Red"), jobLine(JobGraphic, "PART.JOB"),
        jobLine(JobCap, "Blue"), jobLine(JobRaster, "LOGO.RAS"), jobLine(JobImage, "PHOTO.JOB"),
        jobLine(JobCap, "Green"), jobLine(JobPanel, "P1.PAN") };
    home.write("PART.TJB", WriteTjb("mixed", lines));
    // PHOTO.JOB is not written to the home folder above. The transfer succeeds only because this
    // setting keeps the image out of the plan.
    setSetting("DontDownloadImages", "1");
    setSetting("Fixture", "FIX1.FIX");

    // The true given to read() is the fixture switch, which together with the Fixture setting adds
    // FIX1.FIX; the last false asks for a download without a run.
    ASSERT_TRUE(transfer.download(lines, "PART.TJB", JobTransferSettings::read(true), false));
    const QStringList expected { "JOB PART", "ZX9100DFILE Default.cap", "ZX9100DLBIN " + dlbin("LOGO.RAS", raster),
        "ZX9100DFILE P1.PAN", "ZX9100DFILE PART.TJB", "ZX9100DFILE FIX1.FIX" };
    ASSERT_TRUE(settleCommands(int(expected.size())));
    // A marker command sent after the transfer. As the log must hold the expected commands and
    // then the marker, a surplus command before it would be noticed.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(expected + QStringList { kSentinel }, commands());
    EXPECT_EQ(raster, sim.file("LOGO.RAS"));
    EXPECT_EQ("PART.JOB line\r\n", sim.file("PART.JOB"));
    EXPECT_EQ(home.read("PART.TJB"), sim.file("PART.TJB"));
    // G-code and text files close with different markers, which shows how each file was treated on
    // the way out.
    EXPECT_TRUE(receivedFor("JOB PART").endsWith("ENDJOB\r\n"));
    EXPECT_TRUE(receivedFor("ZX9100DFILE PART.TJB").endsWith("ENDFILE\r\n"));
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    EXPECT_FALSE(screens.shown);
    EXPECT_EQ((QStringList { "Downloading PART.JOB", "Downloading Cap File", "Downloading LOGO.RAS",
                  "Downloading P1.PAN", "Downloading PART.TJB", "Downloading FIX1.FIX" }),
        screens.waits);
}

TEST_F(JobTransferSim, RunWithFixtureSendsFixtureJobThenRunsBoth)
{
    // A text job kept in a folder whose name holds ".jobs" is still a text file to the
    // controller.
    QTemporaryDir elsewhere;
    const QString entry = QDir(elsewhere.path()).filePath("my.jobs/PART.TJB");
    // The cap needs no local file here, since a run does not send the cap table.
    const QStringList lines { jobLine(JobGraphic, "PART.JOB"), jobLine(JobCap, "Red"), jobLine(JobPanel, "P1.PAN") };
    QDir().mkpath(QFileInfo(entry).path());
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteTjb("", lines));
    // Closed before the transfer starts, so the buffered bytes are on disk when the job is read
    // from there.
    f.close();
    writeFiles({ "PART.JOB", "P1.PAN", "FIX1.FIX" });
    setSetting("Fixture", "FIX1.FIX");
    // Has no effect on this run: with a fixture the job keeps its own name, PART.TJB.
    setSetting("DownloadAsTJB", "1");

    ASSERT_TRUE(transfer.download(lines, entry, JobTransferSettings::read(true), true));
    const QStringList expected { "JOB PART", "ZX9100DFILE P1.PAN", "ZX9100DFILE FIX1.FIX", "ZX9100DFILE PART.TJB",
        "ZX9100RUNFIX FIX1.FIX,PART.TJB" };
    ASSERT_TRUE(settleCommands(int(expected.size())));
    EXPECT_EQ(expected, commands());
    EXPECT_TRUE(receivedFor("ZX9100DFILE PART.TJB").endsWith("ENDFILE\r\n"));
    EXPECT_EQ(WriteTjb("", lines), sim.file("PART.TJB"));
    EXPECT_EQ(QStringList { "FIX1.FIX,PART.TJB" }, sim.runs());
    // The wait text shows the full local path, while the controller gets just the file name.
    EXPECT_EQ("Running " + entry, screens.waits.last());
    EXPECT_EQ(QStringList { "Download and Run Complete" }, prompts.messages());
}

TEST_F(JobTransferSim, FirstFailureStopsEverything)
{
    // P1.PAN is missing: the files before it are on the controller, the job and what follows
    // are not, and nothing claims the download was done.
    writeFiles({ "PART.JOB", "F1.FIL", "FIX1.FIX" });
    // The order matters: PART.JOB is sent, P1.PAN fails, and F1.FIL exists but must not be
    // reached.
    const QStringList lines { jobLine(JobGraphic, "PART.JOB"), jobLine(JobPanel, "P1.PAN"),
        jobLine(JobFill, "F1.FIL") };
    home.write("PART.TJB", WriteTjb("", lines));
    setSetting("Fixture", "FIX1.FIX");
    for (const bool run : { false, true }) {
        // Log and messages are cleared so that the download and the run are judged separately.
        sim.clearLog();
        prompts.clear();
        EXPECT_FALSE(transfer.download(lines, "PART.TJB", JobTransferSettings::read(true), run));
        ASSERT_TRUE(sentinel());
        // The marker directly after JOB PART proves that neither F1.FIL, the fixture nor the job
        // followed the failure.
        EXPECT_EQ((QStringList { "JOB PART", kSentinel }), commands()) << "run " << run;
        ASSERT_EQ(1, prompts.messages().size()) << "the link's own report only";
        EXPECT_FALSE(prompts.messages().contains("Download Complete"));
        EXPECT_FALSE(prompts.messages().contains("Download and Run Complete"));
    }
    EXPECT_FALSE(sim.hasFile("PART.TJB"));
    EXPECT_TRUE(sim.runs().isEmpty());
}

// The fixture switch on without a fixture chosen: nothing is sent, and the message says where
// the fixture is chosen.
TEST_F(JobTransferSim, FixtureSwitchWithoutFixtureNameSendsNothing)
{
    writeFiles({ "PART.JOB" });
    const QStringList lines { jobLine(JobGraphic, "PART.JOB") };
    home.write("PART.TJB", WriteTjb("", lines));
    for (const bool run : { false, true }) {
        prompts.clear();
        EXPECT_FALSE(transfer.download(lines, "PART.TJB", JobTransferSettings::read(true), run));
        ASSERT_EQ(1, prompts.messages().size()) << "run " << run;
        EXPECT_TRUE(prompts.messages().first().contains("Options > Fixture"))
            << prompts.messages().first().toStdString();
    }
    // The command log is not cleared between the two passes, so this one marker covers both of
    // them.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { kSentinel }), commands());
    EXPECT_TRUE(sim.runs().isEmpty());
    EXPECT_FALSE(sim.hasFile("PART.TJB"));
}

class JobUpload : public JobTransferSim
{
protected:
    TextJob job { prompts };
    QStringList opened;
    // What each file of the job contained at the moment the job was opened, in the order of
    // uploadNames; a missing file counts as empty.
    QList<QByteArray> filesAtOpen;

    // Runs the upload with a callback in the place of the program's own opening of a job. The
    // callback reads the job just fetched, notes the state of its files and then loads it, so a
    // test can tell whether the files came first.
    bool upload()
    {
        return transfer.upload(JobTransferSettings::read(false), [this](const QString &name) {
            opened << name;
            // The job is opened with its files already here.
            for (const QString &file : JobTransferPlan::uploadNames(ReadTjb(home.read(name)).lines, false))
                filesAtOpen << (home.exists(file) ? home.read(file) : QByteArray());
            job.LoadTjbFile(name);
        });
    }
};

TEST_F(JobUpload, FetchesTheJobThenEachFileGoingOnPastFailures)
{
    const QStringList lines { jobLine(JobGraphic, "A.JOB"), jobLine(JobCap, "Red"), jobLine(JobImage, "IMG.JOB"),
        jobLine(JobPanel, "P1.PAN"), jobLine(JobRaster, "R.RAS"), jobLine(JobFill, "F.FIL"),
        jobLine(JobPanel, "C:\\X.PAN"), jobLine(JobGraphic, "A.JOB"), jobLine(JobPressure, "PR.PRE") };
    sim.putFile("PART.TJB", WriteTjb("fetched", lines));
    sim.putFile("OTHER.TJB", "x\r\n");
    sim.putFile("A.JOB", "a\r\n");
    sim.putFile("IMG.JOB", "i\r\n");
    sim.putFile("P1.PAN", "p\r\n");
    // Long enough to be cut off in the middle, so the failure hits a file of which some bytes have
    // already arrived.
    sim.putFile("F.FIL", QByteArray(4000, 'f'));
    sim.putFile("PR.PRE", "r\r\n");
    // Listing, job, A.JOB, IMG.JOB, P1.PAN, then F.FIL is cut off half-way.
    sim.faults().failTransfer = 6;
    screens.picks.enqueue({ "PART.TJB" });

    EXPECT_FALSE(upload());
    // A.JOB is fetched once although two lines name it. The cap, the raster and C:\X.PAN are never
    // asked for, and PR.PRE still follows the failed F.FIL.
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE PART.TJB", "ZX9100FILE A.JOB", "ZX9100FILE IMG.JOB",
                  "ZX9100FILE P1.PAN", "ZX9100FILE F.FIL", "ZX9100FILE PR.PRE" }),
        commands());
    EXPECT_EQ((QList<QStringList> { { "OTHER.TJB", "PART.TJB" } }), screens.offered);
    EXPECT_EQ(QList<bool> { true }, screens.singles) << "one job is picked here";
    EXPECT_EQ(WriteTjb("fetched", lines), home.read("PART.TJB"));
    EXPECT_EQ("a\r\n", home.read("A.JOB"));
    EXPECT_EQ("r\r\n", home.read("PR.PRE"));
    // The part received before the cut must not stay behind as if it were the file.
    EXPECT_FALSE(home.exists("F.FIL"));
    EXPECT_EQ(QStringList { "PART.TJB" }, opened) << "opened once, after its files";
    // The two empty entries are F.FIL and C:\X.PAN, the ones that failed.
    EXPECT_EQ((QList<QByteArray> { "a\r\n", "i\r\n", "p\r\n", "", "", "r\r\n" }), filesAtOpen);
    const QStringList messages = prompts.messages();
    ASSERT_EQ(3, messages.size()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[1].contains("not a plain file name")) << messages[1].toStdString();
    // The six are the distinct names that can be fetched: A.JOB, IMG.JOB, P1.PAN, F.FIL, C:\X.PAN
    // and PR.PRE. A refused name counts as failed just like a broken transfer.
    EXPECT_EQ("Upload incomplete: 2 of 6 files failed\r\n\r\nF.FIL, C:\\X.PAN", messages[2]);
}

TEST_F(JobUpload, AFileTheControllerDoesNotHoldKeepsTheLocalFile)
{
    // The controller answers a file it does not hold with an empty reply.
    const QStringList lines { jobLine(JobPanel, "P1.PAN"), jobLine(JobGraphic, "A.JOB"), jobLine(JobFill, "F.FIL") };
    sim.putFile("PART.TJB", WriteTjb("", lines));
    sim.putFile("A.JOB", "a\r\n");
    // Includes a byte above 0x7F, so a rewrite through another text encoding would be noticed as
    // well as a loss.
    const QByteArray panel("48,96\r\nmy own panel\r\n\xe9\r\n");
    home.write("P1.PAN", panel);
    home.write("F.FIL", QByteArray("fill\r\n"));
    screens.picks.enqueue({ "PART.TJB" });

    // False although the job itself was fetched and opened: one failed file is enough to make the
    // upload incomplete.
    EXPECT_FALSE(upload());
    EXPECT_EQ(panel, home.read("P1.PAN")) << "kept byte for byte";
    EXPECT_EQ("fill\r\n", home.read("F.FIL"));
    EXPECT_EQ("a\r\n", home.read("A.JOB"));
    EXPECT_EQ(QStringList { "PART.TJB" }, opened);
    const QStringList messages = prompts.messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains("P1.PAN")) << messages.join(" | ").toStdString();
    EXPECT_EQ("Upload incomplete: 2 of 3 files failed\r\n\r\nP1.PAN, F.FIL", messages.last());
}

TEST_F(JobUpload, AFailedJobFetchStopsTheUpload)
{
    sim.putFile("PART.TJB", WriteTjb("", { jobLine(JobGraphic, "A.JOB") }));
    sim.putFile("A.JOB", "a\r\n");
    home.write("OPEN.TJB", WriteTjb("", { jobLine(JobGraphic, "OPEN.JOB") }));
    // A different job is already open. If the upload took its file list from the open job after
    // the failed fetch, it would ask for OPEN.JOB.
    job.LoadTjbFile("OPEN.TJB");
    // The listing is the first transfer, so the second one is the job itself.
    sim.faults().failTransfer = 2;
    screens.picks.enqueue({ "PART.TJB" });

    EXPECT_FALSE(upload());
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE PART.TJB", kSentinel }), commands())
        << "the open job's files are not fetched in its place";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(home.exists("PART.TJB"));
    EXPECT_FALSE(home.exists("OPEN.JOB"));
}

TEST_F(JobUpload, NamesThatAreNotPlainAreRefused)
{
    // The controller's names become local file names, and one with "../" would be written outside
    // the folder. The refusal comes before any request for the file, as the log with only the
    // listing shows.
    listNames({ "../EVIL.TJB" });
    screens.picks.enqueue({ "*" });
    EXPECT_FALSE(upload());
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", kSentinel }), commands());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().contains("not a plain file name"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(JobUpload, CancelledPickerFetchesNothing)
{
    sim.putFile("PART.TJB", "x\r\n");
    // No pick was queued, so the picker comes back empty, as after Cancel. That is not an error:
    // the upload returns false without a message.
    EXPECT_FALSE(upload());
    EXPECT_EQ(QStringList { "ZX9100FILES *.TJB" }, commands());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace
