// The Backup menu against the simulator.
#include "transfertest.h"

#include "core/modcomm.h"
#include "mainwindow/backup.h"

#include <QProcess>
#include <QRandomGenerator>

namespace {

// Runs backup, restore, delete, upload and the FTP command against a simulated controller, then
// compares the files on both sides, the commands sent, the messages and the wait captions. Each
// test first fills the simulator or the Saved folder and queues the operator's choices, because
// the action takes them while it runs. After a restore or delete the tests wait with settle or
// settleCommands before they look at the simulator, which may still be receiving.
class Backup : public TransferTest
{
protected:
    // The last argument is developer mode; with true, deleteFiles also offers files such as
    // SETUP.SET.
    ControllerBackup backup { link, screens, false };
    QString target() const { return home.file("Saved"); }
    QStringList targetFiles() const { return QDir(target()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(Backup, CopiesEverythingButProgramFiles)
{
    // IO.SYS is left out while CONFIG.SYS is copied, so the .SYS extension alone does not decide.
    for (const char *name : { "COMMAND.COM", "CONFIG.SYS", "IO.SYS", "A.TJB" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    QDir().mkpath(target());
    prompts.chooseFile(target());
    backup.backupController();
    EXPECT_EQ((QStringList { "A.TJB", "CONFIG.SYS" }), targetFiles());
    EXPECT_EQ("A.TJB\r\n", home.read("Saved/A.TJB"));
    EXPECT_EQ(QStringList { "Backup Complete" }, prompts.messages());
    const Prompts::FileRequest asked = prompts.shown().first().request;
    EXPECT_EQ("Select folder for backup", asked.title);
    EXPECT_EQ(ControllerBackup::defaultBackupFolder(), asked.folder);
    // The proposed folder must exist by the time the chooser has been shown.
    EXPECT_TRUE(QDir(ControllerBackup::defaultBackupFolder()).exists());
    // One general caption, then one for each file really copied; the skipped programs get none.
    EXPECT_EQ((QStringList { "Backing up files", "Backing up A.TJB", "Backing up CONFIG.SYS" }), screens.waits);
    EXPECT_FALSE(screens.shown);
}

// A name that climbs out of the folder is neither requested nor written, yet still counts as a
// failure, hence 1 of 2.
TEST_F(Backup, NamesAreUpperCasedAndUnsafeOnesRefused)
{
    sim.putFile("notes.txt", "n\r\n");
    // The listing is dictated here so that it can contain a name with a path in it.
    listNames({ "notes.txt", "../up.txt" });
    QDir().mkpath(target());
    prompts.chooseFile(target());
    backup.backupController();
    EXPECT_EQ(QStringList { "NOTES.TXT" }, targetFiles());
    // ../UP.TXT seen from Saved would land here, one folder up.
    EXPECT_FALSE(QFileInfo::exists(home.file("UP.TXT")));
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILE NOTES.TXT" }), commands());
    EXPECT_EQ("Backup incomplete: 1 of 2 files failed\r\n\r\n../UP.TXT", prompts.lastMessage());
}

TEST_F(Backup, FailedListingShowsOnlyTheLinksReport)
{
    // The controller answers nothing, so the run ends at the listing; neither a completion message
    // nor a failure summary may follow the link's own report.
    sim.faults().silent = true;
    prompts.chooseFile(home.path());
    backup.backupController();
    const QStringList shown = prompts.messages();
    ASSERT_EQ(1, shown.size());
    EXPECT_NE("Backup Complete", shown.first());
    EXPECT_FALSE(screens.shown);
}

TEST_F(Backup, FailedFileLeavesNoCopyAndIsCounted)
{
    sim.putFile("A.TJB", QByteArray(4000, 'a'));
    sim.putFile("B.TJB", "b\r\n");
    QDir().mkpath(target());
    // A copy from an earlier backup is already there. After the failed transfer it must be gone as
    // well, or it would pass for a fresh one.
    home.write("Saved/A.TJB", "an older backup's copy");
    prompts.chooseFile(target());
    // Command 2 is therefore the request for A.TJB. B.TJB still arrives, so one failed file does
    // not stop the run.
    sim.faults().failTransfer = 2; // the listing is the first command
    backup.backupController();
    EXPECT_EQ(QStringList { "B.TJB" }, targetFiles());
    EXPECT_FALSE(prompts.messages().contains("Backup Complete"));
    EXPECT_EQ("Backup incomplete: 1 of 2 files failed\r\n\r\nA.TJB", prompts.lastMessage());
}

TEST_F(Backup, FailedFileNeverRemovesTheOperatorsFileInTheInstallationFolder)
{
    sim.putFile("A.TJB", QByteArray(4000, 'a'));
    home.write("A.TJB", "the operator's own job");
    // The target is the installation folder itself, so the file of the same name is the operator's
    // own. Here the failure must leave it in place, unlike the older copy in Saved.
    prompts.chooseFile(home.path());
    sim.faults().failTransfer = 2;
    backup.backupController();
    EXPECT_EQ(home.read("A.TJB"), "the operator's own job");
    EXPECT_EQ("Backup incomplete: 1 of 1 files failed\r\n\r\nA.TJB", prompts.lastMessage());
}

TEST_F(Backup, CancelledFolderSendsNothing)
{
    // No folder has been queued, which the scripted prompts treat as a cancelled chooser.
    backup.backupController();
    backup.restoreController();
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(screens.waits.isEmpty());
}

TEST_F(Backup, RestoreSendsAllButProgramFilesUnderUpperCaseNames)
{
    home.write("Saved/a.tjb", "job a\r\n");
    home.write("Saved/PROG.EXE", "MZ");
    // Programs here carry no extension: an executable file is what "EXE" was to the controller.
    home.write("Saved/Torvane",
        "\x7f"
        "ELF");
    // Adds the owner's execute bit to the permissions the file already has.
    QFile::setPermissions(home.file("Saved/Torvane"), QFile::permissions(home.file("Saved/Torvane")) | QFile::ExeOwner);
    prompts.chooseFile(target());
    backup.restoreController();
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(QStringList { "ZX9100DFILE A.TJB" }, commands());
    EXPECT_EQ("job a\r\n", sim.file("A.TJB"));
    // Skipped names are reported in upper case too, though the file on disk is Torvane.
    EXPECT_EQ(
        QStringList { "Restore Complete\r\n\r\nNot sent (program files): PROG.EXE, TORVANE" }, prompts.messages());
    EXPECT_EQ("Select folder for restore", prompts.shown().first().request.title);
}

// Files compared by Debian's cmp, byte for byte.
bool sameBytes(const QString &a, const QString &b)
{
    // With -s, cmp prints nothing and returns 0 only for identical files. A difference, a missing
    // file or a cmp that cannot start gives another value, so each of these counts as not the
    // same.
    return QProcess::execute(QStringLiteral("cmp"), { QStringLiteral("-s"), a, b }) == 0;
}

// Sends a binary and a text file out and back, comparing after each direction so that a failure
// shows which one changed the bytes.
TEST_F(Backup, BackupAndRestoreKeepEveryByte)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(15);
    QByteArray raster(5000, 0);
    // bounded(256) yields 0 to 255, so control characters and high bytes can occur as well as
    // text.
    for (char &c : raster)
        c = char(random.bounded(256));
    const QList<QPair<QString, QByteArray>> originals { { "LOGO.RAS", raster }, { "A.TJB", "A\r\nB\r\n" } };
    for (const auto &[name, bytes] : originals) {
        sim.putFile(name, bytes);
        home.write("Originals/" + name, bytes);
    }
    QDir().mkpath(target());
    prompts.chooseFile(target());
    backup.backupController();
    ASSERT_EQ(QStringList { "Backup Complete" }, prompts.messages());
    for (const auto &[name, bytes] : originals)
        EXPECT_TRUE(sameBytes(home.file("Originals/" + name), home.file("Saved/" + name))) << name.toStdString();

    // The simulator's copies are removed first; otherwise the wait below would be met at once by
    // the old files.
    for (const auto &[name, bytes] : originals)
        QFile::remove(QDir(store.path()).filePath(name));
    prompts.clear();
    prompts.chooseFile(target());
    backup.restoreController();
    ASSERT_TRUE(settle([&] { return sim.hasFile("A.TJB") && sim.hasFile("LOGO.RAS"); }));
    EXPECT_EQ(QStringList { "Restore Complete" }, prompts.messages());
    // The binary file is announced with its name, its length of 5000 and the sum of its bytes,
    // unlike the job files, which go by ZX9100DFILE.
    EXPECT_TRUE(commands().contains("ZX9100DLBIN LOGO.RAS,5000," + QString::number(modComm::byteSum(raster))))
        << commands().join(" | ").toStdString();
    for (const auto &[name, bytes] : originals)
        EXPECT_TRUE(sameBytes(home.file("Originals/" + name), QDir(store.path()).filePath(name))) << name.toStdString();
}

// Backups live on exFAT and NTFS sticks and on SMB shares, where every file carries the
// execute bit; only real programs stay behind, and each is named.
TEST_F(Backup, RestoreSendsFilesWithTheExecuteBitAndNamesWhatItSkips)
{
    home.write("Saved/A.TJB", "a\r\n");
    home.write("Saved/B.CSV", "1,2\r\n");
    // The explicit length 6 covers the 0x7f byte, the three letters and the two bytes after them.
    home.write("Saved/tool",
        QByteArray("\x7f"
                   "ELF\x02\x01",
            6));
    home.write("Saved/run.sh", "#!/bin/sh\n");
    // Gives every file, data and program alike, full rights for the owner and read and execute for
    // the rest, so the execute bit cannot tell them apart. What remains is the content: the ELF
    // header and the #! line.
    for (const QString &name : QDir(target()).entryList(QDir::Files))
        QFile::setPermissions(QDir(target()).filePath(name), QFileDevice::Permissions(0x7755));
    prompts.chooseFile(target());
    backup.restoreController();
    ASSERT_TRUE(settle([&] { return sim.hasFile("A.TJB") && sim.hasFile("B.CSV"); }));
    EXPECT_EQ((QStringList { "ZX9100DFILE A.TJB", "ZX9100DFILE B.CSV" }), commands());
    EXPECT_EQ(QStringList { "Restore Complete\r\n\r\nNot sent (program files): RUN.SH, TOOL" }, prompts.messages());
}

TEST_F(Backup, ControllerThatStopsAnsweringEndsTheBackupAtOnce)
{
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        names << QStringLiteral("F%1.TJB").arg(i);
        sim.putFile(names.last(), "x\r\n");
    }
    // The listing comes; then the controller falls silent.
    sim.registerCommand("FILES", [this, names](ControllerSimulator::Session &s, const QByteArray &) {
        QByteArray body;
        for (const QString &n : names)
            body += n.toLatin1() + "\r\n";
        // The reply goes out before silence is switched on, so the listing arrives whole and
        // F0.TJB is the first request left unanswered.
        sim.reply(s, body);
        sim.faults().silent = true;
    });
    QDir().mkpath(target());
    prompts.chooseFile(target());
    backup.backupController();
    // F1 to F9 are never requested, but they are still counted and named among the 10 failures.
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILE F0.TJB" }), commands());
    const QStringList shown = prompts.messages();
    ASSERT_EQ(2, shown.size()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.at(0).startsWith("Timeout waiting for controller"));
    EXPECT_EQ("Backup incomplete: 10 of 10 files failed\r\n\r\n" + names.join(", "), shown.at(1));
    EXPECT_LT(clock.steadyMs(), 20000) << "one time-out, not one a file";
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(Backup, DeleteOffersJobsAndProcessFilesOutsideDeveloperMode)
{
    for (const char *name : { "A.TJB", "B.JOB", "DETAIL.TXT", "SETUP.SET" })
        sim.putFile(name, "x");
    // No pick is queued, so this run ends after the offer; the commands below show only its
    // listing.
    backup.deleteFiles();
    ControllerBackup developer(link, screens, true);
    // "*" picks everything on offer, which here leads to four deletions.
    screens.picks.enqueue({ "*" });
    developer.deleteFiles();
    ASSERT_EQ(2, screens.offered.size());
    EXPECT_EQ((QStringList { "A.TJB", "B.JOB", "DETAIL.TXT" }), screens.offered.at(0));
    EXPECT_EQ((QStringList { "A.TJB", "B.JOB", "DETAIL.TXT", "SETUP.SET" }), screens.offered.at(1));
    EXPECT_EQ("Select File to Delete", screens.captions.at(0));
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILES *.*", "ZX9100DELETE A.TJB", "ZX9100DELETE B.JOB",
                  "ZX9100DELETE DETAIL.TXT", "ZX9100DELETE SETUP.SET" }),
        commands());
    ASSERT_TRUE(settle([&] { return sim.list("*.*").isEmpty(); }));
    // One question covers the whole selection and lists each name, instead of one question a file.
    EXPECT_EQ(
        (QStringList { "Delete these 4 files from the controller?\r\n\r\nA.TJB\r\nB.JOB\r\nDETAIL.TXT\r\nSETUP.SET",
            "Delete Complete" }),
        prompts.messages());
}

TEST_F(Backup, DeleteAsksNamingTheFileAndNoKeepsIt)
{
    for (const char *name : { "A.TJB", "B.JOB" })
        sim.putFile(name, "x");
    // No has to come first: it leaves B.JOB in place for the Yes pass to delete.
    for (const Prompts::Answer answer : { Prompts::Answer::No, Prompts::Answer::Yes }) {
        prompts.clear();
        screens.picks.enqueue({ "B.JOB" });
        prompts.answer(answer);
        backup.deleteFiles();
        ASSERT_FALSE(prompts.shown().isEmpty());
        EXPECT_EQ("Delete B.JOB from the controller?", prompts.shown().first().text);
        const bool deleted = answer == Prompts::Answer::Yes;
        EXPECT_EQ(deleted, commands().contains("ZX9100DELETE B.JOB"));
        EXPECT_EQ(deleted ? QStringList { "A.TJB" } : (QStringList { "A.TJB", "B.JOB" }), sim.list("*.*"));
    }
}

// Only .COM and .EXE are held back; C.SYS and D.BIN are offered and fetched like the job.
TEST_F(Backup, UploadFilesNeverOffersComOrExe)
{
    for (const char *name : { "A.COM", "B.EXE", "C.SYS", "D.BIN", "E.TJB" })
        sim.putFile(name, "x\r\n");
    screens.picks.enqueue({ "*" });
    backup.uploadFiles();
    EXPECT_EQ((QList<QStringList> { { "C.SYS", "D.BIN", "E.TJB" } }), screens.offered);
    EXPECT_EQ((QStringList { "C.SYS", "D.BIN", "E.TJB" }), localFiles());
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
}

TEST_F(Backup, OpenFtpOnlyForAHostOnTheNetwork)
{
    struct Case
    {
        const char *comPort;
        const char *ip;
        const char *url; // "" when nothing is opened
    };
    // Port 1 opens nothing even with a good address. With port 5 an IPv6 address gains the
    // brackets a URL needs, while an empty host, one with a space or semicolon, or one that starts
    // with a hyphen is refused with one message.
    const Case cases[] = {
        { "1", "10.0.0.7", "" },
        { "5", "10.0.0.7", "ftp://10.0.0.7" },
        { "5", "marker-3.plant.local", "ftp://marker-3.plant.local" },
        { "5", "fe80::1", "ftp://[fe80::1]" },
        { "5", "", "" },
        { "5", "10.0.0.7 & calc", "" },
        { "5", "host;rm -rf /", "" },
        { "5", "-bad.host", "" },
    };
    for (const Case &c : cases) {
        setSetting("ComPort", c.comPort);
        setSetting("IP", c.ip);
        screens.urls.clear();
        prompts.clear();
        backup.openFtp();
        // An empty url string starts with its terminating zero, which selects the branch for
        // refused hosts.
        if (*c.url) {
            ASSERT_EQ(1, screens.urls.size()) << c.ip;
            EXPECT_EQ(QString(c.url), screens.urls.first().toString()) << c.ip;
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.ip;
        } else {
            EXPECT_TRUE(screens.urls.isEmpty()) << c.ip;
            ASSERT_EQ(1, prompts.messages().size()) << c.ip;
        }
    }
    setSetting("ComPort", "1");
    prompts.clear();
    backup.openFtp();
    EXPECT_EQ("This function is only available for network connected machines", prompts.lastMessage());
}

TEST_F(Backup, OpenFtpSaysSoWhenNoProgramTakesTheAddress)
{
    setSetting("ComPort", "5");
    setSetting("IP", "10.0.0.7");
    // The address itself is valid here; only the opening fails, so the message must name the URL
    // that found no program.
    screens.urlHandled = false;
    backup.openFtp();
    EXPECT_EQ(QStringList { "Open FTP-Cannot open ftp://10.0.0.7: no program on this computer handles ftp addresses" },
        prompts.messages());
}

} // namespace
