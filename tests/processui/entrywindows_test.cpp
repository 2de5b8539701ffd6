/*
 * Drives the cap, scale, pump, fill and target editors through their own widgets and checks the
 * files, messages and controller commands that come out. The test fixture is both the simulated
 * controller and the Shell handed to each window, so the window works on the same link, prompts
 * and clock that the test reads back. Cap and scale tables are put in the simulated controller,
 * while pump tables and fills are written to the home folder. Answers and file names are scripted
 * before the click that will ask for them. Where a test shows that nothing was sent, it calls
 * sentinel() before it counts commands.
 */
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "fakeshell.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmfill.h"
#include "process/ui/frmtarget.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"
#include "support/typetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// The editors' Shell over the simulated controller's link, prompts and clock.
class EntryWindows : public SimulatedController, public Shell
{
protected:
    // The members are already built when the constructor body runs, so the address of screens can
    // be given to the base's link here.
    EntryWindows() { SimulatedController::link.setWaitWindow(&screens); }
    void SetUp() override { useTcp(); }

    // The base class has data members with the same names as these overrides. The qualification is
    // needed, since a plain link in this class would mean the function.
    ControllerLink &link() override { return SimulatedController::link; }
    WaitWindow &waitWindow() override { return screens; }
    TransferScreens &transferScreens() override { return screens; }
    Prompts &prompts() override { return SimulatedController::prompts; }
    Clock &clock() override { return SimulatedController::clock; }
    // Nothing is handed over: each test owns its window, on the stack or in a unique_ptr.
    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return nullptr; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { }
    EditorRegistry &editors() override { return registry; }

