// The production editor's exchanges, against the controller simulator on loopback.

#include "core/transfers.h"
#include "production/productiontransfers.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"

#include <gtest/gtest.h>

namespace {

using NotedScreens = FakeScreens;

// Job and fixture are the fields that downloadAll turns into further files to send. The scanner
// name is given as empty and the fields after the fixture are left out, so they appear as empty
// quotes in the file.
ProductRecord product(const QString &name, const QString &job, const QString &fixture)
{
    return ProductRecord::fromFields({ name, QString(), job, fixture });
}

} // namespace

class ProductionTransfersTest : public SimulatedController
{
protected:
    ProductionTransfersTest()
        : transfers(link, screens, prompts)
    {
        // The link and the transfers share one fake, so a single list of waits and one shown flag
        // cover both.
        link.setWaitWindow(&screens);
    }
    void SetUp() override { useTcp(); }

    // Declared before the transfers because members are built in this order and the transfers are
    // handed the screens in their constructor.
    NotedScreens screens;
    ProductionTransfers transfers;
};

TEST_F(ProductionTransfersTest, DownloadSendsTheProductsAsDefaultPrd)
{
    // The empty record in the middle is no product: the file below has two lines, with no gap
    // between A and B.
    const QList<ProductRecord> products { product("A", "A.JOB", "A.FIX"), ProductRecord(), product("B", "", "") };
    EXPECT_TRUE(transfers.download(products));
    EXPECT_EQ(QStringList { "ZX9100DFILE DEFAULT.PRD" }, sim.history());
    EXPECT_EQ(QByteArray("\"A\",\"\",\"A.JOB\",\"A.FIX\",\"\",\"\",\"\",\"\"\r\n"
                         "\"B\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"),
        sim.file("DEFAULT.PRD"));
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
}

TEST_F(ProductionTransfersTest, DownloadAllSendsEachJobAndFixtureOnceInProductOrder)
{
    // Two jobs whose names differ in case alone, with different bytes so that the exchanges can be
    // told apart. This needs a file system that keeps such names separate; otherwise the second
    // write would replace the first.
    home.write("PART7.JOB", "G01 X1\r\n");
    home.write("part7.job", "G01 X2\r\n");
    home.write("LABEL.TJB", "label\r\n");
    home.write("BASE.FIX", "fixture\r\n");
    home.write("OTHER.FIX", "other\r\n");
    const QList<ProductRecord> products {
        product("ONE", "PART7.JOB", "BASE.FIX"),
        product("TWO", "LABEL.TJB", "BASE.FIX"), // the fixture again: not sent twice
        product("THREE", "PART7.JOB", ""), // the job again
        product("FOUR", "part7.job", ""), // another case is another name
        product("FIVE", "", "OTHER.FIX"), // no job: only the fixture
    };
    EXPECT_TRUE(transfers.downloadAll(products));
    // The production file goes first, then each product's job before its fixture. ONE adds two
    // files, TWO just its label, THREE nothing, FOUR the lower-case job and FIVE its fixture,
    // which makes six exchanges in all.
    EXPECT_EQ(QStringList({ "ZX9100DFILE DEFAULT.PRD", "ZX9100DFILE PART7.JOB", "ZX9100DFILE BASE.FIX",
                  "ZX9100DFILE LABEL.TJB", "ZX9100DFILE part7.job", "ZX9100DFILE OTHER.FIX" }),
        sim.history());
    EXPECT_EQ(QStringList({ "Downloading Production File ", "Downloading PART7.JOB", "Downloading BASE.FIX",
                  "Downloading LABEL.TJB", "Downloading part7.job", "Downloading OTHER.FIX" }),
        screens.waits);
    // Each file's own bytes and end line: a G-code job ends with ENDJOB, the rest with ENDFILE.
    const QList<ControllerSimulator::Exchange> sent = sim.exchanges();
    ASSERT_EQ(6, sent.size());
    // Exchange 0 is the production file, so 1 is PART7.JOB, 2 is BASE.FIX and 4 is part7.job. The
    // end line follows the kind of file, and it comes after the file's own last line end.
    EXPECT_TRUE(sent.at(1).received.endsWith("G01 X1\r\nENDJOB\r\n")) << sent.at(1).received.toStdString();
    EXPECT_TRUE(sent.at(2).received.endsWith("fixture\r\nENDFILE\r\n"));
    EXPECT_TRUE(sent.at(4).received.endsWith("G01 X2\r\nENDJOB\r\n")) << "the lower-case job is its own file";
    EXPECT_FALSE(screens.shown);
    // Six files give one closing message, not one for each.
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
}

// A file the production file names that is not on disk: the controller is left as it was
// and the operator learns which files are missing.
TEST_F(ProductionTransfersTest, DownloadAllWithAMissingFileSendsNothingAndNamesIt)
{
    // Files that exist stand before and between the missing ones. Sending while checking would
    // already have let A.JOB go out.
    home.write("A.JOB", "a\r\n");
    home.write("C.JOB", "c\r\n");
    EXPECT_FALSE(transfers.downloadAll(
        { product("A", "A.JOB", "MISSING.FIX"), product("C", "C.JOB", ""), product("D", "GONE.JOB", "") }));
    ASSERT_TRUE(sentinel());
    // The sentinel is a known command sent afterwards. Finding it alone in the history shows that
    // nothing from the download reached the controller before it.
    EXPECT_EQ(QStringList({ kSentinel }), sim.history());
    // The check does not stop at the first missing file: a fixture of the first product and a job
    // of the third are both named, in product order, one to a line.
    EXPECT_EQ(QStringList { "Nothing was sent. These files are missing or cannot be read:\r\nMISSING.FIX\r\nGONE.JOB" },
        prompts.messages());
    EXPECT_FALSE(screens.shown);
}

