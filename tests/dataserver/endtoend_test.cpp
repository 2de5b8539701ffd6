// The installed TorvaneDS, driven over loopback as the controller drives it.
#include "core/wholefile.h"
#include "dsharness.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests write their files first and start the server afterwards, so it finds the folder complete.
// Each test has its own folder and port, and requests go through real sockets to the real program.
class DsEndToEnd : public ::testing::Test
{
protected:
    // settings: lines of section Settings.
    void startServer(const QByteArray &settings = {})
    {
        // With no settings given, nothing is written, so a Torvane.ini that the test prepared
        // itself stays in force.
        if (!settings.isEmpty())
            home.write("Torvane.ini", "[Settings]\r\n" + settings);
        ASSERT_TRUE(server.start()) << "TorvaneDS did not start: " << DsProcess::program().toStdString();
    }

    TempHome home;
    quint16 port = freePort();
    // Being declared last it is destroyed first, so the server is killed before its folder and
    // files are removed.
    DsProcess server { home.path(), port };
};

const QByteArray kTail = "1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0";

} // namespace

TEST_F(DsEndToEnd, ServesTheJobWithItsVariableTextsAndStepsTheSerials)
{
    home.write("P.TJB",
        "0,1,2,0.2,1,SIMPLEX,0,0,0,KEEP, me@@,1,1\r\n"
        "\r\n"
        "COMMENT,third line comment\r\n"
            + variableLine("old one", kTail) + "\r\n" + variableLine("old, two")
            + "\r\n"
              "8,1,1\r\n");
    home.write("P.csv", "\"SN %%0009.1%%\",\"LOT %%9999.1%%\",\"C\",\"D\"\r\n\"ignored\"\r\n");
    startServer();

    // The comment moves to the front and the blank line goes. The three variable lines take the
    // first three texts in order, so D is not used, and the short 8,1,1 is padded to its tenth
    // column. The type-0 line keeps its own text.
    const QByteArray body = "COMMENT,third line comment\r\n"
                            "0,1,2,0.2,1,SIMPLEX,0,0,0,KEEP, me@@,1,1\r\n"
        + variableLine("SN %%0009.1%%", kTail) + "\r\n" + variableLine("LOT %%9999.1%%")
        + "\r\n"
          "8,1,1,,,,,,,C@@,\r\n";
    EXPECT_EQ("ZX9100DFILE P.TJB\r\n" + body + "ENDFILE\r\n", request(port, "DSGET P.TJB\n"));
    EXPECT_EQ(body, home.read("P.TJB")) << "the file on disk and the bytes sent are the same";
    // The reply carried 0009 and 9999, and the file holds the numbers for the next request: 0010
    // keeps its width and 10000 grows by a digit. Single-line mode writes back one record, so
    // "ignored" is gone.
    EXPECT_EQ("\"SN %%0010.1%%\",\"LOT %%10000.1%%\",\"C\",\"D\"\r\n", home.read("P.csv"));
    EXPECT_EQ("127.0.0.1,P.TJB,1\r\n", home.read("DSSUM.TXT"));
}

TEST_F(DsEndToEnd, BodiesArriveWholeAndEndLinesFollowTheName)
{
    struct Case
    {
        const char *name;
        int size;
        const char *end;
    };
    // The end line depends on the name and not on the content: .JOB anywhere in it, in either case
    // and even as part of .JOBX, gives ENDJOB.
    const Case cases[] = {
        { "EMPTY.TJB", 0, "ENDFILE" },
        { "EXACT.TJB", 2900, "ENDFILE" },
        { "OVER.TJB", 2901, "ENDFILE" },
        { "G.JOB.TJB", 2901, "ENDJOB" },
        { "g2.job.tjb", 10, "ENDJOB" },
        { "G3.JOBX.Tjb", 5, "ENDJOB" },
        { "PLAIN.TJB", 7000, "ENDFILE" },
    };
    for (const Case &c : cases) {
        // No variable-text line, so each is served byte for byte as it stands.
        QByteArray bytes;
        // Each line is 60 bytes long (2 + 56 + 2), and its digit changes from line to line, so a
        // lost or swapped piece shows up in the comparison.
        for (int i = 0; bytes.size() < c.size; ++i)
            bytes += "0," + QByteArray::number(i % 10).repeated(56) + "\r\n";
        // The cut falls inside a line: 2900 bytes are 48 lines and 20 bytes more. The end line
        // then follows the body directly, with no line end put between them.
        bytes.truncate(c.size);
        home.write(c.name, bytes);
    }
    startServer();
    for (const Case &c : cases) {
        const QByteArray reply = request(port, QByteArray("DSGET ") + c.name + "\n");
        EXPECT_EQ(QByteArray("ZX9100DFILE ") + c.name + "\r\n" + home.read(c.name) + c.end + "\r\n", reply) << c.name;
    }
}

