// The controller file picker and the Run G-Code window, driven with Qt Test's events.
#include "transfertest.h"

#include "core/ui/frmuploadfiles.h"
#include "mainwindow/ui/frmrungcode.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Exercises two windows with synthetic mouse and key events. The file picker reads its names from
// Temp/tmp.lst and hands the choice back through two variables of the fixture, so each test writes
// the listing first, then opens the picker, clicks, and reads those variables. The Run G-Code
// tests further down type lines into the box and compare what the simulator received with the
// window's error label and history.
class Picker : public ::testing::Test
{
protected:
    void listing(const QByteArray &lines) { home.write("Temp/tmp.lst", lines); }

    // Call listing() beforehand, since the names are read when the picker loads. The exposure
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    std::unique_ptr<frmUploadFiles> shown()
    {
        auto picker = std::make_unique<frmUploadFiles>(strUploadFile, viewer);
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return picker;
    }

    // Clicks go to the list's viewport, since visualItemRect() gives viewport coordinates. The
    // modifiers choose between a plain click, adding with Ctrl and a range with Shift. The name
    // must match exactly one entry.
    static void click(frmUploadFiles &picker, const QString &name, Qt::KeyboardModifiers mods = {})
    {
        const QList<QListWidgetItem *> items = picker.List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(1, items.size()) << name.toStdString();
        QTest::mouseClick(
            picker.List1->viewport(), Qt::LeftButton, mods, picker.List1->visualItemRect(items.first()).center());
    }

    TempHome home;
    ScriptedPrompts prompts;
    // Both start with values the picker would not produce, so a test can tell emptied or set from
    // left alone.
    QString strUploadFile = "left over";
    qint16 viewer = 7;
};

TEST_F(Picker, HandsBackPickedNamesInListOrderWhateverTheClickOrder)
{
    // Listed out of order, so the sorted entries below are the picker's own work.
    listing("C.TJB\r\nA.TJB\r\nB.TJB\r\n");
    auto picker = shown();
    EXPECT_EQ("", strUploadFile) << "emptied when the picker loads";
    EXPECT_EQ((QStringList { "A.TJB", "B.TJB", "C.TJB" }), picker->entries());
    EXPECT_EQ("Select File to Upload", picker->windowTitle());
    EXPECT_FALSE(picker->optEditor->isVisible());
    click(*picker, "B.TJB");
    // Ctrl adds A to the selection after B. The result still reads A before B, as it follows the
    // list and not the clicks.
    click(*picker, "A.TJB", Qt::ControlModifier);
    QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
    EXPECT_EQ("A.TJB B.TJB", strUploadFile);
    EXPECT_EQ((QStringList { "A.TJB", "B.TJB" }), picker->pickedNames());
    EXPECT_EQ(2, viewer) << "the hidden options still give the graphic editor";
    EXPECT_EQ(QDialog::Accepted, picker->result());
}

TEST_F(Picker, OpenedToDeleteItSelectsNothingAndEnterPicksNothing)
{
    listing("A.TJB\r\nB.JOB\r\n");
    // Replaced by the result of pick(); the placeholder keeps an empty result from passing by
    // accident.
    QStringList picked { "not run" };
    const QObject scope; // what the check below reads lives as long as this
    // Queued before pick(), which blocks in its modal window until this lambda or the Return key
    // closes it.
    QTimer::singleShot(0, &scope, [&picked] {
        auto *picker = qobject_cast<frmUploadFiles *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, picker);
        EXPECT_TRUE(picker->List1->selectedItems().isEmpty());
        EXPECT_TRUE(picker->cmdUpload->isDefault());
        // Return goes to the widget with the focus, as a real key press would, and falls back to
        // the picker itself if nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker, Qt::Key_Return);
        // If Return did not close the window, it is rejected here, as pick() would otherwise not
        // return.
        if (picker->isVisible())
            picker->reject();
    });
    TransferScreens::Picker deleting;
    // Without this the first entry is selected on opening, and Return could confirm a deletion
    // nobody chose.
    deleting.preselect = false;
    deleting.confirmText = QStringLiteral("&Delete");
    picked = frmUploadFiles::pick(deleting, strUploadFile, viewer, nullptr);
    EXPECT_TRUE(picked.isEmpty()) << picked.join(' ').toStdString();
}

