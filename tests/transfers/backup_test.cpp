// The Backup menu against the simulator.
#include "transfertest.h"

#include "mainwindow/backup.h"

namespace {

class Backup : public TransferTest
{
protected:
    ControllerBackup backup { link, screens, false };
    QString target() const { return home.file("Saved"); }
    QStringList targetFiles() const { return QDir(target()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(Backup, CopiesEverythingButProgramFiles)
{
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
    EXPECT_TRUE(QDir(ControllerBackup::defaultBackupFolder()).exists());
    EXPECT_EQ((QStringList { "Backing up files", "Backing up A.TJB", "Backing up CONFIG.SYS" }), screens.waits);
    EXPECT_FALSE(screens.shown);
}

TEST_F(Backup, NamesAreUpperCasedAndUnsafeOnesRefused)
{
    sim.putFile("notes.txt", "n\r\n");
    listNames({ "notes.txt", "../up.txt" });
    QDir().mkpath(target());
    prompts.chooseFile(target());
    backup.backupController();
    EXPECT_EQ(QStringList { "NOTES.TXT" }, targetFiles());
    EXPECT_FALSE(QFileInfo::exists(home.file("UP.TXT")));
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILE NOTES.TXT" }), commands());
    EXPECT_EQ("Backup incomplete: 1 of 2 files failed", prompts.lastMessage());
}

TEST_F(Backup, FailedListingShowsOnlyTheLinksReport)
{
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
    home.write("Saved/A.TJB", "an older backup's copy");
    prompts.chooseFile(target());
    sim.faults().failTransfer = 2; // the listing is the first command
    backup.backupController();
    EXPECT_EQ(QStringList { "B.TJB" }, targetFiles());
    EXPECT_FALSE(prompts.messages().contains("Backup Complete"));
    EXPECT_EQ("Backup incomplete: 1 of 2 files failed", prompts.lastMessage());
}

TEST_F(Backup, FailedFileNeverRemovesTheOperatorsFileInTheInstallationFolder)
{
    sim.putFile("A.TJB", QByteArray(4000, 'a'));
    home.write("A.TJB", "the operator's own job");
    prompts.chooseFile(home.path());
    sim.faults().failTransfer = 2;
    backup.backupController();
    EXPECT_EQ(home.read("A.TJB"), "the operator's own job");
    EXPECT_EQ("Backup incomplete: 1 of 1 files failed", prompts.lastMessage());
}

TEST_F(Backup, CancelledFolderSendsNothing)
{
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
    QFile::setPermissions(home.file("Saved/Torvane"), QFile::permissions(home.file("Saved/Torvane")) | QFile::ExeOwner);
    prompts.chooseFile(target());
    backup.restoreController();
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(QStringList { "ZX9100DFILE A.TJB" }, commands());
    EXPECT_EQ("job a\r\n", sim.file("A.TJB"));
    EXPECT_EQ(QStringList { "Restore Complete" }, prompts.messages());
    EXPECT_EQ("Select folder for restore", prompts.shown().first().request.title);
}

TEST_F(Backup, DeleteOffersJobsAndProcessFilesOutsideDeveloperMode)
{
    for (const char *name : { "A.TJB", "B.JOB", "DETAIL.TXT", "SETUP.SET" })
        sim.putFile(name, "x");
    backup.deleteFiles();
    ControllerBackup developer(link, screens, true);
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
    EXPECT_EQ(QStringList { "Delete Complete" }, prompts.messages());
}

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

} // namespace