TEST_F(DsEndToEnd, RefusedNamesGetNoByteAndChangeNothingButTheSummary)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"%%0001.1%%\"\r\n");
    home.write("x", variableLine("y") + "\r\n");
    startServer();
    const QList<QByteArray> lines
        = { "DSGET\n", "DSGET ../x\n", "DSGET a/b\n", "DSGET C:x\n", "DSGET .\n", "DSGET a\\b\n" };
    EXPECT_EQ(QList<bool>(lines.size(), true), closedWithoutReply(port, lines));
    EXPECT_EQ(variableLine("x") + "\r\n", home.read("P.TJB"));
    EXPECT_EQ("\"%%0001.1%%\"\r\n", home.read("P.csv"));
    const QList<QByteArray> summary = home.read("DSSUM.TXT").split('\n');
    // Splitting after a final line feed gives one empty piece more, so six refused requests make
    // seven pieces. Each name has its own line, the request without a name included.
    EXPECT_EQ(lines.size() + 1, summary.size()) << home.read("DSSUM.TXT").constData();
    EXPECT_TRUE(home.read("DSSUM.TXT").contains("127.0.0.1,../x,1\r\n"));
    EXPECT_TRUE(home.read("DSSUM.TXT").contains("127.0.0.1,,1\r\n"));
}

TEST_F(DsEndToEnd, JobsOfBothKindsAreServedAndNoOtherFile)
{
    home.write("Torvane.ini", "[Settings]\r\nPassword=secret\r\n");
    home.write("DEFAULT.EVT", "1,Shift,secret\r\n");
    home.write("DSSUM.TXT", "10.0.0.1,P.TJB,3\r\n");
    home.write("PART1.csv", "\"SN %%0001.1%%\"\r\n");
    home.write("PLAIN", "0,1,2\r\n");
    // A text job by name whose bytes are something else.
    home.write("INI.TJB", "[Settings]\r\nPassword=secret\r\n");
    home.write("P.TJB", "0,1,2\r\n");
    // G-code jobs: a short one, one far beyond the 1001 lines of a text job, and one whose
    // lines hold a variable-text object.
    home.write("G.JOB", "G01 X1\r\n");
    QByteArray longJob;
    for (int i = 0; i < 3000; ++i)
        longJob += "G01 X" + QByteArray::number(i) + " Y0\n";
    home.write("LONG.job", longJob);
    home.write("V.JOB", "G90\r\n" + variableLine("old") + "\r\n");
    home.write("V.csv", "\"SN %%0007.1%%\"\r\n");
    startServer();

    const QList<QByteArray> lines = { "DSGET Torvane.ini\n", "DSGET DEFAULT.EVT\n", "DSGET DSSUM.TXT\n",
        "DSGET PART1.csv\n", "DSGET PLAIN\n", "DSGET INI.TJB\n", "DSGET torvane.INI\n" };
    // The name alone is not enough: INI.TJB ends like a text job but is refused for its content. A
    // refusal leaves PART1.csv at 0001, so no serial is used up.
    EXPECT_EQ(QList<bool>(lines.size(), true), closedWithoutReply(port, lines));
    EXPECT_EQ("\"SN %%0001.1%%\"\r\n", home.read("PART1.csv"));
    EXPECT_EQ("[Settings]\r\nPassword=secret\r\n", home.read("INI.TJB"));

    EXPECT_EQ("ZX9100DFILE P.TJB\r\n0,1,2\r\nENDFILE\r\n", request(port, "DSGET P.TJB\n"));
    EXPECT_EQ("ZX9100DFILE G.JOB\r\nG01 X1\r\nENDJOB\r\n", request(port, "DSGET G.JOB\n"));
    // The body keeps its bare line feeds and gets no comment line, as a job without variable text
    // is not rewritten.
    EXPECT_EQ("ZX9100DFILE LONG.job\r\n" + longJob + "ENDJOB\r\n", request(port, "DSGET LONG.job\n"))
        << "served as it stands";
    // One variable line is enough to have a G-code job filled and rewritten like a text job, with
    // an empty comment in front. The end line stays ENDJOB, as the name decides that.
    const QByteArray filled = "COMMENT,\r\nG90\r\n" + variableLine("SN %%0007.1%%") + "\r\n";
    EXPECT_EQ("ZX9100DFILE V.JOB\r\n" + filled + "ENDJOB\r\n", request(port, "DSGET V.JOB\n"));
    EXPECT_EQ(filled, home.read("V.JOB"));
    // The record had one field and is written back with four.
    EXPECT_EQ("\"SN %%0008.1%%\",\"\",\"\",\"\"\r\n", home.read("V.csv"));
    const QByteArray summary = home.read("DSSUM.TXT");
    // Requests are counted whether served or refused, which is why DSSUM.TXT has an entry for
    // itself.
    for (const char *counted :
        { "127.0.0.1,G.JOB,1\r\n", "127.0.0.1,LONG.job,1\r\n", "127.0.0.1,V.JOB,1\r\n", "127.0.0.1,DSSUM.TXT,1\r\n" })
        EXPECT_TRUE(summary.contains(counted)) << counted << " in " << summary.constData();
}

