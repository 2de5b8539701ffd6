/*
 * Tests the machine setup window from its tabs and captions down to the lines of the file it
 * exchanges with a simulated controller, and checks where the Tool Setup window is placed. Most
 * tests set the scene first (a file in the simulator, a setting, a dead port), then call open,
 * since the window loads while opening. Scripted prompts supply answers and file names, and record
 * the messages shown. The later fixtures build on the same window test: one repeats the captions
 * for several unit settings, the others work the cell editor of the tool-change grid by mouse and
 * keyboard.
 */
#include "keyrun.h"
#include "setupshell.h"

#include "core/ui/placement.h"
#include "setup/setupeditor.h"
#include "setup/ui/frmtoolgrid.h"
#include "support/qtprinters.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// Taken from SetupChecks and not written out, so a change of the wording there needs no change
// here.
const QString Advanced = SetupChecks::advancedWarningText();

TEST_F(SetupWindowTest, EachTabShowsExactlyItsFrames)
{
    open();
    const QStringList captions { "Speeds", "Settings", "Commands", "Tool Chg", "Vision", "Barcode", "Rotary",
        "Calibrate Tool", "Park", "Functions", "Tracking", "Edge Finder", "Encoder", "PWM", "GPIO", "Marker Probe",
        "Advanced" };
    auto *tabs = control<QTabBar>(QStringLiteral("TabStrip1"));
    ASSERT_EQ(17, tabs->count());
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    EXPECT_EQ(captions, shown);

    // Every frame a tab names: the 26 frames and the five pages.
    QStringList all;
    // The names are gathered over all tabs, so that below a frame is also checked on the tabs
    // where it must stay hidden.
    for (const SetupChecks::Tab &tab : SetupChecks::tabs())
        all << tab.shows;
    ASSERT_EQ(31, all.size());
    // A few rows written out, so a mistake in the table itself shows.
    EXPECT_EQ(QStringList({ "fraSettings", "fraDataServer", "fraHomeControl", "fraJoystickControl", "fraPumpFill",
                  "fraPortSettings", "fraPressure" }),
        SetupChecks::tabs()[1].shows);
    EXPECT_EQ(QStringList({ "fraZTrack", "fraProbe" }), SetupChecks::tabs()[10].shows);

    // Tabs are numbered from 1 in the window and from 0 in the table, hence tab - 1. With 17 tabs
    // and 31 names this makes 527 checks.
    for (int tab = 1; tab <= 17; ++tab) {
        window->selectTab(tab);
        EXPECT_EQ(tab, window->selectedTab());
        for (const QString &name : all) {
            QWidget *frame = control<QWidget>(name);
            ASSERT_NE(nullptr, frame);
            // isVisible is true only when the parents are shown too, so this relies on the window
            // being on screen.
            EXPECT_EQ(SetupChecks::tabs()[tab - 1].shows.contains(name), frame->isVisible())
                << "tab " << tab << ", " << name.toStdString();
        }
    }
    // isHidden tells whether the page itself was hidden, not whether a parent hides it. Tab 17 is
    // the selected one at this point.
    EXPECT_TRUE(control<QWidget>(QStringLiteral("ucSpeeds1"))->isHidden() == false);
}

TEST_F(SetupWindowTest, AdvancedTabWarnsEveryTime)
{
    open();
    // Drops whatever the opening reported, so that only the warnings are counted.
    prompts.clear();
    window->selectTab(17);
    // Leaving and coming back must warn a second time: two entries into tab 17 give two messages.
    window->selectTab(2);
    window->selectTab(17);
    ASSERT_EQ(QStringList({ Advanced, Advanced }), prompts.messages());
    EXPECT_EQ(QStringLiteral("Warning!!!"), prompts.shown()[0].title);
    EXPECT_TRUE(control<QWidget>(QStringLiteral("ucAdvanced1"))->isVisible()) << "the page stays after the box";
}

