/*
 * Drives the fixture editor over a fake shell and compares what it saves in a temporary home
 * folder, by line index or by reading the points back. The text lines have fixed places: the type
 * is at index 0, the length and the turn flag at 13, and the points start at 15. Tests of the
 * point generator must queue their actions before they click Generate, because that click does not
 * return until the dialog closes. Tests that click on the picture first size and show the window,
 * as they aim by pixel.
 */
#include "core/twips.h"
#include "fakeshell.h"
#include "process/fixturefile.h"
#include "process/ui/frmfixture.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Googletest builds a new object for every test, so no file or message carries over from one test
// to the next.
class Fixture : public ::testing::Test
{
protected:
    TempHome home;
    FakeShell shell;
};

// Builds a fixture of the Custom type, which the leading 3 selects. Fifteen fixed lines come
// first, so the first point lands at index 15; an empty list gives a fixture without points.
QByteArray customFile(const QStringList &points)
{
    QByteArray out = "3\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n0,False\r\n0,0@@\r\n";
    for (const QString &p : points)
        out += p.toLatin1() + "\r\n";
    return out;
}

TEST_F(Fixture, CloneIsSavedWithLengthZeroAndRotaryTakesItsLengthBox)
{
    frmFixture window(shell);
    EXPECT_EQ("<NEW>", window.cmbFile->currentText());
    EXPECT_TRUE(window.optType[0]->isChecked());
    window.txtRotaryLength->setText("7");
    QTest::keyClicks(window.txtRows, "2"); // "12"
    EXPECT_TRUE(window.document().changed());
    shell.scripted().chooseFile(home.file("C.FIX"));
    window.cmdSave->click();
    const QStringList lines = QString::fromLatin1(home.read("C.FIX")).split("\r\n");
    // Guards the fixed indexes below, since reading past the end of the list is undefined.
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ("0", lines[0]);
    EXPECT_EQ("12", lines[2]);
    EXPECT_EQ("0,False", lines[13]);
    EXPECT_EQ("C.FIX", window.cmbFile->currentText());
    EXPECT_FALSE(window.document().changed());

    window.optType[1]->click();
    // Set again after the type is chosen. The same 7 now counts, and the save needs no name
    // because C.FIX is already the current file.
    window.txtRotaryLength->setText("7");
    window.cmdSave->click();
    EXPECT_EQ("1", QString::fromLatin1(home.read("C.FIX")).split("\r\n")[0]);
    EXPECT_EQ("7,False", QString::fromLatin1(home.read("C.FIX")).split("\r\n")[13]);
}

TEST_F(Fixture, SaveAsElsewhereLandsHereAndANonFixNameGivesNew)
{
    frmFixture window(shell);
    QTest::keyClicks(window.txtCols, "3");
    // Only the file name of the choice is used; the folder is dropped and the file is written to
    // the home folder.
    shell.scripted().chooseFile(QStringLiteral("/somewhere/else/B.FIX"));
    window.cmdSaveAs->click();
    EXPECT_FALSE(home.read("B.FIX").isEmpty());
    EXPECT_EQ("B.FIX", window.cmbFile->currentText());

    QTest::keyClicks(window.txtCols, "4");
    shell.scripted().chooseFile(home.file("B.TXT"));
    window.cmdSaveAs->click();
    EXPECT_FALSE(home.read("B.TXT").isEmpty());
    EXPECT_EQ("<NEW>", window.cmbFile->currentText());
    // A file without the FIX extension is written but cannot be the current fixture, so the window
    // starts afresh and the columns are back at 1.
    EXPECT_EQ("1", window.txtCols->text());
}

TEST_F(Fixture, AtInStartPositionIsRefusedAndTheEditsStay)
{
    home.write("A.FIX", customFile({ "1,1" }));
    frmFixture window(shell);
    window.openOn("A.FIX");
    // Compared byte for byte after the refused save, so that even a partly written file would be
    // noticed.
    const QByteArray before = home.read("A.FIX");
    QTest::keyClicks(window.txtStartPosition, "G1@X");
    window.cmdSave->click();
    EXPECT_EQ(before, home.read("A.FIX"));
    EXPECT_TRUE(window.document().changed());
    EXPECT_FALSE(shell.scripted().messages().isEmpty());
}