TEST_F(DsEndToEnd, OnlyTemporariesOfEndedWritesAreRemovedAtTheNextStart)
{
    // The process id of a program that has ended: its temporaries are a killed write's twins.
    QProcess gone;
    gone.start("sleep", { "30" });
    ASSERT_TRUE(gone.waitForStarted());
    // The id has to be taken while the program runs, as QProcess gives 0 once it has ended.
    const QString dead = QString::number(gone.processId());
    gone.kill();
    gone.waitForFinished();
    // The test program's own id stands for a writer that is still at work.
    const QString alive = QString::number(QCoreApplication::applicationPid());

    // Removal needs the whole pattern: a leading dot, the file's name, .torvane-, the id of an
    // ended process and a suffix. The names in kept lack part of it or carry the id of a live
    // process.
    const QStringList left = { ".P.TJB.torvane-" + dead + "-AbC123", ".DSSUM.TXT.torvane-" + dead + "-x1y2z3",
        ".Global.csv.torvane-" + dead + "-000000" };
    // The operator's own files, named as temporaries once were, and a write under way.
    const QStringList kept = { "Global.csv.backup", "PART1.TJB.backup", "Customer.csv.export", "PART1.csv.scZEkj",
        "P.TJB.AbC123", "DSSUM.TXT.x1y2z3", "notes.txt.abcdef", ".P.TJB.torvane-" + alive + "-AbC123" };
    for (const QString &name : left + kept)
        home.write(name, "x");
    startServer();
    for (const QString &name : left)
        EXPECT_FALSE(home.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(home.exists(name)) << name.toStdString();
}

TEST_F(DsEndToEnd, LowerCaseIsIgnoredAndASplitRequestIsServedAtItsLineEnd)
{
    home.write("P.TJB", "1,2,3\r\n");
    startServer();
    DsClient client(port);
    client.send("dsget P.TJB\n");
    // Time for a wrong answer to arrive. The lower-case line must bring neither a reply nor a
    // close, since the same connection is used further on.
    QTest::qWait(300);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(QByteArray(), client.received());
    client.send("DSG");
    QTest::qWait(150);
    EXPECT_EQ(QByteArray(), client.received());
    // The two pieces join to DSGET P.TJB, so nothing of the ignored line was left in the buffer.
    // The line may end in CR LF as well as in a bare line feed.
    client.send("ET P.TJB\r\n");
    EXPECT_EQ("ZX9100DFILE P.TJB\r\n1,2,3\r\nENDFILE\r\n", client.readReply());
}

TEST_F(DsEndToEnd, MultipleLinesModeServesEachRecordOnce)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    // The last record has no line end and has to be served all the same.
    home.write("P.csv", "\"one\"\r\n\"two\",\"b\"\r\n\"three\"");
    startServer("MultipleDS=True\r\n");
    for (const QByteArray text : { "one", "two", "three" }) {
        const QByteArray reply = request(port, "DSGET P.TJB\n");
        EXPECT_TRUE(isCompleteReply(reply)) << reply.constData();
        EXPECT_TRUE(reply.contains(variableLine(text))) << reply.constData();
    }
    // Once the records are used up, a request is closed without a byte; the job is not sent with
    // an old or empty text.
    EXPECT_EQ(QList<bool>(2, true), closedWithoutReply(port, { "DSGET P.TJB\n", "DSGET P.TJB\n" }));
    EXPECT_EQ(QByteArray(), home.read("P.csv"));
    // Three served requests and two turned away make 5.
    EXPECT_EQ("127.0.0.1,P.TJB,5\r\n", home.read("DSSUM.TXT"));
}

