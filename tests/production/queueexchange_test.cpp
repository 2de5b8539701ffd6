// Fetching and deleting queue entries against the controller simulator, over loopback TCP
// and over a pseudo-terminal for the serial line.
#include "production/queueexchange.h"
#include "support/simulatedcontroller.h"

#include <QDateTime>

namespace {

// Drives refresh and deletion of queue entries against a simulated controller, each test once per
// carrier. A test picks its carrier with use() first, sets up the simulator, then calls
// RefreshQueue or DeleteQueueJobs. The outcome is read from the returned result, from the messages
// collected in prompts and from the commands the simulator recorded. Both calls share one busy
// state, so one made while another waits for its reply returns Busy and sends nothing.
const QByteArray kTexts = ",\"\",\"\",\"\",\"\",\"\",\"\"";

class QueueExchangeTest : public SimulatedController, public ::testing::WithParamInterface<bool>
{
protected:
    // A fixed stamp lets the date cell be compared as text: 12/15/26 09:00:00.
    QueueExchangeTest() { sim.queueState().stamp = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)); }
    bool tcp() const { return GetParam(); }
    // Entries with the IDs 1 to n.
    void queueEntries(int n)
    {
        // The count is set to the ID, so entry 2 comes back with 2 under both Remain and Count.
        // The ID is not part of this text; the simulator numbers the entries.
        for (int i = 1; i <= n; ++i)
            sim.addQueueEntry(
                "PC1,op," + QByteArray::number(i) + ",F.FIX,JOB" + QByteArray::number(i) + ".TJB" + kTexts);
    }
    static QStringList ids(const QueueExchange::Fetch &fetch)
    {
        QStringList out;
        for (const auto &row : fetch.reply.rows)
            out << row.cells.at(0);
        return out;
    }

    QueueExchange exchange { link, prompts };
};

} // namespace

TEST_P(QueueExchangeTest, CurrentQueueAndHistoryFillFromTheirReplies)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    queueEntries(3);
    sim.queueState().running = true;
    // Moves entry 1 out of the current queue into the history, where its Remain reads 0.
    ASSERT_TRUE(sim.finishQueueEntry());

    const auto current = exchange.RefreshQueue(false);
    ASSERT_EQ(QueueExchange::Outcome::Done, current.outcome);
    EXPECT_TRUE(current.reply.hasStatus);
    EXPECT_EQ("Running", current.reply.status);
    EXPECT_EQ((QStringList { "2", "3" }), ids(current));
    EXPECT_EQ(
        (QStringList { "2", "12/15/26 09:00:00", "PC1", "op", "2", "2", "F.FIX", "JOB2.TJB", "", "", "", "", "", "" }),
        current.reply.rows.first().cells);

    const auto history = exchange.RefreshQueue(true);
    ASSERT_EQ(QueueExchange::Outcome::Done, history.outcome);
    EXPECT_FALSE(history.reply.hasStatus);
    EXPECT_EQ((QStringList { "1" }), ids(history));
    EXPECT_EQ("0", history.reply.rows.first().value("Remain"));

    EXPECT_EQ((QStringList { "ZX9100QSTATUS", "ZX9100QHSTATUS" }), sim.history());
    ASSERT_EQ(2, sim.exchanges().size());
    EXPECT_EQ("ZX9100QSTATUS\r\n\r\n", sim.exchanges().at(0).received) << "the link adds its own line end";
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

// A refusal, -2 or -1, ends the run at once: its message is the only one, no count of deletions is
// given and the refresh callback is not called.
TEST_P(QueueExchangeTest, DeletingThreeWhereTheMiddleOneIsRefusedStopsThere)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    queueEntries(9);
    struct Case
    {
        QByteArray reply; // of ID 7
        QString message;
    };
    const Case cases[] = {
        { "-2", "Current job cannot be deleted while queue is running" },
        { "-1", "Job ID=7 not found" },
    };
    for (const Case &c : cases) {
        sim.queueState().deleteRequests.clear();
        sim.queueState().deleteReplies = { { 7, c.reply } };
        prompts.clear();
        bool refreshed = false;
        const auto d = exchange.DeleteQueueJobs({ "3", "7", "9" }, [&](const auto &) { refreshed = true; });
        EXPECT_TRUE(d.stopped);
        EXPECT_EQ((QList<QByteArray> { "3", "7" }), sim.queueState().deleteRequests) << "9 is never sent";
        EXPECT_EQ(QStringList { c.message }, prompts.messages());
        EXPECT_FALSE(refreshed) << "the grid keeps 3 until the next refresh";
        // The accepted deletion took entry 3 out of the simulator's queue; it is put back so that
        // the second case starts with it again.
        sim.queueState().current.append({ 3, QDateTime(), "PC1,op,3,F.FIX,JOB3.TJB" + kTexts, {} });
    }
}