// Runs act on the generator once it is up with the focus in one of its boxes.
void onGenerator(const std::function<void(QDialog &)> &act)
{
    // The dialog runs its own event loop inside the click that opens it, so code after that click
    // is too late to act on it. A timer still fires in that loop, and must be started before the
    // click.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Waits for focus and not just for the dialog, since the actions type into the focus
        // widget and that may still be null or in another window.
        if (!dialog || dialog->objectName() != QLatin1String("frmGenerateCustom") || !QApplication::focusWidget()
            || !dialog->isAncestorOf(QApplication::focusWidget()))
            return;
        // Stopped before acting, because typing or a screenshot can process events and would run
        // the actions a second time.
        timer->stop();
        // The timer's own slot is running, so it must not be deleted directly.
        timer->deleteLater();
        act(*dialog);
        // A dialog left open would keep the Generate click from ever returning and hang the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

TEST_F(Fixture, TheGeneratorRefusesABoxAndStaysOpenWithWhatWasTyped)
{
    home.write("A.FIX", customFile({ "0,0", "1,0" }));
    frmFixture window(shell);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.openOn("A.FIX");
    ASSERT_TRUE(window.optType[3]->isChecked());

    // Holds what was seen while the dialog was up. The checks come after it has closed, because
    // its boxes may be gone by then.
    struct Seen
    {
        bool open = false;
        QString box, text, selected;
    };
    Seen refused, taken;
    onGenerator([&](QDialog &dialog) {
        auto *rows = dialog.findChild<QLineEdit *>("txtRows");
        auto *cols = dialog.findChild<QLineEdit *>("txtCols");
        rows->setFocus();
        rows->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "2x");
        cols->setFocus();
        cols->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "3");
        // Return is pressed in the columns box, so finding the focus in the rows box afterwards
        // proves that the refusal moved it there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        refused = { dialog.isVisible(), QApplication::focusWidget()->objectName(), rows->text(), rows->selectedText() };
        // The refused text was left selected, so this single key replaces "2x" and the second
        // Return is accepted.
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        taken.open = dialog.isVisible();
    });
    window.cmdGenerate->click();
    EXPECT_TRUE(refused.open) << "the generator closed on a refused box";
    EXPECT_EQ("txtRows", refused.box) << "the box the message names has the focus";
    EXPECT_EQ("2x", refused.text);
    EXPECT_EQ("2x", refused.selected);
    ASSERT_FALSE(shell.scripted().messages().isEmpty());
    EXPECT_EQ("Rows must be a number", shell.scripted().messages().first());
    EXPECT_FALSE(taken.open);
    // The two old points are replaced, not added to, and the grid has the 2 rows and 3 columns
    // typed.
    EXPECT_EQ((QStringList { "0,0", "1,0", "2,0", "2,1", "1,1", "0,1" }), window.fixture().Points);
    EXPECT_TRUE(window.document().changed());
}

// For a look (shot tool, TORVANE_SHOW_SECONDS): the generator after a refused Rows box.
TEST_F(Fixture, DISABLED_ShowTheGeneratorAfterARefusal)
{
    home.write("A.FIX", customFile({ "0,0" }));
    frmFixture window(shell);
    window.show();
    window.openOn("A.FIX");
    onGenerator([](QDialog &dialog) {
        auto *rows = dialog.findChild<QLineEdit *>("txtRows");
        rows->setFocus();
        rows->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "2x");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Runs while the dialog is still open; afterwards onGenerator closes it so that the click
        // can return.
        showForScreenshot(dialog);
    });
    window.cmdGenerate->click();
}

