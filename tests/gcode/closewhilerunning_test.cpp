// Closing the job editor while one of its commands lets events run (play, the optimiser's
// selection window, a download to a controller that reads slowly): the window stays until the
// command has returned, and closes then. Before the guard each of these ended in a crash.
#include "core/ui/commandguard.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/frmoptimize.h"
#include "support/simulatedcontroller.h"
#include "tests/gcode/editorshell.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray manyLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "G01X" + QByteArray::number(i % 50) + "Y" + QByteArray::number(i % 7) + "\r\n";
    return text;
}

class CloseWhileRunning : public SimulatedController
{
protected:
    CloseWhileRunning()
        : shell(link, prompts, clock)
    {
        home.write("Torvane.ini", "[Settings]\r\nColor0=0\r\nColor1=255\r\nColor2=8421504\r\nPromptMove=0\r\n");
    }

    // The editor as the menus open it: it deletes itself when it closes.
    frmGraphicEdit *open(const QString &name, const QByteArray &bytes)
    {
        home.write(name, bytes);
        auto *editor = new frmGraphicEdit(shell);
        editor->open(home.file(name));
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        editor->drawTimer_Timer();
        return editor;
    }

    // Until the window has closed and been deleted by the event loop.
    static bool gone(const QPointer<frmGraphicEdit> &window)
    {
        return settle([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        });
    }

    EditorShell shell;
};

TEST_F(CloseWhileRunning, PlayStopsAndTheWindowClosesAfterThePass)
{
    QPointer<frmGraphicEdit> editor = open("PLAY.JOB", manyLines(400));
    editor->txtDelay->setText(QStringLiteral("0"));
    int linesWhenClosed = 0;
    bool closedAtOnce = true;
    QObject::connect(editor->txtLine, &QLineEdit::textChanged, editor, [&](const QString &line) {
        // A few lines into the play the operator closes the window.
        if (line.toInt() == 5 && linesWhenClosed == 0) {
            linesWhenClosed = 5;
            QTimer::singleShot(0, editor, [&] { closedAtOnce = editor->close(); });
        }
    });
    editor->cmdPlay->click();
    editor->drawTimer_Timer();

    ASSERT_FALSE(editor.isNull()) << "the window outlives the pass that was drawing it";
    EXPECT_EQ(5, linesWhenClosed);
    EXPECT_FALSE(closedAtOnce) << "the close is put off while the play runs";
    EXPECT_FALSE(editor->playing()) << "the close stops the play";
    EXPECT_LT(editor->current(), 400);
    EXPECT_TRUE(gone(editor)) << "the put-off close follows";
}

TEST_F(CloseWhileRunning, TheOptimiseSelectionKeepsItsEditorUntilItEnds)
{
    QPointer<frmGraphicEdit> editor = open("OPT.JOB", "G00X5Y5\r\nG01X6Y5\r\nG00X1Y1\r\nG01X2Y1\r\n");
    QPointer<frmOptimizeSelect> select;
    bool closedAtOnce = true;
    QTimer::singleShot(0, editor, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<frmOptimizeSelect *>(w); s && s->isVisible())
                select = s;
        ASSERT_FALSE(select.isNull());
        closedAtOnce = editor->close();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        // The selection window is still there to be answered: its close box ends it.
        EXPECT_TRUE(select->isVisible());
        select->close();
    });
    editor->cmdOptimize->click();

    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ("G00X5Y5\r\nG01X6Y5\r\nG00X1Y1\r\nG01X2Y1\r\n", home.read("OPT.JOB")) << "nothing was optimised";
    EXPECT_TRUE(select.isNull()) << "the selection window went with its command";
    EXPECT_TRUE(gone(editor));
}

TEST_F(CloseWhileRunning, ADownloadToASlowControllerEndsBeforeTheWindowCloses)
{
    useTcp();
    // About 24 KB read 256 bytes at a time: the transfer lets events run for a good while.
    const QByteArray job = manyLines(2000);
    sim.faults().slowReadMs = 2;
    sim.faults().slowReadBytes = 256;
    QPointer<frmGraphicEdit> editor = open("SLOW.JOB", job);
    bool closedAtOnce = true;
    bool closedDuringTransfer = false;
    QTimer::singleShot(0, editor, [&] {
        closedDuringTransfer = prompts.messages().isEmpty();
        closedAtOnce = editor->close();
    });
    editor->cmdDownload->click();

    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(closedDuringTransfer);
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    EXPECT_TRUE(gone(editor));
    EXPECT_TRUE(settle([&] { return sim.file("SLOW.JOB") == job; })) << "the controller got the whole job";
}

TEST(CommandGuard, AClosePutOffByANestedCommandFollowsOnlyTheOutermost)
{
    QWidget window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    CommandGuard guard(&window);
    window.show();
    int stops = 0;
    {
        const auto outer = guard.run([&] { ++stops; });
        {
            const auto inner = guard.run();
            EXPECT_FALSE(window.close());
            EXPECT_TRUE(guard.closePending());
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isVisible()) << "the outer command still runs";
    }
    EXPECT_EQ(1, stops);
    EXPECT_TRUE(window.isVisible()) << "not from inside the command's own function";
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(guard.closePending());
    window.show();
    EXPECT_TRUE(window.close()) << "with nothing running a close is a close";
}

TEST(CommandGuard, APutOffCloseSaysSoInTheMainWindowsStatusBar)
{
    // The window inside a main window, and a window of its own beside one.
    for (const bool inside : { true, false }) {
        QMainWindow main;
        auto *window = new QWidget(inside ? &main : nullptr, inside ? Qt::Widget : Qt::Window);
        std::unique_ptr<QWidget> own(inside ? nullptr : window);
        if (inside)
            main.setCentralWidget(window);
        window->setWindowTitle("Job Editor");
        main.show();
        window->show();
        CommandGuard guard(window);
        {
            const auto running = guard.run();
            EXPECT_FALSE(window->close());
            EXPECT_EQ("Job Editor closes when the work under way ends", main.statusBar()->currentMessage()) << inside;
        }
        QCoreApplication::processEvents();
    }
}

} // namespace
