/*
 * Runs the shift and periodic event windows against a simulated controller, working them with
 * clicks and key presses as an operator would. A test calls open first, because press, click,
 * shown and current all go through the window and grid it sets. What was typed is then checked at
 * up to three places: the grid cell, the window's editor and the file the simulator holds after a
 * download. Grid row 0 is the heading, so the first shift or event stands in row 1.
 */
#include "setup/ui/frmschedule.h"

#include "core/tempfolder.h"
#include "core/ui/gridcelleditor.h"
#include "keyrun.h"
#include "setupshell.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScheduleWindowTest : public SetupLinkTest
{
protected:
    // W has to derive from frmSchedule, as the window is kept through that type. A second call
    // destroys the earlier window and points grid at the new one's table, so pointers taken from
    // the old window must not be used after it.
    template <typename W> W &open()
    {
        auto *w = new W(shell);
        window.reset(w);
        // The unique_ptr owns the window; if closing deleted it as well, it would be destroyed
        // twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        grid = window->table();
        return *w;
    }
    void press(const char *name) { window->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void click(int row, int column)
    {
        // visualRect answers in viewport coordinates, so the click is sent to the viewport and not
        // to the table. Nothing scrolls here, so the cell must already be in view.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::unique_ptr<frmSchedule> window;
    int rows() const { return grid->model()->rowCount(); }
    std::pair<int, int> current() const { return { grid->currentIndex().row(), grid->currentIndex().column() }; }
    QString shown(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    QTableView *grid = nullptr;
};

TEST_F(ScheduleWindowTest, ShiftsTypedGoToTheController)
{
    open<frmShifts>();
    EXPECT_EQ(QStringLiteral("Shifts"), window->windowTitle());
    EXPECT_EQ(1, rows());
    press("cmdAdd");
    press("cmdAdd");
    // The heading plus two added shifts.
    ASSERT_EQ(3, rows());
    click(2, 0);
    // The editor is looked for by name first, then as any line edit inside the grid.
    QLineEdit *editor = window->findChild<QLineEdit *>(QStringLiteral("txtSelect"));
    if (!editor)
        editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(nullptr, editor);
    QTest::keyClicks(editor, QStringLiteral("0800"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(std::make_pair(2, 1), current());
    QTest::keyClicks(editor, QStringLiteral("1600"));
    press("cmdUp");
    EXPECT_EQ(1, current().first);
    press("cmdUp");
    EXPECT_EQ(1, current().first) << "Up on row 1 does nothing";
    press("cmdDownload");
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    // Two shifts were added but one was typed into. The file has a single line, so the blank shift
    // is not written, while the unused third cell of the typed one is sent as an empty quoted
    // field.
    EXPECT_EQ(QByteArray("\"0800\",\"1600\",\"\"\r\n"), sim.file(QStringLiteral("DEFAULT.SFT")));
    press("cmdDelete");
    press("cmdDelete");
    // Two deletes take away both shifts and leave the heading row.
    EXPECT_EQ(1, rows());
}

// The shifts with three rows of three cells.
class ShiftKeys : public ScheduleWindowTest, public ::testing::WithParamInterface<KeyRun>
{
};

TEST_P(ShiftKeys, MoveTheCurrentCell)
{
    const KeyRun &run = GetParam();
    open<frmShifts>();
    for (int i = 0; i < 3; ++i)
        press("cmdAdd");
    ASSERT_EQ(4, rows());
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("txtSelect"));
    ASSERT_NE(nullptr, editor);
    // focusWidget gives null while no window of the application is active, so the focus checks
    // below need the window activated first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(run.from.first, run.from.second);
    ASSERT_EQ(editor, QApplication::focusWidget());
    typeKeys(run);
    EXPECT_EQ(run.to, current());
    EXPECT_EQ(run.editorOpen, editor->isVisible());
    // A line edit and a table view pointer have no common type for the conditional, hence the cast
    // to QWidget.
    EXPECT_EQ(run.editorOpen ? static_cast<QWidget *>(editor) : grid, QApplication::focusWidget())
        << "the editor keeps the focus while it is open, the grid has it once the editor closed";
}

// Columns run from 0 to 2, so Enter in column 2 goes to column 0 of the next row. DownDownUp goes
// from row 1 through 2 and 3 back to 2. The editor is expected open after each of these runs, also
// where the move is refused at the first or last row.
INSTANTIATE_TEST_SUITE_P(Setup, ShiftKeys,
    ::testing::Values(KeyRun { "EnterToTheNextColumn", { 1, 0 }, { Qt::Key_Return }, { 1, 1 }, true },
        KeyRun { "EnterFromTheLastColumnToTheNextRow", { 1, 2 }, { Qt::Key_Enter }, { 2, 0 }, true },
        KeyRun { "EnterInTheLastCellMovesNothing", { 3, 2 }, { Qt::Key_Return }, { 3, 2 }, true },
        KeyRun { "DownDownUp", { 1, 1 }, { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }, { 2, 1 }, true },
        KeyRun { "DownOnTheLastRowMovesNothing", { 3, 1 }, { Qt::Key_Down }, { 3, 1 }, true },
        KeyRun { "UpOnRowOneMovesNothing", { 1, 1 }, { Qt::Key_Up }, { 1, 1 }, true },
        KeyRun { "LeftAndRightStayInTheText", { 2, 1 }, { Qt::Key_Right, Qt::Key_Left }, { 2, 1 }, true }),
    keyRunName);

// Up on the first row leaves the editor on its row, and what is typed next goes into that row.
TEST_F(ScheduleWindowTest, TypingAfterUpOnTheFirstRowLandsInIt)
{
    open<frmShifts>();
    press("cmdAdd");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(1, 1);
    // The keys go to whichever widget has the focus, so a focus lost on Up would make the typing
    // miss the cell and fail the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0900"));
    EXPECT_EQ(QStringLiteral("0900"), shown(1, 1));
    ASSERT_EQ(1, window->editor().rows().size());
    // The editor's list has no heading, so grid row 1 is its entry 0.
    EXPECT_EQ(QStringLiteral("0900"), window->editor().rows()[0].value(1));
    // The heading cell above is unchanged, so Up did not carry the typing into row 0.
    EXPECT_EQ(QStringLiteral("To Time"), shown(0, 1));
}

TEST_F(ScheduleWindowTest, EventsFieldsAndUploadWithThePasswordMasked)
{
    // The file must be in place before the upload is pressed. Its first line, a 1 between spaces,
    // has to tick the enable box, and the quoted pair at the end becomes grid row 1 with RUN in
    // column 1.
    sim.putFile(QStringLiteral("DEFAULT.EVT"),
        QByteArray(" 1 \r\nHello\r\n\r\n5\r\nsecret\r\n0800,1200\r\n\r\n\r\n\r\n\r\n\r\n\"*.job\",\"RUN\"\r\n"));
    open<frmPeriodicEvents>();
    press("cmdUpload");
    EXPECT_EQ(QStringLiteral("Upload Complete"), prompts.lastMessage());
    EXPECT_EQ(Qt::Checked, window->findChild<QCheckBox *>(QStringLiteral("chkEnablePeriodicEvents"))->checkState());
    auto *password = window->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    EXPECT_EQ(QLineEdit::Password, password->echoMode());
    EXPECT_EQ(QStringLiteral("Hello"), window->findChild<QLineEdit *>(QStringLiteral("txtMessage1"))->text());
    ASSERT_EQ(2, rows());
    EXPECT_EQ(QStringLiteral("RUN"), shown(1, 1));
    // The password may not turn up in a message either, masked field or not.
    for (const QString &m : prompts.messages())
        EXPECT_FALSE(m.contains(QStringLiteral("secret")));
    const QImage picture = window->grab().toImage();
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        picture.save(keep + QStringLiteral("/events.png"));
}

TEST_F(ScheduleWindowTest, ShiftsPaint)
{
    open<frmShifts>();
    press("cmdAdd");
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    if (const QString keep = qEnvironmentVariable("TORVANE_SHOT_DIR"); !keep.isEmpty())
        picture.save(keep + QStringLiteral("/shifts.png"));
}

} // namespace
