// The property grid window, driven with mouse and key events.
#include "textjob/ui/propertygrid.h"

#include "core/numbers.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/uccombobutton.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "textjob/textjob.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the real window over a job of its own, with files in a temporary home folder. A test loads
// lines, opens a row's editor, sends keys, and then compares the job's line with what the cell and
// the editor show.
class PropertyGridTest : public ::testing::Test
{
protected:
    PropertyGridTest()
        : grid(prompts)
    {
        grid.setJob(&job);
        grid.resize(420, 560);
        grid.show();
    }

    // setUnchanged comes after setLines and before the fill, so a changed flag seen later does not
    // come from loading. The first index is toggled with false and the later ones with true, which
    // leaves all given lines selected: { 0, 1 } selects both.
    void load(const QStringList &lines, const QList<int> &selected = { 0 })
    {
        job.setLines(lines);
        job.setUnchanged();
        for (int i = 0; i < selected.size(); ++i)
            job.selection().ToggleLineSelection(selected[i], i > 0);
        grid.FillPropertyGrid();
    }

    // Finds a row by the label in column 0; the first match wins. The label must be in the grid: a
    // missing one is recorded as a failure and gives -1, and the test runs on.
    int rowOf(const QString &label) const
    {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 0)->text() == label)
                return r;
        ADD_FAILURE() << "no row " << label.toStdString();
        return -1;
    }
    // visualRect answers in viewport coordinates, which is why click sends its event to the
    // viewport and not to the table, whose origin can be shifted by frame and headers.
    QRect cellRect(int row) const { return table()->visualRect(table()->model()->index(row, 1)); }
    void click(const QString &label)
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellRect(rowOf(label)).center());
    }
    QString cell(const QString &label) const { return table()->item(rowOf(label), 1)->text(); }
    QString editorName() const
    {
        const QWidget *w = editor()->visibleEditor();
        return w ? w->objectName() : QStringLiteral("none");
    }
    QString labels() const
    {
        QStringList l;
        for (const PropertyRow &r : grid.rows())
            l << r.label();
        return l.join(QStringLiteral(" | "));
    }

    QTableWidget *table() const { return grid.grid(); }
    GridCellEditor *editor() const { return grid.cellEditor(); }
    QLineEdit *textBox() const { return editor()->textBox(); }
    QComboBox *list() const { return editor()->list(); }
    JobObject line(int i = 0) const { return job.GetJobObject(i); }

    // The order matters: members are built from the top and destroyed from the bottom, so grid,
    // which is given prompts and the address of job, is built last and goes first, while both
    // still exist.
    TempHome home;
    ScriptedPrompts prompts;
    TextJob job;
    PropertyGrid grid;
};

// A Normal text A1 at X 1, Y 2 with height 0.125, compress 1 and depth 0.010; the results expected
// from the function keys start from these values.
const QString kGridNormal
    = QStringLiteral("0,1,2,0.125,FONT1.fnt,0,0,0,0,A1@@,1,1,1,0.010,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0");

QStringList entries(const QComboBox *box)
{
    QStringList e;
    for (int i = 0; i < box->count(); ++i)
        e << box->itemText(i);
    return e;
}

} // namespace

