// The server class in this process, for what needs a fake clock or a broken disk.
#include "dataserver/dataserver.h"
#include "dataserver/dsbatch.h"
#include "dataserver/dsnotifier.h"
#include "dataserver/modds.h"
#include "dsharness.h"
#include "support/fakeclock.h"
#include "support/temphome.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs a real DataServer in the test's own process, so that tests talk to it over loopback sockets
// and also reach its pacing, tick, counters and signals directly. The order of the members
// matters: they are destroyed in reverse, so the server goes before the notifier it points to and
// before the home folder its files come from.
class DsInProcess : public ::testing::Test
{
protected:
    // May be called more than once in a test: each call replaces the server and updates port,
    // while home and notifier carry on with what they hold. A failed ASSERT in here leaves only
    // this function, not the calling test.
    void start(const DsConfig &config = {})
    {
        server = std::make_unique<DataServer>(config, &notifier);
        DsPacing fast;
        fast.closePauseMs = 20;
        server->setPacing(fast);
        // Port 0 lets the system pick a free port, which is read back below, so tests do not
        // collide over a fixed number.
        ASSERT_TRUE(server->listen(0));
        port = server->serverPort();
    }

    TempHome home;
    RecordingNotifier notifier;
    std::unique_ptr<DataServer> server;
    quint16 port = 0;
};

// Makes a file unchangeable even for root, for as long as the object lives; false when the
// file system does not allow it.
class Immutable
{
public:
    explicit Immutable(const QString &path)
        : m_path(path)
    {
        // execute() waits for chattr and returns its exit code, or a negative number when the
        // program cannot be started or crashes. Setting the flag also needs the privilege for it,
        // so an ordinary user gets false here too. The file must have its final contents before
        // this point.
        m_ok = QProcess::execute("chattr", { "+i", m_path }) == 0;
    }
    ~Immutable()
    {
        // An immutable file cannot be deleted, so the flag has to go before the home folder does.
        // The tests hold this object as a local, which is destroyed before the fixture's members.
        if (m_ok)
            QProcess::execute("chattr", { "-i", m_path });
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

} // namespace

// The limit is measured on the fake clock and applied by tick(): at 29900 ms the connection must
// still stand, and 100 ms more makes exactly 30000, at which it is closed.
TEST_F(DsInProcess, AnIdleClientIsClosedAfterThirtySecondsWithoutBlockingOthers)
{
    FakeClock clock;
    home.write("P.TJB", "1,2\r\n");
    start();
    DsClient idle(port);
    // Without a line feed the request is never complete, so this connection stays waiting while
    // the full request below is answered.
    idle.send("DSGET P.T");
    DsClient lower(port);
    lower.send("dsget P.TJB\n");
    EXPECT_TRUE(isCompleteReply(request(port, "DSGET P.TJB\n")));

    clock.advance(29900);
    server->tick();
    // Runs the event loop for a moment, so that a close made too early would reach the client
    // before the check.
    QTest::qWait(50);
    EXPECT_TRUE(idle.isConnected());
    clock.advance(100);
    server->tick();
    EXPECT_TRUE(idle.waitClosed(2000));
    EXPECT_TRUE(lower.waitClosed(2000)) << "a line that is no request does not hold a connection open";
    EXPECT_EQ(QByteArray(), idle.received());
}

// A controller that asks and then stops reading: the reply cannot drain and the close cannot
// complete. The server reports the stuck bytes and, after its waits, lets the connection go
// instead of keeping it for ever.
TEST_F(DsInProcess, AClientThatStopsReadingIsLetGoAfterTheWaits)
{
    FakeClock clock;
    // Twice what the socket buffers can hold (4 MiB at most here), so bytes stay queued in
    // the server.
    const QByteArray line = "0,0,0,0,,0,0,0,0," + QByteArray(8 * 1024, 'x') + "\r\n";
    // Each line is 17 + 8192 + 2 = 8211 bytes, so the job is about 8.2 million bytes. It has to be
    // long in bytes rather than in lines, because a job beyond 1001 object lines is refused.
    home.write("BIG.TJB", line.repeated(1000));
    start();
    DsPacing pacing = server->pacing();
    // Larger than the whole job, so the block size does not limit how much is handed to the socket
    // at once.
    pacing.blockBytes = 64 * 1024 * 1024;
    pacing.blockPauseMs = 1;
    pacing.closePauseMs = 1;
    server->setPacing(pacing);

    // A plain socket that is never read; a QTcpSocket would read everything into memory.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Set before connect(), so that the connection offers a small receive window from the start
    // and the client's side takes in little.
    const int smallBuffer = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the handshake from the listen queue, so this blocking call returns
    // although the server's event loop is not running meanwhile.
    ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address));
    const char request[] = "DSGET BIG.TJB\n";
    // sizeof counts the literal's terminating zero, which must not be sent.
    ASSERT_EQ(ssize_t(sizeof request - 1), ::write(fd, request, sizeof request - 1));

    // Each round moves the fake clock on by one second, lets the server act on it and then tests
    // the condition. qWaitFor() runs the event loop between rounds, without which the sockets
    // would make no progress; its 60000 ms are real time, not the fake clock's.
    auto advanceUntil = [&](const std::function<bool()> &done) {
        return QTest::qWaitFor(
            [&] {
                clock.advance(1000);
                server->tick();
                return done();
            },
            60000); // a safety net only: each step normally takes a few rounds
    };
    EXPECT_TRUE(advanceUntil([&] { return !notifier.messages.isEmpty(); }));
    // One message although many ticks may have passed: the stuck bytes are reported once, not at
    // every tick.
    ASSERT_EQ(1, notifier.messages.size());
    EXPECT_TRUE(
        QRegularExpression("^[1-9]\\d* bytes stuck in output buffer$").match(notifier.messages.at(0)).hasMatch())
        << notifier.messages.at(0).toStdString();
    EXPECT_TRUE(advanceUntil([&] { return server->connectionCount() == 0; }))
        << "a peer that never reads must not hold its connection for ever";
    ::close(fd);
}

