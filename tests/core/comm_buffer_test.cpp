// The link's buffer helpers and the stateless conversions, without a controller.
#include "comm_fixture.h"

namespace {

// Feeds bytes into the link's buffer the way the receive events do.
class FeedTransport : public Transport
{
public:
    void setTarget(const QString &, quint16) override { }
    bool open() override { return true; }
    bool isOpen() const override { return false; }
    bool send(const QByteArray &) override { return true; }
    qint64 bytesToWrite() const override { return 0; }
    bool flush(int) override { return true; }
    void close() override { }
    QString errorString() const override { return {}; }
    // The signal reaches the link's buffer at once, so a test can read the buffer right after
    // feeding, without running an event loop.
    void feed(const QByteArray &bytes) { emit dataReceived(bytes); }
};

struct BufferLink
{
    BufferLink()
    {
        auto t = std::make_unique<FeedTransport>();
        // The plain pointer has to be taken before the move, which leaves t empty. The link owns
        // the transport from then on, so feed must not outlive it or be deleted here.
        feed = t.get();
        link.setTransports(std::move(t), nullptr);
    }
    ControllerLink link;
    FeedTransport *feed;
};

} // namespace

TEST(CommBuffer, GetCommLineTakesOneWholeLineWithItsEnds)
{
    BufferLink b;
    b.feed->feed("ABC");
    EXPECT_EQ("", b.link.getCommLine()) << "no line feed yet: nothing taken";
    EXPECT_EQ("ABC", b.link.buffer());
    // Without this the leftover "ABC" would stand in front of the next line and give "ABCAB\r\n".
    b.link.clearBuffer();
    b.feed->feed("AB\r\nCD");
    EXPECT_EQ("AB\r\n", b.link.getCommLine());
    EXPECT_EQ("CD", b.link.buffer());
}

TEST(CommBuffer, GetCommBufferTakesAtMost1024)
{
    BufferLink b;
    EXPECT_EQ("", b.link.getCommBuffer());
    b.feed->feed(QByteArray(1500, 'x'));
    EXPECT_EQ(1024, b.link.getCommBuffer().size());
    // The rest stays for the next call: 1500 - 1024 = 476.
    EXPECT_EQ(476, b.link.buffer().size());
}

TEST(CommBuffer, Stripcr)
{
    // Line feeds go as well as carriage returns, despite the name.
    EXPECT_EQ("AB", ControllerLink::stripcr("A\rB\n"));
}

TEST(CommBuffer, FixCrLfTable)
{
    struct Case
    {
        QByteArray in, out;
    };
    const Case cases[] = {
        { "A\rB\n", "A\rB\r\n" }, // a lone CR stays
        { "A\nB\r\r\n", "A\r\nB\r\n" }, // CR CR LF is one line end
        { "A\r\nB\r\n", "A\r\nB\r\n" }, // already right
        { "\n\n", "\r\n\r\n" },
        { "", "" },
        { "no end", "no end" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.out, modComm::fixCRLF(c.in)) << c.in.toStdString();

    TempHome home;
    home.write("f.txt", "A\nB\r\r\nC");
    // Given a path instead of bytes, fixCRLF rewrites the file in place. The last line "C" has no
    // end and gets none.
    modComm::fixCRLF(home.file("f.txt"));
    EXPECT_EQ("A\r\nB\r\nC", home.read("f.txt"));
}

TEST(CommBuffer, EndLineLooksAtTheUpperCasedFileNameOnly)
{
    EXPECT_EQ("ENDFILE", modComm::endLineFor("/data/JOBS/CUT.TXT"));
    EXPECT_EQ("ENDJOB", modComm::endLineFor("/data/part1.job"));
    EXPECT_EQ("ENDFILE", modComm::endLineFor("/data/old.jobs/notes.txt")) << "a folder's name plays no part";
    // Neither a folder called my.jobs behind backslashes nor the extension .TJB makes this a job.
    EXPECT_EQ("ENDFILE", modComm::endLineFor("C:\\my.jobs\\PART.TJB"));
}

TEST(CommBuffer, ReadLinesToArray)
{
    TempHome home;
    home.write("three.txt", "one\r\ntwo\r\nthree\r\n");
    // The old entry shows that a successful read replaces the list and does not append to it.
    QStringList lines { "old" };
    ASSERT_TRUE(modComm::ReadLinesToArray(home.file("three.txt"), lines));
    EXPECT_EQ((QStringList { "one", "two", "three" }), lines);

    home.write("empty.txt", "");
    QStringList kept { "kept" };
    EXPECT_TRUE(modComm::ReadLinesToArray(home.file("empty.txt"), kept));
    EXPECT_EQ(QStringList { "kept" }, kept) << "an empty file leaves the list as it was";

    EXPECT_FALSE(modComm::ReadLinesToArray(home.file("missing.txt"), kept));

    QByteArray many;
    // A file of 32768 lines is refused outright, and the list receives none of them, not even a
    // first part.
    for (int i = 0; i < 32768; ++i)
        many += "x\r\n";
    home.write("many.txt", many);
    QStringList none;
    EXPECT_FALSE(modComm::ReadLinesToArray(home.file("many.txt"), none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(CommBuffer, TransportChoiceFromSettings)
{
    TempHome home;
    EXPECT_FALSE(ControllerLink::transportChoice().network);
    EXPECT_EQ(1, ControllerLink::transportChoice().comPort);
    EXPECT_EQ("/dev/ttyS0", ControllerLink::transportChoice().device);
    modMain::WriteSetting("Settings", "ComPort", "2.6");
    EXPECT_EQ(3, ControllerLink::transportChoice().comPort) << "rounded to a whole number";
    // The key ends in the port number, so this device counts only because 2.6 was rounded to 3.
    modMain::WriteSetting("Settings", "ComDevice3", "/dev/ttyUSB0");
    EXPECT_EQ("/dev/ttyUSB0", ControllerLink::transportChoice().device);
    modMain::WriteSetting("Settings", "ComPort", "5");
    modMain::WriteSetting("Settings", "IP", "10.0.0.7");
    const ControllerLink::Choice choice = ControllerLink::transportChoice();
    // An address wins over the serial port, although ComPort is set too.
    EXPECT_TRUE(choice.network);
    EXPECT_EQ("10.0.0.7", choice.address);
}

TEST(CommBuffer, ControllerPortFromEnvironment)
{
    // A value from the surrounding environment would hide the default port, so it is cleared
    // first. The last line clears it again, as later tests in the same process would otherwise see
    // 41234.
    qunsetenv("TORVANE_CONTROLLER_PORT");
    EXPECT_EQ(2000, ControllerLink::controllerPort());
    qputenv("TORVANE_CONTROLLER_PORT", "41234");
    EXPECT_EQ(41234, ControllerLink::controllerPort());
    qunsetenv("TORVANE_CONTROLLER_PORT");
}