TEST_F(PropertyGridTest, EditorKindPerRow)
{
    // The names differ in case and are written out of order, while the Font list is expected as
    // FONT1, FONT2: upper-cased, sorted and without the extension.
    home.write("font2.fnt", "");
    home.write("FONT1.FNT", "");
    home.write("PIC.ras", "");
    struct Case
    {
        QString line;
        const char *label;
        const char *editor;
        QStringList entries; // lists only
        const char *selected; // lists only
    };
    const QString raster = QStringLiteral("16,0,0,1,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,2");
    // The folder holds no .fil file and no Default.cap, so the Fill and Cap lists have just their
    // empty entry, and the names A.FIL and CAP1 find no match. DPI Width opens no editor at all.
    const Case cases[] = {
        { kGridNormal, "Text", "txtSelect", {}, "" },
        { kGridNormal, "X pos", "txtSelect", {}, "" },
        { kGridNormal, "Depth", "txtSelect", {}, "" },
        { kGridNormal, "Type", "cmbSelect", JobTypeNames(), "Normal" },
        { kGridNormal, "Font", "cmbSelect", { "FONT1", "FONT2" }, "FONT1" },
        { kGridNormal, "Style", "cmbSelect", StyleNames(), "Regular" },
        { kGridNormal, "Justify", "cmbSelect", JustifyNames(), "Left" },
        { "0,0,0,0,,3,0,0,0,A@@,", "Location", "cmbSelect", LocationNames(), "Outside" },
        { "7,0,0,0,,0,0,0,0,A.FIL@@,", "Fill", "cmbSelect", { "" }, "" },
        { "10,0,0,0,,0,0,0,0,CAP1@@,", "Cap", "cmbSelect", { "" }, "" },
        { "2,0,0,0,,0,0,0,0,LOGO.JOB@@,", "Graphic", "cmbSelectJob", {}, "" },
        { raster, "Raster", "cmbSelect", { "PIC" }, "PIC" },
        { raster, "Keep Ratio", "cmbSelect", YesNoNames(), "Yes" },
        { raster, "DPI Width", "none", {}, "" },
        { raster, "Margin", "txtSelect", {}, "" },
    };
    for (const Case &c : cases) {
        load({ c.line });
        click(QLatin1String(c.label));
        EXPECT_EQ(QLatin1String(c.editor), editorName()) << c.label;
        const int row = rowOf(QLatin1String(c.label));
        const QRect r = cellRect(row);
        const QBrush background = table()->item(row, 1)->background();
        if (QLatin1String(c.editor) == QLatin1String("cmbSelect")) {
            EXPECT_EQ(c.entries, entries(list())) << c.label;
            EXPECT_EQ(QLatin1String(c.selected), list()->currentText()) << c.label;
            EXPECT_EQ(r.topLeft(), list()->geometry().topLeft()) << "the list lies exactly over the cell";
            EXPECT_EQ(r.width(), list()->width());
        } else if (QLatin1String(c.editor) == QLatin1String("txtSelect")) {
            // The insets are given in twips, 1440 to the inch, so they follow the screen's
            // resolution: at 96 dpi, 50 twips are 3.33 and round to 3 pixels, and 110 are 7.33 and
            // round to 7.
            const auto px = [this](int twips) { return qRound(twips * table()->logicalDpiX() / 1440.0); };
            EXPECT_EQ(r.left() + px(50), textBox()->x()) << "inset from the cell's left";
            EXPECT_EQ(r.top() + px(110), textBox()->y()) << "inset from the cell's top";
            EXPECT_EQ(r.width() - px(50), textBox()->width());
            EXPECT_EQ(cell(QLatin1String(c.label)), textBox()->text());
            // The Text row alone opens with its value selected, so the first key replaces it. In
            // the other text box rows the caret stands at 0 with nothing selected, and a typed 5
            // would turn 1.000 into 51.000.
            const bool whole = QLatin1String(c.label) == QLatin1String("Text");
            EXPECT_EQ(whole, textBox()->hasSelectedText()) << c.label;
            if (!whole) {
                EXPECT_EQ(0, textBox()->cursorPosition());
            }
        } else if (QLatin1String(c.editor) == QLatin1String("cmbSelectJob")) {
            EXPECT_EQ(QStringLiteral("LOGO"), editor()->picker()->text());
        }
        if (QLatin1String(c.editor) == QLatin1String("none"))
            EXPECT_EQ(Qt::NoBrush, background.style()) << "a read-only cell keeps the window colour";
        else
            EXPECT_EQ(QColor(255, 255, 192), background.color()) << c.label;
        EXPECT_FALSE(job.bJobChanged()) << "opening the editor of " << c.label << " is no edit";
    }
}

TEST_F(PropertyGridTest, ChoosingInAListCommitsOnlyTheChoice)
{
    home.write("Default.cap", "CAP1,1,1,1,1,1\r\nCAP2,1,1,1,1,1\r\n");
    QSignalSpy changed(&grid, &PropertyGrid::linesChanged);
    // A cell written in another case selects its entry and writes nothing.
    load({ "10,0,0,0,,0,0,0,0,cap2@@," });
    click("Cap");
    EXPECT_EQ(QStringList({ "", "CAP1", "CAP2" }), entries(list()));
    EXPECT_EQ(QStringLiteral("CAP2"), list()->currentText());
    // Selecting the entry from code while the list opens must not pass for a user's choice, or
    // opening a row would rewrite cap2 as CAP2.
    EXPECT_EQ(0, changed.size());
    EXPECT_FALSE(job.bJobChanged());
    EXPECT_EQ(QStringLiteral("cap2"), line().Text);

    // Choosing the last type makes the line a Raster; the same row stays current and the grid
    // shows the Raster rows.
    load({ kGridNormal });
    click("Type");
    // The row number is taken before the choice, because the commit refills the table with the
    // rows of the new type. End then selects the last entry of the list, Raster with code 16.
    const int row = table()->currentRow();
    QTest::keyClick(list(), Qt::Key_End);
    EXPECT_EQ(1, changed.size());
    EXPECT_EQ(16, line().Type);
    EXPECT_EQ(QStringLiteral("none"), editorName()) << "a choice hides the list";
    EXPECT_EQ(row, table()->currentRow());
    EXPECT_EQ(QStringLiteral("Raster"), grid.rows().value(0).label());
    EXPECT_TRUE(labels().contains(QStringLiteral("Keep Ratio")));
    EXPECT_EQ(QColor(255, 255, 192), table()->item(row, 1)->background().color())
        << "the chosen cell stays marked until another cell is current";
}

