#include "dataserver/dataserver.h"
#include "dataserver/dsnotifier.h"
#include "dataserver/ui/frmds.h"
#include "dataserver/ui/qtnotifier.h"
#include "dsharness.h"
#include "support/temphome.h"

#include <QApplication>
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
    DataServer server(DsConfig{}, &notifier);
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
    EXPECT_EQ(3, w.List1->count());

    QTest::mouseClick(w.cmdClear, Qt::LeftButton);
    EXPECT_FALSE(home.exists("DSSUM.TXT"));
    ASSERT_EQ(1, w.List1->count());
    EXPECT_EQ("No summary data.", w.List1->item(0)->text());
}

// The server keeps serving while a message is up: notify shows the box and returns at once.
TEST(QtNotifier, ShowsMessagesWithoutBlocking)
{
    QWidget owner;
    QtNotifier notifier(&owner);
    notifier.notify("Socket Error: one");
    notifier.notify("12 bytes stuck in output buffer");
    QStringList shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->isVisible())
            continue;
        EXPECT_EQ(Qt::NonModal, box->windowModality()) << box->text().toStdString();
        shown << box->text();
        box->close();
    }
    shown.sort();
    EXPECT_EQ((QStringList{"12 bytes stuck in output buffer", "Socket Error: one"}), shown);
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}