TEST_F(Fixture, CustomPointsGenerateAndManualPath)
{
    home.write("A.FIX", customFile({ "0,0", "1,0", "2,0", "3,0" }));
    frmFixture window(shell);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openOn("A.FIX");
    EXPECT_TRUE(window.optType[3]->isChecked());
    EXPECT_EQ("Points: 4", window.lblCustom->text());
    EXPECT_FALSE(window.document().changed());

    PointPaths::GridBoxes grid;
    grid.rows = "2";
    grid.cols = "3";
    window.generate(grid);
    // The path goes back and forth: along row 0 from column 0 to 2, then back along row 1 from 2
    // to 0, so that neighbouring points follow each other. Each point is written as column, then
    // row.
    EXPECT_EQ((QStringList { "0,0", "1,0", "2,0", "2,1", "1,1", "0,1" }), window.fixture().Points);
    EXPECT_EQ("Points: 6", window.lblCustom->text());
    EXPECT_TRUE(window.document().changed());

    // Cancel Path keeps the list as it was.
    window.cmdManualPath->click();
    EXPECT_TRUE(window.manualPath());
    EXPECT_FALSE(window.cmbFile->isEnabled());
    // Puts one point in the path, so that Cancel has something to throw away; all 6 points must
    // still be there.
    QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(window.pic->width() - 2, window.pic->height() - 2));
    window.cmdCancelPath->click();
    EXPECT_FALSE(window.manualPath());
    EXPECT_EQ(6, window.fixture().Points.size());

    // Save in the path mode keeps the clicked points in their order.
    window.cmdManualPath->click();
    // The size is read after the mode has been entered, so the corners belong to the picture that
    // is really clicked.
    const QSize s = window.pic->size();
    // The area is 2.5 wide at least; the far corner is nearest to (2,1), the near one to (0,0).
    QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(s.width() - 2, s.height() - 2));
    QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(1, 1));
    window.cmdSave->click();
    EXPECT_FALSE(window.manualPath());
    const QStringList lines = QString::fromLatin1(home.read("A.FIX")).split("\r\n");
    ASSERT_GE(lines.size(), 17);
    // Points taken by clicking are written with three decimals, whatever their text was before.
    EXPECT_EQ("2.000,1.000", lines[15]);
    EXPECT_EQ("0.000,0.000", lines[16]);
    // The text ends in a line break, so splitting leaves an empty last piece. Finding it here
    // shows that the four points not clicked were dropped.
    EXPECT_EQ("", lines[17]);
}

// The close box keeps the path for the save question, whose Yes writes the clicked order; Exit
// drops the path first, so the same Yes writes the list as it was.
TEST_F(Fixture, ClosingWithAPathInProgressAsksAndYesSavesWhatTheWayOfClosingLeft)
{
    struct Case
    {
        const char *how;
        bool closeBox;
        QStringList written;
    };
    // The far corner is nearest to 3,2 and the near one to 0,0, so the clicked path reverses the
    // order and leaves out 3,0. The two outcomes cannot be confused.
    const QStringList before { "0,0", "3,0", "3,2" };
    for (const Case &c :
        { Case { "close box", true, { "3.000,2.000", "0.000,0.000" } }, Case { "Exit", false, before } }) {
        // Written anew for each case, since the first one saves over it.
        home.write("A.FIX", customFile(before));
        shell.scripted().clear();
        {
            frmFixture window(shell);
            window.resize(800, 600);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.openOn("A.FIX");
            window.cmdManualPath->click();
            const QSize s = window.pic->size();
            QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(s.width() - 2, s.height() - 2));
            QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(1, 1));
            if (c.closeBox)
                window.close();
            else
                window.cmdCancel->click();
            EXPECT_FALSE(window.isVisible()) << c.how;
        }
        // The question comes once, whichever way the window is closed. No answer is scripted here,
        // and the close box case shows that this counts as Yes.
        EXPECT_EQ(QStringList { "Do you want to save this fixture?" }, shell.scripted().messages()) << c.how;
        // After Exit the points still have their short form, as "3,2"; points that went through
        // the path mode would read "3.000,2.000".
        EXPECT_EQ(c.written, ReadFixture(home.read("A.FIX")).record.Points) << c.how;
    }
}