TEST_F(PropertyGridTest, FunctionKeysStepNumbers)
{
    struct Case
    {
        const char *label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *before; // typed first, when not empty
        const char *shown;
        bool commits;
    };
    // F2, F3, F4 and F5 step by 1, 0.1, 0.01 and 0.001. Shift alone subtracts, so 1 becomes 0.000,
    // but together with Ctrl it adds: 0.125 becomes 0.135. A text without a leading number counts
    // as 0, so abc and F2 give 1.000. Depth and Tool # take no steps and nothing is written.
    const Case cases[] = {
        { "Compress", Qt::Key_F3, Qt::NoModifier, "", "1.100", true },
        { "X pos", Qt::Key_F1, Qt::ShiftModifier, "5", "-5.000", true },
        { "X pos", Qt::Key_F2, Qt::ShiftModifier, "1", "0.000", true },
        { "X pos", Qt::Key_F2, Qt::ControlModifier, "1", "2.000", true },
        { "Y pos", Qt::Key_F5, Qt::NoModifier, "", "2.001", true },
        { "Height", Qt::Key_F4, Qt::ShiftModifier | Qt::ControlModifier, "", "0.135", true },
        { "X pos", Qt::Key_F2, Qt::NoModifier, "abc", "1.000", true },
        { "Depth", Qt::Key_F3, Qt::NoModifier, "", "0.010", false },
        { "Tool #", Qt::Key_F2, Qt::NoModifier, "", "1", false },
    };
    for (const Case &c : cases) {
        load({ kGridNormal });
        click(QLatin1String(c.label));
        if (*c.before) {
            textBox()->selectAll();
            QTest::keyClicks(textBox(), QLatin1String(c.before));
        }
        // Typing has already committed each character; the flag is cleared so that it shows what
        // the function key alone does.
        job.setUnchanged();
        QTest::keyClick(textBox(), c.key, c.modifiers);
        EXPECT_EQ(QLatin1String(c.shown), textBox()->text()) << c.label << " " << c.before;
        EXPECT_EQ(c.commits, job.bJobChanged()) << c.label;
        if (c.commits) {
            EXPECT_FLOAT_EQ(
                Numbers::leadingFloat(QLatin1String(c.shown)), Numbers::leadingFloat(cell(QLatin1String(c.label))))
                << "written into the line";
        }
    }
}

// Keys typed into the grid itself (after a list choice, or with the editor closed) change a
// value only by a choice: a letter on a list row picks the next entry starting with it. Enter,
// Delete, Backspace, Escape and letters elsewhere change nothing.
TEST_F(PropertyGridTest, KeysOnTheGridChangeAValueOnlyByAChoice)
{
    QSignalSpy changed(&grid, &PropertyGrid::linesChanged);
    load({ kGridNormal });
    const QString before = job.strJobLines().at(0);
    for (const char *label : { "Text", "Type", "Style", "Justify", "Font", "Height" }) {
        table()->setCurrentCell(rowOf(QLatin1String(label)), 1);
        for (const Qt::Key k :
            { Qt::Key_Delete, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_X, Qt::Key_Enter })
            QTest::keyClick(table(), k);
        EXPECT_EQ(before, job.strJobLines().at(0)) << label;
        EXPECT_NE(QString(), cell(QLatin1String(label))) << label;
    }
    EXPECT_EQ(0, changed.size());
    EXPECT_FALSE(job.bJobChanged());

    // The row starts from Left, code 0: the letter r picks Right, code 2, and this one choice
    // writes the line and sends one signal.
    table()->setCurrentCell(rowOf("Justify"), 1);
    QTest::keyClicks(table(), QStringLiteral("r"));
    EXPECT_EQ(2, line().Justify) << "r: Right";
    EXPECT_EQ(QStringLiteral("Right"), cell("Justify"));
    EXPECT_EQ(1, changed.size());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PropertyGridTest, UpAndDownMoveBetweenRows)
{
    load({ kGridNormal });
    const int last = table()->rowCount() - 1;
    click("Text");
    QTest::keyClick(textBox(), Qt::Key_Up);
    EXPECT_EQ(0, table()->currentRow()) << "Up on the first row";
    EXPECT_EQ(QStringLiteral("txtSelect"), editorName());

    QTest::keyClick(textBox(), Qt::Key_Down);
    EXPECT_EQ(1, table()->currentRow());
    EXPECT_EQ(QStringLiteral("cmbSelect"), editorName()) << "the Type row opens its list";
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(2, table()->currentRow());
    EXPECT_EQ(0, line().Type) << "the key moved the row, it did not step the list";

    table()->setCurrentCell(last, 1);
    grid.ShowPropertyEditor();
    QTest::keyClick(textBox(), Qt::Key_Down);
    EXPECT_EQ(last, table()->currentRow()) << "Down on the last row";
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(last - 1, table()->currentRow());
    EXPECT_FALSE(job.bJobChanged());
}