TEST_F(SetupWindowTest, OpeningWithADeadLinkGivesEmptyFields)
{
    // Must precede open, as the window tries to load from the controller while it opens.
    useDeadPort();
    frmSetup &w = open();
    EXPECT_EQ(QStringLiteral("Setup - Default"), w.windowTitle());
    ASSERT_EQ(1, prompts.messages().size()) << "the link's own failure only";
    EXPECT_EQ(1, w.selectedTab());
    EXPECT_EQ(QString(), control<QLineEdit>(QStringLiteral("txtVersion"))->text());
    EXPECT_EQ(QString(), control<QLineEdit>(QStringLiteral("txtProbeTolerance"))->text());
    EXPECT_EQ(QString(), control<QLineEdit>(QStringLiteral("txtSettings(0)"))->text());
    // A combo box without a loaded value stands on its first entry, 0, and not on -1, which would
    // be no selection.
    EXPECT_EQ(0, control<QComboBox>(QStringLiteral("cboVisionPort"))->currentIndex());
    EXPECT_EQ(0, control<QComboBox>(QStringLiteral("cmbFKey(9)"))->currentIndex());
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("chkSetToolOne"))->isChecked()) << "ticked at design time";
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("optV1"))->isChecked());
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkAutoRun"))->isChecked());
    // The Advanced page's own starting values.
    EXPECT_EQ(QStringLiteral("10"), control<QLineEdit>(QStringLiteral("txtVoltage"))->text());
    EXPECT_EQ(QStringLiteral("100"), control<QLineEdit>(QStringLiteral("txtMILLISEC"))->text());
    EXPECT_EQ(QStringLiteral(".005"), control<QLineEdit>(QStringLiteral("txtArcSegment"))->text());
}

// A controller that holds no setup answers its fetch with nothing: the window says which file is
// missing, as the tool and security windows do, at its opening and at each Upload, and never
// that an upload completed.
TEST_F(SetupWindowTest, AControllerWithoutASetupIsSaidSo)
{
    const QString missing = QStringLiteral("UploadFileTcp-The controller does not hold a machine setup file");
    frmSetup &w = open();
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    // Only the beginning of the message is compared, so further text may follow it.
    EXPECT_TRUE(prompts.lastMessage().startsWith(missing)) << prompts.lastMessage().toStdString();
    EXPECT_EQ(QStringLiteral("Setup - Default"), w.windowTitle());
    EXPECT_EQ(QString(), control<QLineEdit>(QStringLiteral("txtVersion"))->text());

    prompts.clear();
    auto *upload = control<QPushButton>(QStringLiteral("cmdUpload"));
    // The button is pressed by keyboard here: Space clicks the button that has the focus, so the
    // focus is confirmed before the key is sent.
    upload->setFocus();
    ASSERT_EQ(upload, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.lastMessage().startsWith(missing)) << prompts.lastMessage().toStdString();
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Upload Complete")));
}

// Setup and Tool Setup come up centred on the screen, not over the main window that opened them.
TEST_F(SetupWindowTest, SetupAndToolSetupAreCentredOnTheScreen)
{
    // Declared before the two windows opened over it, so it is destroyed after them.
    QWidget main;
    main.setGeometry(10, 10, 300, 200);
    main.show();
    // The frame geometry, borders included, is what gets centred. Centres are whole pixels and a
    // half is rounded, so a difference of one pixel is accepted.
    const auto centredOnTheScreen = [](const QWidget &w) {
        const QRect area = Placement::availableArea(&w);
        const QRect frame = w.frameGeometry();
        // A window wider or taller than the screen starts at its edge.
        if (frame.width() < area.width())
            EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << w.windowTitle().toStdString();
        else
            EXPECT_EQ(area.left(), frame.left()) << w.windowTitle().toStdString();
        if (frame.height() < area.height())
            EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << w.windowTitle().toStdString();
        else
            EXPECT_EQ(area.top(), frame.top()) << w.windowTitle().toStdString();
    };
    // As the menus open them: Setup shown, then loaded; Tool Setup loaded, then shown.
    frmSetup setup(shell, &main);
    // The window lives on the stack, so closing it must not delete it.
    setup.setAttribute(Qt::WA_DeleteOnClose, false);
    setup.show();
    setup.load();
    centredOnTheScreen(setup);
    frmToolGrid tools(shell, &main);
    tools.setAttribute(Qt::WA_DeleteOnClose, false);
    tools.load();
    tools.show();
    // The position is read only after the window has really appeared on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    centredOnTheScreen(tools);
}