// For a look (shot tool, TORVANE_SHOW_SECONDS): the delete picker, nothing selected.
TEST_F(Picker, DISABLED_ShowTheDeletePicker)
{
    listing("A.TJB\r\nB.JOB\r\nDETAIL.TXT\r\n");
    // Keeps the window up for the screenshot helper, then closes it so that pick() can return.
    QTimer::singleShot(0, [] {
        showForScreenshot();
        if (QWidget *picker = QApplication::activeModalWidget())
            picker->close();
    });
    TransferScreens::Picker deleting;
    deleting.preselect = false;
    deleting.caption = QStringLiteral("Select File to Delete");
    deleting.confirmText = QStringLiteral("&Delete");
    frmUploadFiles::pick(deleting, strUploadFile, viewer, nullptr);
}

TEST_F(Picker, CentredOnTheScreenNotOnItsOwner)
{
    listing("A.TJB\r\n");
    QWidget owner;
    // Small and in the top left corner, so a picker centred on its owner would sit far from the
    // screen's centre.
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    frmUploadFiles picker(strUploadFile, viewer, &owner);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const QPoint centre = picker.screen()->availableGeometry().center();
    // Two pixels, horizontal and vertical offset added together, allow for rounding when the sizes
    // are halved.
    EXPECT_LE((picker.frameGeometry().center() - centre).manhattanLength(), 2)
        << picker.frameGeometry().center().x() << "," << picker.frameGeometry().center().y();
    const Qt::WindowFlags flags = picker.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Picker, ShiftClickPicksARangeAndDoubleClickConfirms)
{
    // These lines end in LF alone, unlike the CR LF of the other listings; both have to be split
    // into names.
    listing("A.JOB\nB.JOB\nC.JOB\nD.JOB\n");
    auto picker = shown();
    click(*picker, "B.JOB");
    // Shift extends the range from B to D, which takes in C without a click on it.
    click(*picker, "D.JOB", Qt::ShiftModifier);
    QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
    EXPECT_EQ("B.JOB C.JOB D.JOB", strUploadFile);

    // A second picker on the same variable has to empty the earlier result before anything is
    // picked.
    auto again = shown();
    EXPECT_EQ("", strUploadFile);
    const QRect c = again->List1->visualItemRect(again->List1->findItems("C.JOB", Qt::MatchExactly).first());
    QTest::mouseClick(again->List1->viewport(), Qt::LeftButton, {}, c.center());
    // The double click confirms by itself; cmdUpload is not pressed here.
    QTest::mouseDClick(again->List1->viewport(), Qt::LeftButton, {}, c.center());
    EXPECT_EQ("C.JOB", strUploadFile);
}

TEST_F(Picker, ViewerOptionsAndCancel)
{
    listing("A.JOB\r\n");
    struct Case
    {
        // A pointer to member lets each case name its radio button before a picker exists. It is
        // applied to a new picker in every round.
        QRadioButton *frmUploadFiles::*option;
        qint16 viewer;
    };
    for (const Case c : { Case { &frmUploadFiles::optToolViewer, 1 }, Case { &frmUploadFiles::optEditor, 2 },
             Case { &frmUploadFiles::optNone, 0 } }) {
        auto picker = shown();
        picker->showViewerOptions(true);
        QRadioButton *option = (*picker).*(c.option);
        // On the indicator: a radio button takes clicks on its indicator and label only.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
        EXPECT_EQ(c.viewer, viewer);
        EXPECT_EQ("A.JOB", strUploadFile) << "the first entry is picked when the picker opens";
    }
    // The last round left 0, the very value optNone gives. Starting from 7 makes a write by the
    // cancelled picker visible.
    viewer = 7;
    auto picker = shown();
    picker->showViewerOptions(true);
    QTest::mouseClick(picker->optNone, Qt::LeftButton, {}, QPoint(8, picker->optNone->height() / 2));
    // Makes sure the option really changed, otherwise the unchanged viewer below would prove
    // nothing.
    ASSERT_TRUE(picker->optNone->isChecked());
    QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
    EXPECT_EQ("", strUploadFile);
    EXPECT_EQ(7, viewer) << "cancelling leaves the viewer as it was";
    EXPECT_TRUE(picker->pickedNames().isEmpty());
}

