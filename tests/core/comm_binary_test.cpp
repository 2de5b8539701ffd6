// Byte-stream downloads: the header with length and byte sum, then the bytes in blocks.
#include "comm_fixture.h"

#include <QRandomGenerator>

namespace {

// Sends binary files through DownloadBinaryFile and compares both ends: the blocks handed to the
// transport and the file the simulated controller stored. A test picks its carrier, puts a file in
// the temporary home folder and starts the download, then waits for the simulator before reading
// what arrived. The failure cases instead look at the returned value, the prompts and the link's
// clock.
class CommBinary : public LinkTest
{
};

// The seed is fixed, so each run sends the same bytes and a failure can be repeated.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(20121231);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(gen.bounded(256));
    return bytes;
}

} // namespace

TEST_F(CommBinary, HeaderHoldsLengthAndSum)
{
    use(Carrier::Tcp);
    home.write("A.BIN", QByteArray("\x01\x02\xff", 3));
    ASSERT_TRUE(link.DownloadBinaryFile("ZX9100DLBIN A.BIN", local("A.BIN")));
    ASSERT_TRUE(settleCommands(1));
    // The sum takes bytes as unsigned: 1 + 2 + 255 = 258. The header is 25 bytes and the data 3,
    // hence the explicit length of 28.
    EXPECT_EQ(QByteArray("ZX9100DLBIN A.BIN,3,258\r\n\x01\x02\xff", 28), sim.exchanges().at(0).received);
    EXPECT_EQ(QByteArray("\x01\x02\xff", 3), sim.file("A.BIN"));
    EXPECT_TRUE(sim.complaints().isEmpty()) << sim.complaints().join("|").toStdString();
}

TEST_F(CommBinary, EmptyFileSendsHeaderOnly)
{
    use(Carrier::Tcp);
    record();
    home.write("E.BIN", "");
    ASSERT_TRUE(link.DownloadBinaryFile("ZX9100DLBIN E.BIN", local("E.BIN")));
    // The recorder shows that no empty data block follows the header.
    EXPECT_EQ(QList<QByteArray> { "ZX9100DLBIN E.BIN,0,0\r\n" }, socketRec->sends);
    ASSERT_TRUE(settleCommands(1));
    EXPECT_TRUE(sim.hasFile("E.BIN"));
}

TEST_F(CommBinary, OneMegabyteArrivesByteForByteOverTcp)
{
    use(Carrier::Tcp);
    record();
    const QByteArray bytes = randomBytes(1024 * 1024);
    home.write("BIG.BIN", bytes);
    ASSERT_TRUE(link.DownloadBinaryFile("ZX9100DLBIN BIG.BIN", local("BIG.BIN")));
    ASSERT_TRUE(settle([&] { return sim.hasFile("BIG.BIN"); }));
    EXPECT_TRUE(sim.file("BIG.BIN") == bytes);
    EXPECT_TRUE(sim.complaints().isEmpty()) << sim.complaints().join("|").toStdString();
    // Header, 361 full blocks and the rest.
    ASSERT_EQ(1 + 362, socketRec->sends.size());
    EXPECT_EQ(2900, socketRec->sends.at(1).size());
    // 361 * 2900 is 1,046,900, which leaves 1,676 of the 1,048,576 bytes for the last block.
    EXPECT_EQ(1024 * 1024 - 361 * 2900, socketRec->sends.last().size());
}

TEST_F(CommBinary, SerialBlocksOf1024)
{
    use(Carrier::Serial);
    record();
    const QByteArray bytes = randomBytes(2500);
    home.write("R.RAS", bytes);
    ASSERT_TRUE(link.DownloadBinaryFile("ZX9100DLBIN R.RAS", local("R.RAS")));
    QList<qsizetype> sizes;
    for (const QByteArray &s : std::as_const(serialRec->sends))
        sizes << s.size();
    const QByteArray header = "ZX9100DLBIN R.RAS,2500," + QByteArray::number(modComm::byteSum(bytes)) + "\r\n";
    // 2500 splits into 1024 + 1024 + 452. The header is the very first send, so a binary download
    // makes no link check beforehand, unlike DownloadFile on the serial line.
    EXPECT_EQ((QList<qsizetype> { header.size(), 1024, 1024, 452 }), sizes);
    EXPECT_EQ(header, serialRec->sends.first());
    ASSERT_TRUE(settle([&] { return sim.hasFile("R.RAS"); }));
    EXPECT_TRUE(sim.file("R.RAS") == bytes);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_F(CommBinary, SerialBytesStuckAreAFailure)
{
    use(Carrier::Serial);
    record();
    serialRec->stuck = 300;
    home.write("R.RAS", randomBytes(100));
    const qint64 start = clock.steadyMs();
    EXPECT_FALSE(link.DownloadBinaryFile("ZX9100DLBIN R.RAS", local("R.RAS")));
    EXPECT_EQ(QStringList { "300 bytes stuck in output buffer" }, prompts.messages());
    // The drain wait is sized to the data (126 bytes at 3840 a second, plus the margin),
    // not a fixed ten seconds.
    EXPECT_LT(clock.steadyMs() - start, 4000);
    // The failure path has to close the port as well, or it would stay open after the call.
    EXPECT_FALSE(link.serialPort().isOpen());
}

TEST_F(CommBinary, MissingFileIsReported)
{
    use(Carrier::Tcp);
    EXPECT_FALSE(link.DownloadBinaryFile("ZX9100DLBIN X.BIN", local("X.BIN")));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Download-"));
}
