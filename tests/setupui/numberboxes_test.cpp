// The setup window's number boxes against the controller simulator on loopback: a value its
// field cannot hold, typed as the operator types it, is refused by Save and by Download, naming
// the box and its range; the file on disk keeps its bytes and nothing reaches the controller.

#include "setupshell.h"

#include "core/ui/gridcelleditor.h"
#include "setup/setupeditor.h"
#include "setup/ui/frmtoolgrid.h"
#include "setup/ui/setupbinder.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// A box of the setup window's tab, or (row above 0) a cell of the tool table's grid, whose
// column box names.
struct BadNumber
{
    int tab;
    const char *box;
    const char *typed;
    const char *message;
    int row = 0;
    int column = 0;
};

std::ostream &operator<<(std::ostream &out, const BadNumber &c)
{
    if (c.row > 0)
        return out << "tool " << c.row << " " << c.box << "=" << c.typed;
    return out << "tab " << c.tab << " " << c.box << "=" << c.typed;
}

// A setup as an empty file reads: every number box empty or at its default.
QByteArray plainSetup()
{
    return SetupFile::write(SetupRecord::defaults()).valueOr({});
}

class NumberBoxTest : public SetupWindowTest
{
protected:
    // The window opened on the controller's setup, then on the local file name.
    void openOn(const QString &name, const QByteArray &bytes)
    {
        sim.putFile(QStringLiteral("DEFAULT.SET"), bytes);
        home.write(name, bytes);
        open();
        prompts.chooseFile(home.file(name));
        window->cmdLoad_Click();
        prompts.clear();
    }
    // Types text over the box's text, as keystrokes to the widget that has the focus.
    void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        ASSERT_EQ(box, QApplication::focusWidget());
        box->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        ASSERT_EQ(text, box->text());
    }
    // The tool table window on the controller's table, a cell typed over, then Save and Download.
    void typeIntoToolCell(const BadNumber &c);
};

void NumberBoxTest::typeIntoToolCell(const BadNumber &c)
{
    sharedToolTable() = ToolTable();
    ToolTable tools;
    tools[c.row - 1][ToolFile::Name] = QStringLiteral("Marker");
    tools[c.row - 1][ToolFile::LowSpeed] = QStringLiteral("v1"); // the controller's own text goes back as it was
    const QByteArray file = ToolFile::write(tools).valueOr({});
    sim.putFile(QStringLiteral("DEFAULT.TOL"), file);
    home.write(QStringLiteral("tools.tol"), file);
    frmToolGrid window(shell);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int received = int(sim.history().size());
    const QByteArray scratch = home.read(QStringLiteral("Temp/temp.tol"));
    QTableView *grid = window.table();
    ASSERT_EQ(QLatin1String(c.box), grid->model()->index(0, c.column).data().toString());
    grid->scrollTo(grid->model()->index(c.row, c.column));
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(c.row, c.column)).center());
    QLineEdit *cell = window.cellEditor()->textBox();
    ASSERT_EQ(cell, QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
    ASSERT_EQ(QLatin1String(c.typed), cell->text());
    prompts.clear();

    // Were the refusals missing, this answer would write the file and the download would send it.
    prompts.chooseFile(home.file(QStringLiteral("tools.tol")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"), &window)->click();
    control<QPushButton>(QStringLiteral("cmdDownload"), &window)->click();

    ASSERT_EQ(2, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("SaveToolFile-")))
        << prompts.messages()[0].toStdString();
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("Download-"))) << prompts.messages()[1].toStdString();
    for (const QString &m : prompts.messages())
        EXPECT_TRUE(m.contains(QLatin1String(c.message))) << m.toStdString();
    EXPECT_EQ(file, home.read(QStringLiteral("tools.tol")));
    EXPECT_EQ(scratch, home.read(QStringLiteral("Temp/temp.tol"))) << "no scratch copy to send";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(received + 1, sim.history().size()) << "only the sentinel reached the controller";
    EXPECT_EQ(0, commands(QString::fromLatin1(ToolEditor::DownloadCommand)));
    EXPECT_EQ(cell, QApplication::focusWidget()) << "the refused cell has the cell editor";
    EXPECT_EQ(QLatin1String(c.typed), cell->text());
    EXPECT_EQ(cell->text(), cell->selectedText());
    EXPECT_EQ(c.row, grid->currentIndex().row());
    EXPECT_EQ(c.column, grid->currentIndex().column());
}

class NumberBoxes : public NumberBoxTest, public ::testing::WithParamInterface<BadNumber>
{
};