// The first client sends 5000 bytes and no line feed, so the server must give up without seeing
// the end of the line. The second sends a finished request of 6 + 4200 + 1 = 4207 bytes, which is
// over 4096 and must not count as a request either.
TEST_F(DsInProcess, ALineLongerThan4KiBClosesTheConnection)
{
    start();
    DsClient longLine(port);
    longLine.send(QByteArray(5000, 'x'));
    EXPECT_TRUE(longLine.waitClosed(2000));
    DsClient longRequest(port);
    longRequest.send("DSGET " + QByteArray(4200, 'A') + "\n");
    EXPECT_TRUE(longRequest.waitClosed(2000));
    EXPECT_EQ(QByteArray(), longRequest.received());
    EXPECT_EQ(0, server->requestCount());
}

// Multiple mode is chosen because there a served request uses up a csv record; GONE.csv keeping
// both lines shows that a failed one does not.
TEST_F(DsInProcess, AMissingJobGetsNoReplyAndConsumesNothing)
{
    home.write("GONE.csv", "\"one\"\r\n\"two\"\r\n");
    DsConfig multiple;
    multiple.bMultipleDS = true;
    start(multiple);
    // The spy needs a live server, so it is made after start() and before the first request.
    QSignalSpy vtext(server.get(), &DataServer::vtextChanged);
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET GONE.TJB\n" }));
    EXPECT_EQ("\"one\"\r\n\"two\"\r\n", home.read("GONE.csv"));
    ASSERT_EQ(1, vtext.size());
    EXPECT_TRUE(vtext.at(0).at(0).toString().startsWith("Error processing job file GONE.TJB\r\n"));
    // The failure is told through vtextChanged alone; the notifier hears nothing of it.
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join('|').toStdString();
    // A request for a missing job is still counted in the summary. That file may appear after the
    // connection has closed, hence the wait.
    for (int waited = 0; !home.exists("DSSUM.TXT") && waited < 10000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ("127.0.0.1,GONE.TJB,1\r\n", home.read("DSSUM.TXT"));
    // A folder is no job either.
    home.write("FOLDER.TJB/inside", "x");
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET FOLDER.TJB\n" }));
}

// The client connects, sends its request and resets the connection before the server has even
// accepted it: its address must still be known.
TEST_F(DsInProcess, AClientThatResetsAtOnceIsCountedUnderItsAddress)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN 1\"\r\n");
    start();
    constexpr int kClients = 5;
    // The event loop does not run inside this loop, so all five clients have connected, sent and
    // reset before the server gets its turn to accept them.
    for (int i = 0; i < kClients; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to));
        const char line[] = "DSGET P.TJB\n";
        ASSERT_EQ(ssize_t(sizeof line - 1), ::send(fd, line, sizeof line - 1, 0));
        // Lingering switched on with a time of zero makes close() drop the connection with a reset
        // instead of the normal shutdown.
        const linger reset { 1, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }
    // A guard against a hung server, not a time-out the test relies on.
    for (int waited = 0; server->requestCount() < kClients && waited < 10000; waited += 10)
        QTest::qWait(10);
    // The wait also ends when the count overshoots, so this check catches a request counted twice.
    EXPECT_EQ(kClients, server->requestCount());
    // The summary is written with the requests' group, on the server's file thread.
    for (int waited = 0; home.read("DSSUM.TXT") != "127.0.0.1,P.TJB,5\r\n" && waited < 10000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ("127.0.0.1,P.TJB,5\r\n", home.read("DSSUM.TXT"));
}

