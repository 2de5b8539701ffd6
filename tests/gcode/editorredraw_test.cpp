// After every kind of edit the job editor paints again only the areas of its drawing that the edit
// changes; the picture is still, pixel for pixel, the whole drawing of the edited job.
#include "core/ui/frmoffset.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/gcode/editorshell.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 600 lines make 15 rows of 40 points, so the middle line, 300, has drawn lines on all sides of
// it.
constexpr int RedrawJobLines = 600;

// A job that covers the drawing: rows of short feeds, a rapid move every seventh line.
QByteArray redrawJob()
{
    QByteArray job;
    for (int i = 0; i < RedrawJobLines; ++i) {
        const int x = i % 40;
        const int y = i / 40;
        job += (i % 7 == 0 ? "G00X" : "G01X") + QByteArray::number(x * 0.1, 'f', 3) + "Y"
            + QByteArray::number(y * 0.2 + (i % 2) * 0.05, 'f', 3) + "\r\n";
    }
    return job;
}

// redrawName uses the values of both enums as indexes, so a new value needs its name at the same
// place in the arrays there.
enum class RedrawEdit { TypeLine, Delete, Undo, Redo, Offset, DrawPoint, Drag, Escape };
enum class RedrawAt { First, Middle, Last };

struct RedrawCase
{
    RedrawEdit edit;
    RedrawAt at;
};

// Gives names such as TypeLineFirst. The test library accepts only letters, digits and underscores
// here, and each name must be unique.
std::string redrawName(const testing::TestParamInfo<RedrawCase> &info)
{
    static const char *const edits[]
        = { "TypeLine", "Delete", "Undo", "Redo", "Offset", "DrawPoint", "Drag", "Escape" };
    static const char *const places[] = { "First", "Middle", "Last" };
    return std::string(edits[int(info.param.edit)]) + places[int(info.param.at)];
}

class EditorRedraw : public testing::TestWithParam<RedrawCase>
{
protected:
    // The size is set before the window shows, and settle() finishes the first drawing, so what is
    // painted later comes from the edit alone.
    void SetUp() override
    {
        home.write("REDRAW.JOB", redrawJob());
        editor = std::make_unique<frmGraphicEdit>(shell);
        editor->open(home.file("REDRAW.JOB"));
        editor->resize(900, 600);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        settle();
    }

    // Events are run before a tick to deliver what the edit posted, and after it to let the
    // picture paint. Four ticks are the limit; a drawing still pending then is caught by the
    // test's own check of redrawPending().
    void settle()
    {
        // As the window's timer does, until no drawing is asked for.
        for (int tick = 0; tick < 4; ++tick) {
            QApplication::processEvents();
            editor->drawTimer_Timer();
            QApplication::processEvents();
            if (!editor->redrawPending())
                break;
        }
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget has the focus, so callers first put the focus in the
        // text, mostly through toLine().
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
        settle();
    }
    // The caret at the start of line n (from 1), the text focused.
    void toLine(int n)
    {
        editor->txtJob->setFocus();
        // Lines are counted from 1 here and from 0 in start().
        editor->txtJob->setCaret(editor->txtJob->lines().start(n - 1));
        settle();
    }
    int lineOf(RedrawAt at) const
    {
        return at == RedrawAt::First ? 1 : at == RedrawAt::Middle ? RedrawJobLines / 2 : RedrawJobLines;
    }
    // The text goes in before line n and Return splits it off, so the old line n becomes n + 1. No
    // drawing is run between the characters, only after Return.
    void typeLine(int n)
    {
        toLine(n);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G01X1.55Y0.75"));
        key(Qt::Key_Return);
    }
    // Where the end of line n lies in the drawing.
    QPoint pixelOf(int n)
    {
        // Reads the line from a fresh copy of the job, not from the editor, so it holds only while
        // line n is unedited. In G01X1.900Y1.450 the Y is at 9, so X is the five characters from 4
        // and Y is the rest.
        const QByteArray line = redrawJob().split('\n').at(n - 1).trimmed();
        const int y = line.indexOf('Y');
        const QPointF job(line.mid(4, y - 4).toDouble(), line.mid(y + 1).toDouble());
        return editor->scale().toPixels(job).toPoint();
    }
    void drawPoint(int n)
    {
        toLine(n);
        editor->optDraw->setChecked(true);
        // The click lands 25 pixels right of and 18 below the end of line n, so the new point
        // makes a line long enough to see.
        QTest::mouseClick(editor->picture(), Qt::LeftButton, Qt::NoModifier, pixelOf(n) + QPoint(25, 18));
        settle();
    }

    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    EditorShell shell { link, prompts, clock };
    // Declared last and so destroyed first, while the shell it was given, and the link, prompts
    // and clock behind that, still exist.
    std::unique_ptr<frmGraphicEdit> editor;
};

