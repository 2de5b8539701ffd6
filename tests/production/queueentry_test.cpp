// Queue entries: the line and block layout, the tests of the add window's rows, the reply,
// the import file, and the enqueue exchange against the simulated controller on both carriers.
#include "production/queueentry.h"

#include "core/settings.h"
#include "support/simulatedcontroller.h"

#include <gtest/gtest.h>

using namespace QueueAdd;

namespace {

// The order is that of the entry line after computer and user. The titles are also setting keys: a
// column's default is stored under its title, and its switch under "Disable" plus the title.
const QStringList kAllTitles
    = { "Count", "Fixture", "Job", "V Text #1", "V Text #2", "V Text #3", "V Text #4", "Before", "After" };

// Rows may be shorter than the headings; many cases fill just the first cells, and the cells that
// are absent count as empty.
Grid gridOf(const QList<QStringList> &rows, const QStringList &headings = kAllTitles)
{
    return Grid { headings, rows };
}

void queueSetting(const QString &key, const QString &value)
{
    modMain::WriteSetting(QStringLiteral("QueueSettings"), key, value);
}

} // namespace

TEST(QueueEntryLine, OneRowGivesTheBlockByteForByte)
{
    TempHome home;
    // Computer and user are no columns of the grid; they are passed in and put at the front of
    // each line.
    const auto entries = EntriesFromGrid(gridOf({ { "3", "PLATE.FIX", "PART1.TJB", "A1", "", "", "", "", "" } }),
        QStringLiteral("BENCH7"), QStringLiteral("anna"));
    ASSERT_TRUE(entries.ok()) << entries.error().toStdString();
    // The block is the command, one line per entry and ENDFILE, each ended by CR LF. The first
    // five fields stand bare and the last six in quotes, and empty ones keep their place so that
    // the field count stays the same.
    EXPECT_EQ(QStringLiteral("ZX9100ENQUEUE\r\n"
                             "BENCH7,anna,3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"\r\n"
                             "ENDFILE\r\n"),
        EnqueueBlock(*entries));

    // The line itself escapes nothing (CheckFields keeps commas and quotes out of the fields);
    // an empty fixture is nothing between two commas.
    QueueEntry e;
    // Built by hand because EntriesFromGrid would refuse these texts. The line is formatted
    // without any check, so whoever sends it has to call CheckFields first.
    e.computer = "PC";
    e.user = "u";
    e.count = " 1.5";
    e.job = "J.JOB";
    e.vtext = { "a,b", "say \"hi\"", "", "" };
    e.before = "G0 X1";
    e.after = "M30";
    EXPECT_EQ(
        QStringLiteral("PC,u, 1.5,,J.JOB,\"a,b\",\"say \"hi\"\",\"\",\"\",\"G0 X1\",\"M30\"\r\n"), QueueEntryLine(e));
    // The check names the first bad field and stops. Both texts are bad here: once the comma is
    // gone from the first, the quote in the second is reported, and after that the entry passes.
    EXPECT_EQ(CheckFields(e).error(), "V Text #1 holds \",\", which would split it into the next field");
    e.vtext[0] = "a b";
    EXPECT_EQ(CheckFields(e).error(), "V Text #2 holds \"\"\", which would split it into the next field");
    e.vtext[1] = "say hi";
    EXPECT_TRUE(CheckFields(e).ok());
}