// NOVAR has no variable text line, yet its request uses up record "one". BIG has 1002 variable
// lines, one over the limit, and its request must leave both the job and its csv as they were.
TEST_F(DsInProcess, MultipleLinesModeConsumesOnlyWhatWasServedOrHadNoVariableText)
{
    home.write("NOVAR.TJB", "0,plain\r\n");
    home.write("NOVAR.csv", "\"one\"\r\n\"two\"\r\n");
    home.write("BIG.TJB", QByteArray(variableLine("x") + "\r\n").repeated(1002));
    home.write("BIG.csv", "\"one\"\r\n\"two\"\r\n");
    DsConfig multiple;
    multiple.bMultipleDS = true;
    start(multiple);
    EXPECT_EQ("ZX9100DFILE NOVAR.TJB\r\n0,plain\r\nENDFILE\r\n", request(port, "DSGET NOVAR.TJB\n"));
    EXPECT_EQ("\"two\"\r\n", home.read("NOVAR.csv"));
    // A job beyond 1001 object lines is refused, never written back shortened.
    const QByteArray big = home.read("BIG.TJB");
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET BIG.TJB\n" }));
    EXPECT_EQ(big, home.read("BIG.TJB"));
    EXPECT_EQ("\"one\"\r\n\"two\"\r\n", home.read("BIG.csv"));
}

// Serving this job means writing the inserted text back into P.TJB. With that file locked the
// write fails, so the client gets no reply and the serial in P.csv must stay at 0001.
TEST_F(DsInProcess, AJobThatCannotBeRewrittenIsNotServed)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"%%0001.1%%\"\r\n");
    // Locked only after both files are written, since home.write() could not change it any more.
    Immutable locked(home.file("P.TJB"));
    if (!locked.ok())
        GTEST_SKIP() << "chattr is not available here";
    start();
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET P.TJB\n" }));
    EXPECT_EQ("\"%%0001.1%%\"\r\n", home.read("P.csv")) << "nothing served, so nothing advanced";
    ASSERT_EQ(1, notifier.messages.size());
    EXPECT_TRUE(notifier.messages.at(0).startsWith("Save(P.TJB) ")) << notifier.messages.at(0).toStdString();
}

// Two ways for a serial not to advance: P.csv is locked, so its stepped record cannot be stored,
// while Q.csv is writable but holds 2147483647, the largest 32-bit signed value, which has no
// successor.
TEST_F(DsInProcess, ARecordThatCannotAdvanceIsNotServed)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"%%0001.1%%\"\r\n");
    home.write("Q.TJB", variableLine("x") + "\r\n");
    home.write("Q.csv", "\"%%2147483647.1%%\"\r\n");
    Immutable locked(home.file("P.csv"));
    if (!locked.ok())
        GTEST_SKIP() << "chattr is not available here";
    start();
    QSignalSpy vtext(server.get(), &DataServer::vtextChanged);
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET P.TJB\n" }));
    // A serial that cannot step would come again with the next request.
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET Q.TJB\n" }));
    ASSERT_EQ(2, vtext.size());
    EXPECT_TRUE(vtext.at(0).at(0).toString().startsWith("Error incrementing variables in P.csv\r\n"));
    EXPECT_EQ("Error incrementing variables in Q.csv\r\nOverflow", vtext.at(1).at(0).toString());
}

