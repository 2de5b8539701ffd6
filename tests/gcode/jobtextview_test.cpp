// The job editor's text box driven as an operator does: keys sent to the focus widget, the
// clipboard and the mouse; the job's bytes are what each edit must leave.
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/jobtextview.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/typetext.h"
#include "tests/gcode/editorshell.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives a box that has the keyboard focus, with the caret at a byte position. The caret is set
// after the text because setText() puts it back to 0.
std::unique_ptr<JobTextView> shownView(const QByteArray &text, qsizetype caret)
{
    auto view = std::make_unique<JobTextView>();
    // A fixed size keeps the long texts below taller than the view, which the scrolling checks
    // depend on.
    view->resize(400, 300);
    view->setText(text);
    view->show();
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->activateWindow();
    view->setFocus();
    view->setCaret(caret);
    // The tests send their keys to the application's focus widget, so without the focus they would
    // not reach this box.
    EXPECT_EQ(QApplication::focusWidget(), view.get());
    return view;
}

// One key of a case: a key with its modifiers, or text typed key by key.
struct Key
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // When set, this text is typed and key and modifiers are ignored.
    const char *typed = nullptr; // UTF-8
};

Key typed(const char *text)
{
    return { Qt::Key_unknown, Qt::NoModifier, text };
}

// Both carets are byte positions in the job, so a CR LF counts as two and a euro sign as one.
struct KeyCase
{
    const char *name;
    QByteArray before;
    qsizetype caret;
    std::vector<Key> keys;
    QByteArray after;
    qsizetype caretAfter;
};

class JobTextKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(JobTextKeys, LeaveTheBytes)
{
    const KeyCase &c = GetParam();
    auto view = shownView(c.before, c.caret);
    // The focus widget is asked for again at each key, so keys go where an operator's would if the
    // focus moved.
    for (const Key &k : c.keys) {
        if (k.typed)
            typeText(QApplication::focusWidget(), QString::fromUtf8(k.typed));
        else
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    }
    EXPECT_EQ(view->text(), c.after);
    EXPECT_EQ(view->position(), c.caretAfter);
    // The view updates its line model edit by edit; a model built afresh from the expected bytes
    // must have as many lines.
    EXPECT_EQ(view->lines().count(), JobLines(c.after).count());
}