TEST_F(PropertyGridTest, LongTextSurvivesAndTheLimitHoldsForTyping)
{
    const QString seventy(70, QLatin1Char('T'));
    load({ QStringLiteral("0,0,0,0.1,FONT1.fnt,0,0,0,0,%1@@,").arg(seventy) });
    click("Text");
    EXPECT_EQ(seventy, textBox()->text());
    EXPECT_EQ(seventy, line().Text);
    EXPECT_FALSE(job.bJobChanged());

    // The loaded text of 70 characters is already over the typing limit of 64. Another character
    // is dropped, but Backspace is taken although 69 is still too long, so a long text can be
    // edited down step by step.
    textBox()->end(false);
    QTest::keyClick(textBox(), Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(seventy, line().Text) << "no character beyond the limit";
    QTest::keyClick(textBox(), Qt::Key_Backspace);
    EXPECT_EQ(QString(69, QLatin1Char('T')), line().Text) << "the text can still be shortened";

    load({ QStringLiteral("0,0,0,0.1,FONT1.fnt,0,0,0,0,@@,") });
    click("Text");
    QTest::keyClicks(textBox(), QString(70, QLatin1Char('a')));
    EXPECT_EQ(QString(64, QLatin1Char('a')), line().Text);
    // Replacing 4 of the 64 characters leaves 60 and room for 4, so only 0123 of the ten inserted
    // digits goes in, and the total is 64 again.
    textBox()->setSelection(0, 4);
    textBox()->insert(QStringLiteral("0123456789"));
    EXPECT_EQ(QStringLiteral("0123") + QString(60, QLatin1Char('a')), textBox()->text())
        << "a paste is cut to what fits";
}

TEST_F(PropertyGridTest, TerminatorTypedIntoTextIsRefused)
{
    load({ kGridNormal });
    click("Text");
    textBox()->end(false);
    // Each character commits by itself: @@ is still allowed and reaches the line as A1@@, and only
    // the comma completes the terminator that ends a text in the line. That last commit is refused
    // with one message, so the box returns to A1@@ and not to A1.
    QTest::keyClicks(textBox(), QStringLiteral("@@,"));
    EXPECT_EQ(QStringLiteral("A1@@"), line().Text);
    EXPECT_EQ(QStringLiteral("A1@@"), textBox()->text()) << "the box goes back to what the line holds";
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().contains(QStringLiteral("@@,"))) << prompts.lastMessage().toStdString();

    // Enter typed into the grid is no line break in the text: nothing is written.
    table()->setCurrentCell(rowOf("Text"), 1);
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("A1@@"), line().Text);
    EXPECT_EQ(1, prompts.messages().size());
}

TEST_F(PropertyGridTest, OpeningEditorsOnSeveralLinesChangesNone)
{
    // The first line holds forms that a rewrite could alter: 1.23456 has more digits than the grid
    // shows, and font1.fnt is in lower case. Comparing the raw strings thus catches even a write
    // that keeps the values.
    const QStringList lines = { "0,1.23456,1,0.1,font1.fnt,0,0,0,0,A@@,", "0,2,2,0.2,FONT2.fnt,1,0,0,0,B@@," };
    load(lines, { 0, 1 });
    for (int r = 0; r < table()->rowCount(); ++r) {
        table()->setCurrentCell(r, 1);
        grid.ShowPropertyEditor();
    }
    EXPECT_EQ(lines, job.strJobLines());
    EXPECT_FALSE(job.bJobChanged());
}