TEST_F(ProductionTransfersTest, DownloadAllStopsWhenTheProductionFileFails)
{
    useDeadPort();
    // The job must exist, or the check for missing files would end the download before the
    // connection is tried.
    home.write("A.JOB", "a\r\n");
    EXPECT_FALSE(transfers.downloadAll({ product("A", "A.JOB", "") }));
    // No wait for A.JOB follows: without the production file, the jobs it names are not sent. The
    // operator gets one message, about the failure.
    EXPECT_EQ(QStringList { "Downloading Production File " }, screens.waits);
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(prompts.messages().contains("Download Complete"));
}

TEST_F(ProductionTransfersTest, AnEmptyGridSendsAnEmptyProductionFileSilently)
{
    EXPECT_TRUE(transfers.downloadAll({}));
    EXPECT_EQ(QStringList { "ZX9100DFILE DEFAULT.PRD" }, sim.history());
    // An empty grid is still sent, which replaces the controller's product list with an empty one.
    // This line shows that the file arrived, the next that it holds no bytes.
    EXPECT_TRUE(sim.hasFile("DEFAULT.PRD"));
    EXPECT_EQ(QByteArray(), sim.file("DEFAULT.PRD"));
    EXPECT_FALSE(screens.shown);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ProductionTransfersTest, NamesThatAreNotPlainFilesSendNothing)
{
    // A valid job in the product before the bad one: the names must be tested for the whole list
    // first, or this job would already be on its way.
    home.write("A.JOB", "a\r\n");
    QDir(home.path()).mkdir("sub");
    home.write("x.TJB", "outside\r\n");
    // A step up, a subfolder, a drive prefix and the parent folder itself. Each has its own turn,
    // with the messages cleared, so the count of one below belongs to that name.
    for (const QString &bad : { QString("../x.TJB"), QString("sub/A.JOB"), QString("C:A.JOB"), QString("..") }) {
        prompts.clear();
        EXPECT_FALSE(transfers.downloadAll({ product("A", "A.JOB", ""), product("BAD", bad, "") }))
            << bad.toStdString();
        ASSERT_EQ(1, prompts.messages().size()) << bad.toStdString();
        EXPECT_EQ(QString("Product \"BAD\" names \"%1\", which is not a plain file name; nothing is sent.").arg(bad),
            prompts.messages().first());
    }
    // One sentinel after the loop covers all four attempts, since the history would still hold
    // anything they had sent.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, sim.history());
}

TEST_F(ProductionTransfersTest, AProductionFileThatCannotBeSavedStopsBothDownloads)
{
    const QList<ProductRecord> quoted { product("SAY \"HI\"", "", "") };
    EXPECT_FALSE(transfers.download(quoted));
    EXPECT_FALSE(transfers.downloadAll(quoted));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, sim.history()) << "an older scratch file is not sent instead";
    // One message from each call. Saving comes before the wait window opens, which is why no waits
    // are noted either.
    ASSERT_EQ(2, prompts.messages().size());
    for (const QString &m : prompts.messages())
        EXPECT_TRUE(m.contains("double quote")) << m.toStdString();
    EXPECT_TRUE(screens.waits.isEmpty());
}

TEST_F(ProductionTransfersTest, AScratchFileThatCannotBeWrittenStopsTheDownload)
{
    // Temp is a file here, so Temp/temp.prd cannot be made.
    QDir(home.path()).rmdir("Temp");
    // The folder has to go before a file can take its name, and QDir::rmdir removes it only while
    // it is empty. Nothing may be written into Temp before this point.
    home.write("Temp", "not a folder");
    EXPECT_FALSE(transfers.download({ product("A", "", "") }));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, sim.history());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_NE("Download Complete", prompts.messages().first());
}

TEST_F(ProductionTransfersTest, UploadReadsTheControllersProducts)
{
    // The second line stops after four fields, so the upload must accept short lines just as the
    // editor's reader does.
    sim.putFile(
        "DEFAULT.PRD", "\"A\",\"S\",\"A.JOB\",\"A.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n\"B\",\"\",\"B.TJB\",\"\"\r\n");
    const std::optional<QList<ProductRecord>> got = transfers.upload();
    // Ends the test here on failure, because reading an empty optional below would be undefined.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ((QList<ProductRecord> { ProductRecord::fromFields({ "A", "S", "A.JOB", "A.FIX", "L", "1", "2", "3" }),
                  product("B", "B.TJB", "") }),
        *got);
    EXPECT_EQ(QStringList { "ZX9100FILE DEFAULT.PRD" }, sim.history());
    EXPECT_EQ(QStringList { "Uploading Products" }, screens.waits);
    EXPECT_FALSE(screens.shown);
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
}

TEST_F(ProductionTransfersTest, AFailedUploadGivesNothing)
{
    useDeadPort();
    // A failure gives no list at all, not an empty one. The caller can then keep its rows instead
    // of replacing them as if the controller had no products.
    EXPECT_FALSE(transfers.upload().has_value());
    EXPECT_FALSE(screens.shown);
    EXPECT_FALSE(prompts.messages().contains("Upload Complete"));
}