// Makes one edit, keeps the picture it left, then draws the whole job again and compares the two.
// Every branch ends settled, or the kept picture could miss a drawing.
TEST_P(EditorRedraw, GivesThePixelsOfAWholeDrawing)
{
    const int n = lineOf(GetParam().at);
    switch (GetParam().edit) {
    case RedrawEdit::TypeLine:
        typeLine(n);
        break;
    case RedrawEdit::Delete:
        toLine(n);
        // Five deletions take away G01X and the first digit, with a drawing after each, so the
        // picture also passes through half-deleted lines.
        for (int k = 0; k < 5; ++k)
            key(Qt::Key_Delete);
        // The caret then leaves the damaged line, upwards from the last job line and downwards
        // from the others.
        key(n == RedrawJobLines ? Qt::Key_Up : Qt::Key_Down);
        break;
    case RedrawEdit::Undo:
        typeLine(n);
        key(Qt::Key_Escape);
        break;
    case RedrawEdit::Redo:
        typeLine(n);
        key(Qt::Key_Escape);
        key(Qt::Key_R, Qt::ControlModifier);
        break;
    case RedrawEdit::Offset:
        toLine(n);
        // cmdOffsetFile_Click() does not return while its dialog is open. The timer is therefore
        // set beforehand and fires inside the dialog's event loop.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmOffset *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->txtX->setText(QStringLiteral("0.3"));
            dialog->txtY->setText(QStringLiteral("-0.2"));
            dialog->cmdOK->click();
        });
        editor->cmdOffsetFile_Click();
        settle();
        break;
    case RedrawEdit::DrawPoint:
        drawPoint(n);
        break;
    case RedrawEdit::Drag: {
        toLine(n);
        editor->optSelect->setChecked(true);
        PlotView *pic = editor->picture();
        // Taken before the drag, while line n still ends where the original job puts it.
        const QPoint from = pixelOf(n);
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, from);
        for (int k = 1; k <= 4; ++k)
            QTest::mouseMove(pic, from + QPoint(6 * k, 5 * k));
        QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, from + QPoint(24, 20));
        settle();
        break;
    }
    case RedrawEdit::Escape:
        drawPoint(n);
        // The click on the picture may have moved the focus, and Escape has to reach the text.
        editor->txtJob->setFocus();
        key(Qt::Key_Escape);
        break;
    }
    // A deep copy, so that DrawFile() below cannot change the picture kept for comparison.
    const QImage kept = editor->picture()->image().copy();
    ASSERT_FALSE(editor->redrawPending());
    // Right and bottom are exclusive. Overlapping areas count twice, which can only make the check
    // below stricter.
    qint64 painted = 0;
    for (const PixelArea &a : editor->picture()->shownAreas())
        painted += qint64(a.bottom - a.top) * (a.right - a.left);
    // Only the areas the edit changed were painted, but for an offset, which moves every line.
    if (GetParam().edit != RedrawEdit::Offset) {
        EXPECT_LT(painted, qint64(kept.width()) * kept.height());
    }
    editor->picture()->forgetCalls();
    editor->DrawFile();
    const QImage whole = editor->picture()->image();
    // The loop reads both images with the coordinates of one, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(kept.size(), whole.size());
    int differ = 0;
    QRect where;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (kept.pixel(x, y) != whole.pixel(x, y)) {
                ++differ;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_EQ(differ, 0) << "pixels differ within (" << where.left() << ", " << where.top() << ")-(" << where.right()
                         << ", " << where.bottom() << "); last painted " << painted << " pixels";
}

std::vector<RedrawCase> redrawCases()
{
    // Eight edits at three places give 24 cases.
    std::vector<RedrawCase> cases;
    for (const RedrawEdit edit : { RedrawEdit::TypeLine, RedrawEdit::Delete, RedrawEdit::Undo, RedrawEdit::Redo,
             RedrawEdit::Offset, RedrawEdit::DrawPoint, RedrawEdit::Drag, RedrawEdit::Escape }) {
        for (const RedrawAt at : { RedrawAt::First, RedrawAt::Middle, RedrawAt::Last })
            cases.push_back({ edit, at });
    }
    return cases;
}

// A single case can be run by its full name, such as
// EachEditAndPlace/EditorRedraw.GivesThePixelsOfAWholeDrawing/UndoLast.
INSTANTIATE_TEST_SUITE_P(EachEditAndPlace, EditorRedraw, testing::ValuesIn(redrawCases()), redrawName);

} // namespace
