// Generate Graphic takes what is typed into the boxes of the chosen pattern only when each is a
// number: a box holding anything else is named and nothing is written, where it was read as 0.
#include "gcode/ui/frmgenerate.h"

#include "core/ui/frmoffset.h"
#include "core/ui/qtprompts.h"
#include "support/screenshot.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/typetext.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row of the table drives one run: the test brings up the tab, types into the named box,
// clicks Generate, and then checks either the refusal or the written job. The refusal text doubles
// as the switch between those two outcomes.
struct GenerateCase
{
    int tab; // 0 Fill, 1 Serpentine, 2 Lines, 3 Dots, 4 Radial
    const char *box;
    const char *typed;
    const char *refusal; // "" when the pattern is written
};

// The test framework finds this overload through the namespace of GenerateCase, so the two must
// stay together; without it a failing row would be printed as raw bytes.
void PrintTo(const GenerateCase &c, std::ostream *os)
{
    *os << "tab " << c.tab << " " << c.box << " \"" << c.typed << "\"";
}

class GenerateNumbers : public ::testing::TestWithParam<GenerateCase>
{
};

TEST_P(GenerateNumbers, EachBoxOfThePatternMustHoldANumber)
{
    const GenerateCase &c = GetParam();
    TempHome home;
    ScriptedPrompts prompts;
    frmGenerate dlg(prompts);
    QStringList shown;
    // The dialog's hook for showing the result is replaced by a recorder, so a refused row can
    // prove it was not called and a written row can check the path it got.
    dlg.showGenerated = [&](const QString &path, bool) { shown << path; };
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.TabStrip1->setCurrentIndex(c.tab);
    // The search by object name covers the whole dialog, so a box on a tab that is not in front is
    // found too. Null means the table names a box that does not exist.
    auto *box = dlg.findChild<QLineEdit *>(QString::fromLatin1(c.box));
    ASSERT_NE(nullptr, box);
    // Typed as the operator types it, into a box of another pattern too.
    box->setFocus(Qt::MouseFocusReason);
    retype(box, QString::fromUtf8(c.typed));
    // A fatal failure inside a helper leaves only the helper, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    // The answer is queued before the click, because the dialog asks for the file while the click
    // is being handled.
    if (!*c.refusal)
        prompts.chooseFile(home.file("OUT.JOB"));
    QTest::mouseClick(dlg.cmdGenerate, Qt::LeftButton);

    const bool asked = std::any_of(prompts.shown().cbegin(), prompts.shown().cend(),
        [](const ScriptedPrompts::Shown &s) { return s.kind == QLatin1String("save"); });
    if (!*c.refusal) {
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
        EXPECT_TRUE(home.exists("OUT.JOB"));
        EXPECT_EQ(QStringList { home.file("OUT.JOB") }, shown);
        return;
    }
    // Comparing the whole list also proves that there was one message and no second one.
    EXPECT_EQ(QStringList { QString::fromUtf8(c.refusal) }, prompts.messages());
    EXPECT_FALSE(asked) << "no file is asked for";
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    EXPECT_EQ(box, QApplication::focusWidget()) << "the refused box is brought forward";
    // The refused text is left selected, so the next key typed replaces it. In the row with the
    // empty box both sides are empty.
    EXPECT_EQ(QString::fromUtf8(c.typed), box->selectedText());
}

// Five of the refusals quote what was typed, and the one for an empty box has its own wording. The
// row with 1,5 pins that a comma is not taken as a decimal point.
INSTANTIATE_TEST_SUITE_P(Boxes, GenerateNumbers,
    ::testing::Values(GenerateCase { 0, "txtLength", "abc", "Length must be a number; \"abc\" is not." },
        GenerateCase { 1, "txtSpacing", "", "Line Spacing must be a number; the box is empty." },
        GenerateCase { 2, "txtHeight", "5x", "Height must be a number; \"5x\" is not." },
        GenerateCase { 3, "txtRowDist", "1,5", "Row Distance must be a number; \"1,5\" is not." },
        GenerateCase { 4, "txtCX", "x", "Center X must be a number; \"x\" is not." },
        GenerateCase { 4, "txtStartA", "-", "Start must be a number; \"-\" is not." },
        // The computed box and the boxes of the other patterns are not read.
        GenerateCase { 3, "txtCX", "x", "" }, GenerateCase { 0, "txtSkip", "abc", "" }));

TEST(GenerateWrite, AFailedWriteKeepsTheDialogOpenWithWhatWasTyped)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmGenerate dlg(prompts);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.txtLength->setFocus(Qt::MouseFocusReason);
    retype(dlg.txtLength, QStringLiteral("3"));
    // A plain file stands where the chosen path needs a folder, so the write fails for any user,
    // even one whom file permissions would not stop.
    home.write("plain.txt", "a file, no folder\r\n");
    prompts.chooseFile(home.file("plain.txt") + QStringLiteral("/OUT.JOB"));
    QTest::mouseClick(dlg.cmdGenerate, Qt::LeftButton);
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().contains(QStringLiteral("Not a directory")))
        << prompts.lastMessage().toStdString();
    EXPECT_TRUE(dlg.isVisible()) << "the typed pattern is not lost with the failed write";
    EXPECT_EQ(QStringLiteral("3"), dlg.txtLength->text());

    // The second try goes through the same dialog without typing again, which shows that a failed
    // write leaves it usable.
    prompts.chooseFile(home.file("OUT.JOB"));
    QTest::mouseClick(dlg.cmdGenerate, Qt::LeftButton);
    EXPECT_TRUE(home.exists("OUT.JOB"));
    EXPECT_FALSE(dlg.isVisible());
}

// For screenshots (run under shot with --gtest_also_run_disabled_tests and
// TORVANE_SHOW_SECONDS): a refusal's message over Generate Graphic and over the offset dialog.
TEST(GenerateNumbersLook, DISABLED_ShowARefusal)
{
    TempHome home;
    QtPrompts prompts;
    frmGenerate dlg(prompts);
    dlg.show();
    dlg.txtLength->setText(QStringLiteral("abc"));
    // The click is queued, because the message it raises holds up the caller until it is closed;
    // it runs once the event loop does.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.cmdGenerate->click(); });
    showForScreenshot(&dlg);
}

TEST(GenerateNumbersLook, DISABLED_ShowAnOffsetRefusal)
{
    QtPrompts prompts;
    // This dialog is given no prompts in its constructor, so they are installed for the whole
    // program instead.
    Prompts::install(&prompts);
    frmOffset dlg;
    dlg.OffsetType = 0;
    dlg.show();
    dlg.txtY->setText(QStringLiteral("1.2.3"));
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.cmdOK->click(); });
    showForScreenshot(&dlg);
    // The installed object is a local of this test, so the pointer is taken back before the object
    // goes.
    Prompts::install(nullptr);
}

} // namespace
