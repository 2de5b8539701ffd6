/*
 * Drives the tool editor against a simulated controller: tests place or inspect DEFAULT.TOL there,
 * run Upload, Download, Save or Open, then check the cells, the messages and the commands sent.
 * The editor works on the table handed to it, so a test can prepare cells behind its back. Grid
 * rows count from 1 with the headings in row 0, while the table counts from 0, so grid row 7 is
 * table[6]. Grid columns also differ from the file's field order, which is why PauseColumn and
 * Pause are separate. The last test needs no controller, as it checks the cursor rules through
 * static functions.
 */
#include "setup/tooleditor.h"

#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "core/transfers.h"
#include "support/fakescreens.h"
#include "support/simulatedcontroller.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The wait texts under the name these tests give them.
class ToolScreens : public FakeScreens
{
public:
    // A reference to the base's list, so it shows waits recorded after construction too.
    const QStringList &shown = waits;
};

// Fills the cells with values that survive writing and reading unchanged, so the table can be
// compared whole after an upload. Depth 1 at 0.3 per pass makes the Pass column 4, and Pause
// alternates from 0 for tool 1.
ToolTable sampleTable()
{
    ToolTable t;
    for (int i = 0; i < ToolFile::Tools; ++i) {
        t[i][ToolFile::Name] = QStringLiteral("Tool %1").arg(i + 1);
        t[i][ToolFile::Depth] = QStringLiteral("1");
        t[i][ToolFile::DepthPerPass] = QStringLiteral("0.3");
        t[i][ToolFile::Dwell] = QStringLiteral("0");
        t[i][ToolFile::ZFeedPct] = QStringLiteral("100");
        t[i][ToolFile::AFOut] = QStringLiteral("0");
        t[i][ToolFile::Clear] = QStringLiteral("0");
        t[i][ToolFile::Pause] = QString::number(i % 2);
    }
    return t;
}

class ToolEditorTest : public SimulatedController
{
protected:
    // Runs after the members are built, so the editor already holds the link when the carrier is
    // chosen and the wait window is set. The temp folder is prepared here because Download goes
    // through a scratch file.
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&screens);
    }
    ToolScreens screens;
    ToolTable table;
    // Declared after screens and table because it is built from them; moving it up would hand it
    // objects not yet constructed.
    ToolEditor editor { prompts, link, screens, table };
};

TEST_F(ToolEditorTest, UploadShowsTheControllersTable)
{
    sim.putFile(QStringLiteral("DEFAULT.TOL"), *ToolFile::write(sampleTable()));
    ASSERT_TRUE(editor.Upload());
    EXPECT_EQ(sampleTable(), editor.table());
    EXPECT_EQ(QStringLiteral("Tool 7"), editor.cell(7, 1));
    // 1 / 0.3 is 3.33, and a started pass counts as a whole one.
    EXPECT_EQ(QStringLiteral("4"), editor.cell(7, ToolFile::PassColumn));
    EXPECT_EQ(QStringList({ QStringLiteral("Upload Complete") }), prompts.messages());
    EXPECT_EQ(QStringList({ QStringLiteral("Uploading Tools") }), screens.shown);
    EXPECT_EQ(1, commands(QString::fromLatin1(ToolEditor::UploadCommand)));
}

TEST_F(ToolEditorTest, ShortControllerCopyIsShownAsFarAsItGoesButIsNoCompletedUpload)
{
    // Index 20 is grid row 21, well past where the short file ends, so this name shows that rows
    // the file does not reach are left alone.
    table[20][ToolFile::Name] = QStringLiteral("kept");
    // 100 lines are fourteen blocks of seven, 98 lines, plus the name and low speed of tool 15.
    // Splitting at the line feed leaves each carriage return in place, so joining restores the
    // original line ends.
    QList<QByteArray> lines = ToolFile::write(sampleTable())->split('\n').mid(0, 100);
    sim.putFile(QStringLiteral("DEFAULT.TOL"), lines.join('\n') + '\n');
    EXPECT_FALSE(editor.Upload());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("LoadToolFile-")));
    EXPECT_EQ(QStringLiteral("Tool 14"), editor.cell(14, 1));
    EXPECT_EQ(QStringLiteral("Tool 15"), editor.cell(15, 1));
    EXPECT_EQ(QStringLiteral("kept"), editor.cell(21, 1));
}

TEST_F(ToolEditorTest, DownloadSendsTheGrid)
{
    editor.setCell(3, 1, QStringLiteral("Laser"));
    // Pause is rounded to a whole number with halves going to the even neighbour: 1.5 becomes 2,
    // while 0.5 becomes 0, which is what an untouched row holds. Row 4 therefore needs no line of
    // its own in the expected table.
    editor.setCell(3, ToolFile::PauseColumn, QStringLiteral("1.5"));
    editor.setCell(4, ToolFile::PauseColumn, QStringLiteral("0.5"));
    ASSERT_TRUE(editor.Download());
    EXPECT_EQ(QStringLiteral("Download Complete"), prompts.lastMessage());
    ToolTable expected;
    expected[2][ToolFile::Name] = QStringLiteral("Laser");
    expected[2][ToolFile::Pause] = QStringLiteral("2");
    // Writing puts 0 in an empty A/F Out and leaves it in the table, so the expected rows need it
    // as well.
    for (ToolRow &t : expected)
        t[ToolFile::AFOut] = QStringLiteral("0");
    EXPECT_EQ(expected, editor.table());
    EXPECT_EQ(*ToolFile::write(expected), sim.file(QStringLiteral("DEFAULT.TOL")));
    EXPECT_EQ(QStringLiteral("0"), editor.cell(1, 13)) << "A/F Out shows what the file holds";
}

