// The arc and VP dialogs, offscreen, driven by key presses and clicks.
#include "gcode/ui/frmeditarc.h"
#include "gcode/ui/frmvp.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "printers.h"

#include <functional>

namespace {

// Runs act once the modal dialog of type T is showing, then lets exec() return.
template <typename T> void whenShown(const std::function<void(T &)> &act)
{
    // Must be called before the dialog is opened: the timer waits in the queue and fires once the
    // dialog runs its own event loop. act has to close the dialog, or the call that opened it
    // never returns.
    QTimer::singleShot(0, [act] {
        // The dialog is looked up among the top-level windows because a call such as frmVP::ask()
        // makes it internally and hands out no pointer.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dlg = qobject_cast<T *>(w); dlg && dlg->isVisible()) {
                act(*dlg);
                return;
            }
        }
        ADD_FAILURE() << "no dialog showing";
    });
}

// One way of leaving the dialog and the text ask() then returns. An empty result stands for
// nothing, whether by Cancel, the close box or OK on an empty box, so a caller cannot tell these
// apart.
struct VpCase
{
    const char *name;
    std::function<void(frmVP &)> act;
    const char *result;
};

TEST(VpDialog, ValueHandedBack)
{
    const VpCase cases[] = {
        { "Enter at once keeps the value", [](frmVP &d) { QTest::keyClick(d.txtValue, Qt::Key_Return); }, "100" },
        { "typing replaces the selected value",
            [](frmVP &d) {
                // The box opens with its 100 selected; without that the result would be the old
                // and new digits run together.
                QTest::keyClicks(d.txtValue, "55");
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            },
            "55" },
        { "Cancel gives nothing", [](frmVP &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }, "" },
        { "the close box gives nothing", [](frmVP &d) { d.close(); }, "" },
        { "OK with an empty box gives nothing",
            [](frmVP &d) {
                d.txtValue->clear();
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            },
            "" },
        { "Enter while a button has the focus is OK",
            [](frmVP &d) {
                // Return on the focused Cancel button still gives 100, so the key is taken as OK
                // before the button can act on it.
                d.cmdCancel->setFocus();
                QTest::keyClick(d.cmdCancel, Qt::Key_Return);
            },
            "100" },
    };
    for (const VpCase &c : cases) {
        // A fresh timer for each case, set before ask() blocks.
        whenShown<frmVP>(c.act);
        EXPECT_EQ(frmVP::ask(nullptr, QStringLiteral("100")), QString::fromLatin1(c.result)) << c.name;
    }
}

// Three refused radii run in one dialog, then Apply and Enter with good ones. Each step starts
// from the text and selection the step before left behind.
TEST(EditArcDialog, ARefusedRadiusKeepsTheDialogOpenWithWhatWasTyped)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmEditArc dlg(prompts);
    dlg.arc.sa = 0;
    dlg.arc.sb = 0;
    dlg.arc.ea = 2;
    dlg.arc.eb = 0;
    dlg.arc.ca = 1;
    dlg.arc.cb = 0;
    dlg.arc.strCmd = QStringLiteral("G03X");
    QStringList lines;
    // Collects each line the dialog hands over; it stays empty as long as radii are refused.
    dlg.setLine = [&](const QString &line) { lines << line; };
    dlg.ShowData();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // Key presses below go to the focus widget of the application, which is null until the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.txtRadius->text(), QStringLiteral("1.000"));
    EXPECT_EQ(dlg.labMin->text(), QStringLiteral("Min 1.000"));

    // Each radius typed into the box, then Enter (OK, the default button).
    const struct
    {
        const char *typed;
        const char *message; // "" when it is taken
    } cases[] = {
        { "0.5", "The minimum radius is 1.000" },
        { "abc", "Radius must be a number; \"abc\" is not." },
        { "0", "Error calculating center point!" },
    };
    for (const auto &c : cases) {
        // Without clearing, the message of the case before could pass for this one.
        prompts.clear();
        dlg.txtRadius->setFocus();
        dlg.txtRadius->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(prompts.lastMessage(), QString::fromLatin1(c.message)) << c.typed;
        EXPECT_TRUE(dlg.isVisible()) << c.typed << ": the dialog closed on a refused radius";
        EXPECT_EQ(dlg.txtRadius->text(), QString::fromLatin1(c.typed)) << "what was typed stays";
        // The refused text is left selected, so the next typing replaces it.
        EXPECT_EQ(dlg.txtRadius->selectedText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), dlg.txtRadius);
        EXPECT_TRUE(lines.isEmpty());
    }

    // Relies on the selection left by the last refusal. The minus sign is allowed: only the size
    // of the radius has to reach 1.000.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-2"));
    QTest::mouseClick(dlg.cmdApply, Qt::LeftButton);
    // The centre (1, -1.732) is 2 away from both (0, 0) and (2, 0), since 1 + 1.732² = 4. A
    // negative radius picks the centre on this side of the chord.
    EXPECT_EQ(lines, QStringList { QStringLiteral("G03X2.000Y0.000I1.000J-1.732\r\n") });
    EXPECT_TRUE(dlg.isVisible()) << "Apply leaves the dialog open";

    dlg.txtRadius->setFocus();
    dlg.txtRadius->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    // Apply gave the first line and Enter the second, so closing by OK sends the line once.
    EXPECT_EQ(lines.size(), 2);
}

} // namespace

