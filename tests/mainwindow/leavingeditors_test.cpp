// One table over every editor the main window registers: each kind opens a sample file, makes
// each kind of edit its window offers, and then tries each way out against each answer to the
// save question. Yes writes the file, No leaves it byte for byte, Cancel and Escape keep the
// window and the edit. A kind registered without a row fails the check.
#include "core/settings.h"
#include "core/ui/editorregistry.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/namedfilewindow.h"
#include "dataserver/ui/frmdataserver.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "process/ui/frmentrytable.h"
#include "production/ui/frmproduction.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"
#include "symbols/ui/fontcellview.h"
#include "symbols/ui/frmdm.h"
#include "symbols/ui/frmfontedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using Answer = Prompts::Answer;

// wayName() uses the value as an index, so a new way needs its name at the same place there, a
// case in the test's switch and an entry in the instantiation at the end.
enum class Way { Exit, CloseBox, MainExit, Open, Upload };
// Cancel and Escape are separate inputs with the same expected outcome. The order must match the
// names in replyName().
enum class Reply { Yes, No, Cancel, Escape };

const char *wayName(Way w)
{
    static const char *names[] = { "Exit", "CloseBox", "MainExit", "Open", "Upload" };
    return names[int(w)];
}

const char *replyName(Reply r)
{
    static const char *names[] = { "Yes", "No", "Cancel", "Escape" };
    return names[int(r)];
}

// Declared ahead because Edit and Row hold functions that take the test, while the test itself is
// defined after them.
class LeavingEditors;

// One kind of edit a window offers, made as the operator makes it.
struct Edit
{
    // Shown in the trace of a failure, since all edits of a row run within one test.
    const char *name;
    // Gets the running test for its prompts, home and controller, and the window to work on. It
    // must leave the window with an unsaved change.
    std::function<void(LeavingEditors &, QWidget &)> make;
};

// An editor kind: how its window opens on its sample, which file Yes writes (asked for in the
// save dialog where the kind asks where), its edits and its Open, where it has one.
struct Row
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    FileKind kind;
    // Called once per edit. It has to write its sample files again, because an earlier round may
    // have saved over them, and it returns null if the window did not come up.
    std::function<QWidget *(LeavingEditors &)> open;
    // Named relative to the home folder. The test reads it before the edit and again after the
    // window was left, to see whether it was written.
    QString file;
    bool saveAsks = false;
    QList<Edit> edits;
    // Replaces the window's content by another file (the window's Open or its list), or none.
    std::function<void(LeavingEditors &, QWidget &)> openOther;
    // The window's Upload replaces its content by the controller's copy (not where the
    // controller's copy is the file Yes writes).
    bool uploads = false;
    // The window has an Exit button (cmdCancel); without one it is left by its close box.
    bool exits = true;
};

// Runs one row, one way out and one reply per test; the row is given by its index in rows(). The
// static helpers send real focus, key and mouse events, so an edit reaches the window by the route
// an operator's input takes. They use fatal checks, which leave just the helper, so the test asks
// HasFatalFailure() after an edit.
class LeavingEditors : public SimulatedController, public ::testing::WithParamInterface<std::tuple<int, Way, Reply>>
{
public:
    using SimulatedController::home;
    using SimulatedController::prompts;
    using SimulatedController::settle;
    using SimulatedController::sim;

    void SetUp() override { useTcp(); }

