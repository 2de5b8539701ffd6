// The measurement check's exchanges against the simulated controller: finding and fetching a
// measured job, the probe tolerance of the setup file, and Clear History.
#include "core/installfolder.h"
#include "core/transfers.h"
#include "production/measurementexchange.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QLocale>
#include <QQueue>

namespace {

using Screens = FakeScreens;

// A setup file whose line 373 holds tolerance.
QByteArray setupWith(const QByteArray &tolerance, int lines = 606)
{
    // The other lines hold their own number, so a read that is off by one line gives 372 or 374,
    // not the tolerance.
    QByteArray bytes;
    for (int i = 1; i <= lines; ++i)
        bytes += (i == 373 ? tolerance : QByteArray::number(i)) + "\r\n";
    return bytes;
}

// Tests run once per carrier: true is TCP, false is serial. The link and the exchange share one
// screens object, so the link's waits and the exchange's picker end up in the same record.
class Exchange : public SimulatedController, public ::testing::WithParamInterface<bool>
{
protected:
    Exchange() { link.setWaitWindow(&screens); }
    void SetUp() override { use(GetParam() ? Carrier::Tcp : Carrier::Serial); }

    Screens screens;
    // Declared after screens, because it is built from a reference to it.
    MeasurementExchange exchange { link, screens, prompts };
};

TEST_P(Exchange, ToleranceIsLine373OfTheSetupReadWithAPoint)
{
    // A default QLocale copies the default of that moment, so this must come before setDefault.
    // German writes this value as 0,025, so a read that followed the default locale would not give
    // 0.025.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    sim.putFile(sim.setupName(), setupWith("0.025"));
    const std::optional<double> tolerance = exchange.GetTolerance();
    QLocale::setDefault(old);
    EXPECT_EQ(std::optional<double>(0.025), tolerance);
    EXPECT_EQ(QStringList { "ZX9100UPLOAD" }, sim.history());
    EXPECT_EQ(QStringList { "Uploading Setup" }, screens.waits);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

TEST_P(Exchange, ASetupWithoutAUsableToleranceGivesNone)
{
    struct Case
    {
        QByteArray setup;
        const char *message;
    };
    const Case cases[] = {
        { setupWith("0,025"), "The probe tolerance of the setup file is not a number: \"0,025\"" },
        { setupWith("x", 372), "The setup file has fewer than 373 lines: no probe tolerance." },
    };
    for (const Case &c : cases) {
        prompts.clear();
        sim.putFile(sim.setupName(), c.setup);
        EXPECT_EQ(std::nullopt, exchange.GetTolerance()) << c.message;
        EXPECT_EQ(QStringList { c.message }, prompts.messages());
    }
}

TEST_P(Exchange, ClearHistoryDeletesOnTheControllerAndLocally)
{
    sim.putFile("PART.PT2", "\"RUN1\",\"d\"\r\n");
    sim.putFile("PART.PT", "1,2,3\r\n");
    home.write("PART.pt2", "\"RUN1\",\"d\"\r\n");
    // No keeps both copies and sends nothing.
    prompts.answer(Prompts::Answer::No);
    EXPECT_FALSE(exchange.clearHistory(QStringLiteral("PART.JOB")));
    EXPECT_TRUE(home.exists("PART.pt2"));
    EXPECT_EQ(QStringList { "Delete the measurement history PART.pt2 on the controller and on this computer?" },
        prompts.messages());
    prompts.clear();

    prompts.answer(Prompts::Answer::Yes);
    EXPECT_TRUE(exchange.clearHistory(QStringLiteral("PART.JOB")));
    ASSERT_TRUE(settleCommands(1));
    // The history was not cleared between the two calls, so this single entry also proves that No
    // sent no command. The delete spells the extension in lower case, yet the file put as PART.PT2
    // is gone.
    EXPECT_EQ(QStringList { "ZX9100DELETE PART.pt2" }, sim.history());
    EXPECT_FALSE(sim.hasFile("PART.PT2"));
    EXPECT_TRUE(sim.hasFile("PART.PT")) << "the reference points stay";
    EXPECT_FALSE(home.exists("PART.pt2"));
    EXPECT_EQ(QStringList { "Deleting PART.pt2" }, screens.waits);
    EXPECT_EQ(QStringList({ "Delete the measurement history PART.pt2 on the controller and on this computer?",
                  "History Cleared" }),
        prompts.messages());
}

TEST_P(Exchange, FetchOffersOnlyJobsWithBothFilesAndFetchesTheFirstPicked)
{
    // Each file holds its own name, so the contents read back below tell which one was fetched.
    // HALF lacks its PT2 and LONE lacks both, so neither is offered.
    for (const char *name :
        { "PART.JOB", "PART.PT", "PART.PT2", "BODY.JOB", "BODY.PT", "BODY.PT2", "HALF.JOB", "HALF.PT", "LONE.JOB" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    screens.picks.enqueue({ "BODY.JOB", "PART.JOB" });
    EXPECT_EQ("BODY.JOB", exchange.fetchMeasuredJob());
    EXPECT_EQ((QList<QStringList> { { "BODY.JOB", "PART.JOB" } }), screens.offered);
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILE BODY.JOB", "ZX9100FILE BODY.pt", "ZX9100FILE BODY.pt2" }),
        sim.history())
        << "one job is checked at a time";
    // Four commands but three waits: the listing opens none.
    EXPECT_EQ((QStringList { "Uploading BODY.JOB", "Uploading BODY.pt", "Uploading BODY.pt2" }), screens.waits);
    EXPECT_EQ("BODY.PT2\r\n", home.read("BODY.pt2"));
    EXPECT_EQ("BODY.JOB\r\n", home.read("BODY.JOB"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

TEST_P(Exchange, NothingMeasuredOpensNoPicker)
{
    sim.putFile("HALF.JOB", "x\r\n");
    // HALF has the history but no points here, the reverse of the test above; either one missing
    // is enough to leave the job out.
    sim.putFile("HALF.PT2", "x\r\n");
    EXPECT_EQ("", exchange.fetchMeasuredJob());
    EXPECT_EQ(QStringList { "No measurement files found!" }, prompts.messages());
    EXPECT_TRUE(screens.offered.isEmpty());
}

TEST_P(Exchange, AFetchThatFailsShowsNoOlderHistory)
{
    for (const char *name : { "PART.JOB", "PART.PT", "PART.PT2" })
        sim.putFile(name, "new\r\n");
    home.write("PART.pt2", "old\r\n");
    screens.picks.enqueue({ "PART.JOB" });
    sim.faults().failTransfer = 4; // the listing, the job, the points, then the history cut off
    // The job and the points arrived before the failure, yet the result is the same empty name as
    // when nothing was measured.
    EXPECT_EQ("", exchange.fetchMeasuredJob());
    EXPECT_EQ("old\r\n", home.read("PART.pt2")) << "kept, and not shown as the controller's";
    EXPECT_FALSE(prompts.messages().isEmpty()) << "the link reported the failure";
}

INSTANTIATE_TEST_SUITE_P(Carriers, Exchange, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return carrierName(info.param); });

class DeadController : public SimulatedController
{
protected:
    DeadController() { link.setWaitWindow(&screens); }
    void SetUp() override { useDeadPort(); }

    Screens screens;
    MeasurementExchange exchange { link, screens, prompts };
};

TEST_F(DeadController, NoToleranceAndClearHistoryKeepsTheLocalFile)
{
    EXPECT_EQ(std::nullopt, exchange.GetTolerance());
    EXPECT_EQ(1, prompts.messages().size()) << "the link's own report only";

    prompts.clear();
    home.write("PART.pt2", "\"RUN1\",\"d\"\r\n");
    prompts.answer(Prompts::Answer::Yes);
    // The controller's copy is deleted first; when that fails, the local delete and the closing
    // message are skipped.
    EXPECT_FALSE(exchange.clearHistory(QStringLiteral("PART.JOB")));
    EXPECT_TRUE(home.exists("PART.pt2")) << "the controller kept its copy, so this one stays";
    EXPECT_FALSE(prompts.messages().contains("History Cleared"));
    EXPECT_EQ(2, prompts.messages().size()) << prompts.messages().join('|').toStdString();
}

TEST(MeasuredJobs, ListedOnlyWithBothFilesNamesComparedExactly)
{
    TempHome home;
    struct Case
    {
        const char *why;
        QByteArray listing;
        QByteArray measured;
    };
    // In the third case A fails on job and B on pt. In the fourth the extension is B.JOB, so the
    // name is no job. In the last Z.JOB stays first though A.PT is listed before Z.PT.
    const Case cases[] = {
        { "both files", "A.JOB\r\nA.PT\r\nA.PT2\r\n", "A.JOB\r\n" },
        { "no history", "A.JOB\r\nA.PT\r\n", "" },
        { "case counts", "A.job\r\nA.PT\r\nA.PT2\r\nB.JOB\r\nB.pt\r\nB.PT2\r\n", "" },
        { "the extension is all after the first dot", "A.B.JOB\r\nA.PT\r\nA.PT2\r\n", "" },
        { "in listing order", "Z.JOB\r\nZ.PT2\r\nA.PT\r\nZ.PT\r\nA.JOB\r\nA.PT2\r\n", "Z.JOB\r\nA.JOB\r\n" },
    };
    for (const Case &c : cases) {
        home.write("all.lst", c.listing);
        // The Result tells whether the listing could be read, its value whether a measured job was
        // found. ASSERT guards the dereference that follows.
        const Result<bool> found = MeasurementExchange::ListMeasuredJobs(home.file("all.lst"), home.file("tmp.lst"));
        ASSERT_TRUE(found) << c.why;
        EXPECT_EQ(!c.measured.isEmpty(), *found) << c.why;
        // The cases share tmp.lst, so the one with no history must also replace the A.JOB left by
        // the one before.
        EXPECT_EQ(c.measured, home.read("tmp.lst")) << c.why;
    }
    // none.lst was never written, and an unreadable listing is a failure, not an empty result.
    EXPECT_FALSE(MeasurementExchange::ListMeasuredJobs(home.file("none.lst"), home.file("tmp.lst")));
}

} // namespace