TEST_F(ToolEditorTest, BadPauseBlocksTheDownloadAndWritesNothing)
{
    // Empty, not a number, and too large for the signed 16-bit value a pause must fit, whose limit
    // is 32767.
    const struct
    {
        const char *pause;
    } cases[] = { { "" }, { "x" }, { "40000" } };
    for (const auto &c : cases) {
        prompts.clear();
        // Cleared for each case, so that a file found afterwards could only come from this
        // Download.
        QFile::remove(ToolEditor::scratchPath());
        // A valid edit in a row before the bad one: a download that copied rows while checking
        // them would have stored this name before it reached tool 9.
        editor.setCell(1, 1, QStringLiteral("changed"));
        editor.setCell(9, ToolFile::PauseColumn, QString::fromLatin1(c.pause));
        EXPECT_FALSE(editor.Download()) << c.pause;
        ASSERT_EQ(1, prompts.messages().size());
        EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("Download-Tool 9"))) << c.pause;
        EXPECT_EQ(QString(), editor.table()[0][ToolFile::Name]) << "no row is copied before every row is valid";
        EXPECT_FALSE(QFile::exists(ToolEditor::scratchPath()));
    }
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(0, commands(QString::fromLatin1(ToolEditor::DownloadCommand)));
}

TEST_F(ToolEditorTest, SaveAndOpenSetTheCaption)
{
    const QString path = QDir(InstallFolder::path()).filePath(QStringLiteral("mine.tol"));
    editor.setCell(2, 1, QStringLiteral("Marker"));
    prompts.chooseFile(path);
    editor.Save();
    EXPECT_EQ(QStringLiteral("Tool Setup - ") + path, editor.caption());
    // Open discards this edit without asking; the empty message list below confirms that.
    editor.setCell(2, 1, QStringLiteral("unsaved"));
    prompts.chooseFile(path);
    editor.Open();
    EXPECT_EQ(QStringLiteral("Marker"), editor.cell(2, 1));
    EXPECT_EQ(QStringList(), prompts.messages());

    // The pause is checked before the chosen file is created, so a refused save leaves nothing on
    // disk.
    editor.setCell(2, ToolFile::PauseColumn, QStringLiteral("no"));
    prompts.chooseFile(path + QStringLiteral(".other"));
    editor.Save();
    EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("SaveToolFile-")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".other")));
}

TEST_F(ToolEditorTest, EditingDepthsRecomputesThePassesAndTheComputedColumnTakesNothing)
{
    editor.setCell(6, 6, QStringLiteral("1"));
    // Columns 6 and 8 are depth and depth per pass: 1 / 0.4 is 2.5, rounded up to 3. A depth per
    // pass of 0 gives 0 passes instead of a division by zero.
    editor.setCell(6, 8, QStringLiteral("0.4"));
    EXPECT_EQ(QStringLiteral("3"), editor.cell(6, ToolFile::PassColumn));
    editor.setCell(6, 8, QStringLiteral("0"));
    EXPECT_EQ(QStringLiteral("0"), editor.cell(6, ToolFile::PassColumn));
    // Both writes are ignored without an error: Pass is derived from the depths, and row 0 holds
    // the headings.
    editor.setCell(6, ToolFile::PassColumn, QStringLiteral("99"));
    editor.setCell(0, 1, QStringLiteral("heading"));
    EXPECT_EQ(QStringLiteral("0"), editor.cell(6, ToolFile::PassColumn));
    EXPECT_EQ(QStringLiteral("Name"), editor.cell(0, 1));
}

// Editable cells span rows 1 to 32 and columns 1 to 18 without the computed column 9. landing
// moves a click to the nearest usable cell, and move gives no cell when the key would leave the
// grid. Enter steps from column 8 to 10, and from column 18 to the start of the next row.
TEST(ToolEditorCells, MovesTable)
{
    using C = ToolEditor::Cell;
    using K = ToolEditor::Key;
    EXPECT_EQ(C({ 3, 10 }), ToolEditor::landing({ 3, 9 })) << "a click on Pass opens Power";
    EXPECT_EQ(C({ 1, 1 }), ToolEditor::landing({ 0, 0 }));
    EXPECT_EQ(C({ 11, 1 }), ToolEditor::landing({ 11, 0 })) << "the eleventh swatch";
    const struct
    {
        K key;
        C from;
        std::optional<C> to;
    } cases[] = {
        { K::Enter, { 5, 8 }, C { 5, 10 } },
        { K::Enter, { 5, 18 }, C { 6, 1 } },
        { K::Enter, { 32, 18 }, std::nullopt },
        { K::Up, { 1, 4 }, std::nullopt },
        { K::Up, { 2, 4 }, C { 1, 4 } },
        { K::Down, { 32, 4 }, std::nullopt },
        { K::Down, { 31, 4 }, C { 32, 4 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.to, ToolEditor::move(c.key, c.from)) << int(c.key) << " " << c.from.row << "," << c.from.column;
}

} // namespace