std::string numberBoxCaseName(const ::testing::TestParamInfo<BadNumber> &info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char *c = info.param.box; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

TEST_P(NumberBoxes, AValueTheFieldCannotHoldIsNeverSavedOrSent)
{
    const BadNumber c = GetParam();
    if (c.row > 0) {
        typeIntoToolCell(c);
        return;
    }
    const QByteArray file = plainSetup();
    ASSERT_FALSE(file.isEmpty());
    openOn(QStringLiteral("machine.set"), file);
    const int received = int(sim.history().size());
    const QByteArray scratch = home.read(QStringLiteral("Temp/temp.set")); // the opening's upload
    window->selectTab(c.tab);
    prompts.clear(); // the Advanced tab's warning
    auto *box = control<QLineEdit>(QLatin1String(c.box));
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(box->isVisible());
    typeInto(box, QLatin1String(c.typed));

    // Were the refusals missing, these answers would write the file and send the setup.
    prompts.chooseFile(home.file(QStringLiteral("machine.set")));
    prompts.answer(Prompts::Answer::Ok);
    prompts.answer(Prompts::Answer::Ok);
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    control<QPushButton>(QStringLiteral("cmdDownload"))->click();

    ASSERT_EQ(2, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("SaveFile-"))) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("Download-"))) << prompts.messages()[1].toStdString();
    for (const QString &m : prompts.messages())
        EXPECT_TRUE(m.contains(QLatin1String(c.message))) << m.toStdString();
    EXPECT_EQ(file, home.read(QStringLiteral("machine.set")));
    EXPECT_EQ(scratch, home.read(QStringLiteral("Temp/temp.set"))) << "no scratch copy to send";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(received + 1, sim.history().size()) << "only the sentinel reached the controller";
    EXPECT_EQ(0, commands(SetupChecks::DownloadCommand));
    EXPECT_EQ(QLatin1String(c.typed), box->text()) << "the box keeps what was typed, to be mended";
    EXPECT_EQ(box, QApplication::focusWidget()) << "the refused box has the focus";
}

// One or two boxes of each page and of each kind: whole numbers out of the range their page
// gives, texts that are no number, and a number no 32-bit float holds. A box whose page gives no
// range takes any whole number (the next test).
INSTANTIATE_TEST_SUITE_P(SetupPages, NumberBoxes,
    ::testing::Values(BadNumber { 1, "txtSpeeds(0)", "1e99", "X/Y Low Speed must be a number; \"1e99\" is not." },
        BadNumber { 1, "txtSpeedFactor", "abc", "Rotary Spd Factor must be a number; \"abc\" is not." },
        BadNumber { 2, "txtLoopCount", "4x", "Loop Count must be a whole number; \"4x\" is not." },
        BadNumber { 2, "txtPressureChannel", "abc", "Pressure Channel # must be a whole number; \"abc\" is not." },
        BadNumber { 3, "txtGuardInput", "1e99", "Guard Input must be a whole number; \"1e99\" is not." },
        BadNumber { 5, "txtCameraPixX", "40000x", "Camera Pixels X must be a whole number; \"40000x\" is not." },
        BadNumber { 5, "txtVCameraX", "abc", "Camera Offset X must be a number; \"abc\" is not." },
        BadNumber { 6, "txtShowVtext", "5", "Show VText # must be a whole number from 1 to 4; \"5\" is not." },
        BadNumber { 6, "txtLoadRunInput(2)", "x1", "Load and Run Input 3 must be a whole number; \"x1\" is not." },
        BadNumber { 7, "txtRVrate", "1e99", "Dispense Rate must be a number; \"1e99\" is not." },
        BadNumber { 8, "txtCalX", "abc", "Calibrate X must be a number; \"abc\" is not." },
        BadNumber { 9, "txtIdleTime", "1 day", "Idle Time (s) must be a whole number; \"1 day\" is not." },
        BadNumber { 11, "txtProbeTolerance", "1e99", "Probe Tolerance must be a number; \"1e99\" is not." },
        BadNumber { 11, "txtProbeInput", "one", "Probe Input must be a whole number; \"one\" is not." },
        BadNumber { 12, "txtXOffset", "abc", "Edge Finder X Offset must be a number; \"abc\" is not." },
        BadNumber { 12, "txtP1(0)", "1e99", "P0 Min/X1 must be a number; \"1e99\" is not." },
        BadNumber { 12, "txtInput", "1e99", "Edge Finder Input must be a whole number; \"1e99\" is not." },
        BadNumber { 13, "txtXppi", "1e99", "Encoder X must be a number; \"1e99\" is not." },
        BadNumber { 14, "txtIJsizepct", "abc", "Ink Jet Size % must be a number; \"abc\" is not." },
        BadNumber { 16, "txtMarkerOutput", "x", "Marker Probe Output # must be a whole number; \"x\" is not." },
        BadNumber { 17, "txtSettings(0)", "40000",
            "X/Y Resolution must be a whole number from -32768 to 32767; \"40000\" is not." },
        BadNumber { 17, "txtAspeed(4)", "1e99", "Z Jog High must be a number; \"1e99\" is not." },
        BadNumber { 17, "txtMILLISEC", "abc", "MILLISEC (100) must be a whole number; \"abc\" is not." },
        BadNumber { 0, "Low Spd", "abc", "Tool 3 Low Spd must be a number; \"abc\" is not.", 3, 2 },
        BadNumber { 0, "ZModifier", "1e99", "Tool 1 ZModifier must be a number; \"1e99\" is not.", 1, 16 },
        BadNumber { 0, "A/F Out", "1,5", "Tool 2 A/F Out must be a number; \"1,5\" is not.", 2, 13 },
        BadNumber { 0, "Pause", "40000", "Tool 32 Pause must be a whole number from -32768 to 32767; \"40000\" is not.",
            32, 12 }),
    numberBoxCaseName);