// Both jobs draw on the one Global.csv, whose count falls from 4 to 3 and then to 2, while the
// record itself stays.
TEST_F(DsInProcess, LastVtextTellsWhatWasInserted)
{
    home.write("TWO.TJB", variableLine("a") + "\r\n" + variableLine("b") + "\r\n");
    home.write("SIX.TJB", QByteArray(variableLine("keep") + "\r\n").repeated(6));
    home.write("Global.csv", "\"4\",\"R9\",\"t1\",\"t2\",\"t3\",\"t4\"\r\n");
    DsConfig counted;
    counted.bGlobalDS = counted.bMultipleDS = counted.bIncludeCount = true;
    start(counted);
    QSignalSpy vtext(server.get(), &DataServer::vtextChanged);
    EXPECT_TRUE(isCompleteReply(request(port, "DSGET TWO.TJB\n")));
    const QByteArray six = request(port, "DSGET SIX.TJB\n");
    ASSERT_EQ(2, vtext.size());
    // TWO has only two variable lines, so the texts t3 and t4 are told as "Not Used" although the
    // record holds them.
    EXPECT_EQ("Count = 4\r\nRefno = R9\r\nVText#1 - t1\r\nVText#2 - t2\r\nVText#3 - Not Used\r\n"
              "VText#4 - Not Used\r\n",
        vtext.at(0).at(0).toString());
    // A record fills at most four lines: the first four of SIX take t1 to t4, and the last two
    // keep their own text.
    EXPECT_EQ("ZX9100DFILE SIX.TJB\r\nCOMMENT,\r\n" + variableLine("t1") + "\r\n" + variableLine("t2") + "\r\n"
            + variableLine("t3") + "\r\n" + variableLine("t4") + "\r\n" + variableLine("keep") + "\r\n"
            + variableLine("keep") + "\r\nENDFILE\r\n",
        six);
    EXPECT_EQ("\"2\",\"R9\",\"t1\",\"t2\",\"t3\",\"t4\"\r\n", home.read("Global.csv"));
}

// What Last Vtext tells when there is nothing to serve, word for word, and whether a reply went out.
TEST_F(DsInProcess, LastVtextSaysWhyNothingWasServed)
{
    DsConfig single;
    DsConfig multiple;
    multiple.bMultipleDS = true;
    // The cases below hold plain pointers into these two arrays, so they must live as long as the
    // table.
    const QByteArray variable = variableLine("x") + "\r\n";
    const QByteArray plain = "0,1,2\r\n";
    // job and csv: the files' contents, nullptr where the file is missing.
    struct Case
    {
        const char *name;
        const char *job;
        const char *csv;
        DsConfig config;
        bool served;
        const char *vtext;
    };
    // In single mode a missing csv and an empty one give different reasons; in multiple mode both
    // mean that the data is used up. PLAIN is served without a csv because nothing in it needs
    // one.
    const Case cases[] = {
        { "NOCSV.TJB", variable, nullptr, single, false, "Error loading variables from NOCSV.csv\r\nFile not found" },
        { "EMPTY.TJB", variable, "", single, false,
            "Error loading variables from EMPTY.csv\r\nInput past end of file" },
        { "NOCSV2.TJB", variable, nullptr, multiple, false, "No more data found in NOCSV2.csv\r\n" },
        { "USEDUP.TJB", variable, "", multiple, false, "No more data found in USEDUP.csv\r\n" },
        { "GONE.TJB", nullptr, "\"a\"\r\n", single, false, "Error processing job file GONE.TJB\r\nFile not found" },
        { "PLAIN.TJB", plain, nullptr, multiple, true, "No variable text in this file." },
    };
    // The home folder is shared by all the rounds, so each case uses a job name of its own;
    // otherwise files left by an earlier case would stand in for a missing one.
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        if (c.job)
            home.write(name, c.job);
        // Tests the pointer, not the text: "" creates an empty file, while nullptr creates none.
        // The csv's name is the job's up to its first dot.
        if (c.csv)
            home.write(name.section('.', 0, 0) + ".csv", c.csv);
        start(c.config);
        QSignalSpy vtext(server.get(), &DataServer::vtextChanged);
        const QByteArray line = "DSGET " + QByteArray(c.name) + "\n";
        if (c.served)
            EXPECT_TRUE(isCompleteReply(request(port, line))) << c.name;
        else
            EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { line })) << c.name;
        ASSERT_EQ(1, vtext.size()) << c.name;
        EXPECT_EQ(QString::fromLatin1(c.vtext), vtext.at(0).at(0).toString()) << c.name;
    }
}

