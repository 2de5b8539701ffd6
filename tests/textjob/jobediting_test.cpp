// The job editor's work on the open job, without its window.
#include "textjob/editorlayout.h"
#include "textjob/jobediting.h"
#include "textjob/objecteditors.h"
#include "textjob/reorder.h"

#include "core/modcomm.h"
#include "core/namedfileeditor.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/transfershell.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

using namespace JobEditing;

// Clears the changed mark after setting the lines, so a later bJobChanged() tells only of the call
// under test. The first pick is toggled with false and the later ones with true, which adds them:
// "0,2" ends with both lines selected.
void fillJob(TextJob &job, const QStringList &lines, const QString &selection = "0")
{
    job.setLines(lines);
    job.setUnchanged();
    const QStringList picks = selection.split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < picks.size(); ++i)
        job.selection().ToggleLineSelection(picks.at(i).toInt(), i > 0);
}

// The German locale writes "0,125"; the job line must not follow it.
class GermanNumbers
{
public:
    GermanNumbers()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The name is copied into a string at once, because the next setlocale call may overwrite
        // the buffer it points to.
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~GermanNumbers()
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, m_old.c_str());
    }

private:
    std::string m_old;
};

TEST(JobFileList, ListsTjbFilesWithoutRegardToCaseAndAddsAnUnlistedName)
{
    TempHome home;
    home.write("b.tjb", "");
    home.write("A.TJB", "");
    home.write("c.Tjb", "");
    home.write("notes.txt", "");
    home.write("D.TJB.bak", "");
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    TransferShell shell(link, prompts, clock);
    TextJob job(prompts);
    NamedFileEditor list(TextJob::fileKind(), job, link, shell, prompts);

    // The order ignores case, so A.TJB comes before b.tjb, and D.TJB.bak is left out because its
    // name only contains the extension.
    list.RefreshFileList(QString());
    const QStringList plain = list.entries();
    EXPECT_EQ(QStringList({ "<NEW>", "A.TJB", "b.tjb", "c.Tjb" }), plain);
    EXPECT_EQ("<NEW>", list.selected()) << "no name selects <NEW>";

    // The name asked for differs in case from the file on disk; the list's own spelling wins, both
    // in the selection and in the job.
    list.RefreshFileList("B.TJB");
    EXPECT_EQ(plain, list.entries()) << "a listed name is not added again";
    EXPECT_EQ("b.tjb", list.selected());
    EXPECT_EQ("b.tjb", job.fileName()) << "the job holds the name it was loaded under";

    const QString path = "/elsewhere/Jobs/Part7.tjb";
    list.bLoading = true;
    list.RefreshFileList(path);
    EXPECT_TRUE(list.entries().contains(path)) << "a full path stays a full path";
    EXPECT_EQ(path, list.selected());
    // The four entries from before plus the path.
    EXPECT_EQ(5, list.entries().size());
}

