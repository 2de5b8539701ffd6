/*
 * Checks that cap and scale tables survive the trip between comma-separated bytes and record
 * lists. The first tests work in memory, feeding what the reader returns to the writer, so each
 * side checks the other. The later ones save and load by file name in a temporary home folder and
 * look at what is left there.
 */
#include "process/captable.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

TEST(CapTable, CapLinesReadAndWriteBack)
{
    // The second line holds only commas and must still come back as a blank record, or a load and
    // save would drop a row.
    const QByteArray file("Cap A,5,0.5,0.1,3,100\r\n,,,,,\r\n");
    const CapList caps = CapTable::readCaps(file);
    ASSERT_EQ(2, caps.size());
    EXPECT_EQ((CapRecord { "Cap A", "5", "0.5", "0.1", "3", "100" }), caps[0]);
    EXPECT_EQ(CapRecord {}, caps[1]);
    EXPECT_EQ(file, *CapTable::writeCaps(caps));
}

TEST(CapTable, ScaleColumnsPutLowBeforeIdeal)
{
    // The file puts 90 (low) before 100 (ideal), while ScaleRecord is initialised with the ideal
    // first, so the two orders must not be mixed up.
    const QByteArray file("S1,90,100,110,OK,NG,5\r\n");
    const ScaleList scales = CapTable::readScales(file);
    ASSERT_EQ(1, scales.size());
    EXPECT_EQ("90", scales[0].Low);
    EXPECT_EQ("100", scales[0].Ideal);
    EXPECT_EQ((ScaleRecord { "S1", "100", "90", "110", "OK", "NG", "5" }), scales[0]);
    EXPECT_EQ(file, *CapTable::writeScales(scales));
}

TEST(CapTable, ShortLongAndEmptyLines)
{
    // Lines are padded or cut to the table's width, six fields for caps and seven for scales:
    // "Cap,5" gains four commas in one and five in the other.
    struct Case
    {
        QByteArray in;
        QByteArray capsOut;
        QByteArray scalesOut;
    };
    const Case cases[] = {
        { "Cap,5\r\n", "Cap,5,,,,\r\n", "Cap,5,,,,,\r\n" },
        { "S,1,2,3,4,5,6,7,8\r\n", "S,1,2,3,4,5\r\n", "S,1,2,3,4,5,6\r\n" },
        { "\r\n", ",,,,,\r\n", ",,,,,,\r\n" },
        { "A\r\nB", "A,,,,,\r\nB,,,,,\r\n", "A,,,,,,\r\nB,,,,,,\r\n" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.capsOut, *CapTable::writeCaps(CapTable::readCaps(c.in))) << c.in.toStdString();
        EXPECT_EQ(c.scalesOut, *CapTable::writeScales(CapTable::readScales(c.in))) << c.in.toStdString();
    }
}

TEST(CapTable, CommaOrLineBreakInAFieldIsRefusedOnSave)
{
    TempHome home;
    // The old content is there to show that a refused save leaves the existing file as it was.
    home.write("Default.cap", "old\r\n");
    const struct
    {
        CapRecord cap;
        const char *why;
    } cases[] = {
        { { "Cap,A", "5", "", "", "", "" }, "comma in the name" },
        { { "Cap", "5", "", "", "", "1,5" }, "comma in the last field" },
        { { "Cap", "5\r\n", "", "", "", "" }, "line break" },
    };
    for (const auto &c : cases) {
        const Status saved = CapTable::SaveCapTable("Default.cap", { c.cap });
        EXPECT_EQ(ErrorKind::Refused, saved.kind()) << c.why;
        EXPECT_FALSE(saved.error().isEmpty()) << c.why;
    }
    ScaleRecord scale;
    scale.Accept = "O,K";
    EXPECT_EQ(ErrorKind::Refused, CapTable::SaveScaleTable("Default.sca", { scale }).kind());
    EXPECT_EQ(QByteArray("old\r\n"), home.read("Default.cap"));
    EXPECT_FALSE(home.exists("Default.sca"));
}

TEST(CapTable, MissingFileIsEmptyAndEmptyListWritesAnEmptyFile)
{
    TempHome home;
    const Loaded<CapList> caps = CapTable::LoadCapTable("Default.cap");
    EXPECT_TRUE(caps.ok());
    EXPECT_TRUE(caps.value.isEmpty());
    EXPECT_TRUE(CapTable::LoadScaleTable(home.file("Temp/temp.sca")).value.isEmpty());
    ASSERT_TRUE(CapTable::SaveScaleTable("Default.sca", {}).ok());
    EXPECT_EQ(QByteArray(), home.read("Default.sca"));
}

TEST(CapTable, UnreadablePathIsAnError)
{
    TempHome home;
    // Writing dir/x makes "dir" a folder, which exists but cannot be read as a table.
    home.write("dir/x", "");
    const Loaded<CapList> caps = CapTable::LoadCapTable(home.file("dir"));
    EXPECT_FALSE(caps.ok()) << "a folder is not a table";
}

} // namespace