TEST_F(DsInProcess, EveryRefusalIsLoggedWithItsReason)
{
    home.write("Torvane.ini", "[Settings]\r\n");
    home.write("PART1.csv", "\"one\"\r\n");
    home.write("INI.TJB", "[Settings]\r\n");
    home.write("DEFAULT.EVT", "1,Shift\r\n");
    home.write("DSSUM.TXT", "10.0.0.1,P.TJB,3\r\n");
    start();
    EXPECT_EQ(QList<bool>(5, true),
        closedWithoutReply(port,
            { "DSGET Torvane.ini\n", "DSGET PART1.csv\n", "DSGET ../x.TJB\n", "DSGET DEFAULT.EVT\n",
                "DSGET DSSUM.TXT\n" }));
    // This name passes, so the refusal comes from the content: "[Settings]" does not begin with an
    // object type.
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET INI.TJB\n" }));
    // Sorted, so that the test does not depend on the order in which the connections were handled.
    QStringList sorted = notifier.messages;
    sorted.sort();
    const QString notAJob = QStringLiteral(": neither a text job nor a G-code job");
    EXPECT_EQ(
        (QStringList { "Refused DSGET ../x.TJB from 127.0.0.1: not a plain file name",
            "Refused DSGET DEFAULT.EVT from 127.0.0.1" + notAJob, "Refused DSGET DSSUM.TXT from 127.0.0.1" + notAJob,
            "Refused DSGET INI.TJB from 127.0.0.1: it is no text job (a line does not begin with an object type)",
            "Refused DSGET PART1.csv from 127.0.0.1" + notAJob, "Refused DSGET Torvane.ini from 127.0.0.1" + notAJob }),
        sorted);
    EXPECT_EQ("\"one\"\r\n", home.read("PART1.csv"));
}

// Options lists the network machines; a request from any other address gets nothing.
TEST_F(DsInProcess, OnlyTheNetworkMachinesOfOptionsAreServed)
{
    home.write("P.TJB", "0,1\r\n");
    home.write("Torvane.ini", "[Machines]\r\npress1=10.1.2.3\r\n");
    start();
    EXPECT_EQ(QList<bool> { true }, closedWithoutReply(port, { "DSGET P.TJB\n" }));
    ASSERT_EQ(1, notifier.messages.size());
    EXPECT_EQ(
        "Refused a connection from 127.0.0.1: not one of the network machines in Options", notifier.messages.at(0));
    EXPECT_FALSE(home.exists("DSSUM.TXT")) << "a stranger's request is not counted";
    // The list is read again once the options change.
    home.write("Torvane.ini", "[Machines]\r\npress1=10.1.2.3\r\nbench=127.0.0.1\r\n");
    EXPECT_EQ("ZX9100DFILE P.TJB\r\n0,1\r\nENDFILE\r\n", request(port, "DSGET P.TJB\n"));
    // An address under [Settings] is no entry in the list of machines, so it limits nobody.
    home.write("Torvane.ini", "[Settings]\r\nIP=10.1.2.3\r\n");
    EXPECT_TRUE(isCompleteReply(request(port, "DSGET P.TJB\n"))) << "no machines listed: anyone";
}

