/*
 * Exercises the panel window's level table: typing, pasting, the level buttons, the generator,
 * saving and the power bar. A level is seen in two places, as the text of a grid cell and as the
 * number in panel().Levels, and the tests compare both because they can differ. With the mirror
 * box ticked, as it is at the start, the grid shows positions 0 to 50 and a level typed at p is
 * copied to 99 - p; unticked, it shows all 100. Tests that need the upper positions on their own
 * untick it first.
 */
#include "core/ui/gridcelleditor.h"
#include "fakeshell.h"
#include "process/ui/frmgeneratepanel.h"
#include "process/ui/frmpanel.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Holds the typing and reading helpers along with the home and shell. Column 1 of the grid is the
// level, and its row number is the position.
class Panel : public ::testing::Test
{
protected:
    // Types text over the level cell of row, as the operator does.
    static void type(frmPanel &w, int row, const char *text)
    {
        // Making the cell current brings the cell editor to it, so this must come before the text
        // box is used. Selecting all then makes the keys replace the old level instead of adding
        // to it.
        w.grid->setCurrentCell(row, 1);
        QLineEdit *box = w.cellEditor->textBox();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    static QString cell(frmPanel &w, int row) { return w.grid->item(row, 1)->text(); }

    TempHome home;
    FakeShell shell;
};

TEST_F(Panel, OpensOnTheNewPanelMirroredWithFiftyOneRows)
{
    frmPanel w(shell);
    EXPECT_EQ("Panel", w.windowTitle());
    EXPECT_EQ("<NEW>", w.cmbFile->currentText());
    EXPECT_EQ(51, w.grid->rowCount());
    EXPECT_TRUE(w.chkMirror->isChecked());
    EXPECT_EQ(0, w.iPosition);
    EXPECT_FALSE(w.document().changed());
    // The new panel holds its numbers as texts, so 0.100 and .5 appear as they are until a save
    // rewrites them.
    EXPECT_EQ("0.100", w.numberBoxes[2]->text());
    EXPECT_EQ(".5", w.numberBoxes[3]->text());
}

TEST_F(Panel, MirrorTypingAndTheLevelButtons)
{
    frmPanel w(shell);
    type(w, 10, "80");
    EXPECT_EQ(80, w.panel().Levels[10]);
    EXPECT_EQ(80, w.panel().Levels[89]) << "mirrored onto 89";
    EXPECT_TRUE(w.document().changed());
    // Position 49 is paired with 99 - 49 = 50, so the two rows at the end of the mirrored grid are
    // one pair. The 7 typed at 49 goes to 50 as well, and it wins over the 80 typed at 50
    // afterwards.
    type(w, 49, "7");
    type(w, 50, "80");
    EXPECT_EQ("80", cell(w, 50)) << "the cell shows what was typed";
    EXPECT_EQ(7, w.panel().Levels[50]) << "but position 50 ends equal to 49";

    w.chkMirror->setChecked(false);
    EXPECT_EQ(100, w.grid->rowCount());
    // Left moves the 80 from position 10 to 9, and two clicks of Right take it through 10 to 11.
    w.cmdLeft->click();
    EXPECT_EQ(80, w.panel().Levels[9]);
    w.cmdRight->click();
    w.cmdRight->click();
    EXPECT_EQ(80, w.panel().Levels[11]);
    EXPECT_EQ(0, w.panel().Levels[0]) << "position 0 keeps its level";
    w.cmdDown->click();
    EXPECT_EQ(81, w.panel().Levels[11]);
    EXPECT_EQ("81", cell(w, 11));
    // Down added one and each Up takes one off, so two Ups after one Down would bring a level that
    // began at 0 below it.
    w.cmdUp->click();
    w.cmdUp->click();
    EXPECT_EQ(0, w.panel().Levels[0]) << "never below 0";
}

TEST_F(Panel, PasteAtEveryLineEndAndOutOfRange)
{
    for (const char *text : { "10\r\n20\r\n30\r\n", "10\n20\n30\n" }) {
        frmPanel w(shell);
        // Rows 98 and 99 exist only with the mirror off. Pasting from 98 puts 10 and 20 there and
        // leaves 30 with no row.
        w.chkMirror->setChecked(false);
        w.grid->setCurrentCell(98, 1);
        w.pasteText(QString::fromLatin1(text));
        EXPECT_EQ(10, w.panel().Levels[98]) << text;
        EXPECT_EQ(20, w.panel().Levels[99]) << text;
        EXPECT_EQ(0, w.panel().Levels[0]) << "30 is dropped, not wrapped";
        EXPECT_EQ(98, w.grid->currentRow()) << "row 98 is current again";
        EXPECT_TRUE(w.document().changed());
    }
    // A level that is too high is both reported and cut to the limit: 150 is stored as 100.
    frmPanel w(shell);
    w.grid->setCurrentCell(3, 1);
    w.pasteText("150");
    EXPECT_EQ(100, w.panel().Levels[3]);
    EXPECT_EQ("Power level must be between 0 and 100", shell.scripted().lastMessage());
}

TEST_F(Panel, NewSavedWritesTheNumbersAsStoredAndTwoWindowsKeepTheirOwnLevels)
{
    frmPanel a(shell);
    frmPanel b(shell);
    type(a, 5, "42");
    EXPECT_EQ(0, b.panel().Levels[5]) << "the other window's levels stay";
    // A new panel has no file yet, so Save asks for a name. The name is given without an extension
    // and the window adds .pan.
    shell.scripted().chooseFile(home.file("P1"));
    a.cmdSave->click();
    // Splitting at the line feed leaves the carriage return on each line, hence the \r in the text
    // expected below.
    const QList<QByteArray> lines = home.read("P1.pan").split('\n');
    ASSERT_GE(lines.size(), 112);
    EXPECT_EQ("0.1\r", lines[2]) << "Spacing \"0.100\" is written 0.1";
    EXPECT_EQ("P1.pan", a.cmbFile->currentText());
    EXPECT_EQ("0.1", a.numberBoxes[2]->text()) << "and shown as stored";
    EXPECT_EQ(42, a.panel().Levels[5]);
    EXPECT_FALSE(a.document().changed());
}

TEST_F(Panel, GeneratorWritesItsOwnersLevels)
{
    frmPanel w(shell);
    frmPanel other(shell);
    // Mirrored, position 99 would be the partner of position 0 and could not be checked as the far
    // end of the curve.
    w.chkMirror->setChecked(false);
    frmGeneratePanel g(w);
    g.apply();
    EXPECT_EQ(100, w.panel().Levels[99]);
    EXPECT_EQ(51, w.panel().Levels[50]);
    EXPECT_EQ("51", w.grid->item(50, 1)->text());
    EXPECT_TRUE(w.document().changed());
    EXPECT_EQ(0, other.panel().Levels[99]);
    // The generator checks its own boxes when applied, and its refusal goes to the shell the owner
    // window was built with.
    g.txtStartingPower->setText("101");
    g.apply();
    EXPECT_EQ("Power Levels must be between 0 and 100", shell.scripted().lastMessage());
}

TEST_F(Panel, ClosingAsksOnceThenRefreshesTheMainWindow)
{
    frmPanel w(shell);
    type(w, 3, "9");
    // Closing asks while close() is still running, so the answer has to be waiting.
    shell.scripted().answer(Prompts::Answer::No);
    w.close();
    EXPECT_EQ(QStringList { "Do you want to save this panel?" }, shell.scripted().messages());
    EXPECT_EQ(1, shell.refreshes);
}

TEST_F(Panel, PowerBarShowsTheLevelUnderTheMouse)
{
    frmPanel w(shell);
    type(w, 3, "25");
    int width = 0;
    // Counts the pure red pixels along the middle row of the drawn bar and notes the bar's width
    // as a side effect, so width is valid only after a call.
    const auto redLength = [&] {
        const QImage bar = w.picPower->grab().toImage();
        width = bar.width();
        int red = 0;
        for (int x = 0; x < bar.width(); ++x)
            red += bar.pixel(x, bar.height() / 2) == qRgb(255, 0, 0);
        return red;
    };
    emit w.pic->hovered(3.0);
    EXPECT_EQ("25", w.txtPower->text());
    const int quarter = redLength();
    // On a very narrow bar the tolerance of one pixel below would prove little.
    EXPECT_GT(width, 20);
    EXPECT_NEAR(width / 4.0, quarter, 1) << "a quarter of the bar";
    emit w.pic->hovered(4.0);
    EXPECT_EQ("0", w.txtPower->text());
    EXPECT_EQ(0, redLength()) << "no bar for level 0";
}

TEST_F(Panel, DISABLED_Show)
{
    frmPanel w(shell);
    frmGeneratePanel g(w);
    // Tab 1 is the sine generator; without this line the first tab, the linear one, is applied.
    g.TabStrip1->setCurrentIndex(1);
    g.apply();
    emit w.pic->hovered(20.0);
    showForScreenshot(w);
}

TEST_F(Panel, DISABLED_ShowGeneratorSine)
{
    frmPanel w(shell);
    frmGeneratePanel g(w);
    g.TabStrip1->setCurrentIndex(1);
    showForScreenshot(g);
}

TEST_F(Panel, DISABLED_ShowGeneratorLinear)
{
    frmPanel w(shell);
    frmGeneratePanel g(w);
    showForScreenshot(g);
}

} // namespace