// Unlike a refusal, an unknown reply or a missing one does not stop the run: 3 and 9 go, 7 stays,
// and the summary counts 2 of 3.
TEST_P(QueueExchangeTest, DeletingThreeWhereTheMiddleOneFailsSaysSo)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    queueEntries(9);
    struct Case
    {
        QByteArray reply; // of ID 7; "" = no reply at all
        QStringList messages; // on the serial line; over TCP the link's own time-out comes first
    };
    const Case cases[] = {
        { "E5", { "Deleted 2 of 3 job(s)" } },
        { "", { "Queue Error: no reply from controller", "Deleted 2 of 3 job(s)" } },
    };
    for (const Case &c : cases) {
        // Starts each case from a fresh queue numbered from 1 and drops the earlier replies and
        // recorded requests. The fixture's stamp goes too, which does not matter here as only IDs
        // are compared.
        sim.queueState() = {};
        queueEntries(9);
        if (c.reply.isEmpty())
            sim.queueState().silentDeletes = { 7 };
        else
            sim.queueState().deleteReplies = { { 7, c.reply } };
        prompts.clear();
        QStringList refreshedIds;
        const auto d
            = exchange.DeleteQueueJobs({ "3", "7", "9" }, [&](const auto &fetch) { refreshedIds = ids(fetch); });
        EXPECT_FALSE(d.stopped);
        EXPECT_EQ(2, d.deleted);
        EXPECT_EQ((QList<QByteArray> { "3", "7", "9" }), sim.queueState().deleteRequests) << "a failure goes on";
        EXPECT_EQ((QStringList { "1", "2", "4", "5", "6", "7", "8" }), refreshedIds) << "refreshed after the last ID";
        QStringList expected = c.messages;
        // Over TCP the link reports the missing reply itself, so the first message has other
        // words; the number of messages stays the same.
        if (tcp() && c.reply.isEmpty())
            expected.replace(0, "Timeout waiting for controller");
        ASSERT_EQ(expected.size(), prompts.messages().size()) << prompts.messages().join(" | ").toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(prompts.messages().at(i).startsWith(expected.at(i))) << prompts.messages().at(i).toStdString();
    }
}

TEST_P(QueueExchangeTest, EveryDeletionAcknowledgedIsASuccess)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    queueEntries(9);
    // An empty callback is accepted, and the refresh after the last deletion is still sent.
    const auto d = exchange.DeleteQueueJobs({ "3", "7", "9" }, {});
    EXPECT_EQ(3, d.deleted);
    EXPECT_EQ(QStringList { "Job(s) successfully deleted" }, prompts.messages());
    EXPECT_EQ((QStringList { "ZX9100QDEL 3", "ZX9100QDEL 7", "ZX9100QDEL 9", "ZX9100QSTATUS" }), sim.history());
    EXPECT_EQ("ZX9100QDEL 3\r\n", sim.exchanges().at(0).received) << "one line, no empty line behind it";
}

TEST_P(QueueExchangeTest, SilentControllerLeavesTheGridAndSaysWhy)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    sim.faults().silent = true;
    const auto fetch = exchange.RefreshQueue(false);
    EXPECT_EQ(QueueExchange::Outcome::Failed, fetch.outcome);
    // One message on either carrier: the exchange adds none of its own when the link has already
    // reported.
    ASSERT_EQ(1, prompts.messages().size());
    if (tcp()) {
        EXPECT_TRUE(prompts.lastMessage().startsWith("Timeout waiting for controller")) << "the link's own report";
    } else {
        EXPECT_EQ("Queue Error: no reply from controller", prompts.lastMessage()) << "the serial link says nothing";
    }
}

TEST_P(QueueExchangeTest, NothingIsSentWhileAnotherExchangeRuns)
{
    use(tcp() ? Carrier::Tcp : Carrier::Serial);
    if (!tcp()) {
        ASSERT_TRUE(sim.listen()) << "the sentinel's own way in";
    }
    queueEntries(2);
    // A tick that arrives while the first refresh waits for its reply: the link's wait lets
    // events run, and the simulator's reply is what ends that wait.
    QueueExchange::Fetch inner;
    bool tried = false;
    QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [&](const QString &) {
        // Lets only the first command make the nested calls. The sentinel sent later is a command
        // as well, and by then the exchange is free and would start a real refresh.
        if (tried)
            return;
        tried = true;
        // This runs inside the outer RefreshQueue, so both nested calls must come back with Busy
        // and leave its wait alone.
        EXPECT_TRUE(exchange.busy());
        inner = exchange.RefreshQueue(false);
        const auto d = exchange.DeleteQueueJobs({ "1" }, {});
        EXPECT_EQ(QueueExchange::Outcome::Busy, d.outcome);
    });
    const auto outer = exchange.RefreshQueue(false);
    EXPECT_EQ(QueueExchange::Outcome::Done, outer.outcome);
    EXPECT_TRUE(tried);
    EXPECT_EQ(QueueExchange::Outcome::Busy, inner.outcome);
    EXPECT_FALSE(exchange.busy());
    // The sentinel is one more command; finding it directly behind the status request shows that
    // the nested calls sent nothing.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100QSTATUS", kSentinel }), sim.history()) << "one exchange only";
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Carriers, QueueExchangeTest, ::testing::Bool(),
    [](const auto &info) { return std::string(carrierName(info.param)); });
