#include "dataserver/dataserver.h"
#include "dataserver/dsnotifier.h"
#include "dataserver/messagelog.h"
#include "dataserver/ui/frmds.h"
#include "dsharness.h"
#include "support/fakeclock.h"
#include "support/temphome.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(frmDS, ShowsTheLastRequestAndClearsTheSummary)
{
    TempHome home;
    home.write("DSSUM.TXT", "b,X.TJB,2\r\na,Y.TJB,1\r\n");
    home.write("P.TJB", variableLine("x") + "\r\n");
    home.write("P.csv", "\"SN %%01.1%%\"\r\n");
    RecordingNotifier notifier;
    DataServer server(DsConfig {}, &notifier);
    ASSERT_TRUE(server.listen(0));
    frmDS w(&server);
    w.show();
    EXPECT_EQ("Torvane Data Server", w.windowTitle());
    EXPECT_EQ("0", w.txtCount->text());
    EXPECT_EQ("IP               JOB            COUNT", w.labTitle->text());
    ASSERT_EQ(2, w.List1->count());
    EXPECT_EQ("a                Y.TJB          1", w.List1->item(0)->text());

    EXPECT_TRUE(isCompleteReply(request(server.serverPort(), "DSGET P.TJB\n")));
    EXPECT_EQ("127.0.0.1", w.txtIp->text());
    EXPECT_EQ("P.TJB", w.txtJob->text());
    EXPECT_EQ("1", w.txtCount->text());
    EXPECT_FALSE(w.txtTime->text().isEmpty());
    EXPECT_EQ("VText#1 - SN %%01.1%%\nVText#2 - Not Used\nVText#3 - Not Used\nVText#4 - Not Used\n",
        w.txtVtext->toPlainText());
    // The summary is written beside the replies, on the server's file thread; the waits are
    // guards against a hung server, not time-outs the test relies on.
    for (int waited = 0; w.List1->count() != 3 && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(3, w.List1->count());

    QTest::mouseClick(w.cmdClear, Qt::LeftButton);
    for (int waited = 0; w.List1->count() != 1 && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_FALSE(home.exists("DSSUM.TXT"));
    ASSERT_EQ(1, w.List1->count());
    EXPECT_EQ("No summary data.", w.List1->item(0)->text());
}

// The server keeps serving while messages come: they go into the window's one list, the
// newest few hundred, and no box or window opens for any of them.
TEST(frmDS, MessagesGoToOneBoundedListWithoutBlocking)
{
    TempHome home;
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 7, 9)));
    MessageLog log(300);
    DataServer server(DsConfig {}, &log);
    frmDS w(&server, &log);
    w.show();
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    log.notify("Socket Error: one\r\ntwo");
    ASSERT_EQ(1, w.lstMessages->count());
    EXPECT_EQ("10:07:09 Socket Error: one two", w.lstMessages->item(0)->text());

    // As many clients leaving during their replies as once opened 909 windows.
    for (int i = 0; i < 1000; ++i)
        log.notify(QStringLiteral("DownloadFileTcp-The remote host closed the connection #%1").arg(i));
    ASSERT_EQ(300, w.lstMessages->count());
    EXPECT_EQ(log.lines(), [&] {
        QStringList shown;
        for (int i = 0; i < w.lstMessages->count(); ++i)
            shown << w.lstMessages->item(i)->text();
        return shown;
    }());
    EXPECT_TRUE(w.lstMessages->item(0)->text().endsWith("#700"));
    EXPECT_TRUE(w.lstMessages->item(299)->text().endsWith("#999"));
    EXPECT_EQ(windowsBefore, int(QApplication::topLevelWidgets().size()));
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());

    QTest::mouseClick(w.cmdClearMessages, Qt::LeftButton);
    EXPECT_EQ(0, w.lstMessages->count());
    EXPECT_TRUE(log.lines().isEmpty());
}

// Every caption shows whole in the font in use, and no box covers its caption.
TEST(frmDS, CaptionsAreNeverCut)
{
    TempHome home;
    RecordingNotifier notifier;
    DataServer server(DsConfig {}, &notifier);
    frmDS w(&server);
    w.show();
    const QList<QPair<QLabel *, QWidget *>> pairs { { w.Label1, w.txtTime }, { w.Label2, w.txtIp },
        { w.Label3, w.txtJob }, { w.Label4, w.txtVtext }, { w.Label5, w.txtCount } };
    for (const auto &[label, box] : pairs) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), box->x()) << label->text().toStdString();
        EXPECT_LE(box->geometry().right(), w.Frame1->width()) << label->text().toStdString();
    }
    // The date box holds a long date and time whole.
    const QString stamp = QStringLiteral("Wednesday, 28 September 2022 23:59:59");
    EXPECT_GE(w.txtTime->width(), w.txtTime->fontMetrics().horizontalAdvance(stamp));
}