TEST_F(PropertyGridTest, EachKeystrokeCommits)
{
    QSignalSpy changed(&grid, &PropertyGrid::linesChanged);
    load({ kGridNormal });
    click("X pos");
    textBox()->clear();
    EXPECT_EQ(0.0f, line().XPos);
    // Counted from here, since clearing the box commits as well, with an empty text read as 0;
    // each digit then adds exactly one signal.
    const int before = int(changed.size());
    QTest::keyClick(textBox(), Qt::Key_1);
    EXPECT_EQ(1.0f, line().XPos);
    QTest::keyClick(textBox(), Qt::Key_2);
    EXPECT_EQ(12.0f, line().XPos);
    EXPECT_EQ(before + 2, changed.size());
    EXPECT_EQ(QStringLiteral("txtSelect"), editorName()) << "the box stays open while typing";
    // The box keeps 12 as typed; reformatting it to 12.000 after a commit would get in the way of
    // the next digit.
    EXPECT_EQ(QStringLiteral("12"), textBox()->text());
}

TEST_F(PropertyGridTest, CurrentRowAcrossRefills)
{
    const QString graphic = QStringLiteral("2,0,0,0,,0,0,0,0,L.JOB@@,");
    load({ kGridNormal });
    // Row 5 still exists among the 7 rows of the Graphic and stays current. With 4 rows it is
    // gone, and the current row falls back to 0, not to the last row, 3.
    table()->setCurrentCell(5, 1);
    load({ graphic }); // 7 rows
    EXPECT_EQ(5, table()->currentRow());
    load({ "12,0,0" }); // 4 rows
    EXPECT_EQ(0, table()->currentRow());
    load({ "15,0,0,0,,0,0,0,0,P.JOB@@,", "4,0,0" }, { 0, 1 });
    EXPECT_EQ(0, table()->rowCount()) << "a Park Path and a Move share no row";
}

TEST_F(PropertyGridTest, PickerChoosesAJob)
{
    QSignalSpy openFile(&grid, &PropertyGrid::openFileVisibleChanged);
    load({ "2,0,0,0,,0,0,0,0,LOGO.JOB@@," });
    EXPECT_TRUE(grid.openFileVisible());
    click("Graphic");
    EXPECT_EQ(QStringLiteral("LOGO"), editor()->picker()->text());
    // The answer is set before the click, because the click brings up the file prompt. The folder
    // is dropped, the name cut at its first dot and upper-cased: C:\Jobs\part.rev.job becomes
    // PART, stored as PART.JOB.
    prompts.chooseFile(QStringLiteral("C:\\Jobs\\part.rev.job"));
    QTest::mouseClick(editor()->picker()->findChild<QLabel *>(QStringLiteral("txtText")), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("PART.JOB"), line().Text);
    EXPECT_EQ(QStringLiteral("PART"), cell("Graphic"));
    EXPECT_EQ(QStringLiteral("none"), editorName());

    load({ kGridNormal });
    EXPECT_FALSE(grid.openFileVisible());
}

TEST_F(PropertyGridTest, RightClickMovesTheSelection)
{
    // A Normal and a Move line share the position rows, so one call moves both; X is checked on
    // the first line and Y on the second.
    load({ kGridNormal, "4,0,0" }, { 0, 1 });
    click("X pos");
    grid.hideEditors();
    EXPECT_EQ(QStringLiteral("none"), editorName());
    grid.SetPositionFromClick(3.25f, 4.5f, 1);
    EXPECT_EQ(3.25f, line(0).XPos);
    EXPECT_EQ(4.5f, line(1).YPos);
    EXPECT_EQ(QStringLiteral("3.250"), cell("X pos"));
}

// Saves a picture of the grid for a Normal text object when TORVANE_GRAB_DIR names a folder.
TEST_F(PropertyGridTest, Picture)
{
    const QString dir = qEnvironmentVariable("TORVANE_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TORVANE_GRAB_DIR not set";
    // Gives the Font list an entry to show in the second picture.
    home.write("FONT1.fnt", "");
    load({ kGridNormal });
    click("Height");
    EXPECT_TRUE(grid.grab().save(QDir(dir).filePath(QStringLiteral("propertygrid.png"))));
    click("Font");
    EXPECT_TRUE(grid.grab().save(QDir(dir).filePath(QStringLiteral("propertygrid-list.png"))));
}
