// Run-and-wait, quiet replies and the queue commands against the simulator.
#include "comm_fixture.h"

#include <QDateTime>

namespace {

// Sends commands whose reply ends up in a local file, and checks that file together with the
// simulator's queue and history. Each test runs once per carrier, with the bool parameter choosing
// TCP or the serial line. A true return from UploadFileQuiet means that a reply arrived, not that
// the controller agreed; refusals are in the reply's text. Queue tests reuse their reply files, so
// each reply is read before the next command overwrites it.
class CommCommand : public LinkTest, public ::testing::WithParamInterface<bool>
{
protected:
    Carrier carrier() const { return GetParam() ? Carrier::Tcp : Carrier::Serial; }
};

} // namespace

TEST_P(CommCommand, RunWaitIsTrueOnlyForSuccess)
{
    use(carrier());
    struct Case
    {
        QByteArray reply;
        bool expected;
    };
    // The whole first line has to be SUCCESS in capitals. Further lines are ignored, but more
    // words on the same line, lower case or an empty reply count as failure.
    const Case cases[] = {
        { "SUCCESS\r\n", true },
        { "SUCCESS\r\nJob took 3 s\r\n", true },
        { "success\r\n", false },
        { "", false },
        { "SUCCESS WITH WARNINGS\r\n", false },
    };
    for (const Case &c : cases) {
        sim.setRunWaitReply(c.reply);
        EXPECT_EQ(c.expected, link.RunWait("TRAYMARK.TJB", 10)) << c.reply.toStdString();
    }
    EXPECT_TRUE(QFile::exists(home.file("Temp/run.ret"))) << "the reply lands in the Temp folder";
    // RunWait was called five times, so only the first entry of the history is compared.
    EXPECT_EQ(QStringList { "ZX9100RUNWAIT TRAYMARK.TJB" }, sim.history().mid(0, 1));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(CommCommand, QuietTimeoutZeroMeansTen)
{
    use(carrier());
    sim.faults().silent = true;
    // The time-out is passed by reference: the call replaces zero with the value it really used.
    int timeout = 0;
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.UploadFileQuiet("ZX9100QSTATUS\r\n", local("qstat.ret"), timeout));
    EXPECT_EQ(10, timeout);
    // Ten means more than ten whole seconds of silence, so over 11,000 ms pass before the call
    // gives up.
    EXPECT_GT(clock.steadyMs() - start, 11000);
    if (carrier() == Carrier::Serial)
        EXPECT_TRUE(prompts.messages().isEmpty()) << "the serial form is quiet";
    else
        EXPECT_EQ(1, prompts.messages().size()) << "the network form reports its time-out";
}

TEST_P(CommCommand, QuietAcceptsMarkerGluedToLastLine)
{
    use(carrier());
    // The end marker now follows the reply's text on the same line, and the link still has to find
    // it there.
    sim.faults().glueEnd = true;
    sim.setRunWaitReply("SUCCESS\r\n");
    EXPECT_TRUE(link.RunWait("A.TJB", 10));
    EXPECT_TRUE(home.read("Temp/run.ret").startsWith("SUCCESS"));
}

