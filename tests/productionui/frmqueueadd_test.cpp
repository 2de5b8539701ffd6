// The queue add window: its grid built from the queue settings, typing and importing rows,
// the Setup tab, and Add to Queue against the simulated controller.
#include "production/ui/frmqueueadd.h"

#include "core/files.h"
#include "core/settings.h"
#include "core/ui/gridcelleditor.h"
#include "support/dmshell.h"
#include "support/screenshot.h"
#include "support/simulatedcontroller.h"
#include "support/typetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Builds the queue add window from settings, fills its grid by typing or importing, and checks
// what the Setup tab writes and which lines the simulated controller queues. window() makes the
// window on its first call, and grid(), child() and typeInto() go through it, so settings that
// shape the grid have to be written before any of them is used, or be followed by
// InitQueueAddGrid(). Grid row 0 holds the column titles and the last row is an empty one for new
// entries, so n data rows make n + 2 rows.
class QueueAddWindow : public SimulatedController
{
protected:
    QueueAddWindow()
        : shell(link, prompts, clock)
    { }

    // The window, made after the test has written its settings.
    frmQueueAdd &window()
    {
        if (!m_window) {
            m_window = std::make_unique<frmQueueAdd>(shell);
            m_window->show();
        }
        return *m_window;
    }
    QTableWidget &grid() { return *window().grid(); }
    QStringList rowText(int row)
    {
        QStringList out;
        for (int c = 0; c < grid().columnCount(); ++c) {
            const QTableWidgetItem *item = grid().item(row, c);
            out << (item ? item->text() : QString());
        }
        return out;
    }
    static void queueSetting(const QString &key, const QString &value)
    {
        // Goes to the [QueueSettings] section, where a column's title as the key holds its
        // default, and Disable put before the title hides the column.
        modMain::WriteSetting(QStringLiteral("QueueSettings"), key, value);
    }
    // Opens the cell's editor and types into it, through the line edit inside it if the editor is
    // a combo box. Column numbers count the columns shown, so they shift when one is disabled. A
    // missing editor ends this helper with a failure, but the calling test runs on.
    void typeInto(int row, int column, const QString &text)
    {
        grid().setCurrentCell(row, column);
        window().cellEditor().open();
        QWidget *editor = window().cellEditor().visibleEditor();
        ASSERT_NE(nullptr, editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            typeText(combo->lineEdit(), text);
        else
            typeText(editor, text);
    }
    template <typename T> T *child(const char *name) { return window().findChild<T *>(QString::fromLatin1(name)); }

    DmShell shell;

private:
    std::unique_ptr<frmQueueAdd> m_window;
};

// The full set in grid order. With none disabled, a title's place here is the column number the
// tests use: Job is 2 and After is 8.
const QStringList kAllTitles
    = { "Count", "Fixture", "Job", "V Text #1", "V Text #2", "V Text #3", "V Text #4", "Before", "After" };

} // namespace

TEST_F(QueueAddWindow, OpensWithEveryColumnAndTypingGrowsTheGridWithDefaults)
{
    queueSetting("Count", "1");
    queueSetting("After", "M30");
    EXPECT_EQ(QStringLiteral("Queue Add Job(s)"), window().windowTitle());
    ASSERT_EQ(2, grid().rowCount());
    EXPECT_EQ(kAllTitles, rowText(0));
    EXPECT_EQ(QStringList(9, QString()), rowText(1)) << "the new-entry row starts empty";
    const double dpi = window().logicalDpiX();
    // Widths are given in twips, 1440 to the inch: at 96 dots per inch 600 make 40 pixels and 2400
    // make 160, with one pixel allowed for rounding.
    EXPECT_NEAR(600 * dpi / 1440, grid().columnWidth(0), 1);
    EXPECT_NEAR(2400 * dpi / 1440, grid().columnWidth(8), 1);

    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    // The first text in the new-entry row turns it into a data row, fills its other cells from the
    // defaults and puts a new empty row below it.
    ASSERT_EQ(3, grid().rowCount());
    EXPECT_EQ(QStringList({ "1", "", "PART1.TJB", "", "", "", "", "", "M30" }), rowText(1));

    // The combo box over Fixture and Job lists the folder's files upper-cased after an empty entry.
    home.write("plate.fix", "x");
    home.write("B.FIX", "x");
    home.write("part1.tjb", "x");
    home.write("A.JOB", "x");
    grid().setCurrentCell(1, 1);
    window().cellEditor().open();
    // The same combo box serves both columns and is filled anew when a cell opens, so this pointer
    // is used again for the Job cell below.
    QComboBox *combo = window().cellEditor().list();
    ASSERT_EQ(combo, window().cellEditor().visibleEditor());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(QStringList({ "", "B.FIX", "PLATE.FIX" }), items);
    grid().setCurrentCell(1, 2);
    window().cellEditor().open();
    items.clear();
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(QStringList({ "", "A.JOB", "PART1.TJB" }), items);
    EXPECT_EQ(QStringLiteral("PART1.TJB"), combo->currentText());
}

