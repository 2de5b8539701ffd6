// The session both remote windows hold, without a window: opening the chosen carrier, the
// start and stop lines, and reporting a repeated failure once.
#include "remote/remotesession.h"
#include "remotefixture.h"

#include <QTimer>

namespace {

class Session : public RemoteTest
{
protected:
    RemoteSession session { &link, prompts, clock };
};

TEST_F(Session, OpensStreamsAndStopsASecondAfterTheStopLine)
{
    useNetwork();
    session.start();
    EXPECT_TRUE(session.running());
    EXPECT_FALSE(session.connected());
    const ControllerLink::Choice choice = session.choose();
    EXPECT_EQ(5, session.port());
    ASSERT_EQ(RemoteSession::Opened::Open, session.open(choice));
    session.startStream("REMOTEON");
    EXPECT_TRUE(session.connected());
    ASSERT_TRUE(settle([&] { return streams.remoteOnCount() == 1; }));

    session.stop("REMOTEOFF");
    EXPECT_FALSE(session.running());
    ASSERT_EQ(QByteArray("REMOTEOFF\r\n"), rec->writes.value(1));
    ASSERT_EQ(1, rec->closeTimes.size());
    EXPECT_EQ(1000, rec->closeTimes.at(0) - rec->writeTimes.at(1)) << "the link closes a second after the stop line";
}

TEST_F(Session, AStopWhileTheConnectionIsAwaitedClosesItAgain)
{
    useNetwork();
    session.start();
    const ControllerLink::Choice choice = session.choose();
    // The window is left while the connection is still being made: whether the connection
    // was made first or not, the link ends up closed and nothing is streamed.
    const QObject scope; // the stop below reaches the session only while this test runs
    QTimer::singleShot(0, &scope, [&] { session.stop(); });
    const RemoteSession::Opened opened = session.open(choice);
    EXPECT_TRUE(opened == RemoteSession::Opened::Left || opened == RemoteSession::Opened::Failed) << int(opened);
    EXPECT_FALSE(session.running());
    EXPECT_FALSE(link.socket().isOpen());
    EXPECT_FALSE(session.connected());
}

TEST_F(Session, NothingListeningFailsQuietlyAndAReportIsShownOnce)
{
    useDeadPort();
    session.start();
    EXPECT_EQ(RemoteSession::Opened::Failed, session.open(session.choose()));
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the windows try again at the next tick";

    for (int i = 0; i < 3; ++i)
        session.reportOnce("COM1: gone");
    session.reportOnce("COM1: other");
    EXPECT_EQ((QStringList { "COM1: gone", "COM1: other" }), prompts.messages());
    session.start();
    session.reportOnce("COM1: other");
    EXPECT_EQ(3, prompts.messages().size()) << "a new start reports again";
}

} // namespace
