/*
 * Drives the pallet window through its buttons, boxes and dialogs, and checks the points it holds
 * and the file it writes. Most tests put a .PAL file into a temporary home, build a window on the
 * fake shell and open the file by name, so the file has to be written before openOn. A file name
 * for an open dialog is queued in the shell's script before the click that asks for it. The offset
 * and import dialogs are worked by a zero timer started before the click, which fires once the
 * dialog runs its event loop.
 */
#include "core/ui/frmoffset.h"
#include "fakeshell.h"
#include "gcode/ui/frmimport.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so no file or scripted message passes from one test to
// the next. The windows are locals of the test bodies and are therefore destroyed before the shell
// they refer to.
class Pallet : public ::testing::Test
{
protected:
    TempHome home;
    FakeShell shell;
};

// True on the first line selects the custom type, and the points start on the seventh line. The 2
// before them is not a count to rely on: the tray file in DISABLED_Show has 0 there and six points
// after it.
const QByteArray custom = "True\r\nBP\r\nAP\r\nBX\r\nAX\r\n2\r\n1,2,1\r\n3,3\r\n";

TEST_F(Pallet, CustomRoundTripAndOffsetPath)
{
    home.write("C.PAL", custom);
    frmPallet window(shell);
    window.openOn("C.PAL");
    EXPECT_TRUE(window.optCustom->isChecked());
    EXPECT_EQ("Points: 2", window.lblCustom->text());
    EXPECT_EQ("1,2", window.txtFirstPos->text());
    // Saving without an edit must give back the same bytes, including the third value of 1,2,1,
    // which the first position box does not show.
    window.cmdSave->click();
    EXPECT_EQ(custom, home.read("C.PAL"));

    // The offsets are added to each point: 1 + 0.5 and 2 - 1 give 1.500,1.000, then 3 + 0.5 and 3
    // - 1 give 3.500,2.000. Moved points are written with three decimals and lose the third value.
    window.offsetPath("0.5", "-1");
    EXPECT_EQ((QStringList { "1.500,1.000", "3.500,2.000" }), window.pallet().Points);
    EXPECT_TRUE(window.document().changed());
}

// Offset Path asks through the pallet form of the offset dialog; closing it without OK moves
// nothing.
TEST_F(Pallet, OffsetPathThroughTheDialog)
{
    for (const bool ok : { true, false }) {
        home.write("C.PAL", custom);
        frmPallet window(shell);
        window.openOn("C.PAL");
        QString caption;
        // This must be queued before the click, because the click does not return until the dialog
        // is closed. The lambda refers to locals of this pass, which stay alive while the click
        // waits.
        QTimer::singleShot(0, &window, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<frmOffset *>(w); dialog && dialog->isVisible()) {
                    caption = dialog->windowTitle();
                    dialog->txtX->setText("0.5");
                    dialog->txtY->setText("-1");
                    (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
                }
            }
        });
        window.cmdOffsetPath->click();
        EXPECT_EQ("Offset Pallet File", caption);
        const QStringList moved { "1.500,1.000", "3.500,2.000" };
        const QStringList kept { "1,2,1", "3,3" };
        EXPECT_EQ(ok ? moved : kept, window.pallet().Points) << ok;
        EXPECT_EQ(ok, window.document().changed()) << ok;
        EXPECT_EQ(ok ? "1.5,1" : "1,2", window.txtFirstPos->text()) << "in the general number form";
    }
}

TEST_F(Pallet, NewKeepsThePointsShownBefore)
{
    home.write("C.PAL", custom);
    frmPallet window(shell);
    window.openOn("C.PAL");
    window.cmbFile->setCurrentIndex(0);
    // In Qt, activated() is sent only when the user picks an entry, not by setCurrentIndex, so the
    // test sends it itself.
    emit window.cmbFile->activated(0);
    ASSERT_EQ("<NEW>", window.cmbFile->currentText());
    EXPECT_TRUE(window.optStandard->isChecked());
    EXPECT_EQ((QStringList { "1,2,1", "3,3" }), window.pallet().Points);
}

TEST_F(Pallet, StandardRoundTrip)
{
    // False selects the standard type, and the seventh line, 1.5, is the row distance. The 1,1;2,2
    // near the end is a single line, unlike the one point per line of a custom file.
    const QByteArray standard
        = "False\r\nB\r\nA\r\n\r\n\r\n3\r\n1.5\r\n4\r\n2\r\n0.25\r\n0\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n";
    home.write("S.PAL", standard);
    frmPallet window(shell);
    window.openOn("S.PAL");
    EXPECT_TRUE(window.optStandard->isChecked());
    EXPECT_EQ("1.5", window.txtRowDist->text());
    window.cmdSave->click();
    EXPECT_EQ(standard, home.read("S.PAL"));
}

