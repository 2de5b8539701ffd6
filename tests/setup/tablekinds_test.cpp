// The tool table: columns declared once as a column table, in a file that is not one comma
// line a row (a tool is a block of seven lines).
#include "core/text8.h"
#include "setup/tooleditor.h"
#include "support/fakescreens.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One table kind as the tests see it: they reach the kind through these functions alone, so
// another kind joins as another row at the instantiation, with no new test body.
struct SetupTableRow
{
    const char *name;
    const ColumnTable &(*table)();
    // Must already be in the exact form the writer produces, since the round trip compares it byte
    // for byte.
    QByteArray sample;
    // The kind's writer over its reader: the file as the kind writes what it read.
    std::function<Result<QByteArray>(const QByteArray &bytes)> rewrite;
    // The same with the last row's cell in column replaced by text, and that cell read back.
    std::function<Result<QByteArray>(const QByteArray &bytes, int column, const QString &text)> withCell;
    std::function<QString(const QByteArray &bytes, int column)> lastCell;
    // The document the kind's editor holds a file in.
    std::function<std::shared_ptr<Document>(Prompts &prompts)> document;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of the raw bytes of the struct.
void PrintTo(const SetupTableRow &row, std::ostream *out)
{
    *out << row.name;
}

QByteArray toolKindSample()
{
    QByteArray file;
    for (int t = 1; t <= ToolFile::Tools; ++t) {
        const QByteArray n = QByteArray::number(t);
        file += "T" + n + "\r\n" + n + "0\r\n" + n + "00\r\n1.5\r\n0.3\r\n1\r\n";
        // Twelve fields for eleven columns: the last column takes the rest of the line, here
        // "1,2", so the sample also covers a cell with a comma in it. Pause alternates, 1 for odd
        // tools and 0 for even ones.
        file += "50," + QByteArray::number(t % 2) + ",0,100,0,2.5,0.1,0,0.01,-0.02,1,2\r\n";
    }
    return file;
}

std::shared_ptr<Document> toolKindDocument(Prompts &prompts)
{
    // Keeps what the editor refers to alive along with it. The editor is declared last, so it is
    // built after the link, screens and table and destroyed before them. The prompts stay with the
    // caller and must outlive this.
    struct Held
    {
        explicit Held(Prompts &prompts)
            : editor(prompts, link, screens, table)
        { }
        ControllerLink link;
        FakeScreens screens;
        ToolTable table;
        ToolEditor editor;
    };
    auto held = std::make_shared<Held>(prompts);
    // The aliasing constructor: the pointer leads to the editor's document but shares ownership of
    // the whole Held, which lives until the last copy of the pointer is gone.
    return { held, &held->editor.document() };
}

class SetupTableKinds : public ::testing::TestWithParam<SetupTableRow>
{
protected:
    const SetupTableRow &row() const { return GetParam(); }
};

TEST_P(SetupTableKinds, TheSampleRoundTripsByteForByteAndABareLfReadsAlike)
{
    const Result<QByteArray> written = row().rewrite(row().sample);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(row().sample, *written);
    QByteArray bare = row().sample;
    bare.replace("\r\n", "\n");
    // A failed rewrite becomes an empty array here, which cannot equal the sample, so it fails the
    // comparison.
    EXPECT_EQ(row().sample, row().rewrite(bare).valueOr({}));
}

TEST_P(SetupTableKinds, EveryColumnRefusesALineBreakAndACharacterTheFileCannotHold)
{
    const ColumnTable &table = row().table();
    for (int c = 0; c < table.columnCount(); ++c) {
        // A line break inside a cell would push the later lines of the seven-line blocks out of
        // place; the omega stands for a character with no 8-bit form.
        for (const QString &bad : { QStringLiteral("1\r\n2"), QStringLiteral("\u03a9") }) {
            const Result<QByteArray> written = row().withCell(row().sample, c, bad);
            EXPECT_EQ(ErrorKind::Refused, written.kind())
                << table.heading(c).toStdString() << ": " << bad.toStdString() << " writes nothing";
        }
    }
}

TEST_P(SetupTableKinds, EightBitBytesSurviveTheRoundTrip)
{
    const QString bytes = Text8::decode("\x80\x96\x91\x92\x93\x94\x81\xe9");
    const Result<QByteArray> written = row().withCell(row().sample, 0, bytes);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // Looks at the raw bytes too, because a reader and writer that made matching mistakes would
    // still agree on the cell read back below.
    EXPECT_TRUE(written->contains("\x80\x96\x91\x92\x93\x94\x81\xe9"));
    EXPECT_EQ(bytes, row().lastCell(*written, 0));
}

TEST_P(SetupTableKinds, TheEditorWritesWhatTheKindWrites)
{
    TempHome home;
    home.write(QStringLiteral("sample"), row().sample);
    ScriptedPrompts prompts;
    const std::shared_ptr<Document> document = row().document(prompts);
    ASSERT_TRUE(document->load(home.file(QStringLiteral("sample"))).ok());
    ASSERT_TRUE(document->writeCopy(home.file(QStringLiteral("saved"))).ok());
    EXPECT_EQ(row().rewrite(row().sample).valueOr({}), home.read(QStringLiteral("saved")));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupTableKinds,
    ::testing::Values(SetupTableRow { "Tools", ToolFile::table, toolKindSample(),
        [](const QByteArray &b) { return ToolFile::write(ToolFile::read(b, {}).value); },
        [](const QByteArray &b, int column, const QString &text) {
            ToolTable table = ToolFile::read(b, {}).value;
            // The column index addresses the row in the kind's own column order, not the grid's,
            // which has a computed column in between.
            table.last()[column] = text;
            return ToolFile::write(table);
        },
        [](const QByteArray &b, int column) { return ToolFile::read(b, {}).value.last().value(column); },
        toolKindDocument }),
    [](const ::testing::TestParamInfo<SetupTableRow> &info) { return std::string(info.param.name); });

} // namespace