TEST_F(QueueAddWindow, AddToQueueSendsEveryRowAndEmptiesTheGrid)
{
    useTcp();
    // With Fixture hidden the later columns move up: 0 is Count, 1 is Job and 2 is V Text #1. The
    // hidden fixture is still sent, taken from its default.
    queueSetting("DisableFixture", "1");
    queueSetting("Fixture", "PLATE.FIX");
    typeInto(1, 0, QStringLiteral("3"));
    typeInto(1, 1, QStringLiteral("PART1.TJB"));
    typeInto(1, 2, QStringLiteral("A1"));
    typeInto(2, 0, QStringLiteral("1.5"));
    typeInto(2, 1, QStringLiteral("B.JOB"));
    ASSERT_EQ(4, grid().rowCount());

    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(QStringLiteral("Job(s) successfully queued"), prompts.lastMessage());
    ASSERT_EQ(2, sim.queue().size());
    const QByteArray who = modMain::LocalComputerName().toLatin1() + ',' + modMain::LocalUserName().toLatin1();
    // Computer and user name lead the line, then count, fixture and job without quotes, then the
    // four texts, Before and After in quotes, even when empty.
    EXPECT_EQ(who + ",3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"", sim.queue().at(0).line);
    EXPECT_EQ(who + ",1.5,PLATE.FIX,B.JOB,\"\",\"\",\"\",\"\",\"\",\"\"", sim.queue().at(1).line);
    EXPECT_EQ(2, grid().rowCount()) << "the queued rows are gone";
}

TEST_F(QueueAddWindow, LeavingWithRowsNotQueuedAsksAndNoKeepsThem)
{
    // Each way out, answered: No (Enter's answer) keeps the window and the rows, Yes leaves.
    const struct
    {
        const char *way;
        std::function<void(frmQueueAdd &)> leave;
    } ways[] = {
        { "Escape", [](frmQueueAdd &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); } },
        { "Exit", [](frmQueueAdd &w) { QTest::mouseClick(w.findChild<QPushButton *>("cmdExit"), Qt::LeftButton); } },
        { "close box", [](frmQueueAdd &w) { w.close(); } },
    };
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    // Closes the editor and moves the focus to the grid, so that Escape is aimed at the window and
    // not at an open cell.
    window().cellEditor().hide();
    grid().setFocus();
    ASSERT_EQ(3, grid().rowCount());
    // The answer is No in these rounds, which keeps the window open, so one window with one row
    // serves all three ways out.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        prompts.clear();
        prompts.pressEnter();
        way.leave(window());
        ASSERT_EQ(1, prompts.shown().size());
        const ScriptedPrompts::Shown &asked = prompts.shown().first();
        EXPECT_EQ(QStringLiteral("1 row(s) have not been added to the queue. Leave without adding them?"), asked.text);
        EXPECT_EQ(Prompts::Answer::No, asked.defaultButton);
        EXPECT_EQ(Prompts::Answer::No, asked.escapeButton);
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(QStringLiteral("PART1.TJB"), rowText(1).at(2));
    }
    // Yes comes last because it closes the window; the typed row is dropped without being queued.
    prompts.answer(Prompts::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(sim.queue().isEmpty());

    // With nothing typed the window closes without a question.
    auto empty = std::make_unique<frmQueueAdd>(shell);
    empty->show();
    prompts.clear();
    QTest::mouseClick(empty->findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(QueueAddWindow, ABadRowOrAFailureKeepsTheGrid)
{
    useSerial();
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(QStringLiteral("Nothing to queue"), prompts.lastMessage());

    typeInto(1, 0, QStringLiteral("0"));
    typeInto(1, 2, QStringLiteral("J.TJB"));
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(QStringLiteral("Count must be 1 or greater"), prompts.lastMessage());
    EXPECT_EQ(3, grid().rowCount());

    // A valid count lets the row pass the check made before sending, so the next failure is the
    // controller's silence.
    typeInto(1, 0, QStringLiteral("2"));
    sim.faults().silent = true;
    child<QPushButton>("cmdAdd")->click();
    // A missing reply does not tell whether the command arrived, so the message warns against
    // queueing twice, and the rows stay for the operator to decide.
    EXPECT_EQ(QStringLiteral("Queue Error: the controller did not finish its reply, so it is not known whether the "
                             "job(s) were queued. Look in Queue > View before adding them again.\r\n\r\n"
                             "Timeout waiting for controller."),
        prompts.lastMessage());
    EXPECT_EQ(3, grid().rowCount());
    EXPECT_EQ(QStringLiteral("2"), rowText(1).at(0));
    EXPECT_TRUE(child<QPushButton>("cmdAdd")->isEnabled());
}

TEST_F(QueueAddWindow, ImportFillsTheShownColumnsInOrder)
{
    struct Case
    {
        const char *what;
        bool countDisabled;
        QByteArray file;
        QList<QStringList> rows; // data rows as the grid shows them
    };
    const QStringList blank7(6, QString());
    // Fields go to the shown columns from the left, and the defaults fill what the file leaves
    // out, here After with M30. Commas split even inside quotes: "a,b" becomes a and b, which
    // pushes c from V Text #2 to V Text #3.
    const Case cases[] = {
        { "three fields, the rest defaults", false, "2,PLATE.FIX,PART1.TJB\r\n",
            { { "2", "PLATE.FIX", "PART1.TJB", "", "", "", "", "", "M30" } } },
        { "quoted comma moves the rest right", false, "1,F,J,\"a,b\",c\r\n",
            { { "1", "F", "J", "a", "b", "c", "", "", "M30" } } },
        { "no final line end, empty lines skipped", false, "\r\n1,F,J\n\n\r\n4,G,K",
            { { "1", "F", "J", "", "", "", "", "", "M30" }, { "4", "G", "K", "", "", "", "", "", "M30" } } },
        { "Count disabled: the first field is the fixture", true, "PLATE.FIX,PART1.TJB,v1\n",
            { { "PLATE.FIX", "PART1.TJB", "v1", "", "", "", "", "M30" } } },
    };
    for (const Case &c : cases) {
        queueSetting("After", "M30");
        queueSetting("DisableCount", c.countDisabled ? "1" : "0");
        home.write("rows.csv", c.file);
        prompts.chooseFile(home.file("rows.csv"));
        // From the second case on the window already exists, so the grid has to be rebuilt to take
        // up the DisableCount value just written.
        window().InitQueueAddGrid();
        child<QPushButton>("cmdImport")->click();
        EXPECT_EQ(QStringLiteral("Open File"), prompts.shown().last().request.title) << "as every other open dialog";
        ASSERT_EQ(c.rows.size() + 2, grid().rowCount()) << c.what;
        for (int r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(c.rows[r], rowText(r + 1)) << c.what;
        EXPECT_EQ(QString(), rowText(grid().rowCount() - 1).join(QString())) << c.what << ": the new-entry row";
    }

    // A file that cannot be read leaves the grid empty and says nothing.
    prompts.clear();
    prompts.chooseFile(home.file("missing.csv"));
    child<QPushButton>("cmdImport")->click();
    // The last case left a data row in the grid, so two rows here mean that even a failed import
    // empties it.
    EXPECT_EQ(2, grid().rowCount());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(QueueAddWindow, SetupTabLoadsWarnsAndSavesTheColumns)
{
    home.write("PART.JOB", "x");
    home.write("Torvane.ini",
        "[Settings]\r\nComPort=1\r\n[QueueSettings]\r\nJob=part.job\r\nPrintDate / Time=0\r\n"
        "DisableV Text #4=\r\n[Machines]\r\nM1=10.0.0.8\r\n");
    window().findChild<QTabBar *>("TabStrip1")->setCurrentIndex(1);
    EXPECT_TRUE(child<QWidget>("fraSetup")->isVisible());
    EXPECT_FALSE(child<QWidget>("fraAdd")->isVisible());
    // The folder has PART.JOB, yet part.job is reported, so the names are compared with their
    // case. The text stays in the combo box all the same.
    EXPECT_EQ(QStringList({ "Warning: Job [part.job] not found" }), prompts.messages());
    EXPECT_EQ(QStringLiteral("part.job"), child<QComboBox>("cmbJob")->currentText());
    EXPECT_FALSE(child<QCheckBox>("chkVText4")->isChecked());

    // A ticked box disables its column, so these two write DisableCount=1 and DisableJob=1 and
    // take both columns out of the grid checked at the end.
    child<QCheckBox>("chkCount")->setChecked(true);
    child<QCheckBox>("chkJob")->setChecked(true);
    child<QLineEdit>("txtVText1")->setText(QStringLiteral("a,\"b\""));
    child<QComboBox>("cmbJob")->setCurrentIndex(1); // PART.JOB
    child<QPushButton>("cmdSave")->click();

    const QByteArray ini = home.read("Torvane.ini");
    // Keys already in the file are rewritten in place and the lines around them keep their order;
    // keys new to it go into this section, ahead of [Machines].
    EXPECT_TRUE(ini.startsWith("[Settings]\r\nComPort=1\r\n[QueueSettings]\r\nJob=PART.JOB\r\n"
                               "PrintDate / Time=0\r\nDisableV Text #4=0\r\n"))
        << ini.constData();
    EXPECT_TRUE(ini.endsWith("[Machines]\r\nM1=10.0.0.8\r\n")) << ini.constData();
    for (const char *line :
        { "DisableCount=1\r\n", "DisableJob=1\r\n", "DisableFixture=0\r\n", "V Text #1=a,\"b\"\r\n" })
        EXPECT_TRUE(ini.contains(line)) << line;

    window().findChild<QTabBar *>("TabStrip1")->setCurrentIndex(0);
    // Going back to the first tab shows the grid built from the saved settings, now without Count
    // and Job.
    EXPECT_EQ(
        QStringList({ "Fixture", "V Text #1", "V Text #2", "V Text #3", "V Text #4", "Before", "After" }), rowText(0));
    EXPECT_EQ(2, grid().rowCount());
    EXPECT_EQ(1, prompts.messages().size()) << "the warning is shown each time the tab is, nothing else";
}

TEST_F(QueueAddWindow, TypedNamesAndEnterLeaveTheCellsAsTyped)
{
    home.write("PLATE.FIX", "x");
    home.write("PART1.TJB", "x");
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    ASSERT_EQ(QStringLiteral("PART1.TJB"), grid().item(1, 2)->text());

    // The fixture typed as the operator types it: keys to the focused control, "PL" completed.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(1, 1)).center());
    ASSERT_EQ(window().cellEditor().list(), window().cellEditor().visibleEditor());
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(nullptr, focus);
    // PL is enough because the combo box completes it to PLATE.FIX, the sole fixture in the
    // folder; Return then accepts the completed name.
    QTest::keyClicks(focus, QStringLiteral("PL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(QStringLiteral("PLATE.FIX"), grid().item(1, 1)->text());
    EXPECT_EQ(QStringLiteral("PART1.TJB"), grid().item(1, 2)->text()) << "the fixture is no job";
    EXPECT_EQ(2, grid().currentColumn()) << "Enter goes on to the Job cell";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("PART1.TJB"), grid().item(1, 2)->text()) << "Enter in the Job cell keeps the job";

    // A name typed into the filled Job cell replaces it, as in every grid; Enter keeps it.
    home.write("LABEL.TJB", "x");
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(1, 2)).center());
    ASSERT_EQ(window().cellEditor().list(), window().cellEditor().visibleEditor());
    // The old text has to be selected when the cell opens, or the typed name would be mixed with
    // PART1.TJB instead of replacing it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LABEL.TJB"));
    EXPECT_EQ(QStringLiteral("LABEL.TJB"), grid().item(1, 2)->text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("LABEL.TJB"), grid().item(1, 2)->text()) << "Enter keeps the typed job";
    EXPECT_EQ(3, grid().currentColumn());
}

TEST_F(QueueAddWindow, WideningWidensTheGridButNotItsHeight)
{
    window().resize(window().size());
    const QSize before = grid().size();
    window().resize(window().width() + 200, window().height() + 100);
    // The 200 pixels added to the window's width go to the grid in full, while the 100 added to
    // its height leave the grid alone. The button checked below keeps its place when the window
    // grows either way.
    EXPECT_EQ(before.width() + 200, grid().width());
    EXPECT_EQ(before.height(), grid().height());
    const QPoint button = child<QPushButton>("cmdAdd")->pos();
    window().resize(window().width() + 50, window().height() + 50);
    EXPECT_EQ(button, child<QPushButton>("cmdAdd")->pos());
}

TEST_F(QueueAddWindow, DISABLED_Show)
{
    home.write("PLATE.FIX", "x");
    queueSetting("Count", "1");
    queueSetting("Before", "G28");
    typeInto(1, 1, QStringLiteral("PLATE.FIX"));
    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    typeInto(1, 3, QStringLiteral("SN 0001"));
    typeInto(2, 2, QStringLiteral("LOGO.TJB"));
    // Typed after the job, so it replaces the default count of 1 that the row received when its
    // job was entered.
    typeInto(2, 0, QStringLiteral("25"));
    typeInto(3, 2, QStringLiteral("PART2.JOB"));
    typeInto(3, 3, QStringLiteral("LOT 17"));
    grid().setCurrentCell(3, 1);
    window().cellEditor().open();
    // TORVANE_SHOW_TAB=1 shows the Setup tab instead.
    if (qEnvironmentVariableIntValue("TORVANE_SHOW_TAB") == 1)
        window().findChild<QTabBar *>("TabStrip1")->setCurrentIndex(1);
    showForScreenshot();
}

TEST_F(QueueAddWindow, ACharacterTheControllerCannotStoreIsRefusedAndNothingIsSent)
{
    useTcp();
    typeInto(1, 0, QStringLiteral("1"));
    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    // Windows-1252 has the euro sign but not the omega, so the message below names the omega
    // alone.
    typeInto(1, 3, QStringLiteral("\u03A9-ring \u20AC5"));
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(QStringLiteral("V Text #1 holds \"\u03A9\", which the controller cannot store"), prompts.lastMessage());
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Job(s) successfully queued")));
    EXPECT_TRUE(sim.allReceived().isEmpty()) << "nothing reaches the controller";
    EXPECT_TRUE(sim.queue().isEmpty());
    EXPECT_EQ(QStringLiteral("\u03A9-ring \u20AC5"), rowText(1).at(3)) << "the row stays to be mended";
}

TEST_F(QueueAddWindow, WindowsCharactersReachTheControllerAsTheirBytes)
{
    useTcp();
    typeInto(1, 0, QStringLiteral("1"));
    typeInto(1, 2, QStringLiteral("PART1.TJB"));
    typeInto(1, 3, QStringLiteral("\u201C\u20AC5\u201D \u2013 ok"));
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(QStringLiteral("Job(s) successfully queued"), prompts.lastMessage());
    ASSERT_EQ(1, sim.queue().size());
    // The bytes are Windows-1252 in hexadecimal: 93 and 94 are the curly quotes, 80 the euro sign
    // and 96 the dash. The literal is split after \x80 because the digit 5 would otherwise be read
    // as part of the escape.
    EXPECT_TRUE(sim.queue().at(0).line.endsWith(",PART1.TJB,\"\x93\x80"
                                                "5\x94 \x96 ok\",\"\",\"\",\"\",\"\",\"\""))
        << sim.queue().at(0).line.toStdString();
}
