// Per-type download and upload against the simulator, with the picker and the wait window
// stood in for.
#include "transfertest.h"

namespace {

// Calls ControllerTransfers directly, with no menu or main window in between. Local files live in
// a temporary installation folder and the controller is the simulator; dialog answers and picks
// are queued before each call. The checks compare the commands sent, the files on both sides and
// the messages, since a run has to tell complete, partial and refused transfers apart.
class PerType : public TransferTest
{
protected:
    ControllerTransfers transfers { link, screens };
};

TEST_F(PerType, DownloadStopsAtTheFirstFailureWithoutClosingMessage)
{
    home.write("A.TJB", "1\r\n");
    home.write("C.TJB", "3\r\n");
    // B.TJB cannot be read: the link reports that and the run ends there.
    prompts.chooseFiles({ home.file("A.TJB"), home.file("B.TJB"), home.file("C.TJB") });
    transfers.DownloadSelectedFiles("tjb", "TJB Files|*.TJB", "", false);
    // Only A.TJB gets as far as a command, so one is all there is to wait for. C.TJB could be read
    // but is never tried.
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(QStringList { "ZX9100DFILE A.TJB" }, commands());
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));
    EXPECT_EQ(1, prompts.messages().size()) << "only the link's own report";
    EXPECT_FALSE(sim.hasFile("C.TJB"));
}

TEST_F(PerType, CancelledDialogSendsNothingAndSaysNothing)
{
    // No file has been queued for the dialog, which counts as cancelling it. Both kinds of
    // transfer must stop there, before a command or a wait window.
    transfers.DownloadSelectedFiles("tjb", "TJB Files|*.TJB", "", false);
    transfers.UploadNamedFile("cap", "Cap Files|*.cap|All Files|*.*", "Default.cap");
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(screens.waits.isEmpty());
}

TEST_F(PerType, UploadFetchesPickedNamesIntoTheInstallationFolder)
{
    sim.putFile("A.TJB", "new a\r\n");
    sim.putFile("B.TJB", "b\r\n");
    sim.putFile("C.JOB", "c\r\n");
    // The local file differs from the controller's name only in case. On a case-sensitive file
    // system a plain write would leave two files, a.tjb and A.TJB.
    home.write("a.tjb", "old a\r\n");
    screens.picks.enqueue({ "B.TJB", "A.TJB" });
    transfers.UploadFiles("*.TJB");
    EXPECT_EQ((QList<QStringList> { { "A.TJB", "B.TJB" } }), screens.offered);
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE A.TJB", "ZX9100FILE B.TJB" }), commands());
    // The file that was there under another case is the one replaced.
    EXPECT_EQ("new a\r\n", home.read("a.tjb"));
    EXPECT_EQ("b\r\n", home.read("B.TJB"));
    EXPECT_EQ((QStringList { "Uploading A.TJB", "Uploading B.TJB" }), screens.waits);
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
}

TEST_F(PerType, NothingPickedEndsSilentlyAfterTheListing)
{
    sim.putFile("A.TJB", "a");
    // No picks are queued, so the picker returns nothing. By then the listing has already been
    // sent, which is why one command is expected.
    transfers.UploadFiles("*.TJB");
    EXPECT_EQ(QStringList { "ZX9100FILES *.TJB" }, commands());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PerType, NameWithBlankStaysOneName)
{
    // The blank must not act as a separator anywhere between the listing and the fetch, or this
    // would become the two names MY and JOB.TJB.
    listNames({ "MY JOB.TJB" });
    sim.putFile("MY JOB.TJB", "x\r\n");
    screens.picks.enqueue({ "*" });
    transfers.UploadFiles("*.TJB");
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE MY JOB.TJB" }), commands());
    EXPECT_EQ("x\r\n", home.read("MY JOB.TJB"));
}

TEST_F(PerType, FailedFetchCountsAndLeavesNoFile)
{
    // Large enough that cutting it half-way leaves a real part behind, which must not stay as
    // A.TJB.
    sim.putFile("A.TJB", QByteArray(4000, 'a'));
    sim.putFile("B.TJB", "b\r\n");
    screens.picks.enqueue({ "*" });
    // The listing is command 1; the fetch of A.TJB is cut off half-way.
    sim.faults().failTransfer = 2;
    // Unlike a download, which stops at its first failure, the upload goes on to B.TJB and counts
    // what failed: 1 of 2, with the name in the closing message.
    transfers.UploadFiles("*.TJB");
    EXPECT_FALSE(home.exists("A.TJB"));
    EXPECT_EQ("b\r\n", home.read("B.TJB"));
    EXPECT_FALSE(prompts.messages().contains("Upload Complete"));
    EXPECT_EQ("Upload incomplete: 1 of 2 files failed\r\n\r\nA.TJB", prompts.lastMessage());
}