#include "gcode/ui/frmgenerate.h"
#include "gcode/ui/frmoptimize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>

namespace {

// The flags are what a caller reads after the dialog has gone, so each way of closing must leave
// them right.
TEST(OptimizeDialogs, GreyedCountsAsOnAndTheCloseBoxOptimisesNothing)
{
    frmOptimize dlg;
    dlg.show();
    EXPECT_FALSE(dlg.bOptimizeOk);
    EXPECT_TRUE(dlg.optEditor->isChecked());
    // The greyed state is neither checked nor clear, and it has to come out as true.
    dlg.chkUseEndpoints->setCheckState(Qt::PartiallyChecked);
    dlg.optToolViewer->setChecked(true);
    QTest::mouseClick(dlg.cmdOptimize, Qt::LeftButton);
    EXPECT_TRUE(dlg.bOptimizeOk);
    EXPECT_TRUE(dlg.bUseEndpoints);
    EXPECT_TRUE(dlg.bUseToolViewer);

    frmOptimize closed;
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.bOptimizeOk);

    // This dialog reports its end by a signal. The count shows one signal for each closing, by the
    // close box or by a picked start point.
    frmOptimizeSelect select;
    int ended = 0;
    QObject::connect(&select, &frmOptimizeSelect::ended, [&] { ++ended; });
    select.show();
    EXPECT_TRUE(select.bSelectStartPoint);
    select.close();
    EXPECT_FALSE(select.bSelectStartPoint);
    EXPECT_FALSE(select.bOptimizeSelectOk);
    EXPECT_EQ(ended, 1);

    // The same object is shown again, so the refusal from the first round must not survive into
    // the second.
    select.show();
    select.chkUseEndpoints->setChecked(true);
    select.takeStartPoint();
    EXPECT_TRUE(select.bOptimizeSelectOk);
    EXPECT_TRUE(select.bUseEndpoints);
    EXPECT_FALSE(select.isVisible());
    EXPECT_EQ(ended, 2);
}

// Of count, height and spacing, the one selected is computed from the other two and its box is
// disabled. The start values agree: 6 × 1.000 = 6.000.
TEST(GenerateWindow, StartValuesAndComputedBoxes)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmGenerate dlg(prompts);
    dlg.show();
    EXPECT_EQ(dlg.txtCount->text(), "6");
    EXPECT_FALSE(dlg.txtCount->isEnabled());
    EXPECT_EQ(dlg.txtRadialCount->text(), "36");
    EXPECT_TRUE(dlg.fraFill->isVisible());
    EXPECT_FALSE(dlg.fraRadial->isVisible());

    QTest::mouseClick(dlg.optHeight, Qt::LeftButton);
    EXPECT_EQ(dlg.txtHeight->text(), "6.000");
    EXPECT_FALSE(dlg.txtHeight->isEnabled());
    EXPECT_TRUE(dlg.txtCount->isEnabled());
    QTest::mouseClick(dlg.optSpacing, Qt::LeftButton);
    EXPECT_EQ(dlg.txtSpacing->text(), "1.000");
    // A count of 0 would divide by zero; the box shows a plain 0 instead.
    dlg.txtCount->setText("0");
    EXPECT_EQ(dlg.txtSpacing->text(), "0");

    dlg.TabStrip1->setCurrentIndex(4);
    EXPECT_TRUE(dlg.fraRadial->isVisible());
    EXPECT_FALSE(dlg.fraFill->isVisible());
    // An empty box is taken the same way: the count becomes 0 and no error is raised.
    dlg.txtDegrees->setText("");
    EXPECT_EQ(dlg.txtRadialCount->text(), "0");
}

TEST(GenerateWindow, ChecksThenWritesAndHandsTheJobOver)
{
    TempHome home;
    ScriptedPrompts prompts;
    // On the heap because the window deletes itself on closing; alive turns null when that
    // happens.
    auto *dlg = new frmGenerate(prompts);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmGenerate> alive(dlg);
    QStringList shown;
    dlg->showGenerated = [&](const QString &path, bool viewer) { shown << path + (viewer ? " viewer" : " editor"); };
    dlg->show();
    // The empty rows box is refused even though another tab is in front when Generate is clicked.
    dlg->txtRows->clear();
    dlg->TabStrip1->setCurrentIndex(4);
    QTest::mouseClick(dlg->cmdGenerate, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), "Please enter a value > 0  for rows");
    ASSERT_TRUE(alive) << "a refused value keeps the dialog open";

    dlg->txtRows->setText("1");
    dlg->TabStrip1->setCurrentIndex(3);
    dlg->txtRows->setText("2");
    dlg->txtCols->setText("3");
    dlg->txtColDist->setText("2");
    // The file is named before the click, as the generator asks for it while the click is handled.
    prompts.chooseFile(home.file("DOTS.JOB"));
    QTest::mouseClick(dlg->cmdGenerate, Qt::LeftButton);
    // 2 rows by 3 columns give six dots, each with one G01X line.
    EXPECT_EQ(home.read("DOTS.JOB").count("G01X"), 6);
    EXPECT_EQ(shown, QStringList { home.file("DOTS.JOB") + " editor" });
    // Closing only posts the deletion, and no event loop runs here to carry it out, so it is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "the generator closes after each use";
}

} // namespace