// Look only: Tool Setup opened over a main window in the screen's corner comes up in the middle.
TEST_F(SetupWindowTest, DISABLED_ShowToolSetupCentred)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Torvane"));
    main.setGeometry(20, 40, 500, 350);
    main.show();
    frmToolGrid tools(shell, &main);
    // A stack object here as well, so a close by the person looking at it must not delete it.
    tools.setAttribute(Qt::WA_DeleteOnClose, false);
    tools.load();
    showForScreenshot(&tools);
}

TEST_F(SetupWindowTest, UploadAndDownloadThroughTheButtons)
{
    // Placed before open, because the window's own load fetches this file.
    sim.putFile(QStringLiteral("DEFAULT.SET"), canonicalSetup());
    frmSetup &w = open();
    EXPECT_EQ(QStringList(), prompts.messages()) << "the load's own upload shows no completion";
    // The expected values are read from the same bytes with SetupFile::read, so the checks below
    // compare the controls with the record and not with numbers copied by hand.
    const SetupRecord loaded = SetupFile::read(canonicalSetup(), SetupRecord::initial()).value;
    EXPECT_EQ(loaded.text(QStringLiteral("txtProbeTolerance")),
        control<QLineEdit>(QStringLiteral("txtProbeTolerance"))->text());
    EXPECT_EQ(loaded.number(QStringLiteral("chkAutoRun")) == 1,
        control<QCheckBox>(QStringLiteral("chkAutoRun"))->isChecked());
    EXPECT_EQ(
        loaded.number(QStringLiteral("cmbFKey(9)")), control<QComboBox>(QStringLiteral("cmbFKey(9)"))->currentIndex());
    // The grid is looked up inside its frame, not in the whole window. Row 32, column 2 is the
    // last cell, so a grid filled one row or column short would fail.
    EXPECT_EQ(loaded.text(QStringLiteral("grid(32,2)")),
        control<QTableWidget>(QStringLiteral("grid"), control<QWidget>(QStringLiteral("fraToolChange")))
            ->item(32, 2)
            ->text());

    // The operator's edits reach what is sent.
    control<QLineEdit>(QStringLiteral("txtSettings(0)"))->clear();
    // This field is typed into key by key, while the next ones are set from code or clicked. All
    // of these ways of changing a control must reach the record that is sent.
    QTest::keyClicks(control<QLineEdit>(QStringLiteral("txtSettings(0)")), QStringLiteral("2000"));
    control<QLineEdit>(QStringLiteral("txtProbeTolerance"))->setText(QStringLiteral("0.25"));
    control<QComboBox>(QStringLiteral("cmbGPIO(15)"))->setCurrentIndex(1);
    control<QRadioButton>(QStringLiteral("optPauseCycle"))->click();
    control<QCheckBox>(QStringLiteral("chkAutoRun"))->click();
    // Cleared so that the last message can come only from the download.
    prompts.clear();
    control<QPushButton>(QStringLiteral("cmdDownload"))->click();
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    const QStringList sent = SetupFile::ReadLines(sim.file(QStringLiteral("DEFAULT.SET")));
    // The setup file has a fixed number of lines, and a value is known only by its position. One
    // line too many or too few would shift the values after it, so the count is asserted before
    // the lines are indexed.
    ASSERT_EQ(606, sent.size());
    EXPECT_EQ(QStringLiteral("2000"), sent[0]);
    EXPECT_EQ(QStringLiteral("0.25"), sent[372]);
    EXPECT_EQ(QStringLiteral(" 1 "), sent[585]);
    EXPECT_EQ(QStringLiteral("1"), sent[595]);
    // The box was clicked once, so a loaded 0 must be sent as 1 and a loaded 1 as 0.
    EXPECT_EQ(QString::number(1 - loaded.number(QStringLiteral("chkAutoRun"))), sent[20]);

    prompts.clear();
    control<QPushButton>(QStringLiteral("cmdUpload"))->click();
    EXPECT_EQ(QStringList({ QStringLiteral("Upload Complete") }), prompts.messages());
    // The simulator now holds what was just downloaded, so the upload brings back the edited value
    // and not the original one.
    EXPECT_EQ(QStringLiteral("0.25"), control<QLineEdit>(QStringLiteral("txtProbeTolerance"))->text());
    EXPECT_EQ(QStringLiteral("Setup - Default"), w.windowTitle());
}