TEST_F(DsEndToEnd, CountModeServesARecordAsOftenAsItsCount)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv",
        "\"3\",\"R1\",\"A\",\"\",\"\",\"\"\r\n"
        "\"\",\"R2\",\"B\",\"\",\"\",\"\"\r\n"
        "\"many\",\"R3\",\"C\",\"\",\"\",\"\"\r\n"
        "\"2\",\"R4\",\"D\"\r\n");
    startServer("MultipleDS=true\r\nIncludeCount=1\r\n");
    QByteArray served;
    for (int i = 0; i < 6; ++i) {
        const QByteArray reply = request(port, "DSGET P.TJB\n");
        // The text column follows the last three of the nine leading columns and ends at the first
        // "@@,". A request without a usable reply adds "-", so a gap would show in the order
        // below.
        const QRegularExpressionMatch m = QRegularExpression("0,0,0,(.*?)@@,").match(QString::fromLatin1(reply));
        served += m.hasMatch() ? m.captured(1).toLatin1() : QByteArray("-");
    }
    // A Count that is no number serves its record once, like an empty one.
    EXPECT_EQ("AAABCD", served);
    // Six requests take three of A and one each of B, C and D. R4 began with a count of 2, so 1 is
    // left, and its short record is written back with all six fields.
    EXPECT_EQ("\"1\",\"R4\",\"D\",\"\",\"\",\"\"\r\n", home.read("P.csv"));
}

TEST_F(DsEndToEnd, AHalfLineOfADeadClientDoesNotSpoilTheNextRequest)
{
    home.write("P.TJB", "1,2,3\r\n");
    startServer();
    {
        // The inner scope destroys the client, which closes the connection in the middle of a
        // request line.
        DsClient dead(port);
        dead.send("DSGET P.T");
        QTest::qWait(100);
    }
    DsClient idle(port);
    idle.send("DSG");
    // Two unfinished lines have come in by now, one from a closed connection and one from an open
    // one. Neither may be joined to this request, so the input has to be kept apart for each
    // connection.
    EXPECT_TRUE(isCompleteReply(request(port, "DSGET P.TJB\n")));
    EXPECT_TRUE(idle.isConnected()) << "an idle client is only closed after its time-out";
}

TEST_F(DsEndToEnd, FiftyRequestsGiveFiftyDistinctSerialNumbers)
{
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN %%0001.1%%\",\"%%0001.1%%\"\r\n");
    startServer();
    // All fifty lines are sent before the first reply is read, so requests overlap and stepping
    // the serial has to be one undivided action.
    const QList<QByteArray> replies = requestAll(port, QList<QByteArray>(50, "DSGET P.TJB\n"));
    QSet<QString> serials;
    const QRegularExpression serial("SN %%(\\d+)\\.1%%");
    for (const QByteArray &r : replies) {
        const QRegularExpressionMatch m = serial.match(QString::fromLatin1(r));
        ASSERT_TRUE(m.hasMatch()) << r.constData();
        serials.insert(m.captured(1));
    }
    // The set drops repeats, so fifty members mean that no two replies shared a number.
    EXPECT_EQ(50, serials.size());
    // 1 plus 50 requests gives 51. The second text steps too, although the job has only one
    // variable line to show it in.
    EXPECT_EQ("\"SN %%0051.1%%\",\"%%0051.1%%\",\"\",\"\"\r\n", home.read("P.csv"));
}

