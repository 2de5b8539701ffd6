// Every window the menus and the editor registry reach, opened at the sizes operators use and
// looked at control by control: nothing cut, every caption whole, every button reachable.
#include "windowcheck.h"

#include "core/filekind.h"
#include "core/ui/editorregistry.h"
#include "core/ui/placement.h"
#include "core/ui/qtprompts.h"
#include "gcode/ui/frmpreview.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <iostream>
#include <optional>

namespace {

// The screens the check runs on: the main window at its first-start size on a large screen,
// and maximised on a small one.
struct Screen
{
    const char *name;
    QSize size;
    bool maximised;
};

const Screen screens[] = {
    { "FirstStart", { 1600, 1000 }, false },
    { "Screen1024x768", { 1024, 768 }, true },
};

// A window to open: a menu item by its name, or a file kind's editor through the registry.
struct WindowRow
{
    QString item;
    std::optional<FileKind> kind;
    int screen = 0;
};

void PrintTo(const WindowRow &row, std::ostream *os)
{
    *os << row.item.toStdString() << " on " << screens[row.screen].name;
}

// Items that open no window and act outside the program: leaving it, starting and stopping the
// data server program.
const QStringList noWindow { QStringLiteral("mnuFileExit"), QStringLiteral("mnuDataServerStart"),
    QStringLiteral("mnuDataServerStop") };

void collectItems(const QList<QAction *> &actions, QStringList &names)
{
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu())
            collectItems(a->menu()->actions(), names);
        else if (a->isEnabled() && !a->objectName().isEmpty() && !noWindow.contains(a->objectName()))
            names << a->objectName();
    }
}

// The decoder beside the program, as an installation that has it: the menus then offer the
// decode window.
void installDecoder(const TempHome &home)
{
    QFile::copy(TestPaths::install("/Orlidex"), home.file(QStringLiteral("Orlidex")));
}

// One row per menu item of a freshly started main window and per kind in its editor registry,
// on each screen.
std::vector<WindowRow> rows()
{
    std::vector<WindowRow> out;
    TempHome home;
    home.write(QStringLiteral("Torvane.ini"), "[Settings]\r\nEnableProduction=1\r\n");
    installDecoder(home);
    ScriptedPrompts prompts;
    QStringList names;
    std::vector<FileKind> kinds;
    {
        frmMain main(false);
        connectMainWindow(main);
        main.load();
        collectItems(main.menuBar()->actions(), names);
        for (int k = 0; k <= static_cast<int>(FileKind::Production); ++k) {
            if (main.editors().has(static_cast<FileKind>(k)))
                kinds.push_back(static_cast<FileKind>(k));
        }
    }
    for (int s = 0; s < int(std::size(screens)); ++s) {
        for (const QString &name : std::as_const(names))
            out.push_back({ name, std::nullopt, s });
        for (FileKind kind : kinds)
            out.push_back({ QStringLiteral("Editor") + FileKinds::info(kind).extension.toUpper(), kind, s });
    }
    return out;
}

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

class WindowCheck : public SimulatedController, public ::testing::WithParamInterface<WindowRow>
{
protected:
    void SetUp() override
    {
        useTcp();
        setting(QStringLiteral("EnableProduction"), QStringLiteral("1"));
        // Files for the windows that open one: an open dialog is answered with the file of its
        // kind where there is one.
        QFile font(TestPaths::data("/fonts/SEG16.fnt"));
        ASSERT_TRUE(font.open(QIODevice::ReadOnly));
        home.write(QStringLiteral("SEG16.fnt"), font.readAll());
        home.write(QStringLiteral("PART.JOB"), "G90\r\nG00 X0 Y0\r\nG01 X1 Y1\r\nM30\r\n");
        installDecoder(home);
        ASSERT_TRUE(QFileInfo(home.file(QStringLiteral("Orlidex"))).isExecutable());
    }
    void TearDown() override { Prompts::install(&prompts); }

    // Answers the open dialog of a viewer with its file, once; true when it did. Elsewhere a
    // file picked starts work (a transfer, an optimisation) rather than a window.
    bool answer(QFileDialog *dialog)
    {
        static const QMap<QString, QString> viewers { { QStringLiteral("mnuFontView"), QStringLiteral("SEG16.fnt") },
            { QStringLiteral("mnuGraphicView"), QStringLiteral("PART.JOB") } };
        const QString file = viewers.value(GetParam().item);
        if (answered || file.isEmpty() || dialog->acceptMode() != QFileDialog::AcceptOpen)
            return false;
        answered = true;
        // Typed into the name box, as the operator would.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(home.file(file));
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    }
    bool answered = false;