// Requests that wait while a group is written go together, in their order, each with a
// serial of its own; the files end as after the last of them.
TEST(DsGroup, AGroupServesEachRequestInTurnAndWritesEachFileOnce)
{
    TempHome home;
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN %%0001.1%%\"\r\n");
    home.write("M.TJB", "0,1\r\n");
    QList<DsBatch::Request> group;
    // The two jobs alternate, so results 0, 2, 4, 6 and 8 belong to P.TJB and the odd ones to
    // M.TJB.
    for (int i = 0; i < 5; ++i)
        group << DsBatch::Request { "P.TJB", "10.0.0.1" } << DsBatch::Request { "M.TJB", "10.0.0.2" };
    const QList<DsBatch::Served> served = DsBatch::serve(group, DsConfig {});
    ASSERT_EQ(10, served.size());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(1, served.at(2 * i).outcome.r);
        // Request i gets serial i + 1, from 0001 to 0005. The fixed "000" holds only while the
        // serial has a single digit.
        EXPECT_TRUE(served.at(2 * i).outcome.body.contains(QByteArray("SN %%000") + QByteArray::number(i + 1) + ".1%%"))
            << served.at(2 * i).outcome.body.constData();
        EXPECT_EQ(0, served.at(2 * i + 1).outcome.r);
        EXPECT_EQ("0,1\r\n", served.at(2 * i + 1).outcome.body);
    }
    // Five steps take the serial from 0001 to 0006, the one the next request would get. The record
    // comes back with all four fields, the unused ones empty.
    EXPECT_EQ("\"SN %%0006.1%%\",\"\",\"\",\"\"\r\n", home.read("P.csv"));
    // Result 8 is the last request for P.TJB, so the job on disk carries serial 0005, one behind
    // the csv.
    EXPECT_EQ(served.at(8).outcome.body, home.read("P.TJB"));
    EXPECT_EQ("10.0.0.1,P.TJB,5\r\n10.0.0.2,M.TJB,5\r\n", home.read("DSSUM.TXT"));
    // Hidden files are listed as well, so a leftover temporary with a leading dot would raise the
    // count above four.
    EXPECT_EQ(QStringList({ "M.TJB", "P.TJB", "P.csv", "DSSUM.TXT" }).size(),
        QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size())
        << "no file is left beside them, no temporary either";
}

TEST(DsRequest, RequestLines)
{
    struct Case
    {
        const char *line;
        bool isRequest;
        const char *job;
        bool refused;
    };
    // DSGET must stand at the very start in capitals, and the one character after it is skipped
    // whatever it is: "DSGETXP.TJB" asks for P.TJB. Extensions match in either case. A refused
    // line still counts as a request and keeps its job name, which the refusal can then quote.
    const Case cases[] = {
        { "DSGET P.TJB", true, "P.TJB", false },
        { "DSGETXP.TJB", true, "P.TJB", false },
        { "DSGET", true, "", true },
        { "dsget P.TJB", false, "", false },
        { "DSGET ..", true, "..", true },
        { " DSGET P.TJB", false, "", false },
        { "DSGET Torvane.ini", true, "Torvane.ini", true },
        { "DSGET PART1.csv", true, "PART1.csv", true },
        { "DSGET G.JOB", true, "G.JOB", false },
        { "DSGET g.job", true, "g.job", false },
        { "DSGET DEFAULT.EVT", true, "DEFAULT.EVT", true },
        { "DSGET DSSUM.TXT", true, "DSSUM.TXT", true },
        { "DSGET p.tjb", true, "p.tjb", false },
    };
    for (const Case &c : cases) {
        const modDS::Request r = modDS::parseRequest(c.line);
        EXPECT_EQ(c.isRequest, r.isRequest) << c.line;
        EXPECT_EQ(c.job, r.job) << c.line;
        EXPECT_EQ(c.refused, r.refused) << c.line;
    }
    // The length is given because the text holds a zero byte. 16 takes in the literal's own
    // terminating zero too, and both zeros go along with the CRs and the LF.
    EXPECT_EQ("DSGET P.TJB", modDS::stripcr(QByteArray("DS\rGET P.\0TJB\r\n", 16)));
    QByteArray buffer = "DSG";
    // Without a line feed nothing is returned and the buffer keeps "DSG", so the line can be
    // completed by the bytes that arrive next.
    EXPECT_EQ(QByteArray(), modDS::getCommLine(buffer));
    buffer += "ET A\nrest";
    EXPECT_EQ("DSGET A\n", modDS::getCommLine(buffer));
    EXPECT_EQ("rest", buffer);
}