TEST_F(Pallet, ClicksCountOnlyInPathModeAndUploadLeavesIt)
{
    home.write("C.PAL", custom);
    frmPallet window(shell);
    window.resize(700, 600);
    window.show();
    // The click positions below are worked out from the picture's size, which is settled only once
    // the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openOn("C.PAL");
    const QStringList before = window.pallet().Points;
    // This is the same far corner that picks 3,3 in path mode below, so the unchanged points show
    // that the mode makes the difference and not the place clicked.
    QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(window.pic->width() - 2, window.pic->height() - 2));
    EXPECT_EQ(before, window.pallet().Points);
    EXPECT_EQ("1,2", window.txtFirstPos->text());

    window.cmdManualPath->click();
    ASSERT_TRUE(window.manualPath());
    EXPECT_EQ("1,2", window.txtFirstPos->text()) << "before a click the first entry";
    QTest::mouseClick(window.pic, Qt::LeftButton, {}, QPoint(window.pic->width() - 2, window.pic->height() - 2));
    EXPECT_EQ("3,3", window.txtFirstPos->text()) << "the point clicked first";

    // Leaving path mode this way drops the clicked order: 3,3 was clicked first, yet the list
    // again starts with 1,2,1.
    window.cmdUpload->click();
    EXPECT_FALSE(window.manualPath());
    EXPECT_EQ(before, window.pallet().Points);
}

TEST_F(Pallet, EveryFieldMarksThePalletChanged)
{
    frmPallet window(shell);
    expectEveryBoxMarksChanged(window, { window.txtFirstPos });
    // The window is put back on <NEW> first, so that the type is checked apart from the boxes
    // typed into above.
    window.openOn("<NEW>");
    window.optCustom->click();
    EXPECT_TRUE(window.document().changed()) << "the type";
}

// The pallet's Import is the fixture's: the same dialogs and the same points file.
TEST_F(Pallet, ImportThroughTheButton)
{
    // One drawing with its outcome. In small.plt the pen goes down at 1000,0 and 1000,500. With Y
    // mirrored and the lowest corner moved to 0,0 they become 0,0.5 and 0,0, at 1000 plotter units
    // to one unit of the pallet, and the nearest to the origin comes first.
    struct Case
    {
        const char *file;
        QByteArray hpgl;
        QStringList points; // after the import
        QStringList messages;
    };
    // The dialog mirrors Y; the points are moved to the origin and visited nearest first.
    // Points before any SP belong to tool 1, as the moves of a job do.
    const Case cases[] = {
        { "small.plt", "SP1;PU0,0;PD1000,0;PD1000,500;", { "0.000,0.000", "0.000,0.500" }, {} },
        { "a.plt.b", "SP1;PD1,1;", { "1,2,1", "3,3" }, { "Unknown File Format" } },
        { "nopen.plt", "PU0,0;PD1000,0;", { "0.000,0.000" }, {} },
        // A drawing that yields no point keeps the list.
        { "nopoint.plt", "IN;SP1;PU100,100;", { "1,2,1", "3,3" }, { "The drawing holds no points" } },
        // Points of pens that are no tool are left out, and the operator is told.
        { "pens.plt", "SP1;PD1000,0;SP0;PD2000,0;SP17;PD3000,0;PD4000,0;", { "0.000,0.000" },
            { "Left out of the import: tool 0 (1 point), tool 17 (2 points)" } },
        { "pen0.plt", "SP0;PD1000,0;", { "1,2,1", "3,3" },
            { "Left out of the import: tool 0 (1 point)", "The drawing holds no points" } },
    };
    for (const Case &c : cases) {
        home.write("C.PAL", custom);
        home.write(c.file, c.hpgl);
        // The shell is shared by all the cases, so what an earlier case left in the script would
        // otherwise be compared with this one's messages.
        shell.scripted().clear();
        frmPallet window(shell);
        window.openOn("C.PAL");
        shell.scripted().chooseFile(home.file(c.file));
        QString label;
        bool optionsHidden = false;
        // The label and the hidden options are copied out here because they can be read only while
        // the dialog is up; cmdImport then ends it.
        QTimer::singleShot(0, &window, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<frmImport *>(w); dialog && dialog->isVisible()) {
                    label = dialog->Label1->text();
                    optionsHidden = dialog->optEditor->isHidden() && dialog->chkImportAll->isHidden();
                    dialog->cmdImport->click();
                }
            }
        });
        window.cmdImport->click();
        EXPECT_EQ("Filename: " + home.file(c.file), label) << c.file;
        EXPECT_TRUE(optionsHidden) << c.file;
        ASSERT_FALSE(shell.scripted().shown().isEmpty());
        EXPECT_EQ("open", shell.scripted().shown().first().kind);
        EXPECT_EQ("Import Files|*.plt;*.dxf|HPGL Files|*.plt|DXF Files|*.dxf|All Files|*.*",
            shell.scripted().shown().first().request.filter);
        EXPECT_EQ(c.points, window.pallet().Points) << c.file;
        EXPECT_EQ(c.messages, shell.scripted().messages()) << c.file;
        // A refused or empty drawing must leave the pallet unchanged as well as its points, or
        // closing would ask to save nothing.
        EXPECT_EQ(c.points != QStringList({ "1,2,1", "3,3" }), window.document().changed()) << c.file;
    }
}

// gtest skips tests named DISABLED_ unless told to run them, so this one is for looking at the
// window by hand.
TEST_F(Pallet, DISABLED_Show)
{
    home.write("Tray.PAL", "True\r\n\r\n\r\n\r\n\r\n0\r\n0,0\r\n1,0\r\n2,0\r\n2,1\r\n1,1\r\n0,1\r\n");
    frmPallet window(shell);
    window.resize(700, 640);
    window.openOn("Tray.PAL");
    showForScreenshot(window);
}

} // namespace