TEST_P(CommCommand, QueueRoundTrip)
{
    use(carrier());
    QDir().mkpath(home.file("Temp"));
    int timeout = 0;
    // A block carries its own line breaks and its closing ENDFILE. The second entry leaves its
    // fourth field empty but keeps the comma, so the later fields stay in place.
    const QString block = "ZX9100ENQUEUE\r\nPC1,op,3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"\r\n"
                          "PC1,op,1,,PART2.TJB,\"\",\"\",\"\",\"\",\"\",\"\"\r\nENDFILE\r\n";
    ASSERT_TRUE(link.UploadFileQuiet(block, home.file("Temp/queue.ret"), timeout));
    EXPECT_EQ("SUCCESS\r\n", home.read("Temp/queue.ret"));
    ASSERT_EQ(2, sim.queue().size());

    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QSTATUS\r\n", home.file("Temp/qstat.ret"), timeout));
    QStringList lines;
    ASSERT_TRUE(modComm::ReadLinesToArray(home.file("Temp/qstat.ret"), lines));
    // One status line comes before the two entries, which is why the first entry is at index 1.
    ASSERT_EQ(3, lines.size());
    EXPECT_TRUE(lines.at(1).startsWith("1,")) << lines.at(1).toStdString();
    // The count 3 appears twice: first the runs left, then the runs asked for. Both are equal
    // until the entry has run.
    EXPECT_TRUE(lines.at(1).endsWith(",PC1,op,3,3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\""))
        << lines.at(1).toStdString();

    // With the queue running, entry 1 cannot be deleted and answers -2. Entry 2 goes and answers
    // 0, and the unknown number 9 answers -1.
    sim.setQueueRunning(true);
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QDEL 1", home.file("Temp/qdel.ret"), timeout));
    EXPECT_EQ("-2\r\n", home.read("Temp/qdel.ret"));
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QDEL 2", home.file("Temp/qdel.ret"), timeout));
    EXPECT_EQ("0\r\n", home.read("Temp/qdel.ret"));
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QDEL 9", home.file("Temp/qdel.ret"), timeout));
    EXPECT_EQ("-1\r\n", home.read("Temp/qdel.ret"));
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QHSTATUS\r\n", home.file("Temp/qstat.ret"), timeout));
    // The deleted entry 2 has moved to the history, whose reply starts with an entry and has no
    // status line.
    EXPECT_TRUE(home.read("Temp/qstat.ret").startsWith("2,"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(CommCommand, EnqueueTakesABlockWholeOrRefusesIt)
{
    use(carrier());
    QDir().mkpath(home.file("Temp"));
    const QByteArray good = "PC1,op,2,,PART1.TJB,\"\",\"\",\"\",\"\",\"\",\"\"";
    struct Case
    {
        QByteArray entries; // the lines between ZX9100ENQUEUE and ENDFILE
        QByteArray reply;
        int queued;
    };
    const Case cases[] = {
        { good + "\r\n", "SUCCESS", 1 },
        { "PC1,op,1.5,F.FIX,PART1.TJB,\"a,b\",\"\",\"\",\"\",\"\",\"\"\r\n", "SUCCESS", 1 },
        { "", "No entries", 0 },
        { good + "\r\n" + "PC1,op,0,,PART2.TJB,\"\",\"\",\"\",\"\",\"\",\"\"\r\n", "Line 3: Invalid count", 0 },
        { "PC1,op,1,,,\"\",\"\",\"\",\"\",\"\",\"\"\r\n", "Line 2: No job", 0 },
        // A line break inside a text ends the entry early: the rest is a line of its own.
        { "PC1,op,1,,PART1.TJB,\"A\r\nB\",\"\",\"\",\"\",\"\",\"\"\r\n", "Line 2: Too few fields", 0 },
    };
    for (const Case &c : cases) {
        // Entries and blocks of the previous case would otherwise add up and spoil the counts
        // below.
        sim.queueState() = {};
        int timeout = 0;
        ASSERT_TRUE(link.UploadFileQuiet(
            "ZX9100ENQUEUE\r\n" + QString::fromLatin1(c.entries) + "ENDFILE\r\n", home.file("Temp/queue.ret"), timeout))
            << c.entries.toStdString();
        EXPECT_EQ(c.reply + "\r\n", home.read("Temp/queue.ret")) << c.entries.toStdString();
        EXPECT_EQ(c.queued, sim.queue().size()) << c.entries.toStdString();
        ASSERT_EQ(1, sim.queueState().blocks.size());
        EXPECT_EQ(c.entries, sim.queueState().blocks.first()) << "the block is kept as it arrived";
    }
}

TEST_P(CommCommand, QueueStateAnswersAsTestsSetIt)
{
    use(carrier());
    QDir().mkpath(home.file("Temp"));
    auto &q = sim.queueState();
    // A fixed time lets the replies be compared in full, dates included.
    q.stamp = QDateTime(QDate(2026, 12, 15), QTime(8, 30, 5));
    q.status = "Paused by operator";
    const int first = sim.addQueueEntry("PC1,op,5,P.FIX,A.TJB,\"x\",\"\",\"\",\"\",\"\",\"\"");
    sim.addQueueEntry("PC2,op,1,,B.TJB,\"\",\"\",\"\",\"\",\"\",\"\"");
    sim.addQueueEntry("PC2,op,1,,C.TJB,\"\",\"\",\"\",\"\",\"\",\"\"");
    EXPECT_TRUE(sim.finishQueueEntry());
    q.deleteReplies.insert(2, "E17");
    q.silentDeletes << 3;
    int timeout = 0;
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QSTATUS\r\n", home.file("Temp/qstat.ret"), timeout));
    EXPECT_EQ("Paused by operator\r\n"
              "2,12/15/26 08:30:05,PC2,op,1,1,,B.TJB,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
              "3,12/15/26 08:30:05,PC2,op,1,1,,C.TJB,\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
        home.read("Temp/qstat.ret"));
    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QHSTATUS\r\n", home.file("Temp/qstat.ret"), timeout));
    // The pair "0,5" reads as no runs left out of five.
    EXPECT_EQ(
        QByteArray::number(first) + ",12/15/26 08:30:05,PC1,op,0,5,P.FIX,A.TJB,\"x\",\"\",\"\",\"\",\"\",\"\"\r\n",
        home.read("Temp/qstat.ret"))
        << "a finished entry has no runs left";

    ASSERT_TRUE(link.UploadFileQuiet("ZX9100QDEL 2", home.file("Temp/qdel.ret"), timeout));
    EXPECT_EQ("E17\r\n", home.read("Temp/qdel.ret"));
    EXPECT_EQ(2, sim.queue().size()) << "a refused deletion deletes nothing";
    // Entry 3 was set to get no answer, so the upload itself fails. The request still reached the
    // simulator, as the list of delete requests shows.
    EXPECT_FALSE(link.UploadFileQuiet("ZX9100QDEL 3", home.file("Temp/qdel.ret"), timeout));
    EXPECT_EQ(2, sim.queue().size());
    EXPECT_EQ((QList<QByteArray> { "2", "3" }), sim.queueState().deleteRequests);
}

// GoogleTest expands parameterised tests only when the program starts, so the test written after
// this line runs on both carriers too.
INSTANTIATE_TEST_SUITE_P(
    Carriers, CommCommand, ::testing::Bool(), [](const auto &info) { return std::string(carrierName(info.param)); });

TEST_P(CommCommand, ACommandTheControllerCannotStoreNeverLeaves)
{
    use(carrier());
    home.write("PART.JOB", "G00X1Y1\r\n");
    const QString refusal
        = QStringLiteral("The command holds \"\u03A9\", which the controller cannot store; nothing was sent.");
    int timeout = 1;
    EXPECT_FALSE(link.DownloadString(QStringLiteral("ZX9100GCODE \u03A9")));
    EXPECT_FALSE(link.DownloadFile(QStringLiteral("JOB \u03A9"), local("PART.JOB")));
    EXPECT_FALSE(link.DownloadBinaryFile(QStringLiteral("ZX9100DLBIN \u03A9"), local("PART.JOB")));
    EXPECT_FALSE(link.UploadFile(QStringLiteral("ZX9100FILES \u03A9"), local("list.ret")));
    EXPECT_FALSE(
        link.UploadFileQuiet(QStringLiteral("ZX9100ENQUEUE\r\n\u03A9\r\nENDFILE\r\n"), local("q.ret"), timeout));
    // One message for each of the five calls. UploadFileQuiet speaks up here on the serial line as
    // well, where its time-out stays silent.
    ASSERT_EQ(5, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    for (const QString &message : prompts.messages())
        EXPECT_TRUE(message.endsWith(refusal)) << message.toStdString();
    EXPECT_TRUE(sim.allReceived().isEmpty()) << "not one byte reaches the controller";

    // A Windows character is a byte of the 8-bit set and goes as that byte.
    EXPECT_TRUE(link.DownloadString(QStringLiteral("ZX9100GCODE \u2013\u20AC")));
    ASSERT_TRUE(settleCommands(1));
    // In Windows-1252 the en dash is 0x96 and the euro sign 0x80. Latin-1 has neither, so a plain
    // Latin-1 conversion would lose both.
    EXPECT_TRUE(sim.allReceived().contains("ZX9100GCODE \x96\x80\r\n"));
}