    // The row on its own screen, in a start of this program with that screen.
    void runOnItsScreen()
    {
        const Screen &screen = screens[GetParam().screen];
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TORVANE_TEST_SCREEN"),
            QStringLiteral("%1x%2").arg(screen.size.width()).arg(screen.size.height()));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Earlier tests may have left this start of the program in a folder since removed.
        child.setWorkingDirectory(QCoreApplication::applicationDirPath());
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name()) });
        ASSERT_TRUE(child.waitForFinished(120000)) << "the check did not end";
        const QByteArray output = child.readAll();
        EXPECT_EQ(0, child.exitCode()) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
};

TEST_P(WindowCheck, EveryControlShowsWholeAndEveryButtonIsReachable)
{
    const WindowRow &row = GetParam();
    const Screen &screen = screens[row.screen];
    if (screenSize() != screen.size) {
        runOnItsScreen();
        return;
    }
    // As the program does at start: every window kept on the screen. (This start of the test
    // program runs window checks alone.)
    Placement::install(*qApp);
    frmMain main(false);
    connectMainWindow(main);
    main.load();
    // The program's own boxes and dialogs, the file dialog's preview pane among them.
    QtPrompts qtPrompts;
    qtPrompts.setMainWindow(&main);
    qtPrompts.setFileDialogCompanion(frmPreview::companion());
    Prompts::install(&qtPrompts);
    if (screen.maximised)
        main.showMaximized();
    else
        main.show();
    QApplication::processEvents();
    if (!screen.maximised) {
        ASSERT_EQ(QSize(1000, 533), main.size()) << "the first-start size";
    }

    QStringList faults;
    QSet<QWidget *> looked;
    QStringList names; // of the windows looked at, for the report
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const auto lookAt = [&](QWidget *window) {
        if (looked.contains(window))
            return;
        looked.insert(window);
        QApplication::processEvents();
        int shown = 0;
        for (const QWidget *w : window->findChildren<QWidget *>())
            shown += w->isVisible() ? 1 : 0;
        names << QStringLiteral("%1 \"%2\" (%3 controls shown)")
                     .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle())
                     .arg(shown);
        if (shown == 0)
            faults << QStringLiteral("%1: shows no control at all").arg(window->objectName());
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window)) {
            const QRect area(main.mdiArea->viewport()->mapToGlobal(QPoint(0, 0)), main.mdiArea->viewport()->size());
            const QRect frame(sub->mapToGlobal(QPoint(0, 0)), sub->size());
            if ((frame & area) != frame)
                faults << QStringLiteral("%1: the child window lies outside the document area").arg(sub->windowTitle());
            if (sub->widget())
                faults << checkWindow(sub->widget(), area);
        } else {
            if ((window->frameGeometry() & available) != window->frameGeometry())
                faults << QStringLiteral("%1: the window's frame lies outside the screen").arg(window->objectName());
            faults << checkWindow(window, available);
        }
    };

    const QList<QWidget *> topBefore = QApplication::topLevelWidgets();
    const QList<QMdiSubWindow *> subBefore = main.mdiArea->subWindowList();
    // A window shown modally is looked at and closed as soon as it is up.
    QTimer modal;
    modal.setInterval(20);
    QObject::connect(&modal, &QTimer::timeout, &modal, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // Looked at already and still up (its answer refused): it goes.
        const bool again = looked.contains(w);
        if (!again)
            lookAt(w);
        if (auto *files = qobject_cast<QFileDialog *>(w); files && !again) {
            // The preview pane switched on, and each of its views: the dialog stays whole.
            for (const char *option : { "chkPreview", "optGCode", "optGraphic" }) {
                if (auto *button = files->findChild<QAbstractButton *>(QLatin1String(option));
                    button && button->isVisible()) {
                    button->click();
                    QApplication::processEvents();
                    faults << checkWindow(files, available);
                }
            }
            if (answer(files))
                return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    });
    modal.start();

    if (row.kind) {
        main.editors().open(main, *row.kind, QString());
    } else {
        auto *item = main.findChild<QAction *>(row.item);
        ASSERT_NE(nullptr, item);
        item->trigger();
    }
    settle([] { return QApplication::activeModalWidget() == nullptr; });

    for (QMdiSubWindow *sub : main.mdiArea->subWindowList()) {
        if (!subBefore.contains(sub) && sub->isVisible())
            lookAt(sub);
    }
    QList<QPointer<QWidget>> opened;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!topBefore.contains(w) && w->isVisible() && w != &main) {
            lookAt(w);
            opened << w;
        }
    }
    // Until here a box that a tab asks (the warning before the advanced settings) is answered.
    modal.stop();
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\nin the windows "
                                  << names.join(QStringLiteral(", ")).toStdString();
    if (qEnvironmentVariableIsSet("TORVANE_WINDOW_CHECK_LIST"))
        std::cout << "windows: " << names.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const QPointer<QWidget> &w : std::as_const(opened)) {
        if (w)
            w->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenusAndEditors, WindowCheck, ::testing::ValuesIn(rows()), [](const ::testing::TestParamInfo<WindowRow> &info) {
        return (info.param.item + QLatin1Char('_') + QLatin1String(screens[info.param.screen].name)).toStdString();
    });

} // namespace