    // Called by the test for each edit rather than from SetUp(), so that no window or unsaved
    // change is carried from one edit to the next.
    void startMain()
    {
        main = std::make_unique<frmMain>(false);
        connectMainWindow(*main);
        main->load();
        main->show();
        main->activateWindow();
        // Keys go to the active window, so nothing may be typed before the activation has arrived.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // The window in front with the focus in it.
    static void activate(QWidget &w)
    {
        QWidget *top = w.window();
        // A window inside the MDI area cannot be activated by itself: its frame is made the
        // current one there, and the top-level window around it is activated.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget())) {
            sub->mdiArea()->setActiveSubWindow(sub);
            top = sub->window();
        }
        top->activateWindow();
        // Not qWaitForWindowActive: a window of the main window's counts as active with it
        // before its own activation has arrived, and keys sent then reach the main window.
        EXPECT_TRUE(QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }));
    }

    // Shows the page of a tabbed or stacked window that holds the control.
    static void reveal(QWidget *control)
    {
        // Climbs from the control to the top and turns each stacked page on the way to the front,
        // so nested pages come up as well. A QTabWidget keeps its pages in an inner
        // QStackedWidget, and going through the tab widget keeps its tab bar in step.
        for (QWidget *w = control; w; w = w->parentWidget()) {
            if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
                stack->setCurrentWidget(w);
                if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
            }
        }
    }

    // Keys to the named control, through the focus widget.
    static void type(QWidget &window, const char *control, const QString &keys)
    {
        auto *box = window.findChild<QWidget *>(QLatin1String(control));
        ASSERT_NE(nullptr, box) << control;
        // A control on a hidden page cannot take the focus, so its page is shown and its window
        // activated before setFocus(). With empty keys the function does no more than give the
        // control the focus, which callers use before sending special keys.
        reveal(box);
        activate(window);
        box->setFocus();
        ASSERT_EQ(box, QApplication::focusWidget()) << control;
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }

    // The named button pressed with the space bar once it has the focus, as the operator tabs to
    // it; a button that takes no focus is clicked.
    static void click(QWidget &window, const char *button)
    {
        auto *b = window.findChild<QAbstractButton *>(QLatin1String(button));
        ASSERT_NE(nullptr, b) << button;
        reveal(b);
        activate(window);
        b->setFocus();
        // The mouse click lands half the button's height from its left edge, for example at (10,
        // 10) when it is 20 high. That hits the indicator of a check box even when the widget is
        // much wider than its text.
        if (QApplication::focusWidget() == b)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
    }

    // Keys typed into a grid's cell through its cell editor.
    static void typeInCell(QWidget &window, int row, int column, const QString &keys)
    {
        auto *grid = window.findChild<QTableView *>(QStringLiteral("grid"));
        ASSERT_NE(nullptr, grid);
        reveal(grid);
        activate(window);
        // Row and column are those of the model. In the grids used here the data begins at row 1.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QWidget *box = QApplication::focusWidget();
        // A single click must open the cell editor. Without this check the keys would go to
        // whatever had the focus.
        ASSERT_TRUE(qobject_cast<QLineEdit *>(box)) << "the cell editor has the focus";
        QTest::keyClicks(box, keys);
        // Return commits the cell. With empty keys the call just enters and leaves the cell, which
        // callers use to make its row the current one before Delete.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    std::unique_ptr<frmMain> main;
};

// --- the kinds --------------------------------------------------------------------------------

// A named-file kind: A and B, the sample or saved from "<NEW>" in the kind's window, which then
// shows A.
Row named(const char *name, FileKind kind, const QString &ext, QList<Edit> edits, const QByteArray &sample = {})
{
    Row r;
    r.name = name;
    r.kind = kind;
    r.file = QStringLiteral("A.") + ext;
    // The lambdas run long after this function has returned, so they capture their values by copy.
    r.open = [kind, ext, sample](LeavingEditors &t) -> QWidget * {
        // With a sample, both files are written before the window opens. B exists so that the list
        // has another entry to move to.
        for (const QString &file : { QStringLiteral("B."), QStringLiteral("A.") }) {
            if (!sample.isEmpty())
                t.home.write(file + ext, sample);
        }
        auto *w = qobject_cast<NamedFileWindow *>(t.main->editors().open(*t.main, kind, QString()));
        EXPECT_NE(nullptr, w);
        // The test stops on a null window, so the failed cast is reported there and nothing below
        // is run on it.
        if (!w)
            return nullptr;
        // Without a sample, the window writes both files itself: each is started as <NEW> and
        // saved under the name queued for the save dialog. This way the file has whatever form the
        // kind gives to an empty document.
        for (const QString &file : { QStringLiteral("B."), QStringLiteral("A.") }) {
            if (!sample.isEmpty())
                break;
            w->openOn(QStringLiteral("<NEW>"));
            t.prompts.chooseFile(t.home.file(file + ext));
            w->cmdSave->click();
        }
        // Opening A again gives an unchanged document, so the save question later on can come only
        // from the edit.
        w->openOn(QStringLiteral("A.") + ext);
        EXPECT_FALSE(w->document().changed());
        return w;
    };
    r.edits = std::move(edits);
    // The list's next entry, picked with the keyboard.
    r.openOther = [ext](LeavingEditors &t, QWidget &w) {
        // The cast relies on open() above, which returns nothing but a NamedFileWindow or null.
        auto &window = static_cast<NamedFileWindow &>(w);
        ASSERT_EQ(QStringLiteral("A.") + ext, window.cmbFile->currentText());
        // Gives the list the focus without typing. Down then moves from A to the next entry, which
        // replaces the window's content and so must ask first.
        t.type(w, "cmbFile", {});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    };
    return r;
}