TEST_F(SetupWindowTest, UploadAsksBeforeItReplacesTypedValues)
{
    sim.putFile(QStringLiteral("DEFAULT.SET"), canonicalSetup());
    const QString fetched
        = SetupFile::read(canonicalSetup(), SetupRecord::initial()).value.text(QStringLiteral("txtProbeTolerance"));
    // Each row is one way through the save question. Without typing there is no answer to give and
    // the upload goes ahead. Cancel keeps the typed 0.75 and fetches nothing, No drops it for the
    // fetched value, and Yes first saves 0.75 to a chosen file and then fetches.
    const struct
    {
        const char *name;
        bool typed;
        std::optional<Prompts::Answer> answer; // to the save question
        bool replaced;
        bool savedCopy;
    } rows[] = {
        { "nothing typed", false, std::nullopt, true, false },
        { "Cancel", true, Prompts::Answer::Cancel, false, false },
        { "No", true, Prompts::Answer::No, true, false },
        { "Yes", true, Prompts::Answer::Yes, true, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each row, so a value typed in one row does not count as a change in the
        // next.
        open();
        auto *box = control<QLineEdit>(QStringLiteral("txtProbeTolerance"));
        if (row.typed) {
            box->setFocus();
            // With the old text selected, the first key replaces it. Otherwise 0.75 would be added
            // to the loaded value.
            box->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.75"));
        }
        const QString copy = home.file(QStringLiteral("kept-") + QLatin1String(row.name) + QStringLiteral(".set"));
        // The answer and the file name have to be ready before the click, since the click handler
        // asks for them before mouseClick returns.
        if (row.answer)
            prompts.answer(*row.answer);
        if (row.savedCopy)
            prompts.chooseFile(copy);
        // This empties the record of what was shown; the answers prepared above must survive it,
        // as the click still needs them.
        prompts.clear();
        sim.clearLog();
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdUpload")), Qt::LeftButton);
        const QList<ScriptedPrompts::Shown> shown = prompts.shown();
        if (row.answer) {
            // Asserted because first() on an empty list is not allowed.
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(QStringLiteral("Do you want to save the changes?"), shown.first().text);
            EXPECT_EQ(Prompts::Buttons::YesNoCancel, shown.first().buttons);
        }
        EXPECT_EQ(row.replaced ? fetched : QStringLiteral("0.75"), box->text());
        EXPECT_EQ(row.replaced, prompts.messages().contains(QStringLiteral("Upload Complete")));
        // The simulator's log shows whether the upload command went out at all, so Cancel is
        // checked to stop before anything is sent, not merely to leave the field alone.
        EXPECT_EQ(row.replaced, sim.history().contains(QLatin1String(SetupChecks::UploadCommand)))
            << sim.history().join('|').toStdString();
        if (row.savedCopy) {
            // home.read takes a name within the test folder, so the path is cut down to its file
            // name. Index 372 is the probe tolerance line.
            EXPECT_EQ(QStringLiteral("0.75"), SetupFile::ReadLines(home.read(QFileInfo(copy).fileName()))[372]);
        }
    }
}

TEST_F(SetupWindowTest, OpenAndSaveShowThePathInTheCaption)
{
    frmSetup &w = open();
    home.write(QStringLiteral("a.set"), canonicalSetup());
    // The file name is set up before the click, because the load asks for it while the click is
    // handled.
    prompts.chooseFile(home.file(QStringLiteral("a.set")));
    control<QPushButton>(QStringLiteral("cmdLoad"))->click();
    EXPECT_EQ(QStringLiteral("Setup - ") + home.file(QStringLiteral("a.set")), w.windowTitle());
    prompts.chooseFile(home.file(QStringLiteral("b.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(QStringLiteral("Setup - ") + home.file(QStringLiteral("b.set")), w.windowTitle());
    // Loading a setup and saving it untouched must give the same bytes back, spacing and line ends
    // included.
    EXPECT_EQ(canonicalSetup(), home.read(QStringLiteral("b.set")));
}

TEST_F(SetupWindowTest, ParkTimeTypedAboveSixtyIsEmptied)
{
    open();
    // Tab 9 is Park, so the field is on screen when it is typed into.
    window->selectTab(9);
    auto *park = control<QLineEdit>(QStringLiteral("txtParkTime"));
    prompts.clear();
    QTest::keyClicks(park, QStringLiteral("60"));
    EXPECT_EQ(QStringLiteral("60"), park->text());
    // The limit is checked while typing: 60 is still accepted, the added 5 makes it 605, and the
    // field is emptied with one message.
    QTest::keyClicks(park, QStringLiteral("5"));
    EXPECT_EQ(QString(), park->text());
    EXPECT_EQ(QStringList({ SetupFile::ParkTimeMessage }), prompts.messages());
}

// The parameter is the stored Units setting. A null pointer means that no setting is written at
// all, which differs from an empty one.
class UnitCaptionTest : public SetupWindowTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(UnitCaptionTest, CaptionsFollowTheUnitsSetting)
{
    const char *units = GetParam();
    // Written before open, so that the window already finds it when it starts.
    if (units)
        setting(QStringLiteral("Units"), QString::fromLatin1(units));
    // A missing setting falls back to in, while an empty one is used as it is: the speed label
    // then reads /second with nothing before the slash.
    const QString u = units ? QString::fromLatin1(units) : QStringLiteral("in");
    open();
    QWidget *probe = control<QWidget>(QStringLiteral("fraProbe"));
    QWidget *advanced = control<QWidget>(QStringLiteral("ucAdvanced1"));
    QWidget *speeds = control<QWidget>(QStringLiteral("ucSpeeds1"));
    // Each label is searched for inside the widget given with it, so the same check covers labels
    // on the window and labels on its pages.
    const struct
    {
        QWidget *within;
        const char *label;
        QString expected;
    } cases[] = {
        { probe, "labDist1", u },
        { probe, "labDist2", u },
        { probe, "labSpeed", u + "/second" },
        { window.get(), "labDist6", u },
        { window.get(), "labPixDist1", "pixels/" + u },
        { window.get(), "labStepDist", "steps/" + u },
        { window.get(), "labPulsesPerInch", "pulses/" + u },
        { advanced, "labDist5", u },
        { advanced, "labLow", "Low (" + u + "/sec)" },
        { advanced, "labAccel", "Acceleration (" + u + "/sec/sec)" },
        { speeds, "labHigh2", "High (" + u + "/sec)" },
    };
    for (const auto &c : cases) {
        auto *label = control<QLabel>(QString::fromLatin1(c.label), c.within);
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.expected, label->text()) << c.label;
    }
}

// GoogleTest builds the test name from this text and takes neither an empty name nor a null
// string, so those two parameters get words of their own. The null test comes first, because the
// second condition dereferences the pointer.
INSTANTIATE_TEST_SUITE_P(Units, UnitCaptionTest, ::testing::Values(nullptr, "mm", ""),
    [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param == nullptr ? "missing" : *info.param ? info.param : "empty");
    });

TEST_F(SetupWindowTest, FunctionKeyAndGpioRows)
{
    open();
    // Index 0 belongs to F3 and index 9 to F12, hence i + 3.
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::number(i + 3);
        EXPECT_EQ("F" + n + " Press", control<QLabel>(QStringLiteral("labPress(%1)").arg(i))->text());
        EXPECT_EQ("F" + n + " Release", control<QLabel>(QStringLiteral("labRelease(%1)").arg(i))->text());
        EXPECT_EQ("F" + n, control<QLabel>(QStringLiteral("labFKey(%1)").arg(i))->text());
        EXPECT_EQ(23, control<QComboBox>(QStringLiteral("cmbFKey(%1)").arg(i))->count());
        EXPECT_EQ(500, control<QLineEdit>(QStringLiteral("txtPress(%1)").arg(i))->maxLength());
    }
    // The sixteen rows are captioned IO #100 to IO #115.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(QStringLiteral("IO #%1").arg(100 + i), control<QLabel>(QStringLiteral("labGPIO(%1)").arg(i))->text());
        auto *list = control<QComboBox>(QStringLiteral("cmbGPIO(%1)").arg(i));
        EXPECT_EQ(QStringLiteral("Input"), list->currentText());
        EXPECT_EQ(2, list->count());
    }
    // The press rows stand 540 twips apart; the F6 list heads the second column level with F3.
    auto *first = control<QLineEdit>(QStringLiteral("txtPress(0)"));
    auto *second = control<QLineEdit>(QStringLiteral("txtPress(1)"));
    // At 15 twips to the pixel, 540 twips are 36 pixels.
    EXPECT_EQ(36, second->y() - first->y());
    // Index 3 is F6 and index 9 is F12; both must stand at the height of F3, index 0.
    EXPECT_EQ(
        control<QComboBox>(QStringLiteral("cmbFKey(0)"))->y(), control<QComboBox>(QStringLiteral("cmbFKey(3)"))->y());
    EXPECT_EQ(
        control<QComboBox>(QStringLiteral("cmbFKey(0)"))->y(), control<QComboBox>(QStringLiteral("cmbFKey(9)"))->y());
}