// Every field the operator changes counts, so closing never drops an edit without asking.
TEST_F(Fixture, EveryFieldMarksTheFixtureChanged)
{
    frmFixture window(shell);
    // The index length is the fixture's length once Index is chosen; before that it writes
    // nothing (choosing Index takes it, a change then).
    expectEveryBoxMarksChanged(window, { window.txtIndexLength });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> {
             window.optType[2], window.optType[4], window.chkTemplate, window.optRotaryX }) {
        // Starts each button from an unchanged fixture, so that the mark left by the one before
        // cannot hide a button that does nothing.
        window.openOn("<NEW>");
        window.optType[4]->setChecked(true); // shows the rotary options, unmarked
        ASSERT_FALSE(window.document().changed());
        // One of these buttons is the type just switched on. Clicking it again still emits
        // clicked, and that alone counts as a change.
        b->click();
        EXPECT_TRUE(window.document().changed()) << b->text().toStdString();
    }
}

TEST_F(Fixture, ImportShowsThePointsAndRefusesOtherTypes)
{
    home.write("A.FIX", customFile({ "5,5" }));
    // Holds one move with the pen up and two strokes with it down. Only the ends of the strokes
    // become points, hence the 2 expected below.
    home.write("small.plt", "SP1;PU0,0;PD1000,0;PD1000,500;");
    // The type is judged by the last extension, so .plt in the middle of the name does not help.
    // The drawing inside is valid, which leaves the name as the reason for the refusal.
    home.write("a.plt.b", "SP1;PD1,1;");
    frmFixture window(shell);
    window.openOn("A.FIX");
    window.importFrom(home.file("a.plt.b"), ImportSettings {});
    EXPECT_EQ(QStringList { "Unknown File Format" }, shell.scripted().messages());
    EXPECT_EQ(QStringList { "5,5" }, window.fixture().Points);
    window.importFrom(home.file("small.plt"), ImportSettings {});
    // The count is 2 and not 3, so the drawing's points replace the old one.
    EXPECT_EQ("Points: 2", window.lblCustom->text());
    EXPECT_TRUE(window.document().changed());
}

// A drawing without a single point keeps the list it would have replaced.
TEST_F(Fixture, ADrawingWithoutPointsKeepsTheList)
{
    home.write("A.FIX", customFile({ "5,5", "6,6" }));
    // The pen is only moved while up and never draws, so the import finds no point.
    home.write("empty.plt", "IN;SP1;PU100,100;");
    frmFixture window(shell);
    window.openOn("A.FIX");
    window.importFrom(home.file("empty.plt"), ImportSettings {});
    EXPECT_EQ(QStringList { "The drawing holds no points" }, shell.scripted().messages());
    EXPECT_EQ(QStringList({ "5,5", "6,6" }), window.fixture().Points);
    EXPECT_FALSE(window.document().changed());
}

// Every type but Custom shows its picture at the picture's own size; Custom shows the points.
TEST_F(Fixture, TypesShowTheirPicturesAndCustomItsPoints)
{
    home.write("A.FIX", customFile({ "0,0", "1,0" }));
    frmFixture window(shell);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openOn("A.FIX");
    EXPECT_EQ("Points: 2", window.lblCustom->text());
    const QImage points = window.pic->image();
    // Collects the pictures met so far, beginning with the drawn points, so each type is compared
    // with all those before it.
    QList<QImage> seen { points };
    // Type 3 is left out because it is Custom, which shows points and not a fixed picture.
    for (const int type : { 0, 1, 2, 4 }) {
        window.optType[type]->click();
        window.optType[type]->click(); // a second click keeps the type chosen
        EXPECT_TRUE(window.optType[type]->isChecked()) << type;
        EXPECT_TRUE(window.pic->isVisible()) << type;
        // The size is given in twips, 1440 to the inch. At 96 dots per inch, 1215 by 1155 twips
        // come to 81 by 77 pixels.
        EXPECT_EQ(QSize(Twips::toPixels(1215, window.logicalDpiX()), Twips::toPixels(1155, window.logicalDpiY())),
            window.pic->size())
            << type;
        EXPECT_FALSE(window.pic->image().isNull()) << type;
        EXPECT_FALSE(seen.contains(window.pic->image())) << type << " shows another type's picture";
        seen << window.pic->image();
        EXPECT_EQ("", window.lblCustom->text()) << type;
    }
    window.optType[3]->click();
    // Choosing other types does not discard the points: both are shown again when Custom comes
    // back.
    EXPECT_EQ("Points: 2", window.lblCustom->text());
    EXPECT_GT(window.pic->width(), Twips::toPixels(1215, window.logicalDpiX()));
}