TEST_F(Picker, EmptyOrMissingListing)
{
    // An empty listing is valid: the list stays empty, confirming gives an empty result and no
    // message appears. The inner block destroys this picker before the file is removed.
    listing("");
    {
        auto picker = shown();
        EXPECT_EQ(0, picker->List1->count());
        QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
        EXPECT_EQ("", strUploadFile);
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
    // A missing file, in contrast, is reported once, and the picker still opens with an empty
    // list.
    QFile::remove(home.file("Temp/tmp.lst"));
    auto picker = shown();
    EXPECT_EQ(0, picker->List1->count());
    ASSERT_EQ(1, prompts.messages().size()) << "the error's description";
    EXPECT_FALSE(prompts.lastMessage().isEmpty());
}

TEST_F(Picker, RemovedEntriesAndNamesWithBlanks)
{
    listing("A.EXE\r\nMY JOB.TJB\r\nB.TJB\r\n");
    auto picker = shown();
    // The predicate says what to keep: entries for which it returns false are removed, here A.EXE.
    picker->removeEntries([](const QString &n) { return !n.endsWith(".EXE"); });
    EXPECT_EQ((QStringList { "B.TJB", "MY JOB.TJB" }), picker->entries());
    click(*picker, "MY JOB.TJB");
    QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
    // pickedNames() keeps a name with a blank in one piece, while strUploadFile joins names with
    // blanks and could not show where one ends.
    EXPECT_EQ(QStringList { "MY JOB.TJB" }, picker->pickedNames());
}

// Shows the Run G-Code window on the fixture's link with the focus in its input box, ready for
// typed keys. window holds a reference to nothing the test replaces; enter() presses Return in the
// box, the alternative to clicking cmdSend.
class RunGcode : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        window = std::make_unique<frmRunGcode>(link);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->cmdGcode->setFocus();
    }
    QLineEdit *box() const { return window->cmdGcode->lineEdit(); }
    void enter() { QTest::keyClick(box(), Qt::Key_Return); }

    std::unique_ptr<frmRunGcode> window;
};

TEST_F(RunGcode, TypedLineGoesUpperCasedAndHistoryIsNewestFirst)
{
    QTest::keyClicks(box(), "g01x1.5");
    EXPECT_EQ("G01X1.5", window->cmdGcode->currentText());
    enter();
    // The simulator receives the line over TCP, so the test waits for it before comparing.
    ASSERT_TRUE(settle([&] { return sim.gcodeLines().size() == 1; }));
    EXPECT_EQ(QStringList { "ZX9100GCODE G01X1.5" }, commands());
    EXPECT_EQ("Last Error: SUCCESS", window->Label1->text());
    EXPECT_EQ("", window->cmdGcode->currentText());

    // The same line a second time is sent and recorded again; the history does not merge repeats.
    QTest::keyClicks(box(), "g01x1.5");
    enter();
    QTest::keyClicks(box(), "g00x0");
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return sim.gcodeLines().size() == 3; }));
    EXPECT_EQ((QStringList { "G01X1.5", "G01X1.5", "G00X0" }), sim.gcodeLines());
    // The reverse of the sending order: G00X0 went last and stands first.
    EXPECT_EQ((QStringList { "G00X0", "G01X1.5", "G01X1.5" }), window->history());
    EXPECT_TRUE(window->Frame1->isEnabled());
}

TEST_F(RunGcode, EmptyBoxSendsNothing)
{
    enter();
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    // The sentinel is a known command sent afterwards. Once it has arrived, anything the window
    // had sent earlier would be in the list before it, which proves the absence without a fixed
    // delay.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands()) << "nothing before the sentinel";
    EXPECT_EQ("", window->Label1->text());
}

TEST_F(RunGcode, FailedSendKeepsTheLineAndStillRecordsIt)
{
    qputenv("TORVANE_CONTROLLER_PORT", "1"); // nothing listens there
    QTest::keyClicks(box(), "m30");
    enter();
    EXPECT_EQ("Last Error: connection error", window->Label1->text());
    // A successful send empties the box; after a failure the text stays, so the operator can try
    // again.
    EXPECT_EQ("M30", window->cmdGcode->currentText());
    EXPECT_EQ(QStringList { "M30" }, window->history());
    EXPECT_TRUE(window->Frame1->isEnabled());
}

TEST_F(RunGcode, PastedSecondLineNeverReachesTheController)
{
    // setEditText() puts both lines in at once, without passing through the key presses the other
    // tests use.
    window->cmdGcode->setEditText("G01X1\nREBOOT");
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands()) << "nothing before the sentinel";
    EXPECT_EQ(0, sim.reboots());
    // A refused line is not recorded, whereas a line whose connection failed is.
    EXPECT_TRUE(window->history().isEmpty());
    EXPECT_TRUE(window->Label1->text().startsWith("Last Error: "));
}

} // namespace
