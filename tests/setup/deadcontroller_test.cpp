// Every setup-family editor against a controller that does not answer: the Upload fails with the
// link's own message, the wait window closes, nothing counts as complete and the content the
// editor held stays as it was.
#include "core/document.h"
#include "setup/scheduleeditor.h"
#include "setup/securityeditor.h"
#include "setup/setupeditor.h"
#include "setup/tooleditor.h"

#include "core/tempfolder.h"
#include "support/fakescreens.h"
#include "support/qtprinters.h"
#include "support/simulatedcontroller.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a row needs to build its editor. These are references to the fixture's own objects, so the
// test can read the messages and the wait window after the editor is gone.
struct Editors
{
    ScriptedPrompts &prompts;
    ControllerLink &link;
    FakeScreens &screens;
};

// What is left of an editor once its row returns: plain values, since the editor itself is local
// to the row's function. Both flags start at the value that fails the test, so a row has to set
// them to pass.
struct Outcome
{
    bool uploaded = true;
    bool kept = false; // the content equals what it held before the Upload
    QString caption;
    QString scratch; // the copy the Upload fetches into
};

struct DeadRow
{
    const char *name;
    // Builds its own editor, fills it, runs the Upload and compares. The content from before must
    // be copied before the Upload, or the comparison would look at one and the same state.
    std::function<Outcome(Editors &)> upload;
    const char *caption; // what the caption says afterwards, or nullptr where it is not checked
};

const DeadRow rows[] = {
    { "Setup",
        [](Editors &e) {
            SetupEditor editor { e.prompts, e.link, e.screens };
            EXPECT_TRUE(editor.setField(QStringLiteral("txtVersion"), QStringLiteral("V:9")));
            // Taken after the field is typed, so "V:9" is part of what has to survive the failed
            // fetch.
            const SetupRecord before = editor.record();
            // The save question over the typed value: No, so that the fetch is tried.
            e.prompts.answer(Prompts::Answer::No);
            const bool uploaded = bool(editor.Upload());
            return Outcome { uploaded, before == editor.record(), editor.caption(), SetupEditor::scratchPath() };
        },
        nullptr },
    { "Tools",
        [](Editors &e) {
            ToolTable table;
            ToolEditor editor { e.prompts, e.link, e.screens, table };
            const ToolTable before = editor.table();
            const bool uploaded = bool(editor.Upload(true));
            // Row 0 holds the headings, so the tools start at row 1 and the loop runs up to and
            // including ToolFile::Tools. An untouched table shows the row number in column 0, an
            // empty column 1, Pause 0 and Pass 1. The results are gathered in one flag, so a wrong
            // grid gives one failure instead of one for each row.
            bool grid = editor.cell(0, ToolFile::PauseColumn) == QStringLiteral("Pause");
            for (int row = 1; row <= ToolFile::Tools; ++row)
                grid = grid && editor.cell(row, 0) == QString::number(row)
                    && editor.cell(row, ToolFile::PauseColumn) == QStringLiteral("0")
                    && editor.cell(row, ToolFile::PassColumn) == QStringLiteral("1") && editor.cell(row, 1).isEmpty();
            EXPECT_TRUE(grid) << "the grid shows the table as it is";
            return Outcome { uploaded, before == editor.table(), editor.caption(), ToolEditor::scratchPath() };
        },
        "Tool Setup - Default" },
    { "Security",
        [](Editors &e) {
            SecurityEditor editor { e.prompts, e.link, e.screens };
            // The record gets a job name to lose. Only this field is compared afterwards, not the
            // whole record.
            editor.edit([&](auto &r) { r.JobName = QStringLiteral("JOB1"); });
            const bool uploaded = bool(editor.Upload(true));
            return Outcome { uploaded, editor.record().JobName == QStringLiteral("JOB1"), editor.caption(),
                SecurityEditor::scratchPath() };
        },
        nullptr },
    { "Events",
        [](Editors &e) {
            ScheduleEditor editor { ScheduleEditor::Kind::Events, e.prompts, e.link, e.screens };
            // The row makes the comparison mean something: with an empty grid, an Upload that
            // cleared the rows would look the same as one that kept them.
            editor.document().setRows({ { QStringLiteral("0700"), QStringLiteral("0715"), QStringLiteral("2") } });
            const ScheduleRows before = editor.rows();
            const bool uploaded = bool(editor.Upload());
            return Outcome { uploaded, before == editor.rows(), editor.caption(), editor.scratchPath() };
        },
        "Periodic Events - Default" },
    { "Shifts",
        [](Editors &e) {
            ScheduleEditor editor { ScheduleEditor::Kind::Shifts, e.prompts, e.link, e.screens };
            editor.document().setRows({ { QStringLiteral("0800"), QStringLiteral("1600"), QStringLiteral("1") } });
            const ScheduleRows before = editor.rows();
            const bool uploaded = bool(editor.Upload());
            return Outcome { uploaded, before == editor.rows(), editor.caption(), editor.scratchPath() };
        },
        "Shifts - Default" },
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const DeadRow &row, std::ostream *os)
{
    *os << row.name;
}

// Joins the simulator fixture with the row parameter, so that each row runs against a fresh link,
// prompts and wait window.
class DeadController : public SimulatedController, public ::testing::WithParamInterface<DeadRow>
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
        // From here on the link has nobody to talk to. The wait window is already attached, so the
        // test can see it close when the Upload gives up.
        SimulatedController::useDeadPort();
    }
    FakeScreens screens;
};

TEST_P(DeadController, UploadFailsAndKeepsTheContent)
{
    Editors editors { prompts, link, screens };
    const Outcome out = GetParam().upload(editors);
    EXPECT_FALSE(out.uploaded);
    EXPECT_TRUE(out.kept) << "the content stays as it was";
    // Works on a copy, because the full list is read again below. The Setup row is asked about
    // saving its typed field first; with that question taken out, its list must come down to the
    // one failure, like the lists of the other rows.
    QStringList messages = prompts.messages();
    messages.removeAll(DefaultSaveQuestion());
    ASSERT_EQ(1, messages.size()) << "the link's own failure, and nothing else";
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("Upload Complete")));
    EXPECT_FALSE(prompts.lastMessage().contains(QStringLiteral("incompatible")));
    // The count proves that the window was closed at all, and the flag below that it was not
    // opened again afterwards. More than one close is accepted.
    EXPECT_GE(screens.closed, 1) << "the wait window closes";
    EXPECT_FALSE(screens.shown);
    EXPECT_FALSE(QFile::exists(out.scratch)) << "no fetched copy is left behind";
    // Null for Setup and Security, whose captions are not compared.
    if (GetParam().caption) {
        EXPECT_EQ(QString::fromLatin1(GetParam().caption), out.caption);
    }
}

// The row's name becomes the end of the test's name, as in UploadFailsAndKeepsTheContent/Tools.
// GoogleTest accepts only letters, digits and underscores there, and each name just once.
INSTANTIATE_TEST_SUITE_P(SetupFamily, DeadController, ::testing::ValuesIn(rows),
    [](const ::testing::TestParamInfo<DeadRow> &info) { return std::string(info.param.name); });

} // namespace