TEST_F(Fixture, DISABLED_Show)
{
    home.write(
        "Tray.FIX", customFile({ "0,0", "1,0", "2,0", "3,0", "3,1", "2,1", "1,1", "0,1", "0.5,2.5", "2.5,2.5" }));
    frmFixture window(shell);
    window.resize(820, 640);
    window.openOn("Tray.FIX");
    window.chkShowPath->click();
    showForScreenshot(window);
}

TEST_F(Fixture, DISABLED_ShowTypePicture)
{
    frmFixture window(shell);
    window.resize(820, 560);
    // The type to show can be picked through the environment; it must be an index of optType, and
    // 4 is used when the variable is not set.
    const int type
        = qEnvironmentVariableIsSet("TORVANE_SHOW_TYPE") ? qEnvironmentVariableIntValue("TORVANE_SHOW_TYPE") : 4;
    window.optType[type]->click();
    showForScreenshot(window);
}

} // namespace

namespace {

// A fixture file another program wrote: a clone whose length line still holds a rotary's length
// and a turn with Y.
const QByteArray kCloneWithRotaryLine
    = "0\r\n1\r\n2\r\n1\r\n3\r\n1\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n5,True\r\n0,0@@\r\n";

} // namespace

// The type's rule holds on every Save, also when no type option was touched: a clone keeps no
// length and no turn with Y, an Index no turn with Y.
TEST_F(Fixture, EverySaveKeepsTheTypesRule)
{
    home.write("OLD.FIX", kCloneWithRotaryLine);
    QByteArray index = kCloneWithRotaryLine;
    // Only the type digit changes. The copy has its own data, so the clone's text is untouched,
    // and both files keep the same "5,True" line for the rule to act on.
    index[0] = '2';
    home.write("IDX.FIX", index);
    frmFixture window(shell);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openOn("OLD.FIX");
    // Saved as it was read, with no box or option touched.
    window.cmdSave->setFocus();
    // Pressing Space on the focused button saves without touching a box, so no edit can be what
    // corrects the line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QStringList lines = QString::fromLatin1(home.read("OLD.FIX")).split("\r\n");
    ASSERT_GE(lines.size(), 15);
    // The rows still read 2, so the save corrects only what the type forbids and keeps the rest.
    EXPECT_EQ("2", lines[2]);
    EXPECT_EQ("0,False", lines[13]) << "a clone has no length and does not turn with Y";

    window.openOn("IDX.FIX");
    // Makes sure the second file was really opened, as otherwise the save would go to the clone
    // and the check would read an untouched file.
    ASSERT_EQ("IDX.FIX", window.cmbFile->currentText());
    window.cmdSave->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    lines = QString::fromLatin1(home.read("IDX.FIX")).split("\r\n");
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ("5,False", lines[13]) << "an Index keeps its length, but only Rotary-Clone turns with Y";
}

// A fixture that cannot be read is named as the fixture readers name it.
TEST_F(Fixture, ALoadFailureNamesTheFixture)
{
    // The x in the last line stands where a number belongs, so the reading fails there although
    // the lines before it are good.
    home.write("BAD.FIX", "0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n0,False\r\n0,x@@\r\n");
    frmFixture window(shell);
    window.openOn("BAD.FIX");
    ASSERT_FALSE(shell.scripted().messages().isEmpty());
    // Only the heading is compared; the reason for the failure follows on the next line of the
    // message.
    EXPECT_TRUE(shell.scripted().lastMessage().startsWith("Error loading fixture [BAD.FIX]\r\n"))
        << shell.scripted().lastMessage().toStdString();
}
