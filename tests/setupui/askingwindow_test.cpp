// A message belongs to the tool window whose command shows it, also right after a file dialog
// or another message closed, when a window manager has not yet made the tool window active
// again: the box is the tool window's and stands over it, not over the main window, which the
// window manager would raise over the tool window. (That the tool window is active again after
// OK needs a window manager to see: SHOT_WM=1 with the shot tool.)
#include "core/tempfolder.h"
#include "core/ui/qtprompts.h"
#include "setup/ui/frmschedule.h"
#include "setup/ui/frmsecurity.h"
#include "setup/ui/frmsetup.h"
#include "setup/ui/frmtoolgrid.h"
#include "setupshell.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Tool
{
    const char *name;
    const char *ext;
    std::function<std::unique_ptr<QWidget>(Shell &)> open;
    QByteArray unreadable; // a local copy its reader refuses; empty when it takes any bytes
    bool asksBeforeSending; // a question comes before "Download Complete"
};

enum class Step { OpenUnreadable, SaveUnderAFile, DownloadAsksTwice };

struct Row
{
    Tool tool;
    Step step;
};

std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << row.tool.name << int(row.step);
}

template <typename W> std::unique_ptr<QWidget> loaded(Shell &shell)
{
    auto window = std::make_unique<W>(shell);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->load();
    return window;
}

QByteArray linesOfX(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "x\r\n";
    return out;
}

// A box seen while a command ran: its text, the window it belongs to and the window the
// window manager is told it stands over.
struct Seen
{
    QString text;
    QWidget *owner = nullptr;
    QWindow *over = nullptr;
};

class AskingWindow : public SimulatedController, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&shell);
        main.setWindowTitle(QStringLiteral("Torvane"));
        main.resize(640, 480);
        main.show();
        qt.setMainWindow(&main);
    }

    // Answers what comes up while a command runs, as the operator does: a file dialog gets the
    // path typed into its focused box and Enter, a message its OK or Yes. After a dialog or a
    // question closed no window is active for a moment, as under a window manager that has
    // not given the focus back yet.
    void drive(const QString &path)
    {
        auto *timer = new QTimer(&main);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, path] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || busy)
                return;
            busy = true;
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // The path typed into the name box, then Open or Save pressed.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                if (auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
                    for (QAbstractButton *b : buttons->buttons())
                        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                            QTest::mouseClick(b, Qt::LeftButton);
                }
                if (dialog->isVisible())
                    dialog->reject();
                QApplication::setActiveWindow(nullptr);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << Seen { box->text(), box->parentWidget() ? box->parentWidget()->window() : nullptr,
                    box->windowHandle() ? box->windowHandle()->transientParent() : nullptr };
                QAbstractButton *go
                    = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
                const bool question = box->buttons().size() > 1;
                QTest::mouseClick(go, Qt::LeftButton);
                if (question)
                    QApplication::setActiveWindow(nullptr);
            }
            busy = false;
        });
        timer->start();
        drivers << timer;
    }

    QWidget main;
    QtPrompts qt;
    SetupShell shell { link, qt, clock };
    QList<Seen> seen;
    QList<QTimer *> drivers;
    bool busy = false;
};

TEST_P(AskingWindow, EachBoxBelongsToTheToolWindowThatAsked)
{
    const Row row = GetParam();
    std::unique_ptr<QWidget> window = row.tool.open(shell);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString ext = QString::fromLatin1(row.tool.ext);

    QString path;
    const char *button = "cmdDownload";
    switch (row.step) {
    case Step::OpenUnreadable:
        if (row.tool.unreadable.isEmpty())
            GTEST_SKIP() << "its reader takes any bytes: no file makes Open show a message";
        home.write("bad." + ext, row.tool.unreadable);
        path = home.file("bad." + ext);
        button = "cmdLoad";
        break;
    case Step::SaveUnderAFile:
        home.write("plain.txt", "a file, no folder\r\n");
        path = home.file("plain.txt") + QStringLiteral("/copy.") + ext;
        button = "cmdSaveAs";
        break;
    case Step::DownloadAsksTwice:
        // The tables ask about a table read only in part before they send it.
        if (!row.tool.asksBeforeSending && !row.tool.unreadable.isEmpty()) {
            home.write("bad." + ext, row.tool.unreadable);
            drive(home.file("bad." + ext));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdLoad")), Qt::LeftButton);
            seen.clear();
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        break;
    }
    drive(path);
    auto *command = window->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_NE(nullptr, command) << button;
    QTest::mouseClick(command, Qt::LeftButton);
    for (QTimer *t : std::as_const(drivers))
        t->stop();

    // Two boxes in a row on Download: a question, then the next question or the completion.
    const bool twice
        = row.step == Step::DownloadAsksTwice && (row.tool.asksBeforeSending || !row.tool.unreadable.isEmpty());
    ASSERT_GE(seen.size(), twice ? 2 : 1) << "no message came up";
    for (const Seen &s : std::as_const(seen)) {
        EXPECT_EQ(window.get(), s.owner) << s.text.toStdString() << ": not the tool window's box";
        EXPECT_EQ(window->windowHandle(), s.over) << s.text.toStdString();
    }
}

// For a look under a window manager (SHOT_WM=1 with the shot tool, QT_QPA_PLATFORM=xcb and
// TORVANE_SHOW_SECONDS): the second question of Security's Download stands over Security, and
// the main window stays behind it; once it is answered, Security is the active window again.
TEST_F(AskingWindow, DISABLED_ShowTheSecondQuestionOverTheToolWindow)
{
    main.setGeometry(20, 20, 1200, 800);
    std::unique_ptr<QWidget> window = loaded<frmSecurity>(shell);
    window->move(300, 200);
    window->show();
    window->activateWindow();
    int boxes = 0;
    auto *timer = new QTimer(&main);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &boxes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (++boxes == 1) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        timer->stop();
        showForScreenshot();
        box->button(QMessageBox::Cancel)->click();
    });
    timer->start();
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdDownload")), Qt::LeftButton);
    showForScreenshot();
}

const Tool tools[] = {
    { "Setup", "set", loaded<frmSetup>, linesOfX(606), true },
    { "ToolSetup", "tol", loaded<frmToolGrid>, "x\r\n", false },
    { "Security", "sec", loaded<frmSecurity>, "x\r\n", true },
    { "Events", "evt", loaded<frmPeriodicEvents>, "x\r\n", false },
    { "Shifts", "sft", loaded<frmShifts>, QByteArray(), false },
};

std::vector<Row> rows()
{
    std::vector<Row> out;
    for (const Tool &tool : tools)
        for (Step step : { Step::OpenUnreadable, Step::SaveUnderAFile, Step::DownloadAsksTwice })
            out.push_back({ tool, step });
    return out;
}

std::string rowName(const ::testing::TestParamInfo<Row> &info)
{
    static const char *const steps[] = { "OpenUnreadable", "SaveUnderAFile", "DownloadAsksTwice" };
    return std::string(info.param.tool.name) + steps[int(info.param.step)];
}

INSTANTIATE_TEST_SUITE_P(ToolWindows, AskingWindow, ::testing::ValuesIn(rows()), rowName);

} // namespace
