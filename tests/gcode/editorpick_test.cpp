// A pick in the job editor's drawing answers for the job as it is now, not as it was drawn.
#include "gcode/ui/frmgraphicedit.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/gcode/editorshell.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray lineAt(int n, int count, EditPoint p)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        const EditPoint at = i == n ? p : EditPoint { float(i), float(i % 3) + 5 };
        text += "G01X" + QByteArray::number(at.x) + "Y" + QByteArray::number(at.y) + "\r\n";
    }
    return text;
}

TEST(EditorPick, FollowsTheTextChangedSinceTheLastDrawing)
{
    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    EditorShell shell(link, prompts, clock);
    home.write("PICK.JOB", lineAt(12, 20, { 12, 0 }));
    auto editor = std::make_unique<frmGraphicEdit>(shell);
    editor->open(home.file("PICK.JOB"));
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->drawTimer_Timer();
    editor->optDraw->setChecked(false);

    editor->picMouseDown(1, 0, { 12, 0.1f });
    EXPECT_EQ(editor->current(), 12);
    // The same place now belongs to line 5; no drawing has run since the change.
    editor->setJobText(lineAt(5, 20, { 12, 0 }));
    editor->picMouseDown(1, 0, { 12, 0.1f });
    EXPECT_EQ(editor->current(), 5);
    editor->picMouseDown(1, 0, { 20, 7 });
    EXPECT_EQ(editor->current(), 20) << "the drawing after the pick keeps answering for the new text";
}

} // namespace