TEST_F(SetupWindowTest, PagesHoldTheirListsAndLimits)
{
    open();
    auto *fun1 = control<QComboBox>(QStringLiteral("cmbFun1"));
    EXPECT_EQ(23, fun1->count());
    EXPECT_EQ(QStringLiteral("Function Menu"), fun1->currentText());
    EXPECT_EQ(500, control<QLineEdit>(QStringLiteral("txtCommand(0)"))->maxLength());
    EXPECT_EQ(500, control<QLineEdit>(QStringLiteral("txtBeforeHome"))->maxLength());
    // The lambda is called on the spot to turn the entries of the combo box into a list, so their
    // texts, order and number are compared at once.
    EXPECT_EQ(QStringList({ "Off", "Each Job", "Each Line" }), [&] {
        QStringList items;
        auto *mode = control<QComboBox>(QStringLiteral("cmbMarkerProbe"));
        for (int i = 0; i < mode->count(); ++i)
            items << mode->itemText(i);
        return items;
    }());
    EXPECT_EQ(2, control<QLineEdit>(QStringLiteral("txtUnits"))->maxLength());
    EXPECT_EQ(5, control<QLineEdit>(QStringLiteral("txtVoltage"))->maxLength());
    EXPECT_EQ(5, control<QLineEdit>(QStringLiteral("txtMaxCap"))->maxLength());
    EXPECT_EQ(9, control<QLineEdit>(QStringLiteral("txtNagMessage"))->maxLength());

    // A stored function 22 is "Adjust Job"; the pendant port 3 is "COM4".
    home.write(QStringLiteral("p.set"), [] {
        QList<QByteArray> lines = canonicalSetup().split('\n');
        lines[47] = "22\r";
        lines[152] = " 3 \r";
        return lines.join('\n');
    }());
    // Gives the file name that the load on the next line will ask for.
    prompts.chooseFile(home.file(QStringLiteral("p.set")));
    window->cmdLoad_Click();
    EXPECT_EQ(QStringLiteral("Adjust Job"), fun1->currentText());
    EXPECT_EQ(QStringLiteral("COM4"), control<QComboBox>(QStringLiteral("cboPendantPort"))->currentText());
}

