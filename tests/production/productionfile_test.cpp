// The production file format: the writer's bytes, the editor's reader and the two run-time
// readers, with the literal lines each rule is about.

#include "production/productionfile.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <gtest/gtest.h>

// Pins the production file format from both sides: records turned into bytes, lines and bytes
// turned back into records, and lookups by path. The format tests hand records, lines and byte
// arrays straight to ProductionFile, while the RunTimeReaders fixture first puts its bytes into
// P.prd in a temporary home and passes the path on. Expected bytes are spelled out as literals, so
// a reader and a writer that are wrong in the same way cannot agree with each other unnoticed.
// When records differ, the fields joined by bars show which one it was.
inline void PrintTo(const ProductRecord &r, std::ostream *os)
{
    *os << '[' << r.fields().join('|').toStdString() << ']';
}

namespace {

// Fields go in file order: name, scanner name, job, fixture, link name, X, Y, pressure. A shorter
// list leaves the later ones empty, which lets a case spell out just the fields it is about.
ProductRecord product(const QStringList &fields)
{
    return ProductRecord::fromFields(fields);
}

// For rows the writer must accept. A refusal is noted with its text and empty bytes are returned,
// so the caller goes on and fails its own comparison too. ASSERT cannot be used here, because it
// returns without a value.
QByteArray written(const QList<ProductRecord> &records)
{
    const Result<QByteArray> out = ProductionFile::write(records);
    EXPECT_TRUE(out.ok()) << out.error().toStdString();
    return out.valueOr({});
}

} // namespace

TEST(ProductionFileWrite, EightQuotedFieldsJoinedByCommasAndEmptyRowsLeftOut)
{
    const QList<ProductRecord> rows {
        product({ "WIDGET A", "SCAN-A", "PART7.JOB", "BASE.FIX", "LINK A", "1.5", "2", "40" }),
        ProductRecord(), // an empty row between two filled ones is no line
        product({ "", "", "", "", "", "", "", "7" }), // Pressure alone still makes a full line
    };
    // Three rows go in and two lines come out. Empty fields keep their pair of quotes, so the last
    // row is seven empty pairs and then "7", and the final line ends in CR LF like the one before
    // it.
    EXPECT_EQ(QByteArray("\"WIDGET A\",\"SCAN-A\",\"PART7.JOB\",\"BASE.FIX\",\"LINK A\",\"1.5\",\"2\",\"40\"\r\n"
                         "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"7\"\r\n"),
        written(rows));
    EXPECT_EQ(QByteArray(), written({ ProductRecord(), ProductRecord() })) << "a grid of empty rows is an empty file";
}

// The format has no escape: a quote inside a field would look like its end, and a line break would
// look like the end of the product. Such text is refused instead of altered.
TEST(ProductionFileWrite, FieldsThatCannotReadBackAreRefused)
{
    struct Case
    {
        const char *why;
        QStringList fields;
    };
    const Case cases[] = {
        { "a quote in the name", { "SAY \"HI\"", "", "A.JOB" } },
        { "a quote in Pressure", { "P", "", "", "", "", "", "", "4\"" } },
        { "a line break", { "P", "two\r\nlines" } },
    };
    for (const Case &c : cases) {
        // The good product stands first on purpose: one bad record refuses the whole list, so no
        // bytes come back even for the rows before it.
        const Result<QByteArray> out = ProductionFile::write({ product({ "GOOD" }), product(c.fields) });
        EXPECT_FALSE(out.ok()) << c.why;
        EXPECT_EQ(ErrorKind::Refused, out.kind()) << c.why;
    }
    const Result<QByteArray> out = ProductionFile::write({ product({ "SAY \"HI\"" }) });
    // The message gives the product's name and then the refused field's text. Here both are the
    // name, so it appears twice, with its own quotes left as they are.
    EXPECT_EQ(QString("Product \"SAY \"HI\"\": a field may not hold a double quote (\"): SAY \"HI\""), out.error());
}