const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// An arrow key, Backspace or Delete takes a CR LF as one step, so Right from 1 in "A\r\nB" lands
// on 3. UpAndDownKeepTheColumn starts in column 2, stops after the D because that line is shorter,
// and still returns to column 2 below: 8 + 2 = 10, then 11 after the typed x.
// ShiftDownSelectsOverTheLineEnd selects 1 to 5, "B\r\nC", which leaves "AD". One Ctrl+Z takes
// back both letters of "bc", so a run of typing is one undo step.
INSTANTIATE_TEST_SUITE_P(Keys, JobTextKeys,
    ::testing::Values(KeyCase { "TypeIntoEmptyJob", "", 0, { typed("G01X1Y2") }, "G01X1Y2", 7 },
        KeyCase { "EnterSplitsTheLineWithCrLf", "AB", 1, { { Qt::Key_Return } }, "A\r\nB", 3 },
        KeyCase { "BackspaceAtLineStartJoinsLines", "A\r\nB", 3, { { Qt::Key_Backspace } }, "AB", 1 },
        KeyCase { "DeleteAtLineEndJoinsLines", "A\r\nB", 1, { { Qt::Key_Delete } }, "AB", 1 },
        KeyCase { "ShiftArrowsSelectAndTypingReplaces", "ABCD", 1,
            { { Qt::Key_Right, Shift }, { Qt::Key_Right, Shift }, typed("x") }, "AxD", 2 },
        KeyCase { "SelectionBackwardsToo", "ABCD", 3, { { Qt::Key_Left, Shift }, { Qt::Key_Left, Shift }, typed("y") },
            "AyD", 2 },
        KeyCase { "ShiftDownSelectsOverTheLineEnd", "AB\r\nCD", 1, { { Qt::Key_Down, Shift }, { Qt::Key_Backspace } },
            "AD", 1 },
        KeyCase { "EightBitCharactersTyped", "", 0, { typed("\u20AC\u00E9\u2013") }, "\x80\xe9\x96", 3 },
        KeyCase { "EndOfLine", "AB\r\nCD", 4, { { Qt::Key_End }, typed("!") }, "AB\r\nCD!", 7 },
        KeyCase { "HomeOfLine", "AB\r\nCD", 6, { { Qt::Key_Home }, typed("!") }, "AB\r\n!CD", 5 },
        KeyCase { "RightOverTheLineEnd", "A\r\nB", 1, { { Qt::Key_Right }, typed("x") }, "A\r\nxB", 4 },
        KeyCase { "LeftOverTheLineEnd", "A\r\nB", 3, { { Qt::Key_Left }, typed("x") }, "Ax\r\nB", 2 },
        KeyCase { "UpAndDownKeepTheColumn", "ABC\r\nD\r\nEFG", 2, { { Qt::Key_Down }, { Qt::Key_Down }, typed("x") },
            "ABC\r\nD\r\nEFxG", 11 },
        KeyCase { "ALoneCrIsOneCharacter", "A\rB", 2, { { Qt::Key_Backspace } }, "AB", 1 },
        KeyCase { "CtrlEndAndEnter", "G00X0Y0\r\nEND", 0, { { Qt::Key_End, Ctrl }, { Qt::Key_Return } },
            "G00X0Y0\r\nEND\r\n", 14 },
        KeyCase { "UndoAndRedoTyping", "A", 1, { typed("bc"), { Qt::Key_Z, Ctrl } }, "A", 1 },
        KeyCase { "RedoAfterUndo", "A", 1, { typed("bc"), { Qt::Key_Z, Ctrl }, { Qt::Key_Y, Ctrl } }, "Abc", 3 },
        KeyCase { "TabTypesATab", "", 0, { { Qt::Key_Tab } }, "\t", 1 },
        KeyCase { "SelectAllAndDelete", "A\r\nB", 0, { { Qt::Key_A, Ctrl }, { Qt::Key_Delete } }, "", 0 }),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(JobTextView, PasteKeepsLineEndsAndEightBitCharacters)
{
    // Position 9 is the start of the END line, so the pasted lines go in before it.
    auto view = shownView("G00X0Y0\r\nEND\r\n", 9);
    QGuiApplication::clipboard()->setText(QStringLiteral("G01X1\nG01X\u20AC2\r\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The digit 2 is written \x32 because a hex escape takes in as many hex digits as follow:
    // "\x802" would be read as one escape. The bare LF on the clipboard has become CR LF.
    EXPECT_EQ(view->text(), QByteArray("G00X0Y0\r\nG01X1\r\nG01X\x80\x32\r\nEND\r\n"));
    EXPECT_EQ(view->lines().count(), 5);
}

TEST(JobTextView, CopyAndCutGiveTheShownText)
{
    auto view = shownView("A\rB\r\nC\r\n", 0);
    // Shift+Down from the start selects "A\rB\r\n", as the lone CR does not end the line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard shows the lone CR as U+240D and the line end as LF. A real CR there would come
    // back from a paste as CR LF and split the line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\u240DB\n"));
    EXPECT_EQ(view->text(), QByteArray("A\rB\r\nC\r\n"));
    // Copying leaves the selection in place, so the cut takes the same bytes and leaves the caret
    // at 0 for the paste.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QByteArray("C\r\n"));
    // Pasted back, the lone CR is a CR again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QByteArray("A\rB\r\nC\r\n"));
}

TEST(JobTextView, ACharacterTheFileCannotHoldIsRefused)
{
    auto view = shownView("G00\r\n", 3);
    // Connected before the first attempt, so that both refusals are counted: the paste and the
    // typed arrow.
    QSignalSpy refusals(view.get(), &JobTextView::refused);
    QGuiApplication::clipboard()->setText(QStringLiteral("X\u03A9Y"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    typeText(QApplication::focusWidget(), QStringLiteral("\u2192"));
    // The X and Y around the refused character could be stored, but a paste goes in whole or not
    // at all.
    EXPECT_EQ(view->text(), QByteArray("G00\r\n")) << "nothing of it is inserted";
    ASSERT_EQ(refusals.size(), 2);
    EXPECT_EQ(refusals[0][0].toString(), QStringLiteral("The job holds \"\u03A9\", which the controller cannot store"));
}

TEST(JobTextView, ClickAndShiftClickSelect)
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "G01X" + QByteArray::number(i) + "Y0\r\n";
    auto view = shownView(text, 0);
    const qsizetype third = view->lines().start(2);
    // The caret's rectangle is in viewport coordinates, so the click goes to the viewport. Its
    // centre stands for the position between two characters.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(third + 2).center());
    EXPECT_EQ(view->position(), third + 2);
    const qsizetype fifth = view->lines().start(4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->cursorRect(fifth + 1).center());
    // Shift+click moves the position and keeps the anchor of the plain click.
    EXPECT_EQ(view->anchor(), third + 2);
    EXPECT_EQ(view->position(), fifth + 1);
    // The length is (fifth + 1) - (third + 2). With starts at 18 and 36 that is 37 - 20 = 17
    // bytes, two line ends included.
    EXPECT_EQ(view->selectedBytes(), text.mid(third + 2, fifth - third - 1));
}

TEST(JobTextView, KeysScrollALongJobToTheCaret)
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "G01X" + QByteArray::number(i) + "Y0\r\n";
    auto view = shownView(text, 0);
    EXPECT_EQ(view->firstVisibleLine(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    // Index 5000 is the empty line behind the 5000th line end.
    EXPECT_EQ(view->lines().lineAt(view->position()), 5000);
    EXPECT_GT(view->firstVisibleLine(), 4900);
    // Checked as well as the first visible line, since a view scrolled nearly far enough could
    // still hide the caret.
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect(view->position()).center()));
    view->setCaret(view->lines().start(10));
    EXPECT_EQ(view->firstVisibleLine(), 10) << "a line above the view comes in at the top";
}

TEST(JobTextView, ReadOnlyAndDisabledTakeNoTyping)
{
    auto view = shownView("G00\r\n", 3);
    view->setReadOnly(true);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(view->text(), QByteArray("G00\r\n"));
    // Shift+Left from 3 selects the byte at 2, the second 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedBytes(), QByteArray("0")) << "a read-only text is still selected";
    // Read-only is lifted first, so that what follows tests the disabled state alone.
    view->setReadOnly(false);
    view->setEnabled(false);
    // Sent to the view itself, because a disabled widget gives up the focus.
    QTest::keyClicks(view.get(), QStringLiteral("Z"));
    EXPECT_EQ(view->text(), QByteArray("G00\r\n")) << "a disabled box takes no keys";
}

TEST(JobTextView, TheMarkFollowsEditsAndANewTextDropsIt)
{
    auto view = shownView("A\r\nBC\r\nD", 4);
    // The mark covers "BC\r\n", bytes 3 to 6, with the caret inside it at 4. Two typed bytes make
    // it 6 long.
    view->setMark(3, 4);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    EXPECT_EQ(view->markStart(), 3);
    EXPECT_EQ(view->markLength(), 6) << "typing inside the red line keeps it red";
    // replaceText() counts as an edit of the present text, here a CR LF added at the end, and
    // keeps the mark. setText() below starts a new text and resets mark and caret.
    view->replaceText("A\r\nBxyC\r\nD\r\n");
    EXPECT_EQ(view->markLength(), 6) << "an edit behind it leaves it";
    view->setText("E");
    EXPECT_EQ(view->markLength(), 0);
    EXPECT_EQ(view->position(), 0);
}

// In the job editor: a line picked in the drawing far below the text in sight is scrolled into
// view, red and current; typing a character the job cannot hold is refused with a message.
TEST(JobTextViewInEditor, APickedLineComesIntoViewAndUnheldTypingIsRefused)
{
    // The shell is given the link, prompts and clock, so they are declared before it; the editor
    // comes last and is destroyed first.
    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    EditorShell shell(link, prompts, clock);
    QByteArray job;
    for (int i = 1; i <= 300; ++i)
        job += "G01X" + QByteArray::number(i) + "Y0\r\n";
    home.write("LONG.JOB", job);
    auto editor = std::make_unique<frmGraphicEdit>(shell);
    editor->open(home.file("LONG.JOB"));
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // The timer's handler is called directly, so the test does not wait for the timer before it
    // clicks in the drawing.
    editor->drawTimer_Timer();
    JobTextView &box = *editor->txtJob;
    // Fatal, because the later check that the view has scrolled proves nothing unless it begins at
    // the top.
    ASSERT_EQ(box.firstVisibleLine(), 0);

    editor->optSelect->setChecked(true);
    editor->picMouseDown(1, 0, { 250, 0 });
    EXPECT_EQ(editor->current(), 250);
    EXPECT_EQ(editor->txtLine->text(), "250");
    EXPECT_EQ(box.lines().lineAt(box.markStart()), 249) << "the picked line is red";
    EXPECT_EQ(box.position(), box.lines().start(249));
    EXPECT_GT(box.firstVisibleLine(), 0);
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect(box.position()).center())) << "and in sight";
    // The pick hands the focus to the text box, so the typing below goes into the job.
    EXPECT_EQ(QApplication::focusWidget(), &box);

    typeText(QApplication::focusWidget(), QStringLiteral("\u03A9"));
    EXPECT_EQ(editor->jobText(), job);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The job holds \"\u03A9\", which the controller cannot store"));
    typeText(QApplication::focusWidget(), QStringLiteral("\u20AC"));
    EXPECT_TRUE(editor->jobText().startsWith(job.left(box.lines().start(249)) + "\x80G01X250Y0\r\n"));
}

} // namespace