// The tool-change grid's cell editor.
class ToolGridTest : public SetupWindowTest
{
protected:
    // The base SetUp has to run before the window is opened. Tab 4 is then selected so that the
    // grid is on screen, since clicks need cells with a real position. The grid and editor
    // pointers belong to this window and would not survive another open.
    void SetUp() override
    {
        SetupWindowTest::SetUp();
        open();
        window->selectTab(4);
        grid = control<QTableWidget>(QStringLiteral("grid"), control<QWidget>(QStringLiteral("fraToolChange")));
        editor = grid->findChild<QLineEdit *>(QStringLiteral("txtSelect"));
        ASSERT_NE(nullptr, editor);
    }
    void click(int row, int column)
    {
        // The grid has more rows than it may show at once, so the cell is scrolled into view
        // before its position is taken. The position is relative to the viewport, which therefore
        // receives the click.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Keys go to the editor while it is open and to the grid once it has closed. The target is
    // chosen here by visibility, so these tests do not depend on the window being active.
    void key(Qt::Key k) { QTest::keyClick(editor->isVisible() ? static_cast<QWidget *>(editor) : grid, k); }
    std::pair<int, int> current() const { return { grid->currentRow(), grid->currentColumn() }; }

    QTableWidget *grid = nullptr;
    QLineEdit *editor = nullptr;
};

TEST_F(ToolGridTest, TypingGoesIntoTheCellAndTheSetup)
{
    EXPECT_EQ(QStringLiteral("Tool #"), grid->item(0, 0)->text());
    EXPECT_EQ(QStringLiteral("32"), grid->item(32, 0)->text());
    click(5, 1);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("M6 T5"));
    // The editor is still open here: the text reaches the cell and the record while typing,
    // without Enter.
    EXPECT_EQ(QStringLiteral("M6 T5"), grid->item(5, 1)->text());
    EXPECT_EQ(QStringLiteral("M6 T5"), window->editor().record().text(QStringLiteral("grid(5,1)")));
    // M6 T5 has 5 characters and 60 more are typed, 65 in all, of which the first 38 stay.
    QTest::keyClicks(editor, QString(60, QLatin1Char('x')));
    EXPECT_EQ(38, grid->item(5, 1)->text().size()) << "the editor holds 38 characters";
}