TEST_F(DsEndToEnd, KillingTheServerAtAnyMomentNeverServesASerialTwice)
{
    home.write("P.TJB", "COMMENT,kill\r\n" + variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN %%0001.1%%\"\r\n");
    startServer();
    // A fixed seed repeats the same series of delays in each run; where in its work the server is
    // hit still varies.
    std::srand(20121231);
    const QRegularExpression serial("SN %%(\\d+)\\.1%%");
    QList<int> served;
    int kills = 0;
    // Fifty clients at once, so that a kill meets a group of requests being written and
    // replies in flight side by side.
    constexpr int kBatch = 50;
    constexpr int kRequests = 600;
    for (int batch = 0; batch < kRequests / kBatch; ++batch) {
        std::vector<std::unique_ptr<DsClient>> clients;
        for (int i = 0; i < kBatch; ++i) {
            clients.push_back(std::make_unique<DsClient>(port));
            clients.back()->send("DSGET P.TJB\n");
        }
        // Of the twelve batches, eight are killed and every third one runs to its end.
        if (batch % 3 != 2) {
            // Somewhere between the requests' arrival and the end of their replies.
            QTest::qWait(std::rand() % 40);
            server.kill();
            ++kills;
        }
        for (auto &client : clients) {
            // A killed server's connection ends the read early, and whatever arrived is still
            // examined: a serial in a cut-off reply counts as served, because the controller may
            // have seen it.
            const QByteArray reply = client->readReply(true, 3000);
            const QRegularExpressionMatch m = serial.match(QString::fromLatin1(reply));
            if (m.hasMatch())
                served << m.captured(1).toInt();
        }
        // The restart comes only after the batch has been read, on the same folder and port, so
        // the new server carries on from the files the killed one left.
        if (server.process().state() == QProcess::NotRunning) {
            ASSERT_TRUE(server.start());
        }
    }
    ASSERT_GT(kills, 3);
    const QSet<int> distinct(served.begin(), served.end());
    EXPECT_EQ(distinct.size(), served.size()) << "a serial number was served twice";
    // Only killed batches may lose replies. With eight kills the bound is 600 - 400 = 200, which
    // is the four undisturbed batches served in full.
    EXPECT_GE(served.size(), kRequests - kBatch * kills);

    // Every file is whole: the job, the record and the summary read back.
    const QByteArray job = home.read("P.TJB");
    EXPECT_TRUE(job.startsWith("COMMENT,kill\r\n8,")) << job.constData();
    EXPECT_TRUE(job.endsWith("@@,1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0\r\n")) << job.constData();
    const QRegularExpressionMatch next = serial.match(QString::fromLatin1(home.read("P.csv")));
    ASSERT_TRUE(next.hasMatch()) << home.read("P.csv").constData();
    // The stepped number has to be on disk before a reply leaves. Otherwise a kill between the two
    // would let the restarted server give the same number again.
    for (int s : served)
        EXPECT_LT(s, next.captured(1).toInt());
    const QRegularExpressionMatch counted = QRegularExpression("^127\\.0\\.0\\.1,P\\.TJB,(\\d+)\\r\\n$")
                                                .match(QString::fromLatin1(home.read("DSSUM.TXT")));
    ASSERT_TRUE(counted.hasMatch()) << home.read("DSSUM.TXT").constData();
    // The count is written ahead of the serials, so it never falls behind what was consumed.
    const int consumed = next.captured(1).toInt() - 1;
    EXPECT_GE(counted.captured(1).toInt(), consumed);
    EXPECT_LE(counted.captured(1).toInt(), kRequests);
    // No write was left half done: the killed programs' temporaries are gone with the restart.
    for (const QString &name : QDir(home.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(WholeFile::isTemporary(name)) << name.toStdString();
}

TEST_F(DsEndToEnd, ASecondServerInTheSameFolderEndsAtOnce)
{
    startServer();
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVANE_HOME", home.path());
    // A port of its own makes the shared folder the only thing the two servers can clash over.
    env.insert("TORVANE_DS_PORT", QString::number(freePort()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(DsProcess::program(), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    // Finding the folder in use is a normal end and not an error, and the first server has to go
    // on undisturbed.
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ(QProcess::Running, server.process().state());
}