// Names from a listing that must not become local files.
TEST_F(PerType, ListingNamesOutsideTheFolderOrOfTheProgramAreRefused)
{
    const QByteArray settings = home.read("Torvane.ini");
    listNames({ "../evil.TJB", "Torvane.ini", "sub\\x.TJB", "OK.TJB" });
    sim.putFile("OK.TJB", "ok\r\n");
    // The controller really holds a file of this name, so only the refusal keeps the local
    // settings from being replaced.
    sim.putFile("Torvane.ini", "[Settings]\r\nComPort=1\r\n");
    screens.picks.enqueue({ "*" });
    transfers.UploadFiles("*.TJB");
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE OK.TJB" }), commands())
        << "refused names are never fetched";
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath("../evil.TJB")));
    EXPECT_EQ(settings, home.read("Torvane.ini"));
    EXPECT_EQ("ok\r\n", home.read("OK.TJB"));
    const QStringList shown = prompts.messages();
    // One message for each of the three refused names, then the summary, which counts the refusals
    // as failures: 3 of 4.
    ASSERT_EQ(4, shown.size()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.at(0).contains("../evil.TJB"));
    // In the picker's sorted order.
    EXPECT_TRUE(shown.at(1).contains("Torvane.ini"));
    EXPECT_TRUE(shown.at(2).contains("sub\\x.TJB"));
    EXPECT_EQ("Upload incomplete: 3 of 4 files failed\r\n\r\n../evil.TJB, Torvane.ini, sub\\x.TJB", shown.at(3));
}

// Checks the rule by itself, without a transfer: each name is tried once for the installation
// folder and once for another folder.
TEST(TransferNamesTest, UsableLocalNames)
{
    TempHome home;
    home.write("Torvane.ini", "");
    // The execute bit alone makes no program (every file on an exFAT stick carries it); an
    // ELF or "#!" header does.
    QFile marked(home.file("marked"));
    ASSERT_TRUE(marked.open(QIODevice::WriteOnly));
    marked.close();
    marked.setPermissions(marked.permissions() | QFileDevice::ExeOwner);
    // The literal is split because "E" is a hexadecimal digit and would otherwise be read as part
    // of \x7f. The length 5 covers that byte, the three letters and \x02.
    home.write("helper",
        QByteArray("\x7f"
                   "ELF\x02",
            5));
    home.write("script", "#!/bin/sh\n");
    const QString elsewhere = home.file("Backup");
    QDir().mkpath(elsewhere);
    struct Case
    {
        QString name;
        bool inInstallFolder;
        bool inOtherFolder;
    };
    // Names with a path, a drive or nothing in them fail in both folders. The program's own names
    // and TEMP fail only in the installation folder and in any case: TORVANE.INI is refused
    // although the file is Torvane.ini. "helper" and "script" are refused for the content of the
    // files already there, so the same names pass in Backup, where no such files exist.
    const Case cases[] = {
        { "A.TJB", true, true },
        { "../evil.TJB", false, false },
        { "..", false, false },
        { "C:X.TJB", false, false },
        { "a\\b", false, false },
        { "", false, false },
        { "TORVANE.INI", false, true },
        { "TorvaneDS", false, true },
        { "ORLIDEX.EXE", false, true },
        { "TEMP", false, true },
        { "helper", false, true },
        { "script", false, true },
        { "marked", true, true },
        { "CONFIG.SYS", true, true },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.inInstallFolder, TransferNames::usableLocalName(c.name, home.path())) << c.name.toStdString();
        EXPECT_EQ(c.inOtherFolder, TransferNames::usableLocalName(c.name, elsewhere)) << c.name.toStdString();
    }
}

TEST_F(PerType, NamedUploadClaimsSuccessOnlyWhenFetched)
{
    sim.putFile("Default.cap", "cap table\r\n");
    prompts.chooseFile(home.file("mine.cap"));
    // The name on the controller is fixed, while the local one comes from the dialog: Default.cap
    // is fetched and stored as mine.cap.
    transfers.UploadNamedFile("cap", "Cap Files|*.cap|All Files|*.*", "Default.cap");
    EXPECT_EQ(QStringList { "ZX9100FILE Default.cap" }, commands());
    EXPECT_EQ("cap table\r\n", home.read("mine.cap"));
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());

    prompts.clear();
    // The simulator stops answering, so the same call now ends in a time-out. It must leave no
    // other.cap behind and must not claim success.
    sim.faults().silent = true;
    prompts.chooseFile(home.file("other.cap"));
    transfers.UploadNamedFile("cap", "Cap Files|*.cap|All Files|*.*", "Default.cap");
    EXPECT_FALSE(home.exists("other.cap"));
    EXPECT_FALSE(prompts.messages().isEmpty()) << "the link reports the time-out";
    EXPECT_FALSE(prompts.messages().contains("Upload Complete"));
}

// Repeats the transfers over the serial carrier. SetUp calls useSerial() in place of the inherited
// SetUp.
class PerTypeSerial : public PerType
{
protected:
    void SetUp() override { useSerial(); }
};

TEST_F(PerTypeSerial, DownloadAndUploadOverTheSerialLine)
{
    home.write("A.PAN", "panel a\r\n");
    home.write("B.PAN", "panel b\r\n");
    prompts.chooseFiles({ home.file("A.PAN"), home.file("B.PAN") });
    transfers.DownloadSelectedFiles("pan", "Panel Files|*.pan", "", false);
    // Waits for the content of the last file rather than for a number of commands. The files go in
    // order, so A.PAN has arrived as well once B.PAN is complete.
    ASSERT_TRUE(settle([&] { return sim.file("B.PAN") == "panel b\r\n"; }));
    EXPECT_EQ("panel a\r\n", sim.file("A.PAN"));
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());

    // The local copy is removed so that finding it again below proves that the upload brought it
    // back.
    QFile::remove(home.file("A.PAN"));
    prompts.clear();
    screens.picks.enqueue({ "A.PAN" });
    transfers.UploadFiles("*.PAN");
    EXPECT_EQ((QList<QStringList> { { "A.PAN", "B.PAN" } }), screens.offered);
    EXPECT_EQ("panel a\r\n", home.read("A.PAN"));
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
}

} // namespace