TEST_F(ToolGridTest, KeyMoves)
{
    click(1, 1);
    // Column 0 holds the tool number and is passed over, so Enter goes from column 1 to 2 and then
    // to column 1 of the next row.
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(1, 2), current());
    EXPECT_TRUE(editor->isVisible());
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(2, 1), current()) << "from Unload to Load of the next tool";
    EXPECT_TRUE(editor->isVisible());
    key(Qt::Key_Down);
    EXPECT_EQ(std::make_pair(3, 1), current());
    // Two steps up from row 3 reach row 1. The third Up, further down, is the one that has nowhere
    // to go.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(1, 1), current());
    EXPECT_TRUE(editor->isVisible());
    key(Qt::Key_Up);
    EXPECT_EQ(std::make_pair(1, 1), current()) << "Up on the first tool returns to it";
    EXPECT_FALSE(editor->isVisible()) << "... and closes the editor";

    click(32, 2);
    ASSERT_TRUE(editor->isVisible());
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(32, 2), current()) << "Enter in the last cell moves nothing";
    // The bottom row stops Down just as it stops Enter, and neither wraps to the top.
    key(Qt::Key_Down);
    EXPECT_EQ(std::make_pair(32, 2), current());
}

// Repeats the key moves with the real keyboard focus, which the fixture's own key function leaves
// out.
class ToolGridKeys : public ToolGridTest, public ::testing::WithParamInterface<KeyRun>
{
};