TEST(QueueEntryLine, RowsAreTestedInOnePassBeforeAnythingIsSent)
{
    TempHome home;
    struct Case
    {
        const char *what;
        QList<QStringList> rows;
        const char *error; // nullptr: entries come back
    };
    const QStringList good = { "1", "F.FIX", "J.TJB" };
    // One bad row refuses the whole grid, even after three good ones. Count is tested before job,
    // so a row with count 0 and no job gets the count message. The value is rounded for the test
    // and must lie between 1 and 32767: 0.4 becomes 0 and is refused, while 1.5 passes.
    const Case cases[] = {
        { "no rows", {}, "Nothing to queue" },
        { "count 0", { { "0", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count -1", { { "-1", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count beyond 16 bits", { { "32768", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count empty", { { "", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count abc", { { "abc", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count 3abc", { { "3abc", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count 0.4 rounds to 0", { { "0.4", "", "J.TJB" } }, "Count must be 1 or greater" },
        { "count before job", { { "0", "", "" } }, "Count must be 1 or greater" },
        { "no job", { { "2", "F.FIX", "" } }, "A job name is required" },
        { "three good rows then one without a job", { good, good, good, { "1", "F.FIX", "" } },
            "A job name is required" },
        { "line feed in a text", { { "1", "", "J.TJB", "two\nlines" } }, "V Text #1 must not hold a line break" },
        { "carriage return in the job", { { "1", "", "J\r.TJB" } }, "Job must not hold a line break" },
        { "comma in a text", { { "1", "", "J.TJB", "", "x,y" } },
            "V Text #2 holds \",\", which would split it into the next field" },
        { "quote in the fixture", { { "1", "A\"B.FIX", "J.TJB" } },
            "Fixture holds \"\"\", which would split it into the next field" },
        { "count 1.5 and blanks", { { " 1.5 ", "", "J.TJB" } }, nullptr },
        { "count 32767", { { "32767", "", "J.TJB" } }, nullptr },
    };
    for (const Case &c : cases) {
        const auto entries = EntriesFromGrid(gridOf(c.rows), "PC", "u");
        if (c.error) {
            ASSERT_FALSE(entries.ok()) << c.what;
            EXPECT_EQ(QString::fromLatin1(c.error), entries.error()) << c.what;
        } else {
            // Must end the test on failure, as the next line reads the first entry.
            ASSERT_TRUE(entries.ok()) << c.what << ": " << entries.error().toStdString();
            // Rounding serves the test alone. " 1.5 " goes into the entry with its blanks and its
            // fraction, so the text sent is not the number that was checked.
            EXPECT_EQ(c.rows.first().first(), entries->first().count) << c.what << ": the count travels as typed";
        }
    }
}

TEST(QueueEntryLine, DisabledColumnsSendTheirDefault)
{
    TempHome home;
    // The settings have to be in place before the entries are made. Each disabled column gets "1"
    // and a default, which then stands in for the missing cell.
    queueSetting("DisableFixture", "1");
    queueSetting("Fixture", "PLATE.FIX");
    queueSetting("DisableV Text #2", "1");
    queueSetting("V Text #2", "fixed");
    // The key is there but empty, which does not disable the column. The default G28 must
    // therefore not reach the entry, or a command that the user never saw would be sent.
    queueSetting("DisableBefore", ""); // hidden from the grid, but not disabled for entries
    queueSetting("Before", "G28");
    // Three titles are absent, so the cells no longer sit at their usual positions. A lookup by
    // position would put "three" into the wrong text; values have to be found by title.
    const QStringList headings = { "Count", "Job", "V Text #1", "V Text #3", "V Text #4", "After" };
    const auto entries
        = EntriesFromGrid(gridOf({ { "2", "J.TJB", "one", "three", "four", "M2" } }, headings), "PC", "u");
    ASSERT_TRUE(entries.ok());
    const QueueEntry &e = entries->first();
    EXPECT_EQ(QStringLiteral("PLATE.FIX"), e.fixture);
    EXPECT_EQ(QStringLiteral("fixed"), e.vtext[1]);
    EXPECT_EQ(QString(), e.before) << "no column and not disabled: empty";
    EXPECT_EQ(QStringLiteral("M2"), e.after);
    // The row has three cells under six headings, and the third is still found under its title.
    EXPECT_EQ(QStringLiteral("one"), GetColumnValue(gridOf({ { "2", "J.TJB", "one" } }, headings), 0, "V Text #1"));
    // An unknown title gives an empty value, not an error. A misspelt title in the code would thus
    // send an empty field without a word.
    EXPECT_EQ(QString(), GetColumnValue(gridOf({ { "2" } }, headings), 0, "count")) << "titles match with case";
}

TEST(QueueReply, OnlyAnExactSuccessQueues)
{
    struct Case
    {
        QStringList lines;
        bool queued;
        const char *message;
    };
    // The first line alone decides, and it must match to the letter: a trailing blank or another
    // case is an error, while further lines after SUCCESS do no harm. An empty first line and no
    // lines at all get different messages.
    const Case cases[] = {
        { { "SUCCESS" }, true, "Job(s) successfully queued" },
        { { "SUCCESS", "more" }, true, "Job(s) successfully queued" },
        { { "SUCCESS " }, false, "Queue Error: SUCCESS " },
        { { "Success" }, false, "Queue Error: Success" },
        { { "QUEUE FULL" }, false, "Queue Error: QUEUE FULL" },
        { { "" }, false, "Queue Error: " },
        { {}, false, "Queue Error: no status returned" },
    };
    for (const Case &c : cases) {
        const EnqueueOutcome out = ReadEnqueueReply(c.lines);
        EXPECT_EQ(c.queued, out.queued) << c.message;
        EXPECT_EQ(QString::fromLatin1(c.message), out.message);
    }
}

TEST(QueueImport, LinesAndFields)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        // The most fields kept from a line; further ones are dropped. Shorter lines are not filled
        // up.
        int columns;
        QList<QStringList> rows;
    };
    // Quotes do not protect a comma here: "a,b" is first split in two, and then each part loses
    // the quote at its outer end, leaving a and b. One quote is taken from each end, so a doubled
    // pair around x leaves a single pair. Since CR is dropped wherever it stands, CR LF and LF end
    // a line alike. An empty field stays, as it holds the place of those after it.
    const Case cases[] = {
        { "three fields", "2,PLATE.FIX,PART1.TJB\r\n", 9, { { "2", "PLATE.FIX", "PART1.TJB" } } },
        { "quoted comma splits", "1,F,J,\"a,b\",c\r\n", 9, { { "1", "F", "J", "a", "b", "c" } } },
        { "no final line end", "1,F,J\r\n2,G,K", 9, { { "1", "F", "J" }, { "2", "G", "K" } } },
        { "empty lines skipped", "\r\n\n1,F,J\n\r\n\r\n2\n\n", 9, { { "1", "F", "J" }, { "2" } } },
        { "CR anywhere dropped", "1\r,F\r\r,J\n", 9, { { "1", "F", "J" } } },
        { "fields past the columns dropped", "a,b,c,d\n", 2, { { "a", "b" } } },
        { "quotes: one each end", "\"\"x\"\",\"y\n", 9, { { "\"x\"", "y" } } },
        { "empty field kept as empty", "1,,J\n", 9, { { "1", "", "J" } } },
        { "heading line is an entry", "Count,Fixture\n", 9, { { "Count", "Fixture" } } },
        { "empty file", "", 9, {} },
        { "Latin-1 bytes", "1,F,J,caf\xe9\n", 9, { { "1", "F", "J", QString::fromLatin1("caf\xe9") } } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rows, ReadImportFile(c.bytes, c.columns)) << c.what;
}

namespace {

// Runs each test once per carrier: true is the network link, false the serial one. What a test
// expects must hold on both unless it asks tcp().
class EnqueueExchange : public SimulatedController, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { use(GetParam() ? Carrier::Tcp : Carrier::Serial); }
    bool tcp() const { return GetParam(); }

    // A text with a blank between empty ones shows that empty texts keep their places on the line
    // and that blanks need no special care.
    static QList<QueueEntry> oneEntry()
    {
        QueueEntry e;
        e.computer = "BENCH7";
        e.user = "anna";
        e.count = "3";
        e.fixture = "PLATE.FIX";
        e.job = "PART1.TJB";
        e.vtext = { "A1", "", "x y", "" };
        return { e };
    }
};

} // namespace

TEST_P(EnqueueExchange, TheBlockReachesTheControllerAndSuccessIsReported)
{
    const EnqueueOutcome out = Enqueue(link, oneEntry());
    EXPECT_TRUE(out.queued) << out.message.toStdString();
    EXPECT_EQ(QStringLiteral("Job(s) successfully queued"), out.message);
    // The outcome carries the words for the operator. Enqueue itself shows nothing, so the caller
    // has to show the message.
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The length is asserted first because the next check reads the first element.
    ASSERT_EQ(1, sim.queue().size());
    EXPECT_EQ(
        QByteArray("BENCH7,anna,3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"x y\",\"\",\"\",\"\""), sim.queue().first().line);
    ASSERT_FALSE(sim.exchanges().isEmpty());
    const auto &exchange = sim.exchanges().last();
    EXPECT_EQ(QByteArray("ZX9100ENQUEUE"), exchange.command);
    // The link adds its own line end: an empty line follows ENDFILE on the wire.
    EXPECT_EQ(QByteArray("ZX9100ENQUEUE\r\n"
                         "BENCH7,anna,3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"x y\",\"\",\"\",\"\"\r\n"
                         "ENDFILE\r\n\r\n"),
        exchange.received);
    // The reply is also left on disk, and a refusal is kept there in the same way.
    EXPECT_EQ(QByteArray("SUCCESS\r\n"), home.read("Temp/queue.ret"));
}

TEST_P(EnqueueExchange, TheControllersRefusalIsShownWithItsFirstLine)
{
    // A set reply overrides the simulator's own answer. Clearing it further down makes the
    // simulator read the entry itself again.
    sim.queueState().enqueueReply = "QUEUE FULL";
    EnqueueOutcome out = Enqueue(link, oneEntry());
    EXPECT_FALSE(out.queued);
    EXPECT_EQ(QStringLiteral("Queue Error: QUEUE FULL"), out.message);
    EXPECT_EQ(QByteArray("QUEUE FULL\r\n"), home.read("Temp/queue.ret"));

    // An entry the controller cannot read: its own words come back.
    sim.queueState().enqueueReply.clear();
    QList<QueueEntry> entries = oneEntry();
    // A count that is no number passes here, because Enqueue looks for text that would break the
    // line apart, while the count is tested in EntriesFromGrid. So it reaches the controller,
    // which refuses it.
    entries.first().count = "x";
    out = Enqueue(link, entries);
    EXPECT_FALSE(out.queued);
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("Queue Error: Line 2: "))) << out.message.toStdString();
    EXPECT_TRUE(sim.queue().isEmpty());
}

// Silence after the block went out: the controller may have queued it, so nothing is reported
// as failed or done, and the operator is sent to look before adding the entries again, in one
// message that also says why the reply ended.
TEST_P(EnqueueExchange, SilenceIsNeverTakenForSuccessNorForFailure)
{
    // The block is received but no answer comes, so the sender has no status to go by.
    sim.faults().silent = true;
    const EnqueueOutcome out = Enqueue(link, oneEntry());
    // False covers "not known" as well as "refused"; the message alone tells them apart. A caller
    // that sent the entries again on false could have the jobs run twice.
    EXPECT_FALSE(out.queued);
    EXPECT_EQ(QStringLiteral("Queue Error: the controller did not finish its reply, so it is not known whether the "
                             "job(s) were queued. Look in Queue > View before adding them again.\r\n\r\n"
                             "Timeout waiting for controller."),
        out.message);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the link adds no box of its own";
}

// A reply whose end line was lost still says SUCCESS: the entries count as queued, so the
// window empties its grid and they are not sent a second time. The operator hears it once,
// with the time-out.
TEST_P(EnqueueExchange, AReplyWithoutItsEndLineThatSaysSuccessCountsAsQueued)
{
    // The fault stays on for the rest of the test, so the second exchange below breaks off as
    // well.
    sim.faults().noEndLine = true;
    const EnqueueOutcome out = Enqueue(link, oneEntry());
    EXPECT_TRUE(out.queued) << out.message.toStdString();
    EXPECT_EQ(QStringLiteral("Job(s) successfully queued\r\n\r\nThe controller answered SUCCESS, but its reply "
                             "did not end: Timeout waiting for controller."),
        out.message);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    // The job is in the controller's queue exactly once, which is what makes true the right
    // outcome although the exchange timed out.
    EXPECT_EQ(1, sim.queue().size());

    // The link speaks for itself again in the next exchange that breaks off.
    int timeout = 0;
    // Enqueue keeps the link quiet so that the time-out is told in its own message. That silence
    // must end with the call, or later time-outs on this link would go unseen.
    EXPECT_FALSE(link.UploadFileQuiet("ZX9100QSTATUS", home.file("Temp/q.ret"), timeout));
    EXPECT_EQ(tcp() ? 1 : 0, prompts.messages().size()) << "only the network link reports the time-out itself";
}

// Bool() supplies false and true, and the name function puts the carrier's name into the test
// name, so a failure shows which link it happened on.
INSTANTIATE_TEST_SUITE_P(Carriers, EnqueueExchange, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return std::string(carrierName(info.param)); });

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own, since TEST_F takes the
// suite from the class.
class EnqueueOverTcp : public SimulatedController
{
};

} // namespace