// A whole number the controller's own file may hold is never refused where no range is given: an
// idle time of a day, a loop count of 40000.
TEST_F(NumberBoxTest, AWholeNumberOfNoGivenRangeIsTaken)
{
    openOn(QStringLiteral("machine.set"), plainSetup());
    window->selectTab(9);
    typeInto(control<QLineEdit>(QStringLiteral("txtIdleTime")), QStringLiteral("86400"));
    window->selectTab(2);
    typeInto(control<QLineEdit>(QStringLiteral("txtLoopCount")), QStringLiteral("40000"));
    prompts.chooseFile(home.file(QStringLiteral("day.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(QStringList(), prompts.messages());
    const QStringList lines = SetupFile::ReadLines(home.read(QStringLiteral("day.set")));
    EXPECT_EQ(QStringLiteral("86400"), lines.value(182));
    EXPECT_EQ(QStringLiteral("40000"), lines.value(46));
}

// What a file holds goes back as it was, number or not: the controller wrote it. Only what is
// typed over it is checked, and a box typed back to a number lets the setup be saved.
TEST_F(NumberBoxTest, AFilesOwnValuesPassAndATypedValueIsChecked)
{
    const QByteArray file = canonicalSetup(); // its number boxes hold texts such as "v47"
    openOn(QStringLiteral("a.set"), file);
    prompts.chooseFile(home.file(QStringLiteral("b.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(QStringList(), prompts.messages());
    EXPECT_EQ(file, home.read(QStringLiteral("b.set")));

    window->selectTab(2);
    auto *loops = control<QLineEdit>(QStringLiteral("txtLoopCount"));
    typeInto(loops, QStringLiteral("v47x"));
    prompts.chooseFile(home.file(QStringLiteral("c.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_EQ(QStringLiteral("SaveFile-Loop Count must be a whole number; \"v47x\" is not."), prompts.lastMessage());
    EXPECT_FALSE(home.exists(QStringLiteral("c.set")));

    typeInto(loops, QStringLiteral("12"));
    prompts.clear();
    prompts.chooseFile(home.file(QStringLiteral("c.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(QStringList(), prompts.messages());
    const QStringList lines = SetupFile::ReadLines(home.read(QStringLiteral("c.set")));
    EXPECT_EQ(QStringLiteral("12"), lines.value(46));
    EXPECT_EQ(QStringLiteral("v1"), lines.value(0)) << "the file's own X/Y resolution is kept";
}

// Every number box of the setup, found from the setup's field table on whatever page shows it:
// text that is no number is refused by Save in the one form (the box's caption, the range its
// page gives, the text typed). An emptied box follows the one rule for a file that keeps the
// boxes' text: it is saved empty, as the controller's own file may hold it.
TEST_F(NumberBoxTest, EveryNumberBoxRefusesTextInTheOneForm)
{
    openOn(QStringLiteral("machine.set"), plainSetup());
    auto *binder = window->findChild<SetupBinder *>();
    ASSERT_NE(nullptr, binder);
    // The only boxes whose pages give a range.
    const QMap<QString, QString> ranges { { QStringLiteral("X/Y Resolution"), QStringLiteral(" from -32768 to 32767") },
        { QStringLiteral("Show VText #"), QStringLiteral(" from 1 to 4") } };
    const FieldTable &table = SetupFile::table();
    int boxes = 0;
    for (int i = 0; i < table.size(); ++i) {
        const Field &field = table.at(i);
        auto *box = qobject_cast<QLineEdit *>(binder->control(field.key));
        if ((field.kind != FieldKind::Integer && field.kind != FieldKind::Number) || !box)
            continue;
        for (int tab = 1; tab <= 17 && !box->isVisible(); ++tab)
            window->selectTab(tab);
        if (!box->isVisible()) {
            // The edge finder's program boxes that the program chosen does not use.
            EXPECT_TRUE(field.key.startsWith(QLatin1String("ucEdgeFinder1.g_txtP"))) << field.key.toStdString();
            continue;
        }
        const QString before = box->text();
        typeInto(box, QStringLiteral("abc"));
        prompts.clear();
        prompts.chooseFile(home.file(QStringLiteral("typed.set")));
        control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
        const QString kind
            = field.kind == FieldKind::Integer ? QStringLiteral("a whole number") : QStringLiteral("a number");
        EXPECT_EQ(QStringList { QStringLiteral("SaveFile-%1 must be %2%3; \"abc\" is not.")
                                    .arg(field.label, kind, ranges.value(field.label)) },
            prompts.messages())
            << field.key.toStdString();
        EXPECT_FALSE(home.exists(QStringLiteral("typed.set")));
        box->setFocus();
        box->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        if (!before.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), before);
        ++boxes;
    }
    EXPECT_GT(boxes, 0);

    // The one rule for an emptied box of this file: it is kept, and saved empty.
    window->selectTab(9);
    auto *idle = control<QLineEdit>(QStringLiteral("txtIdleTime"));
    typeInto(idle, QStringLiteral("30"));
    idle->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_EQ(QString(), idle->text());
    prompts.clear();
    prompts.chooseFile(home.file(QStringLiteral("empty.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(QStringList(), prompts.messages());
    EXPECT_EQ(QString(), SetupFile::ReadLines(home.read(QStringLiteral("empty.set"))).value(182));
}

// A box refused while another tab shows: its tab comes forward and the box gets the focus.
TEST_F(NumberBoxTest, TheRefusedBoxIsShownOnItsTab)
{
    openOn(QStringLiteral("machine.set"), plainSetup());
    window->selectTab(11);
    typeInto(control<QLineEdit>(QStringLiteral("txtProbeInput")), QStringLiteral("5"));
    window->selectTab(5);
    auto *pixels = control<QLineEdit>(QStringLiteral("txtCameraPixY"));
    typeInto(pixels, QStringLiteral("99999x"));
    window->selectTab(1);
    prompts.chooseFile(home.file(QStringLiteral("b.set")));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    EXPECT_EQ(5, window->selectedTab());
    EXPECT_TRUE(pixels->isVisible());
    EXPECT_EQ(pixels, QApplication::focusWidget());
    EXPECT_EQ(pixels->text(), pixels->selectedText());
    EXPECT_FALSE(home.exists(QStringLiteral("b.set")));
}

// Boxes whose caption the window takes from the field's label show the captions they always
// had: the label is said once, in the setup's table, for the caption and the refusals.
TEST_F(NumberBoxTest, CaptionsTakenFromTheTableReadAsBefore)
{
    useDeadPort();
    open();
    const struct
    {
        const char *box;
        const char *caption;
    } cases[] = { { "txtSettings(2)", "Dwell Time (ms)" }, { "txtSpeedFactor", "Rotary Spd Factor" },
        { "txtVOverlap", "% Overlap" }, { "txtLowPct", "Low Level %" }, { "txtCalibrateInput", "Alt Input (Inverted)" },
        { "txtProbeThick", "Probe Thickness" }, { "txtDirDelay", "Dir Delay (10)" },
        { "txtMILLISEC", "MILLISEC (100)" }, { "txtSettings(3)", "X Origin" } };
    for (const auto &c : cases) {
        auto *box = control<QLineEdit>(QLatin1String(c.box));
        ASSERT_NE(nullptr, box);
        auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
        ASSERT_NE(nullptr, grid) << c.box;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
        QLayoutItem *beside = grid->itemAtPosition(row, column - 1);
        auto *label = beside ? qobject_cast<QLabel *>(beside->widget()) : nullptr;
        ASSERT_NE(nullptr, label) << c.box;
        EXPECT_EQ(QLatin1String(c.caption), label->text()) << c.box;
    }
}

// Look only: the Advanced page after a refused Save, with the message as the operator reads it.
TEST_F(NumberBoxTest, DISABLED_ShowRefusedResolution)
{
    openOn(QStringLiteral("machine.set"), plainSetup());
    window->selectTab(17);
    prompts.clear();
    window->activateWindow();
    control<QLineEdit>(QStringLiteral("txtSettings(0)"))->setText(QStringLiteral("40000"));
    control<QPushButton>(QStringLiteral("cmdSaveAs"))->click();
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Torvane"), prompts.lastMessage(), QMessageBox::Ok, window.get());
    box.move(window->geometry().center() - QPoint(150, 50));
    box.show();
    showForScreenshot(window.get());
}

} // namespace