// A table editor on its entry "A"; the controller's tables are fetched as the window opens.
Row table(const char *name, FileKind kind, const char *controllerFile, const QByteArray &bytes, const char *valueBox,
    const char *deleteButton)
{
    Row r;
    r.name = name;
    r.kind = kind;
    // Pumps are kept in a file in the home folder and saved there without asking. The other tables
    // come from the controller, so Save has to ask for a file.
    const bool local = kind == FileKind::Pumps;
    // For Default.cap the extension cap is taken after the first dot, which gives Saved.cap as the
    // file that Yes writes.
    r.file = local ? QString::fromLatin1(controllerFile)
                   : QStringLiteral("Saved.") + QString::fromLatin1(controllerFile).section('.', 1);
    r.saveAsks = !local;
    r.open = [=](LeavingEditors &t) -> QWidget * {
        if (local) {
            t.home.write(QLatin1String(controllerFile), bytes);
        } else {
            t.sim.putFile(QLatin1String(controllerFile), bytes);
            // The target already exists with other content, so No can be checked as leaving it
            // byte for byte and Yes as replacing it. The second file is the one that Load takes in
            // openOther().
            t.home.write(r.file, "old\r\n");
            t.home.write(QStringLiteral("Other.") + r.file.section('.', 1), bytes);
        }
        // The path argument names the entry to show; A is the first field of the sample line.
        return t.main->editors().open(*t.main, kind, QStringLiteral("A"));
    };
    // Shared by the three tables, which differ only in the names of the value box and the delete
    // button.
    r.edits = {
        { "typed value", [valueBox](LeavingEditors &t, QWidget &w) { t.type(w, valueBox, QStringLiteral("7")); } },
        { "Delete", [deleteButton](LeavingEditors &t, QWidget &w) { t.click(w, deleteButton); } },
    };
    // Pumps get neither Upload nor Open, so the test skips both ways for them.
    r.uploads = !local;
    if (!local) {
        r.openOther = [other = QStringLiteral("Other.") + r.file.section('.', 1)](LeavingEditors &t, QWidget &w) {
            t.prompts.chooseFile(t.home.file(other));
            t.click(w, "cmdLoad");
        };
    }
    return r;
}

// A machine file fetched from the controller as its window opens; Save asks where.
Row machine(const char *name, FileKind kind, const char *controllerFile, const QByteArray &bytes, const QString &ext,
    QList<Edit> edits)
{
    Row r;
    r.name = name;
    r.kind = kind;
    r.file = QStringLiteral("Saved.") + ext;
    r.saveAsks = true;
    r.open = [=](LeavingEditors &t) -> QWidget * {
        // Put on the simulated controller before the window opens, because the window fetches it
        // then. Several kinds pass empty bytes and start from an empty file.
        t.sim.putFile(QLatin1String(controllerFile), bytes);
        // Old content for Yes to replace and for No to leave untouched, as in table().
        t.home.write(QStringLiteral("Saved.") + ext, "old\r\n");
        t.home.write(QStringLiteral("Other.") + ext, bytes);
        QWidget *w = t.main->editors().open(*t.main, kind, QString());
        return w;
    };
    r.edits = std::move(edits);
    r.uploads = true;
    r.openOther = [ext](LeavingEditors &t, QWidget &w) {
        t.prompts.chooseFile(t.home.file(QStringLiteral("Other.") + ext));
        t.click(w, "cmdLoad");
    };
    return r;
}

