/*
 * Checks the panel file reader and writer on a text format of one value per line: 12 settings
 * first, then 100 levels, so level n is entry 12 + n. The tests build bytes with the two helpers,
 * change single entries and compare the PanelRecord that comes back. A bare file name is looked up
 * in the folder that TempHome provides, so a TempHome must exist before a file is saved or loaded.
 */
#include "process/panelfile.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

QByteArray lines(const QStringList &l)
{
    QByteArray out;
    for (const QString &s : l)
        out += s.toLatin1() + "\r\n";
    return out;
}

QStringList defaultLines()
{
    QStringList l = { "48", "96", "0.1", "0.5", "5", "10", "0.5", "5", "10", "0", "0", "True" };
    // The 12 settings above plus these 100 zeros give the 112 lines of a complete file.
    for (int i = 0; i < 100; ++i)
        l << "0";
    return l;
}

} // namespace

TEST(PanelFile, NewPanelIsWrittenAsTheControllerExpects)
{
    EXPECT_EQ(lines(defaultLines()), WritePanel(PanelRecord())) << "112 lines, general number form, CR LF";
}

TEST(PanelFile, WrittenRecordReadsBackTheSame)
{
    PanelRecord r;
    r.Width = 12.5f;
    r.Height = -3.25f;
    r.Spacing = 1e-5f;
    r.XHigh = 12345670.f;
    r.Mirror = false;
    // The levels run from -16000 to 99 * 327 - 16000 = 16373, so both signs are covered and the
    // cast to 16 bits loses nothing.
    for (int i = 0; i < 100; ++i)
        r.Levels[i] = qint16(i * 327 - 16000);
    const PanelLoad back = ReadPanel(WritePanel(r));
    EXPECT_TRUE(back.status.ok());
    EXPECT_EQ(r, back.record);
}

TEST(PanelFile, ShortFilesKeepDefaultsWithoutError)
{
    const PanelLoad empty = ReadPanel(QByteArray());
    EXPECT_TRUE(empty.status.ok());
    EXPECT_EQ(PanelRecord(), empty.record);

    // Eleven lines end just before the mirror entry, so Mirror keeps its default of true.
    const PanelLoad eleven = ReadPanel(lines({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" }));
    EXPECT_TRUE(eleven.status.ok());
    EXPECT_EQ(1, eleven.record.Width);
    EXPECT_EQ(11, eleven.record.Backlash);
    EXPECT_TRUE(eleven.record.Mirror);
}

TEST(PanelFile, MirrorOnlyForExactTrue)
{
    for (const char *text : { "true", "TRUE", " True", "1", "False" }) {
        QStringList l = defaultLines();
        // Case and spaces count in the comparison, and any of these texts gives false.
        l[11] = text;
        EXPECT_FALSE(ReadPanel(lines(l)).record.Mirror) << text;
    }
}

TEST(PanelFile, LevelsRoundHalvesToEvenAndReadLeniently)
{
    QStringList l = defaultLines();
    const QStringList given = { "50.5", "51.5", "12abc", "abc", "" };
    for (int i = 0; i < given.size(); ++i)
        l[12 + i] = given[i];
    const PanelLoad r = ReadPanel(lines(l));
    ASSERT_TRUE(r.status.ok());
    const std::array<qint16, 5> want = { 50, 52, 12, 0, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(want[i], r.record.Levels[i]) << given[i].toStdString();
}

TEST(PanelFile, LevelOutside16BitsStopsReadingWithError)
{
    QStringList l = defaultLines();
    l[12] = "7";
    // 40000 is above the 16-bit maximum of 32767. The 7 before it is kept and the 9 after it is
    // not reached.
    l[13] = "40000";
    l[14] = "9";
    const PanelLoad r = ReadPanel(lines(l));
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(7, r.record.Levels[0]);
    EXPECT_EQ(0, r.record.Levels[1]);
    EXPECT_EQ(0, r.record.Levels[2]) << "the reading stopped at the bad level";
}

TEST(PanelFile, MissingFileIsAnErrorWithTheDefaultPanel)
{
    TempHome home;
    const PanelLoad r = LoadPanelFile("NOPE.PAN");
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(48, r.record.Width);
    EXPECT_EQ(96, r.record.Height);
}

TEST(PanelFile, SaveAndLoadThroughTheInstallationFolder)
{
    TempHome home;
    PanelRecord r;
    r.Width = 2;
    r.Height = 1.5f;
    ASSERT_TRUE(SavePanelFile("P1.PAN", r).ok());
    // 13 bytes cover the first three lines: 3 + 5 + 5 with their line ends.
    EXPECT_EQ(QByteArray("2\r\n1.5\r\n0.1\r\n"), home.read("P1.PAN").left(13));
    EXPECT_EQ(r, LoadPanelFile("P1.PAN").record);
}
