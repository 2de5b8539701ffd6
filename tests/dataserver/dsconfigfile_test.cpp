// The variable-text file as the configuration window reads and writes it, per mode and layout.
#include "dataserver/dsconfigfile.h"

#include <gtest/gtest.h>

namespace {

using DsConfigFile::Mode;

// The tests turn bytes into Contents and back, all in memory. The mode decides whether the single
// texts or the rows are used, and in Multiple mode the count flag puts two more fields before the
// four texts. Bytes that write produces are given to read again, and a text that would break the
// layout must come back as an error instead of bytes.
VarTextFile::Record row(const QString &count, const QString &refno, const std::array<QString, 4> &texts)
{
    VarTextFile::Record r;
    r.count = count;
    r.refno = refno;
    r.vtext = texts;
    return r;
}

TEST(DsConfigFile, ReadsEachModeAndLayout)
{
    // One input for all layouts: a short line, an empty one, a line of seven fields ending in LF
    // alone, and an unquoted last line with no ending.
    const QByteArray file = "\"SN %%0001.1%%\",\"B\"\r\n\r\n\"2\",\"R7\",\"x\",\"y\",\"z\",\"w\",\"extra\"\nlast";
    // Single: the first line's first four fields; the rest of the file is not looked at.
    const DsConfigFile::Contents single = DsConfigFile::read(file, Mode::Single, true);
    // The count flag is on here, yet the first field is still a text: Single mode has no count
    // column. Fields the line lacks come back empty.
    EXPECT_EQ((std::array<QString, 4> { "SN %%0001.1%%", "B", "", "" }), single.single);
    EXPECT_TRUE(single.rows.isEmpty());

    // Multiple without count: four fields a line, empty lines skipped, a last line without LF read.
    const DsConfigFile::Contents plain = DsConfigFile::read(file, Mode::Multiple, false);
    ASSERT_EQ(3, plain.rows.size());
    EXPECT_EQ((std::array<QString, 4> { "SN %%0001.1%%", "B", "", "" }), plain.rows.at(0).vtext);
    // Without the flag, "2" and "R7" are plain texts, and the fields after the fourth are dropped.
    EXPECT_EQ((std::array<QString, 4> { "2", "R7", "x", "y" }), plain.rows.at(1).vtext);
    EXPECT_EQ((std::array<QString, 4> { "last", "", "", "" }), plain.rows.at(2).vtext);

    // Multiple with count: count and reference number first.
    const DsConfigFile::Contents counted = DsConfigFile::read(file, Mode::Multiple, true);
    ASSERT_EQ(3, counted.rows.size());
    EXPECT_EQ("2", counted.rows.at(1).count);
    EXPECT_EQ("R7", counted.rows.at(1).refno);
    // Count and reference number take the first two of the seven fields, so the texts are fields
    // three to six and "extra" is left out.
    EXPECT_EQ((std::array<QString, 4> { "x", "y", "z", "w" }), counted.rows.at(1).vtext);

    // Empty input gives no row at all in Multiple mode, but four empty texts in Single mode.
    EXPECT_TRUE(DsConfigFile::read("", Mode::Multiple, true).rows.isEmpty());
    EXPECT_EQ((std::array<QString, 4> {}), DsConfigFile::read("", Mode::Single, false).single);
}

TEST(DsConfigFile, WritesEachModeAndLayoutExactly)
{
    // Both parts are filled for every case, so the exact bytes also show that the part the mode
    // does not use stays out of the file.
    DsConfigFile::Contents c;
    c.single = { "A", "", "C", "D" };
    c.rows = { row("1", "R1", { "a", "b", "c", "d" }), row("", "", { "", "", "", "" }) };
    struct Case
    {
        Mode mode;
        bool count;
        QByteArray bytes;
    };
    const Case cases[] = {
        { Mode::Single, false, "\"A\",\"\",\"C\",\"D\"\r\n" },
        { Mode::Single, true, "\"A\",\"\",\"C\",\"D\"\r\n" },
        { Mode::Multiple, false, "\"a\",\"b\",\"c\",\"d\"\r\n\"\",\"\",\"\",\"\"\r\n" },
        { Mode::Multiple, true, "\"1\",\"R1\",\"a\",\"b\",\"c\",\"d\"\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n" },
    };
    for (const Case &k : cases) {
        const Result<QByteArray> written = DsConfigFile::write(c, k.mode, k.count);
        // The result must hold bytes before it is dereferenced below.
        ASSERT_TRUE(written) << written.error().toStdString();
        EXPECT_EQ(k.bytes, *written) << int(k.mode) << k.count;
        // What is written reads back the same.
        const DsConfigFile::Contents back = DsConfigFile::read(*written, k.mode, k.count);
        if (k.mode == Mode::Single)
            EXPECT_EQ(c.single, back.single);
        else
            EXPECT_EQ(c.rows.size(), back.rows.size()) << "a row of empty texts is a line of empty quotes, read back";
    }
    EXPECT_EQ(QByteArray(), *DsConfigFile::write({}, Mode::Multiple, true)) << "no rows: an empty file";
}

TEST(DsConfigFile, ACommaOrLineBreakIsRefusedNamingTheField)
{
    DsConfigFile::Contents c;
    c.single = { "A", "1,5", "", "" };
    const Result<QByteArray> single = DsConfigFile::write(c, Mode::Single, false);
    ASSERT_FALSE(single);
    // Texts are numbered from one in the message, so index 1 is reported as #2.
    EXPECT_TRUE(single.error().contains("V Text #2")) << single.error().toStdString();
    EXPECT_TRUE(single.error().contains("comma"));

    // The first row is valid, but one bad field in the second refuses the whole file. The comma
    // still in c.single is not what gets reported, as this mode writes only rows.
    c.rows = { row("1", "R1", { "a", "b", "c", "d" }), row("2", "R,2", { "", "", "", "" }) };
    const Result<QByteArray> counted = DsConfigFile::write(c, Mode::Multiple, true);
    ASSERT_FALSE(counted);
    EXPECT_TRUE(counted.error().contains("Line 2, Refno")) << counted.error().toStdString();

    // A line break inside a text would split the row into two lines when read back.
    c.rows = { row("", "", { "a", "b\nc", "", "" }) };
    const Result<QByteArray> broken = DsConfigFile::write(c, Mode::Multiple, false);
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().contains("Line 1, V Text #2")) << broken.error().toStdString();
}

} // namespace