QByteArray setupSample()
{
    // Not a fatal check: those return without a value, which a function returning QByteArray
    // cannot do.
    QFile file(TestPaths::data("/setup/canonical.set"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Sets neither openOther nor uploads, so this row is run for Exit, the close box and the main
// window's exit.
Row gcodeJob()
{
    Row r;
    r.name = "GcodeJob";
    r.kind = FileKind::GcodeJob;
    r.file = QStringLiteral("A.JOB");
    r.open = [](LeavingEditors &t) -> QWidget * {
        t.home.write(QStringLiteral("A.JOB"), "G00X0Y0\r\nG01X1Y1\r\n");
        return t.main->editors().open(*t.main, FileKind::GcodeJob, t.home.file(QStringLiteral("A.JOB")));
    };
    r.edits = {
        { "typed line",
            [](LeavingEditors &t, QWidget &w) {
                // Focuses the text without typing. The cursor then goes to the end and a new line
                // is begun, so the typed code is added after the sample's two lines.
                t.type(w, "txtJob", {});
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G01X9Y9"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } },
        { "Offset",
            [](LeavingEditors &t, QWidget &w) {
                // The offset dialog is modal: it is answered from the event loop it runs, once
                // it is up.
                auto *poll = new QTimer(&w);
                // The poll is started before the button is pressed, since the press does not
                // return until the dialog closes. It looks every 10 ms and does nothing until a
                // modal window is up.
                QObject::connect(poll, &QTimer::timeout, poll, [poll] {
                    QWidget *dialog = QApplication::activeModalWidget();
                    if (!dialog)
                        return;
                    // Stopped before the boxes are filled, so that a further tick cannot fill them
                    // a second time.
                    poll->stop();
                    poll->deleteLater();
                    for (const char *box : { "txtX", "txtY" }) {
                        auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(box));
                        edit->setFocus();
                        QTest::keyClicks(edit, QStringLiteral("2"));
                    }
                    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                });
                poll->start(10);
                t.click(w, "cmdOffsetFile");
            } },
    };
    return r;
}

// The Jog and Teach viewer, as its menu item opens it; its work is the job the controller
// teaches, which Yes saves under the name the controller sent.
Row jogAndTeach()
{
    Row r;
    r.name = "JogAndTeach";
    // Shares its kind with the job editor's row. The window is opened through the menu and not the
    // registry, so the kind plays no part in opening it.
    r.kind = FileKind::GcodeJob;
    r.file = QStringLiteral("PART1.JOB");
    r.open = [](LeavingEditors &t) -> QWidget * {
        t.main->mnuGraphicJogAndTeach->trigger();
        // The menu item returns no window, so the viewer is found by its title among the visible
        // top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == QLatin1String("Jog and Teach Viewer"))
                return w;
        }
        return nullptr;
    };
    r.edits = { { "taught job", [](LeavingEditors &t, QWidget &) {
                     // The controller can teach only once the window has connected, so the
                     // connection is waited for first. The job named PART1 is what Yes later
                     // writes to PART1.JOB.
                     ASSERT_TRUE(t.settle([&] { return t.sim.connectionCount() >= 1; }));
                     ASSERT_EQ(1, t.sim.teachJob("PART1", { "G00X0Y0", "G01X1Y1" }));
                     // The job has arrived only when this message is shown. The test clears the
                     // messages after the edit, so it does not get in the way of the save
                     // question.
                     ASSERT_TRUE(t.settle([&] { return t.prompts.messages().contains("Jog and Teach Complete"); }));
                 } } };
    return r;
}

// The top-level window of type T that is showing.
template <typename T> T *showingWindow()
{
    // Returns the first match, or null when none is visible, which the callers check.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// The Data Matrix editor of the menu's Edit, on A.DM; the menu's Edit again takes B.DM.
Row dataMatrix()
{
    Row r;
    r.name = "DataMatrix";
    r.kind = FileKind::DataMatrix;
    r.file = QStringLiteral("A.DM");
    r.open = [](LeavingEditors &t) -> QWidget * {
        // The generator beside the program, as installed: Yes draws the symbol it saves.
        QFile::copy(TestPaths::install("/Gemlar"), t.home.file("Gemlar"));
        // The two files differ only in their text, AAA and BBB. They are written anew for each
        // edit, which undoes a save made in the round before.
        t.home.write("A.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nAAA@ENDDM@");
        t.home.write("B.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nBBB@ENDDM@");
        t.prompts.chooseFile(t.home.file("A.DM"));
        t.main->mnuDataMatrixEdit->trigger();
        frmDM *w = showingWindow<frmDM>();
        // The null test comes first, so a missing window is reported as a failure and not
        // dereferenced.
        EXPECT_TRUE(w && !w->changed());
        return w;
    };
    r.edits = {
        { "typed input", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtInput", QStringLiteral("Z")); } },
        { "density pick",
            [](LeavingEditors &t, QWidget &w) {
                t.type(w, "cmbDensity", {});
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } },
        { "Reverse", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkReverse"); } },
        { "typed spacing", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtSpacing", QStringLiteral("5")); } },
    };
    // Does not use the window it is given: the menu item is triggered again, and the test expects
    // the window already open to stay visible and take the other file.
    r.openOther = [](LeavingEditors &t, QWidget &) {
        t.prompts.chooseFile(t.home.file("B.DM"));
        t.main->mnuDataMatrixEdit->trigger();
    };
    return r;
}

// The font editor on A.FNT (a font as installed); Save As asks where.
Row fontEditor()
{
    Row r;
    r.name = "Font";
    r.kind = FileKind::Font;
    r.file = QStringLiteral("A.FNT");
    r.saveAsks = true;
    // Without an Exit button the Exit way is skipped, and after Cancel the test closes this window
    // directly.
    r.exits = false;
    r.open = [](LeavingEditors &t) -> QWidget * {
        // The installed font is only read. The edits are made on copies in the home folder, so Yes
        // never writes to the installed one.
        QFile installed(TestPaths::install("/FONT1.fnt"));
        EXPECT_TRUE(installed.open(QIODevice::ReadOnly));
        const QByteArray bytes = installed.readAll();
        for (const char *name : { "A.FNT", "Other.FNT" })
            t.home.write(name, bytes);
        auto *w = qobject_cast<frmFontEdit *>(t.main->editors().open(*t.main, FileKind::Font, t.home.file("A.FNT")));
        EXPECT_TRUE(w && !w->editor().changed());
        return w;
    };
    // A stroke: two clicks of the left button on the character's grid.
    const auto stroke = [](LeavingEditors &t, QWidget &w) {
        // The cast relies on open() above, which returns only a frmFontEdit or null.
        auto &editor = static_cast<frmFontEdit &>(w);
        t.activate(w);
        const QRect area = editor.pic->rect();
        QTest::mouseClick(editor.pic, Qt::LeftButton, {}, area.center());
        // The second point is placed by the size of the grid, so the stroke has a length at other
        // window sizes too: an area of 600 by 400 gives an offset of 100 and 50.
        QTest::mouseClick(editor.pic, Qt::LeftButton, {}, area.center() + QPoint(area.width() / 6, area.height() / 8));
        // Two clicks that draw nothing would leave no edit to ask about, so this stops the round
        // early.
        ASSERT_TRUE(editor.editor().changed());
    };
    r.edits = {
        { "stroke", stroke },
        { "Clear", [](LeavingEditors &t, QWidget &w) { t.click(w, "cmdClear"); } },
    };
    r.openOther = [](LeavingEditors &t, QWidget &w) {
        t.prompts.chooseFile(t.home.file("Other.FNT"));
        t.click(w, "cmdOpen");
    };
    return r;
}

// Configure Data Server on the global texts (Global.csv), one line of them in its boxes.
Row dataServerConfig()
{
    Row r;
    r.name = "DataServerConfig";
    // The window is opened by its menu item, so this kind is not used to open it.
    r.kind = FileKind::TextJob;
    r.file = QStringLiteral("Global.csv");
    r.open = [](LeavingEditors &t) -> QWidget * {
        t.home.write("Global.csv", "\"a\",\"b\",\"c\",\"d\"\r\n");
        // Set before the menu item is triggered, so that the window comes up on the global texts
        // in the file just written.
        modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("GlobalDS"), QStringLiteral("1"));
        t.main->mnuDataServerConfig->trigger();
        auto *w = showingWindow<frmDataServer>();
        EXPECT_TRUE(w && !w->edited());
        return w;
    };
    // The box names carry their index in parentheses, and findChild() takes that as part of the
    // plain name.
    r.edits = { { "typed text", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtData(1)", QStringLiteral("Z")); } } };
    return r;
}

// Manage Production on A.PRD, opened with its Open; Save asks where.
Row production()
{
    Row r;
    r.name = "Production";
    r.kind = FileKind::Production;
    r.file = QStringLiteral("A.PRD");
    r.saveAsks = true;
    r.open = [](LeavingEditors &t) -> QWidget * {
        // Two products of eight fields each. The job files they name are created below.
        const QByteArray rows = "\"A\",\"S\",\"A.JOB\",\"A.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n"
                                "\"B\",\"\",\"B.JOB\",\"\",\"\",\"\",\"\",\"\"\r\n";
        for (const char *name : { "A.PRD", "Other.PRD" })
            t.home.write(name, rows);
        for (const char *name : { "A.JOB", "B.JOB" })
            t.home.write(name, "G00X0Y0\r\n");
        // This is the controller's copy, which Upload brings into the window in place of the
        // edited content.
        t.sim.putFile(QStringLiteral("DEFAULT.PRD"), rows);
        t.main->mnuProductionManage->trigger();
        frmProduction *w = showingWindow<frmProduction>();
        if (!w)
            return nullptr;
        t.prompts.chooseFile(t.home.file("A.PRD"));
        t.click(*w, "cmdLoad");
        // One row more than the file has products, so these are at rows 1 and 2, which is where
        // the edits below reach them.
        EXPECT_EQ(3, w->grid->model()->rowCount());
        EXPECT_FALSE(w->changed());
        return w;
    };
    r.edits = {
        { "typed cell", [](LeavingEditors &t, QWidget &w) { t.typeInCell(w, 1, 0, QStringLiteral("Z")); } },
        // Add opens the new row's first cell: what is typed next names the product.
        { "Add",
            [](LeavingEditors &t, QWidget &w) {
                // No Return follows the typed letter, so the text is still in the open cell editor
                // when the window is left and has to be kept or saved from there.
                t.click(w, "cmdAdd");
                ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("N"));
            } },
        { "Delete",
            [](LeavingEditors &t, QWidget &w) {
                // Empty keys: the cell is entered and left, which makes the second product the
                // current row for Delete.
                t.typeInCell(w, 2, 0, {});
                t.click(w, "cmdDelete");
            } },
    };
    // Loads a file with the same rows. The question is raised by the edit that would be lost, not
    // by a difference between the files.
    r.openOther = [](LeavingEditors &t, QWidget &w) {
        t.prompts.chooseFile(t.home.file("Other.PRD"));
        t.click(w, "cmdLoad");
    };
    r.uploads = true;
    return r;
}

const std::vector<Row> &rows()
{
    // Built once, on first use. Making the rows opens no window, since the work is in lambdas that
    // run later, so the table can also be used while the tests are being registered.
    static const std::vector<Row> all = [] {
        const QByteArray setup = setupSample();
        std::vector<Row> r {
            named("Pressure", FileKind::Pressure, QStringLiteral("PRE"),
                { { "Maximum Time", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtMax", QStringLiteral("5")); } },
                    { "typed cell", [](LeavingEditors &t, QWidget &w) { t.typeInCell(w, 1, 1, QStringLiteral("7")); } },
                    { "Add",
                        [](LeavingEditors &t, QWidget &w) {
                            // The sample has three points, at rows 1 to 3, so the added one is row
                            // 4. Its time of 40 lies after the last sample time of 30.
                            t.click(w, "cmdAdd");
                            t.typeInCell(w, 4, 0, QStringLiteral("40"));
                            t.typeInCell(w, 4, 1, QStringLiteral("6"));
                        } },
                    { "Delete",
                        [](LeavingEditors &t, QWidget &w) {
                            // Makes the second point, 10,7, the current row so that Delete has a
                            // row to remove.
                            t.typeInCell(w, 2, 0, {});
                            t.click(w, "cmdDelete");
                        } },
                    { "Adjust All", [](LeavingEditors &t, QWidget &w) { t.click(w, "cmdAdjust"); } } },
                "30\r\n\r\n\r\n\r\n\r\n\r\n0,5\r\n10,7\r\n30,5\r\n"),
            named("Fill", FileKind::Fill, QStringLiteral("FIL"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtQuantity", QStringLiteral("7")); } },
                    { "check box", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkWait"); } } }),
            named("Panel", FileKind::Panel, QStringLiteral("PAN"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtWidth", QStringLiteral("7")); } },
                    { "typed level",
                        [](LeavingEditors &t, QWidget &w) { t.typeInCell(w, 3, 1, QStringLiteral("9")); } },
                    { "level button", [](LeavingEditors &t, QWidget &w) { t.click(w, "cmdDown"); } },
                    { "Mirror", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkMirror"); } } }),
            named("Target", FileKind::Target, QStringLiteral("TGT"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtFid1x", QStringLiteral("7")); } } }),
            named("Fixture", FileKind::Fixture, QStringLiteral("FIX"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtOffsetX", QStringLiteral("7")); } },
                    { "Template", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkTemplate"); } } }),
            named("Pallet", FileKind::Pallet, QStringLiteral("PAL"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtRows", QStringLiteral("7")); } },
                    { "Custom", [](LeavingEditors &t, QWidget &w) { t.click(w, "optCustom"); } } }),
            table("Pumps", FileKind::Pumps, "Default.pmp", "A,cc,2500\r\n", "txtUnits", "cmdDeletePump"),
            table("Caps", FileKind::Cap, "Default.cap", "A,5,1,1,1,1\r\n", "txtTorque", "cmdDeleteCap"),
            table("Scales", FileKind::Scale, "Default.sca", "A,1,2,3,ok,no,0\r\n", "txtWeight", "cmdDeleteScale"),
            machine("Setup", FileKind::Setup, "DEFAULT.SET", setup, QStringLiteral("set"),
                { { "typed box",
                    [](LeavingEditors &t, QWidget &w) {
                        // Selects the present value first, so that 2000 replaces it instead of
                        // being added to it.
                        t.type(w, "txtSettings(0)", {});
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000"));
                    } } }),
            machine("ToolSetup", FileKind::Tools, "DEFAULT.TOL", {}, QStringLiteral("tol"),
                { { "typed cell",
                    [](LeavingEditors &t, QWidget &w) { t.typeInCell(w, 1, 1, QStringLiteral("Pen")); } } }),
            machine("Security", FileKind::Security, "DEFAULT.SEC", {}, QStringLiteral("sec"),
                { { "typed box", [](LeavingEditors &t, QWidget &w) { t.type(w, "txtJobName", QStringLiteral("J")); } },
                    { "key box", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkKeypad(3)"); } } }),
            machine("PeriodicEvents", FileKind::Events, "DEFAULT.EVT", {}, QStringLiteral("evt"),
                { { "check box", [](LeavingEditors &t, QWidget &w) { t.click(w, "chkEnablePeriodicEvents"); } },
                    { "Add", [](LeavingEditors &t, QWidget &w) { t.click(w, "cmdAdd"); } } }),
            machine("Shifts", FileKind::Shifts, "DEFAULT.SFT", {}, QStringLiteral("sft"),
                { { "Add", [](LeavingEditors &t, QWidget &w) { t.click(w, "cmdAdd"); } } }),
            gcodeJob(),
            dataMatrix(),
            fontEditor(),
            // Windows outside the registry that hold work of their own.
            jogAndTeach(),
            production(),
            dataServerConfig(),
        };
        return r;
    }();
    return all;
}

// Kinds whose registered window holds no changed work of its own.
const std::map<FileKind, const char *> &elsewhere()
{
    // The text is the reason why a kind needs no row. A kind listed here passes the check below
    // without being tested.
    static const std::map<FileKind, const char *> kinds {
        { FileKind::Raster, "the raster import converts a picture and holds no edits" },
    };
    return kinds;
}

TEST(LeavingEditorsTable, EveryRegisteredKindHasARow)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmMain main(false);
    connectMainWindow(main);
    // Goes through what connectMainWindow() registered. A kind passes if a row has it or
    // elsewhere() excuses it, so registering a new editor without either makes this fail.
    for (FileKind kind : main.editors().kinds()) {
        const bool listed = std::any_of(rows().begin(), rows().end(), [kind](const Row &r) { return r.kind == kind; });
        EXPECT_TRUE(listed || elsewhere().count(kind))
            << "no row for the editor of " << FileKinds::info(kind).extension.toStdString();
    }
}

// Opens, edits and leaves the row's window once for each of its edits, then checks the question,
// the window and the file. Combinations the window does not offer are reported as skipped.
TEST_P(LeavingEditors, TheAnswerDecidesAndNothingElse)
{
    const auto [index, way, reply] = GetParam();
    const Row &row = rows()[index];
    if (way == Way::Exit && !row.exits)
        GTEST_SKIP() << row.name << " has no Exit";
    if (way == Way::Open && !row.openOther)
        GTEST_SKIP() << row.name << " has no Open";
    if (way == Way::Upload && !row.uploads)
        GTEST_SKIP() << row.name << " has no Upload over another file";
    for (const Edit &edit : row.edits) {
        SCOPED_TRACE(edit.name);
        // Answers left unused in the round before would otherwise be taken by this round's
        // dialogs.
        prompts.forgetPrepared();
        startMain();
        // Becomes null by itself when the window is deleted, so the checks after leaving can tell
        // a deleted window from one still open.
        QPointer<QWidget> window = row.open(*this);
        ASSERT_TRUE(window);
        // Read after open(), which writes the sample, and before the edit. For a table from the
        // controller this is the old content of the Saved file.
        const QByteArray before = home.read(row.file);
        edit.make(*this, *window);
        // A fatal failure inside an edit leaves only the helper it happened in, so it is checked
        // here before the window is used further.
        if (HasFatalFailure())
            return;
        // Drops what was shown while opening and editing, so that only the messages of the way out
        // are judged.
        prompts.clear();

        // Queued before openOther() adds its own file, so the save dialog takes this name first
        // and the open dialog takes the next.
        if (reply == Reply::Yes && row.saveAsks)
            prompts.chooseFile(home.file(row.file));
        switch (reply) {
        case Reply::Yes:
            prompts.answer(Answer::Yes);
            break;
        case Reply::No:
            prompts.answer(Answer::No);
            break;
        case Reply::Cancel:
            prompts.answer(Answer::Cancel);
            break;
        case Reply::Escape:
            prompts.pressEscape();
            break;
        }
        switch (way) {
        case Way::Exit:
            click(*window, "cmdCancel");
            break;
        case Way::CloseBox:
            // The close box of an MDI child belongs to the frame around it, so the frame is closed
            // where there is one.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            else
                window->close();
            break;
        case Way::MainExit:
            // Closing the main window must raise the same question for an editor that holds an
            // edit.
            main->close();
            break;
        case Way::Open:
            row.openOther(*this, *window);
            break;
        case Way::Upload:
            click(*window, "cmdUpload");
            break;
        }
        // Windows closed with deleteLater() are destroyed here, before the checks, since no event
        // loop would do it in between.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList messages = prompts.messages();
        ASSERT_FALSE(messages.isEmpty()) << "the edit asks before it is dropped";
        EXPECT_TRUE(messages.first().startsWith("Do you want to save")) << messages.first().toStdString();
        // Further messages are allowed, but the question itself may come just once. A second one
        // would mean that two steps of the same way out both ask.
        EXPECT_EQ(1, messages.filter(QRegularExpression(QStringLiteral("^Do you want to save"))).size())
            << "one question: " << messages.join(" | ").toStdString();
        // Open and Upload replace the content and keep the window whatever the reply. The three
        // other ways keep it only on Cancel or Escape: the close box with No gives false, Open
        // with No gives true.
        const bool stays = way == Way::Open || way == Way::Upload || reply == Reply::Cancel || reply == Reply::Escape;
        EXPECT_EQ(stays, window && window->isVisible()) << messages.join(" | ").toStdString();
        if (reply == Reply::Yes)
            EXPECT_NE(before, home.read(row.file)) << "Yes writes the file";
        else
            EXPECT_EQ(before, home.read(row.file)) << "the file stays byte for byte";
        if (way == Way::MainExit) {
            // The main window and the editor share one outcome: they both close or they both stay.
            EXPECT_EQ(stays, main->isVisible()) << "Cancel stops the exit";
        }

        // A window that stays open could still have lost its edit, so the second half leaves it
        // again with Yes and looks for the change in the file.
        if (reply == Reply::Cancel || reply == Reply::Escape) {
            // The edit is still there: saving it now writes it.
            prompts.clear();
            // On Open the file queued by openOther() was not used after a Cancel. It has to go, or
            // the save dialog would take it as the place to save.
            prompts.forgetPrepared();
            if (row.saveAsks)
                prompts.chooseFile(home.file(row.file));
            prompts.answer(Answer::Yes);
            if (row.exits)
                click(*window, "cmdCancel");
            else
                window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(window && window->isVisible()) << "Yes closes the window";
            EXPECT_NE(before, home.read(row.file)) << "the kept edit was saved";
        }
        prompts.forgetPrepared();
        // Answers for questions that windows still holding changes may ask as the main window
        // closes. Unused ones are dropped at the start of the next round.
        for (int i = 0; i < 4; ++i)
            prompts.answer(Answer::No);
        main->close();
        // Assigning a new window in startMain() would build it before the old one is destroyed, so
        // the old one is removed here first.
        main.reset();
    }
}

std::vector<int> rowIndices()
{
    // The tests are parameterised by index because a Row holds functions; the index is its
    // position in rows(), which does not change during a run.
    std::vector<int> out;
    for (int i = 0; i < int(rows().size()); ++i)
        out.push_back(i);
    return out;
}

// Combines each row with five ways and four replies, which is 20 tests a row and 400 for the 20
// rows, the skipped ones included.
INSTANTIATE_TEST_SUITE_P(Editors, LeavingEditors,
    ::testing::Combine(::testing::ValuesIn(rowIndices()),
        ::testing::Values(Way::Exit, Way::CloseBox, Way::MainExit, Way::Open, Way::Upload),
        ::testing::Values(Reply::Yes, Reply::No, Reply::Cancel, Reply::Escape)),
    [](const ::testing::TestParamInfo<std::tuple<int, Way, Reply>> &info) {
        // Builds names such as Pressure_Exit_Yes, so a single combination can be picked with a
        // test filter.
        return std::string(rows()[std::get<0>(info.param)].name) + "_" + wayName(std::get<1>(info.param)) + "_"
            + replyName(std::get<2>(info.param));
    });

} // namespace
