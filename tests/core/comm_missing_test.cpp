// A file the controller does not hold comes back as an empty reply: the fetch fails, names the
// file, and the local file of that name stays byte for byte.
#include "comm_fixture.h"
#include "support/transfershell.h"

namespace {

struct Fetch
{
    const char *name;
    bool tcp;
    bool exact;
};

class CommMissing : public LinkTest, public ::testing::WithParamInterface<Fetch>
{
protected:
    bool fetch(const QString &name)
    {
        const QString command = "ZX9100FILE " + name;
        return GetParam().exact ? link.UploadFileExact(command, local(name)) : link.UploadFile(command, local(name));
    }
    QString prefix() const { return GetParam().tcp ? "UploadFileTcp-" : "UploadFile-"; }
};

const QByteArray kOwn = QByteArray("operator's own fill\r\n\xe9\r\n");

} // namespace

TEST_P(CommMissing, AFileTheControllerLacksKeepsTheLocalFile)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    home.write("FILL1.FIL", kOwn);
    EXPECT_FALSE(fetch("FILL1.FIL"));
    EXPECT_TRUE(link.fileMissing());
    EXPECT_EQ(kOwn, home.read("FILL1.FIL")) << "kept byte for byte";
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(
        prefix() + "The controller does not hold the file FILL1.FIL (its reply was empty); the local file was kept.",
        prompts.lastMessage());
    EXPECT_GE(wait.closed, 1);

    // A file it holds is fetched as before, and the mark is the latest exchange's.
    sim.putFile("FILL1.FIL", "new\r\n");
    prompts.clear();
    EXPECT_TRUE(fetch("FILL1.FIL")) << prompts.messages().join("|").toStdString();
    EXPECT_FALSE(link.fileMissing());
    EXPECT_EQ("new\r\n", home.read("FILL1.FIL"));
}

// Without a local file of that name there is nothing to keep, and the message says no such thing.
TEST_P(CommMissing, WithoutALocalFileNothingIsSaidToBeKept)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    EXPECT_FALSE(fetch("FILL2.FIL"));
    EXPECT_EQ(QStringList { prefix() + "The controller does not hold the file FILL2.FIL (its reply was empty)." },
        prompts.messages());
    EXPECT_FALSE(home.exists("FILL2.FIL"));
}

// A controller that holds no setup answers its fetch with an empty reply too: no setup arrived.
TEST_P(CommMissing, AnEmptySetupIsNoSetup)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    home.write("Temp/temp.set", "the last setup\r\n");
    EXPECT_FALSE(link.UploadFile("ZX9100UPLOAD", local("Temp/temp.set")));
    EXPECT_TRUE(link.fileMissing());
    EXPECT_EQ(
        QStringList { prefix()
            + "The controller does not hold a machine setup file (its reply was empty); the local file was kept." },
        prompts.messages());
    EXPECT_EQ("the last setup\r\n", home.read("Temp/temp.set"));
}

TEST_P(CommMissing, AnEmptyListingIsNoMissingFile)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    EXPECT_TRUE(link.UploadFile("ZX9100FILES *.NONE", ControllerLink::ControllerFileList()));
    EXPECT_FALSE(link.fileMissing());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
}

// The fetch of several files counts the missing one as failed and keeps its local file.
TEST_P(CommMissing, AFetchOfSeveralFilesCountsTheMissingOne)
{
    use(GetParam().tcp ? Carrier::Tcp : Carrier::Serial);
    sim.putFile("A.PAN", "panel\r\n");
    sim.putFile("C.PAN", "other\r\n");
    home.write("B.PAN", kOwn);
    TransferShell shell(link, prompts, clock);
    ControllerTransfers transfers(link, shell);
    ControllerTransfers::Fetch how;
    how.exact = GetParam().exact;
    EXPECT_EQ(QStringList { "B.PAN" }, transfers.fetchInto(home.path(), { "A.PAN", "B.PAN", "C.PAN" }, how));
    EXPECT_EQ("panel\r\n", home.read("A.PAN"));
    EXPECT_EQ(kOwn, home.read("B.PAN"));
    EXPECT_EQ("other\r\n", home.read("C.PAN")) << "the controller answered, so the files after it are fetched";
}

INSTANTIATE_TEST_SUITE_P(Fetches, CommMissing,
    ::testing::Values(Fetch { "TcpText", true, false }, Fetch { "TcpExact", true, true },
        Fetch { "SerialText", false, false }, Fetch { "SerialExact", false, true }),
    [](const auto &info) { return std::string(info.param.name); });