TEST_P(ToolGridKeys, MoveTheCurrentCell)
{
    const KeyRun &run = GetParam();
    // Without an active window focusWidget returns null, and the focus checks would fail for the
    // wrong reason.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(run.from.first, run.from.second);
    ASSERT_EQ(editor, QApplication::focusWidget());
    typeKeys(run);
    EXPECT_EQ(run.to, current());
    EXPECT_EQ(run.editorOpen, editor->isVisible());
    EXPECT_EQ(run.editorOpen ? static_cast<QWidget *>(editor) : grid, QApplication::focusWidget())
        << "the editor keeps the focus while it is open, the grid has it once the editor closed";
}

// Up on row 1 closes the editor and keeps the cell, so a run that begins with Up from there tests
// the next key on the grid itself: Down then opens the editor in row 2, and Enter opens it in
// column 2 of row 1. UpOnToolOneClosesTheEditor is the one run that ends with the editor closed.
INSTANTIATE_TEST_SUITE_P(Setup, ToolGridKeys,
    ::testing::Values(KeyRun { "EnterToUnload", { 1, 1 }, { Qt::Key_Return }, { 1, 2 }, true },
        KeyRun { "EnterFromUnloadToNextLoad", { 1, 2 }, { Qt::Key_Enter }, { 2, 1 }, true },
        KeyRun { "DownUpUp", { 2, 1 }, { Qt::Key_Down, Qt::Key_Up, Qt::Key_Up }, { 1, 1 }, true },
        KeyRun { "UpOnToolOneClosesTheEditor", { 1, 2 }, { Qt::Key_Up }, { 1, 2 }, false },
        KeyRun { "DownFromTheGridOpensTheEditor", { 1, 1 }, { Qt::Key_Up, Qt::Key_Down }, { 2, 1 }, true },
        KeyRun { "EnterFromTheGrid", { 1, 1 }, { Qt::Key_Up, Qt::Key_Return }, { 1, 2 }, true },
        KeyRun { "EnterInTheLastCellMovesNothing", { 32, 2 }, { Qt::Key_Return }, { 32, 2 }, true },
        KeyRun { "DownOnTheLastToolMovesNothing", { 32, 1 }, { Qt::Key_Down }, { 32, 1 }, true },
        KeyRun { "LeftAndRightStayInTheText", { 4, 1 }, { Qt::Key_Right, Qt::Key_Left }, { 4, 1 }, true }),
    keyRunName);

TEST_F(ToolGridTest, ClicksOutsideTheEditableCells)
{
    click(7, 0);
    EXPECT_EQ(std::make_pair(7, 1), current()) << "the tool number makes its Load cell current";
    EXPECT_FALSE(editor->isVisible());
    click(7, 2);
    ASSERT_TRUE(editor->isVisible());
    // Scrolled to the bottom and back, the cell is in its old place again, yet the editor must not
    // return by itself.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(editor->isVisible()) << "scrolling hides the editor";
    // The click keeps its column: heading column 2 leads to row 1, column 2.
    click(0, 2);
    EXPECT_EQ(std::make_pair(1, 2), current()) << "the heading row makes tool 1 current";
    EXPECT_FALSE(editor->isVisible());
}

} // namespace

namespace {

// Every tab painted as the window shows it; with TORVANE_SHOT_DIR set the pictures are kept
// there to be looked at.
TEST_F(SetupWindowTest, EveryTabPaints)
{
    // Gives the pages real values to paint instead of empty fields.
    sim.putFile(QStringLiteral("DEFAULT.SET"), canonicalSetup());
    open();
    const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR");
    for (int tab = 1; tab <= 17; ++tab) {
        window->selectTab(tab);
        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // A lower bound only, to catch a window that was never laid out, not to fix its size.
        EXPECT_GT(picture.width(), 600);
        // The tab number is padded to two digits, setup-tab01 to setup-tab17, so the pictures sort
        // in tab order.
        if (!keep.isEmpty())
            picture.save(QStringLiteral("%1/setup-tab%2.png").arg(keep).arg(tab, 2, 10, QLatin1Char('0')));
    }
}

} // namespace