    // The same object that prompts() gives the windows, but with its scripting side visible, so a
    // test can set answers and read what was shown.
    ScriptedPrompts &scripted() { return SimulatedController::prompts; }
    // Gives the texts in list order with the "<New>" row included, so comparing the result checks
    // the sorting too.
    static QStringList items(QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // Acts as an operator picking a row. Setting the index from code does not emit activated,
    // which Qt keeps for user choices, so it is emitted by hand. With duplicate names the first
    // match is taken.
    static void choose(QComboBox *list, const QString &text)
    {
        const int i = list->findText(text);
        // This leaves only the helper when the text is not found; the calling test carries on.
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
    // Looks the box up by object name and gives null when there is none, so a renamed box makes
    // the callers dereference null.
    QLineEdit *field(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); }

    FakeScreens screens;
    EditorRegistry registry;
};

TEST_F(EntryWindows, CapOpensOnTheControllerTableSortedAndTheTorqueRuleHolds)
{
    sim.putFile("Default.cap", "Cap B,150,1,0.2,4,90\r\ncap a,5,0.5,0.1,3,100\r\n0abc,1,1,1,1,1\r\n");
    std::unique_ptr<frmEntryTable> w(newCapWindow(*this));
    EXPECT_EQ("Cap", w->windowTitle());
    // The order ignores case: by character code "Cap B" would come before "cap a". Only the list
    // is sorted; the download further down still has the lines in the order they were read.
    EXPECT_EQ((QStringList { "<New>", "0abc", "cap a", "Cap B" }), items(w->cmbEntries));
    EXPECT_TRUE(scripted().messages().isEmpty()) << "no \"Upload Complete\" on opening";
    EXPECT_FALSE(field(*w, "txtTorque")->isEnabled()) << "value boxes wait for an entry";
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    choose(w->cmbEntries, "Cap B");
    EXPECT_EQ("100", field(*w, "txtTorque")->text()) << "a stored torque above 100 becomes 100 when chosen";
    EXPECT_EQ(100, w->sldTorque->value());
    QLineEdit *torque = field(*w, "txtTorque");
    struct Typed
    {
        const char *typed;
        const char *shown;
        int slider;
    };
    // The slider takes the nearest whole number with halves going to even, so 99.6 gives 100 and
    // 12.5 gives 12, and text that is no number gives 0. For 150 the box holds 1, then 15, and the
    // third key passes the limit, so the box itself turns to 100.
    for (const Typed &t : { Typed { "99.6", "99.6", 100 }, Typed { "12.5", "12.5", 12 }, Typed { "abc", "abc", 0 },
             Typed { "150", "100", 100 } }) {
        torque->selectAll();
        QTest::keyClicks(torque, t.typed);
        EXPECT_EQ(t.shown, torque->text()) << t.typed;
        EXPECT_EQ(t.slider, w->sldTorque->value()) << t.typed;
    }
    w->cmdDownload->click();
    // The torque of the chosen entry is the 100 left by the last typed case. The other two lines
    // come back exactly as they were.
    EXPECT_EQ("Cap B,100,1,0.2,4,90\r\ncap a,5,0.5,0.1,3,100\r\n0abc,1,1,1,1,1\r\n", sim.file("Default.cap"));
    EXPECT_EQ(QStringList { "Download Complete" }, scripted().messages());
}

TEST_F(EntryWindows, CapAddRenameDeleteAndACommaRefused)
{
    std::unique_ptr<frmEntryTable> w(newCapWindow(*this));
    EXPECT_EQ(QStringList { "<New>" }, items(w->cmbEntries)) << "an empty controller table";
    // With the name box still empty, Add only asks for a name and makes no entry.
    w->cmdAdd->click();
    EXPECT_EQ("Please give the cap a name", scripted().lastMessage());
    QTest::keyClicks(w->txtName, "Big");
    w->cmdAdd->click();
    EXPECT_EQ((QStringList { "<New>", "Big" }), items(w->cmbEntries));
    EXPECT_EQ("Big", w->cmbEntries->currentText());
    EXPECT_TRUE(field(*w, "txtTorque")->isEnabled());
    // The table's columns are split by commas, so this value would become two columns in the file.
    // The box accepts it and the check comes at download.
    QTest::keyClicks(field(*w, "txtRpm"), "1,2");
    w->cmdDownload->click();
    EXPECT_TRUE(scripted().lastMessage().contains("comma")) << scripted().lastMessage().toStdString();
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE Default.cap")) << "nothing is sent";

    w->txtName->selectAll();
    // Typing while an entry is chosen renames that entry, key by key, instead of preparing a new
    // one.
    QTest::keyClicks(w->txtName, "Small");
    EXPECT_EQ("Small", w->cmbEntries->currentText()) << "renamed in place";
    w->cmdDelete->click();
    EXPECT_EQ(QStringList { "<New>" }, items(w->cmbEntries));
    // The list and the records behind it are separate; this shows that the deletion reached both.
    EXPECT_TRUE(w->entries().records().isEmpty());
}

TEST_F(EntryWindows, ScaleBoxesFollowTheRecordAndSaveWritesTheLineBack)
{
    sim.putFile("Default.sca", "A,1,2,3,ok,no,0\r\n");
    std::unique_ptr<frmEntryTable> w(newScaleWindow(*this));
    EXPECT_EQ("&Save As", w->cmdSaveAs->text());
    // The six values after the name fill the boxes from left to right: low, weight, high, accept,
    // reject, container. Saving puts them back in the same order, so an unedited line must come
    // out unchanged.
    choose(w->cmbEntries, "A");
    EXPECT_EQ("1", field(*w, "txtLow")->text());
    EXPECT_EQ("2", field(*w, "txtWeight")->text());
    EXPECT_EQ("3", field(*w, "txtHigh")->text());
    EXPECT_EQ("ok", field(*w, "txtAccept")->text());
    EXPECT_EQ("no", field(*w, "txtReject")->text());
    EXPECT_EQ("0", field(*w, "txtContainer")->text());
    EXPECT_EQ(128, field(*w, "txtAccept")->maxLength());
    scripted().chooseFile(home.file("copy.sca"));
    w->cmdSaveAs->click();
    EXPECT_EQ("A,1,2,3,ok,no,0\r\n", home.read("copy.sca"));
}

TEST_F(EntryWindows, PumpsShowTheRatioAddWithRoundingAndDeleteByIndex)
{
    // Two pumps share the name A and differ in units and steps, so a deletion by name would take
    // both or could take the wrong one.
    home.write("Default.pmp", "A,cc,2500\r\nB,cc,10\r\nA,ml,7\r\n");
    frmPumps w(*this);
    EXPECT_EQ("Setup Pumps", w.windowTitle());
    EXPECT_TRUE(sim.history().isEmpty()) << "the pump editor opens on the local table";
    EXPECT_EQ((QStringList { "<New>", "A", "B", "A" }), items(w.cmbEntries)) << "in the table's order";
    // Typed while "<New>" is current. The ratio needs both boxes filled, so it stays empty until
    // the units follow.
    QTest::keyClicks(field(w, "txtSteps"), "5");
    EXPECT_EQ("", w.lblDisp->text()) << "no units, no ratio";
    QTest::keyClicks(field(w, "txtUnits"), "cc");
    EXPECT_EQ("1 cc = 5 steps", w.lblDisp->text());

    // Row 0 is "<New>", so row 1 is the first record, the A with 2500 steps.
    w.cmbEntries->setCurrentIndex(1);
    emit w.cmbEntries->activated(1);
    EXPECT_EQ("1 cc = 2500 steps", w.lblDisp->text());
    w.cmdDelete->click();
    EXPECT_EQ((QStringList { "<New>", "B", "A" }), items(w.cmbEntries)) << "only the chosen A goes";

    QTest::keyClicks(w.txtName, "C");
    field(w, "txtUnits")->setText("ml");
    // Steps are stored as a whole number, so 2501.5 reaches the file as 2502.
    field(w, "txtSteps")->setText("2501.5");
    w.cmdAdd->click();
    w.cmdSaveAs->click();
    // The A that is left is the one in ml, which proves that the chosen row was deleted. The new
    // pump goes to the end, and the table is saved under its own name with none scripted.
    EXPECT_EQ("B,cc,10\r\nA,ml,7\r\nC,ml,2502\r\n", home.read("Default.pmp"));
    EXPECT_EQ("&Save", w.cmdSaveAs->text());
    // The pump window has no such button, so code that handles cmdLoad has to allow for null.
    EXPECT_EQ(nullptr, w.cmdLoad);
}

TEST_F(EntryWindows, PumpTableEditsAreSavedToItsOwnCopyOnYesAndAskWhereBeforeAnUploadReplacesThem)
{
    home.write("Default.pmp", "A,cc,1\r\n");
    frmPumps w(*this);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    choose(w.cmbEntries, "A");
    EXPECT_FALSE(w.document().changed()) << "choosing an entry is no edit";
    field(w, "txtSteps")->setFocus();
    ASSERT_EQ(field(w, "txtSteps"), QApplication::focusWidget());
    // Nothing is selected, so the key is added behind the stored 1 and the box holds 17.
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_TRUE(w.document().changed());

    // Upload fetches over the table's own copy: Yes asks where to keep the edits first, and a
    // cancelled name keeps the window, the edits and the copy as they were.
    scripted().answer(Prompts::Answer::Yes);
    w.cmdUpload->click();
    // value(0) gives an empty string when no message was shown, so a missing question fails the
    // check instead of reading past the list.
    EXPECT_TRUE(scripted().messages().value(0).startsWith("Do you want to save"));
    EXPECT_TRUE(sim.history().isEmpty()) << "nothing fetched";
    EXPECT_EQ("17", field(w, "txtSteps")->text());
    EXPECT_EQ("A,cc,1\r\n", home.read("Default.pmp"));

    // Exit: Cancel keeps everything; Yes saves the table's own copy and closes.
    scripted().clear();
    scripted().answer(Prompts::Answer::Cancel);
    w.cmdCancel->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(1, scripted().messages().size());
    scripted().answer(Prompts::Answer::Yes);
    w.cmdCancel->click();
    EXPECT_FALSE(w.isVisible());
    // On Exit, Yes writes straight to Default.pmp with no name scripted, while the same answer
    // before an upload asks for one.
    EXPECT_EQ("A,cc,17\r\n", home.read("Default.pmp"));
}

TEST_F(EntryWindows, StepsThePumpTableCannotHoldStopTheSaveNamingColumnAndLine)
{
    const QByteArray table("A,cc,1\r\nB,ml,10\r\n");
    home.write("Default.pmp", table);
    frmPumps w(*this);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    choose(w.cmbEntries, "B");
    field(w, "txtSteps")->setFocus();
    ASSERT_EQ(field(w, "txtSteps"), QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // The box takes 40000 although it is above 32767; the range is checked when the table is
    // written, not while typing.
    QTest::keyClicks(QApplication::focusWidget(), "40000");

    w.cmdSaveAs->click();
    EXPECT_TRUE(scripted().lastMessage().contains(
        "Steps on line 2 must be a whole number from -32768 to 32767; \"40000\" is not."))
        << scripted().lastMessage().toStdString();
    // The whole table is compared, so a save that wrote the good first line before stopping at the
    // second would fail here.
    EXPECT_EQ(table, home.read("Default.pmp")) << "the file keeps what it held";
    EXPECT_TRUE(w.document().changed()) << "the edit stays to be mended";
    EXPECT_EQ("40000", field(w, "txtSteps")->text());
}

TEST_F(EntryWindows, FillKeepsAnUnknownPumpAndCountsEveryEdit)
{
    home.write("Default.pmp", "Beta,ml,100\r\nalpha,cc,2500\r\n");
    home.write("F1.FIL", "Gone\r\n1.5\r\n2\r\n0.1\r\n0.2\r\n3\r\n4\r\nB\r\nA\r\n1 2\r\nTrue\r\n");
    frmFill w(*this);
    EXPECT_EQ("Fill", w.windowTitle());
    // The fill sorts its pumps without regard to case, unlike the pump window, which keeps the
    // table's order.
    EXPECT_EQ((QStringList { "alpha", "Beta" }), items(w.cmbPumps));
    EXPECT_EQ("0", w.txtQuantity->text()) << "\"<NEW>\" shows zeros";
    w.openOn("F1.FIL");
    // A pump that is not in the table is added behind the sorted ones. The "(missing)" mark
    // belongs to the list only; the save further down writes plain "Gone".
    EXPECT_EQ((QStringList { "alpha", "Beta", "Gone (missing)" }), items(w.cmbPumps));
    EXPECT_EQ("Gone (missing)", w.cmbPumps->currentText()) << "the file's pump is kept, marked missing";
    EXPECT_TRUE(w.chkWait->isChecked());
    EXPECT_FALSE(w.document().changed());

    QTest::keyClicks(w.txtBefore, "X");
    EXPECT_TRUE(w.document().changed()) << "an edited command counts as an edit";

    // These four boxes are set together to try the number rules in one save: two halves, a decimal
    // comma and a trailing zero. The comma blocks the whole save, so the valid values are not
    // written either until it is mended.
    w.txtAdvance->setText("2.5");
    w.txtRetract->setText("3.5");
    w.txtQuantity->setText("1,5");
    w.txtRate->setText("1.50");
    const QByteArray before = home.read("F1.FIL");
    w.cmdSave->click();
    EXPECT_EQ(before, home.read("F1.FIL")) << "\"1,5\" is no number: Save is refused, nothing written";
    w.txtQuantity->setText("1");
    w.cmdSave->click();
    // Quantity 1.5 becomes 1, rate 1.50 is stored as 1.5, advance 2.5 goes to the even 2 and
    // retract 3.5 to the even 4. The typed X stands behind the B that was read.
    EXPECT_EQ("Gone\r\n1\r\n1.5\r\n0.1\r\n0.2\r\n2\r\n4\r\nBX\r\nA\r\n1 2\r\nTrue\r\n", home.read("F1.FIL"))
        << "the pump written back unchanged; halves to even";
    EXPECT_EQ("1.5", w.txtRate->text()) << "the fields show the values as stored";
    EXPECT_FALSE(w.document().changed());

    // The simulated controller was given no F1.FIL, so the fetch has nothing to bring back.
    w.cmdUpload->click();
    EXPECT_EQ("F1.FIL", w.cmbFile->currentText()) << "an upload that fetched nothing keeps the fill shown";
    EXPECT_EQ("1", w.txtQuantity->text());
}

TEST_F(EntryWindows, TargetNewSavedGivesTheDefaultsAndAProgramOutOfRangeBlocksEverything)
{
    frmTarget w(*this);
    EXPECT_EQ("Target", w.windowTitle());
    // The name is given without an extension; the window adds .tgt, and the file list then shows
    // the full name.
    scripted().chooseFile(home.file("T1"));
    w.cmdSave->click();
    EXPECT_EQ("1\r\n1\r\n2\r\n2\r\n0\r\n0\r\n", home.read("T1.tgt"));
    EXPECT_EQ("T1.tgt", w.cmbFile->currentText());

    w.txtProgram2->setText("40000");
    w.cmdSave->click();
    EXPECT_EQ("1\r\n1\r\n2\r\n2\r\n0\r\n0\r\n", home.read("T1.tgt")) << "nothing written";
    EXPECT_EQ("40000", w.txtProgram2->text()) << "the operator's value stays";
    EXPECT_TRUE(w.document().changed());
    // Save has already shown its own refusal, so the count is taken here and the download must add
    // exactly one message.
    const int shown = scripted().messages().size();
    w.cmdDownload->click();
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE T1.tgt"));
    EXPECT_EQ(shown + 1, scripted().messages().size()) << "the refusal is shown, no \"Download Complete\"";
    EXPECT_FALSE(scripted().lastMessage().contains("Complete"));
}

// Googletest skips tests with the DISABLED_ prefix unless asked to run them; the ones from here on
// check nothing and only prepare a window to look at.
TEST_F(EntryWindows, DISABLED_ShowFill)
{
    home.write("Default.pmp", "Pump 1,ml,2500\r\n");
    home.write("F1.FIL", "Pump 1\r\n1.5\r\n0.25\r\n0.1\r\n0.6\r\n3\r\n4\r\nM100\r\nM101\r\n1 2\r\nTrue\r\n");
    frmFill w(*this);
    w.openOn("F1.FIL");
    showForScreenshot(w);
}

TEST_F(EntryWindows, DISABLED_ShowTarget)
{
    frmTarget w(*this);
    showForScreenshot(w);
}

TEST_F(EntryWindows, DISABLED_ShowCap)
{
    sim.putFile("Default.cap", "Cap B,40,1,0.2,4,90\r\ncap a,5,0.5,0.1,3,100\r\n");
    std::unique_ptr<frmEntryTable> w(newCapWindow(*this));
    choose(w->cmbEntries, "Cap B");
    showForScreenshot(*w);
}

TEST_F(EntryWindows, DISABLED_ShowScale)
{
    sim.putFile("Default.sca", "S1,90,100,110,OK,NG,5\r\n");
    std::unique_ptr<frmEntryTable> w(newScaleWindow(*this));
    choose(w->cmbEntries, "S1");
    showForScreenshot(*w);
}

TEST_F(EntryWindows, DISABLED_ShowPumps)
{
    home.write("Default.pmp", "Pump 1,cc,2500\r\n");
    frmPumps w(*this);
    // Setting the index alone would leave the boxes unfilled, as they follow the activated signal.
    w.cmbEntries->setCurrentIndex(1);
    emit w.cmbEntries->activated(1);
    showForScreenshot(w);
}

} // namespace

TEST_F(EntryWindows, ANamedFileEditorRefusesACharacterTheControllerCannotStore)
{
    const QByteArray fill = "Gone\r\n1.5\r\n2\r\n0.1\r\n0.2\r\n3\r\n4\r\nB\r\nA\r\n1 2\r\nTrue\r\n";
    home.write("F1.FIL", fill);
    frmFill w(*this);
    w.openOn("F1.FIL");
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtBefore->setFocus();
    ASSERT_EQ(w.txtBefore, QApplication::focusWidget());
    // Neither character can be stored. The refusal quotes the arrow because it is the first one
    // met in the text.
    typeText(QApplication::focusWidget(), QStringLiteral("\u2192\u03A9"));
    const QString refusal = QStringLiteral("Before Fill Cmd holds \"\u2192\", which the controller cannot store");

    w.cmdSave->click();
    EXPECT_TRUE(scripted().lastMessage().contains(refusal)) << scripted().lastMessage().toStdString();
    // Save and Download give the same refusal, so the first is cleared to make sure the second is
    // the download's own.
    scripted().clear();
    w.cmdDownload->click();
    EXPECT_TRUE(scripted().lastMessage().contains(refusal)) << scripted().lastMessage().toStdString();
    EXPECT_FALSE(scripted().messages().join('|').contains("Complete")) << "nothing is reported as done";
    EXPECT_EQ(fill, home.read("F1.FIL")) << "the file keeps what it held";
    EXPECT_TRUE(w.document().changed()) << "the edits stay";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE F1.FIL")) << "nothing is sent";
}

TEST_F(EntryWindows, AMachineFileEditorRefusesACharacterTheControllerCannotStore)
{
    std::unique_ptr<frmEntryTable> w(newCapWindow(*this));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtName->setFocus();
    typeText(QApplication::focusWidget(), QStringLiteral("Big \u03A9"));
    // Add accepts the character and the entry appears in the list; it is refused only when the
    // table is about to be written.
    w->cmdAdd->click();
    ASSERT_EQ(QStringLiteral("Big \u03A9"), w->cmbEntries->currentText());
    scripted().clear();

    w->cmdDownload->click();
    EXPECT_TRUE(scripted().lastMessage().contains("Name on line 1 holds \"\u03A9\", which the controller cannot store"))
        << scripted().lastMessage().toStdString();
    EXPECT_FALSE(scripted().messages().join('|').contains("Complete")) << "nothing is reported as done";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands("ZX9100DFILE Default.cap")) << "nothing is sent";
    // The check comes before the local copy is written as well as before sending, so a refused
    // download leaves no file behind.
    EXPECT_FALSE(home.exists("Default.cap")) << "nothing is written";
}