// The short lines stop after one to seven fields because the last field has a quote but no comma
// behind it. That closing quote must not end up in the value, whichever column the line stops at.
TEST(ProductionFileRead, EditorLinesTable)
{
    struct Case
    {
        const char *line;
        QStringList fields;
        const char *why;
    };
    const Case cases[] = {
        { R"("A","S","J.TJB","F.FIX","L","1","2","3")", { "A", "S", "J.TJB", "F.FIX", "L", "1", "2", "3" },
            "full line" },
        { R"("A","S","J.TJB","F.FIX")", { "A", "S", "J.TJB", "F.FIX", "", "", "", "" }, "four fields: clean Fixture" },
        { R"("A","S","J","F","LINK")", { "A", "S", "J", "F", "LINK", "", "", "" }, "five fields: clean Link Name" },
        { R"("A","S","J","F","L","X")", { "A", "S", "J", "F", "L", "X", "", "" }, "six fields: clean X" },
        { R"("A","S","J","F","L","X","Y")", { "A", "S", "J", "F", "L", "X", "Y", "" }, "seven fields: clean Y" },
        { R"("A","S","J")", { "A", "S", "J", "", "", "", "", "" }, "three fields: clean Job" },
        { R"("ABCDEFGHIJKLMNOPQRSTUVWXYZ","S")", { "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "S" }, "Name kept whole" },
        { R"("ONLY")", { "ONLY" }, "one field: clean Name" },
        { R"(junk "A","","J.JOB","","","","","")", { "A", "", "J.JOB" }, "text before the first quote dropped" },
        { "", {}, "an empty line is an empty row" },
    };
    for (const Case &c : cases) {
        // Both sides are full records, so a case that lists two fields also checks that the
        // remaining six are empty.
        EXPECT_EQ(product(c.fields), ProductionFile::parseEditorLine(QString::fromLatin1(c.line))) << c.why;
    }
}

TEST(ProductionFileRead, WrittenProductsReadBackAndEveryByteSurvives)
{
    // The bytes E9 and B5 are single Latin-1 characters and not valid UTF-8 where they stand, so
    // decoding the file as UTF-8 would lose them. The numbers are plain text: "3e2" and the blanks
    // around 40 must come back as typed, not reformatted.
    const QList<ProductRecord> rows {
        product({ QString::fromLatin1("Caf\xe9"), QString::fromLatin1("S\xb5"), "J.TJB", "F.FIX", "L", "-1.25", "3e2",
            " 40 " }),
        product({ "B", "", "", "", "", "", "", "" }),
    };
    EXPECT_EQ(rows, ProductionFile::read(written(rows)));
    // Reading back equal is not enough, since a fault shared by reader and writer would cancel
    // out. The literal bytes rule that out.
    EXPECT_EQ(QByteArray("\"Caf\xe9\",\"S\xb5\",\"J.TJB\",\"F.FIX\",\"L\",\"-1.25\",\"3e2\",\" 40 \"\r\n"
                         "\"B\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"),
        written(rows));
}

class RunTimeReaders : public ::testing::Test
{
protected:
    // Replaces P.prd and gives its path, so a test has one such file at a time.
    QString file(const QByteArray &bytes)
    {
        home.write("P.prd", bytes);
        return home.file("P.prd");
    }
    TempHome home;
    ScriptedPrompts prompts;
};

TEST_F(RunTimeReaders, NamesWholeAndInOrderAndFirstLineWins)
{
    // Two lines share the name TWIN but differ in all other filled fields, so a lookup that took
    // the second line, or mixed the two, would show. The last line stops after four fields.
    const QString path = file("\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\",\"LONG\",\"L.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
                              "\"TWIN\",\"FIRST\",\"ONE.JOB\",\"A.FIX\",\"LINK1\",\"\",\"\",\"\"\r\n"
                              "\"TWIN\",\"SECOND\",\"TWO.JOB\",\"B.FIX\",\"LINK2\",\"\",\"\",\"\"\r\n"
                              "\"SHORT\",\"S\",\"S.TJB\",\"S.FIX\"\r\n");
    // The list keeps both TWIN entries in file order; duplicates are settled at lookup, where the
    // first line wins.
    EXPECT_EQ(QStringList({ "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "TWIN", "TWIN", "SHORT" }),
        modProduction::ListProducts(prompts, path));
    EXPECT_EQ(
        (ProductLookup { "FIRST", "ONE.JOB", "A.FIX", "LINK1" }), modProduction::FindProduct(prompts, path, "TWIN"));
    EXPECT_EQ((ProductLookup { "S", "S.TJB", "S.FIX", "" }), modProduction::FindProduct(prompts, path, "SHORT"))
        << "a four-field line: Fixture without its quote, no Link Name";
    EXPECT_EQ("LONG", modProduction::FindProduct(prompts, path, "ABCDEFGHIJKLMNOPQRSTUVWXYZ").scannerName);
    // These are the first 19 of the name's 26 letters. A match on a prefix, or on a name cut to
    // some length, would wrongly give the scanner LONG.
    EXPECT_EQ(ProductLookup(), modProduction::FindProduct(prompts, path, "ABCDEFGHIJKLMNOPQRS"))
        << "the long name is found only whole";
    EXPECT_EQ(ProductLookup(), modProduction::FindProduct(prompts, path, "twin")) << "names compare with their case";
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(RunTimeReaders, MissingFileIsNoProductsWithoutAMessage)
{
    EXPECT_TRUE(modProduction::ListProducts(prompts, home.file("NONE.prd")).isEmpty());
    EXPECT_EQ(ProductLookup(), modProduction::FindProduct(prompts, home.file("NONE.prd"), "A"));
    // The load succeeds with an empty list, so its result alone does not tell a caller that the
    // file was missing.
    const Result<QList<ProductRecord>> loaded = ProductionFile::load(home.file("NONE.prd"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(RunTimeReaders, AnUnreadableFileIsShownAndGivesNoProducts)
{
    // A folder where the file should be cannot be read as one.
    QDir(home.path()).mkdir("DIR.prd");
    EXPECT_TRUE(modProduction::ListProducts(prompts, home.file("DIR.prd")).isEmpty());
    // Counted before the load below, so the one message belongs to the product list.
    // ProductionFile::load takes no prompts and reports through its result.
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(prompts.messages().first().isEmpty());
    EXPECT_FALSE(ProductionFile::load(home.file("DIR.prd")).ok());
}

TEST_F(RunTimeReaders, ASaveThatCannotBeWrittenLeavesTheOldFile)
{
    const QString path = file("\"OLD\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // Two different failures: the first has a good path but a field the writer refuses, the second
    // a good product but no folder to write into. The refusal must come before the old file is
    // touched.
    EXPECT_FALSE(ProductionFile::save(path, { product({ "NEW \"ONE\"" }) }).ok());
    EXPECT_FALSE(ProductionFile::save(home.file("NO/SUCH/FOLDER/X.prd"), { product({ "A" }) }).ok());
    EXPECT_EQ(QByteArray("\"OLD\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"), home.read("P.prd"));
}

// Long names and lines that end early: read, written and read again without a byte changed.
TEST(ProductionFileRead, LongNamesAndShortLinesRoundTripByteForByte)
{
    // The names differ in their 26th character alone, so a reader that cut them any shorter would
    // turn two products into one.
    const QByteArray file = "\"TWENTY-SIX CHARACTERS LONG\",\"S\",\"J.TJB\",\"F.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n"
                            "\"TWENTY-SIX CHARACTERS LONX\",\"S\",\"J.TJB\",\"F.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n";
    const QList<ProductRecord> read = ProductionFile::read(file);
    ASSERT_EQ(2, read.size());
    EXPECT_EQ(26, read.at(0).name.size());
    EXPECT_NE(read.at(0).name, read.at(1).name) << "two products stay two";
    const Result<QByteArray> written = ProductionFile::write(read);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(file, *written);

    // A line that ends on its X field can be saved again.
    const Result<QByteArray> shortLine
        = ProductionFile::write(ProductionFile::read("\"A\",\"S\",\"J\",\"F\",\"L\",\"5\"\r\n"));
    ASSERT_TRUE(shortLine) << shortLine.error().toStdString();
    // Six fields are read and eight are written: the absent Y and pressure become empty pairs of
    // quotes. A short line therefore grows when it is saved, while its values stay the same.
    EXPECT_EQ(QByteArray("\"A\",\"S\",\"J\",\"F\",\"L\",\"5\",\"\",\"\"\r\n"), *shortLine);
}