// The path ReQueue takes too: an entry whose fields would break apart never leaves.
TEST_F(EnqueueOverTcp, AnEntryThatWouldSplitIsNeverSent)
{
    useTcp();
    struct Case
    {
        QString after;
        QString vtext;
        QString message;
    } cases[] = {
        { "M30\r\nZX9100DELETE PART1.TJB", "", "After must not hold a line break" },
        { "", "x,y", "V Text #1 holds \",\", which would split it into the next field" },
    };
    // The entries are made by hand and skip EntriesFromGrid, so the refusal has to come from
    // Enqueue. In the first case the break would start a new line in the block with a command of
    // its own; in the second, the comma would push the later fields one place along.
    for (const Case &c : cases) {
        QueueEntry e;
        e.count = "1";
        e.job = "PART1.TJB";
        e.after = c.after;
        e.vtext[0] = c.vtext;
        const EnqueueOutcome out = Enqueue(link, { e });
        EXPECT_FALSE(out.queued);
        // The same words as when a row of the grid is refused, so the operator reads one text
        // whichever way the entry came.
        EXPECT_EQ(c.message, out.message);
    }
    ASSERT_TRUE(sentinel());
    // The sentinel has arrived by now, so an earlier enqueue would be in the history. The count
    // covers both cases at once.
    EXPECT_EQ(0, commands("ZX9100ENQUEUE"));
    EXPECT_TRUE(sim.queue().isEmpty());
}