TEST(NewLineText, WritesThePointWhateverTheLocale)
{
    GermanNumbers german;
    struct Case
    {
        const char *setting;
        const char *height;
    };
    // A setting that is empty, not a number or negative falls back to 0.125; a usable one is
    // written as a plain number, so .125 gains its leading zero.
    const Case cases[] = {
        { ".125", "0.125" },
        { "0.25", "0.25" },
        { "1", "1" },
        { "", "0.125" },
        { "abc", "0.125" },
        { "-1", "0.125" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QString("0,0,0,%1,FONT1.fnt,0,0,0,0,New@@,1").arg(c.height), NewLineText(c.setting))
            << "DefaultTextSize " << c.setting;
}

// The comment is set only when the job has neither lines nor a file name. The three calls cover an
// empty new job, the same job once it holds a line, and an empty job that has a name.
TEST(NewLine, FirstLineOfANewJobGetsTheCreatedComment)
{
    TextJob job;
    ASSERT_TRUE(NewLine(job, ".125", "Job created by Torvane on now."));
    EXPECT_EQ(QStringList { "0,0,0,0.125,FONT1.fnt,0,0,0,0,New@@,1" }, job.strJobLines());
    EXPECT_EQ("Job created by Torvane on now.", job.strJobComment());
    EXPECT_EQ("0", job.selection().strSelectedLines());
    EXPECT_TRUE(job.bJobChanged());

    ASSERT_TRUE(NewLine(job, ".125", "another comment"));
    EXPECT_EQ("Job created by Torvane on now.", job.strJobComment()) << "only an empty new job gets it";
    EXPECT_EQ("1", job.selection().strSelectedLines());

    TextJob saved;
    saved.setFileName("A.TJB");
    ASSERT_TRUE(NewLine(saved, ".125", "comment"));
    EXPECT_EQ("", saved.strJobComment()) << "a job with a file keeps its comment";
}

TEST(NewLine, GoesAfterTheSelectedLine)
{
    TextJob job;
    fillJob(job,
        { "0,0,0,0,,0,0,0,0,L0@@,", "0,0,0,0,,0,0,0,0,L1@@,", "0,0,0,0,,0,0,0,0,L2@@,", "0,0,0,0,,0,0,0,0,L3@@,",
            "0,0,0,0,,0,0,0,0,L4@@," },
        "2");
    ASSERT_TRUE(NewLine(job, ".125", "c"));
    ASSERT_EQ(6, job.iJobLineCount());
    EXPECT_EQ("New", job.GetJobObject(3).Text);
    EXPECT_EQ("L3", job.GetJobObject(4).Text);
    EXPECT_EQ("L4", job.GetJobObject(5).Text);
    EXPECT_EQ("3", job.selection().strSelectedLines());
}

// Both refusals leave the job as it was but differ in kind: Cancelled for a multiple selection,
// which needs no message, and Refused for a full job, which carries a text to show.
TEST(NewLine, RefusedWhileSeveralLinesAreSelectedAndWhenTheJobIsFull)
{
    TextJob several;
    fillJob(several, { "a", "b", "c" }, "0,2");
    const Status multi = NewLine(several, ".125", "c");
    EXPECT_FALSE(multi);
    EXPECT_EQ(ErrorKind::Cancelled, multi.kind()) << "nothing to tell the operator";
    EXPECT_EQ(3, several.iJobLineCount());
    EXPECT_FALSE(several.bJobChanged());

    QStringList lines;
    for (int i = 0; i < TextJob::MaxLines; ++i)
        lines << "0,0,0";
    TextJob full;
    fillJob(full, lines, "1000");
    const Status refused = NewLine(full, ".125", "c");
    EXPECT_FALSE(refused);
    EXPECT_EQ(ErrorKind::Refused, refused.kind());
    EXPECT_TRUE(refused.error().contains("1001")) << refused.error().toStdString();
    EXPECT_EQ(TextJob::MaxLines, full.iJobLineCount());
}

TEST(DeleteLine, KeepsTheIndexOrFallsBackToLineZero)
{
    struct Case
    {
        QStringList lines;
        const char *selection;
        bool deletes;
        QStringList after;
        const char *selectedAfter;
    };
    const Case cases[] = {
        { { "a", "b", "c" }, "1", true, { "a", "c" }, "1" },
        { { "a", "b", "c" }, "2", true, { "a", "b" }, "0" },
        { { "a" }, "0", true, {}, "0" },
        { {}, "0", false, {}, "0" },
        { { "a", "b", "c" }, "0,2", false, { "a", "b", "c" }, "0,2" },
        { { "a", "b" }, "5", false, { "a", "b" }, "5" },
    };
    for (const Case &c : cases) {
        TextJob job;
        fillJob(job, c.lines, c.selection);
        EXPECT_EQ(c.deletes, bool(DeleteLine(job))) << c.selection;
        EXPECT_EQ(c.after, job.strJobLines()) << c.selection;
        EXPECT_EQ(QString(c.selectedAfter), job.selection().strSelectedLines()) << c.selection;
        EXPECT_EQ(c.deletes, job.bJobChanged()) << c.selection;
    }
}

TEST(ClampSelection, KeepsOnlyLinesTheJobHolds)
{
    const struct
    {
        const char *before;
        int count;
        const char *after;
    } cases[] = { { "7", 3, "0" }, { "2", 3, "2" }, { "1,7,2", 3, "1,2" }, { "4,5", 3, "0" }, { "0", 0, "0" } };
    for (const auto &c : cases) {
        QStringList lines;
        for (int i = 0; i < c.count; ++i)
            lines << "0";
        TextJob job;
        fillJob(job, lines, c.before);
        ClampSelection(job);
        EXPECT_EQ(QString(c.after), job.selection().strSelectedLines()) << c.before;
    }
}

// The side is floor(y / flat) + 1 and the rest is measured from that side's start: 5.5 / 2 gives
// side 3 with 5.5 - 4 = 1.5 left. A y exactly on an edge belongs to the next side, and -0.5 gives
// side 0 at 1.5. Without the index, or with a flat that is zero, negative or NaN, y is returned
// unchanged on side 1.
TEST(IndexFixture, SideAndPositionWithinTheSide)
{
    const struct
    {
        double y;
        bool index;
        double flat;
        int side;
        double within;
    } cases[] = {
        { 5.5, true, 2, 3, 1.5 },
        { 0.5, true, 2, 1, 0.5 },
        { 2, true, 2, 2, 0 },
        { -0.5, true, 2, 0, 1.5 },
        { 5.5, false, 2, 1, 5.5 },
        { 5.5, true, 0, 1, 5.5 },
        { 5.5, true, -3, 1, 5.5 },
        { 5.5, true, std::nan(""), 1, 5.5 },
    };
    for (const auto &c : cases) {
        const SidePosition p = SideFromY(c.y, c.index, c.flat);
        EXPECT_EQ(c.side, p.side) << c.y << " flat " << c.flat;
        EXPECT_DOUBLE_EQ(c.within, p.y) << c.y << " flat " << c.flat;
    }
    EXPECT_EQ("1.250 , 1.500 Side 3", PointerText(1.25, SideFromY(5.5, true, 2), true, "0.000"));
    EXPECT_EQ("1.250 , 5.500", PointerText(1.25, SideFromY(5.5, false, 2), false, "0.000"));
}

TEST(MoveQuestion, NamesOneObjectOrSeveral)
{
    EXPECT_EQ("Do you wish to move this object to 1.000 , 2.500 ?", MoveQuestion(1, 2.5, false, "0.000"));
    EXPECT_EQ("Do you wish to move these objects to 1.000 , 2.500 ?", MoveQuestion(1, 2.5, true, "0.000"));
}

TEST(SetPositionFromClick, MovesTheSelectedLinesOnly)
{
    TextJob job;
    fillJob(job, { "0,1,1,0.1,font1.fnt,0,0,0,0,A@@,1,1,1,0.010", "0,5,5", "0,7,7" }, "0,2");
    // X is rounded to the display format, 1.23456 to 1.235, and the side goes into the twelfth
    // field. A selected line is written out again in full, with defaults for the fields it lacked
    // and the font name in capitals, while the unselected line keeps its text exactly.
    SetPositionFromClick(job, 1.23456f, 2.5f, 3, true, "0.000");
    EXPECT_EQ(
        "0,1.235,2.5,0.1,FONT1.fnt,0,0,0,0,A@@,1,3,1,0.010,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0", job.strJobLines().at(0));
    EXPECT_EQ("0,5,5", job.strJobLines().at(1));
    EXPECT_EQ(3, job.GetJobObject(2).Side);
    EXPECT_FLOAT_EQ(2.5f, job.GetJobObject(2).YPos);
}

TEST(GridLines, AnEndlessPitchDrawsNoGrid)
{
    EXPECT_EQ(QList<double>({ 1, 2 }), GridLinePositions(1, 3)) << "a line on the far edge is left out";
    EXPECT_EQ(QList<double>({ 0.5, 1, 1.5 }), GridLinePositions(0.5, 2));
    // Stepping by zero or a negative pitch would never reach the far edge, and 1e-9 over 10 would
    // ask for about ten thousand million lines, so each of these gives an empty list.
    for (double spacing : { 0.0, -1.0, std::nan(""), 1e-9 })
        EXPECT_TRUE(GridLinePositions(spacing, 10).isEmpty()) << spacing;
}

// A ratio outside 0.1 to 0.9 is moved to the nearer limit, and NaN becomes 0.1. The preview takes
// its rounded share of the width, and the panel gets what remains after the splitter.
TEST(EditorLayout, RatioHeldBetweenATenthAndNineTenths)
{
    EditorLayoutInput in;
    in.innerWidth = 15000;
    in.innerHeight = 9000;
    const struct
    {
        double asked;
        double held;
    } cases[] = { { 0.68, 0.68 }, { 0.02, 0.1 }, { -3, 0.1 }, { 0.95, 0.9 }, { std::nan(""), 0.1 } };
    for (const auto &c : cases) {
        in.splitRatio = c.asked;
        const EditorLayout l = ComputeEditorLayout(in);
        EXPECT_DOUBLE_EQ(c.held, l.splitRatio) << c.asked;
        // Rounded, not cut off, because a ratio such as 0.68 has no exact binary form and its
        // product could fall just below the whole number.
        EXPECT_EQ(int(std::nearbyint(15000 * c.held)), l.previewWidth) << c.asked;
        EXPECT_EQ(l.previewWidth, l.splitter.left());
        EXPECT_EQ(15000 - l.previewWidth - SplitterWidth, l.panelWidth);
        EXPECT_EQ(l.previewWidth + SplitterWidth, l.fraFile.left());
    }
    // The drag is added to the old preview width: (10200 - 2700) / 15000 = 0.5.
    EXPECT_DOUBLE_EQ(0.5, SplitRatioAfterDrag(10200, -2700, 15000));
}

TEST(EditorLayout, PanelRowsAndALowWindowGivingTheGridNoHeight)
{
    EditorLayoutInput in;
    in.innerWidth = 10070;
    in.innerHeight = 9000;
    in.splitRatio = 0.5;
    in.comboHeight = 300;
    in.buttonHeight = 400;
    in.labelHeight = 200;
    const EditorLayout l = ComputeEditorLayout(in);
    EXPECT_EQ(5035, l.previewWidth);
    EXPECT_EQ(4965, l.panelWidth);
    // Integer division: 4805 / 3 is 1601, less 40 gives 1561. Columns are w + 80 apart, and the
    // fourth button starts a second row 500 lower.
    const int w = (4965 - 160) / 3 - 40;
    EXPECT_EQ(QRect(80, 400, w, 400), l.buttons[0]);
    EXPECT_EQ(QRect(80 + w + 80, 400, w, 400), l.buttons[1]);
    EXPECT_EQ(QRect(80, 900, w, 400), l.buttons[3]);
    EXPECT_EQ(1350, l.lblComments.top());
    EXPECT_EQ(QRect(80, 1550, 4805, 500), l.txtComments);
    EXPECT_EQ(2200, l.cmbLine.top());
    EXPECT_EQ(2600, l.fraFile.height());
    EXPECT_EQ(QRect(5035 + 70, 8400, 4965, 600), l.fraLegend);
    // The grid gets the height left by the file panel, the legend and a margin of 50: 9000 - 2600
    // - 600 - 50 = 5750.
    EXPECT_EQ(QRect(5035 + 70 + 80, 2625, 4885, 9000 - 2600 - 600 - 50), l.grid);

    // The same sum now gives 3000 - 3250 = -250, which has to be held at 0.
    in.innerHeight = 3000;
    EXPECT_EQ(0, ComputeEditorLayout(in).grid.height()) << "file panel and legend fill the window";
}

TEST(Reorder, EntriesArePaddedLabelsWithThePosition)
{
    // Labels are padded to 30 characters, 4 + 26 here and 5 + 25 below, so that the positions line
    // up.
    EXPECT_EQ("MOVE" + QString(26, ' ') + " (1.000,2.000)", JobReorder::EntryText(ParseJobLine("4,1,2"), "0.000"));
    EXPECT_EQ("START" + QString(25, ' ') + " (0.000,0.500)", JobReorder::EntryText(ParseJobLine("12,0,.5"), "0.000"));
    const QString longText(40, 'X');
    EXPECT_EQ(longText + " (0.000,0.000)",
        JobReorder::EntryText(ParseJobLine("0,0,0,1,,0,0,0,0," + longText + "@@,"), "0.000"))
        << "a long label is shown whole";
}

// A move swaps two neighbours and returns the moved line's new index, so MoveDown(1) followed by
// MoveUp(2) restores the order. Where there is no neighbour, or the index is not in the job, it
// returns nothing and must not mark the job as changed.
TEST(Reorder, SwapsNeighboursAndMarksTheJobOnlyWhenSomethingMoved)
{
    TextJob job;
    fillJob(job, { "A", "B", "C" });
    EXPECT_EQ(std::optional<int>(2), JobReorder::MoveDown(job, 1));
    EXPECT_EQ(QStringList({ "A", "C", "B" }), job.strJobLines());
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_EQ(std::optional<int>(1), JobReorder::MoveUp(job, 2));
    EXPECT_EQ(QStringList({ "A", "B", "C" }), job.strJobLines());

    TextJob edges;
    fillJob(edges, { "A", "B", "C" });
    EXPECT_FALSE(JobReorder::MoveUp(edges, 0));
    EXPECT_FALSE(JobReorder::MoveDown(edges, 2));
    EXPECT_FALSE(JobReorder::MoveDown(edges, -1));
    EXPECT_FALSE(edges.bJobChanged());
    TextJob empty;
    // In an empty job index 0 is already past the end, so there is nothing to swap.
    EXPECT_FALSE(JobReorder::MoveDown(empty, 0));
    EXPECT_FALSE(empty.bJobChanged());
}

// An empty kind means that the type opens no file editor, which also holds for the numbers 17 and
// -1. Several types share the GcodeJob editor, and only JobCap and JobScale are expected to be
// table entries.
TEST(ObjectEditors, EachTypeToItsEditor)
{
    const struct
    {
        qint32 type;
        std::optional<FileKind> kind;
        bool entry;
    } cases[] = {
        { JobNormal, std::nullopt, false },
        { JobSerial, std::nullopt, false },
        { JobGraphic, FileKind::GcodeJob, false },
        { JobDateCode, std::nullopt, false },
        { JobMove, std::nullopt, false },
        { JobPanel, FileKind::Panel, false },
        { JobDataMatrix, FileKind::DataMatrix, false },
        { JobFill, FileKind::Fill, false },
        { JobVariable, std::nullopt, false },
        { JobImage, FileKind::GcodeJob, false },
        { JobCap, FileKind::Cap, true },
        { JobScale, FileKind::Scale, true },
        { JobStartPosition, std::nullopt, false },
        { JobClosedPath, FileKind::GcodeJob, false },
        { JobPressure, FileKind::Pressure, false },
        { JobParkPath, FileKind::GcodeJob, false },
        { JobRaster, std::nullopt, false },
        { 17, std::nullopt, false },
        { -1, std::nullopt, false },
    };
    for (const auto &c : cases) {
        const auto target = ObjectEditorFor(c.type);
        // Stopping here on a mismatch keeps the code below from reading an expected kind that is
        // not there.
        ASSERT_EQ(c.kind.has_value(), target.has_value()) << c.type;
        if (target) {
            EXPECT_EQ(*c.kind, target->kind) << c.type;
            EXPECT_EQ(c.entry, target->tableEntry) << c.type;
        }
    }
}

} // namespace
