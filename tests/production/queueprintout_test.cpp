// The text of the queue printout and the print settings.
#include "core/settings.h"
#include "production/queueprintout.h"
#include "production/queuestatus.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

using Columns = std::array<bool, QueuePrintout::kColumnCount>;

// Builds a column choice from titles. All columns start as not printed, and a title must match
// columnTitles() exactly; the order of the titles passed in has no effect, so the printout stays
// in grid order.
Columns only(const QStringList &titles)
{
    Columns printed {};
    for (int c = 0; c < QueuePrintout::kColumnCount; ++c)
        printed[c] = titles.contains(QueueStatus::columnTitles().at(c));
    return printed;
}

// The title row and two entries; the first variable text is 25 characters long.
const QList<QStringList> kGrid {
    QueueStatus::columnTitles(),
    { "3", "12/15/26 09:00:00", "PC1", "op", "2", "5", "PLATE.FIX", "PART1.TJB", "Lot 2026-12-15 / Batch 07", "", "",
        "", "", "" },
    { "12", "12/15/26 09:05:10", "BENCH-PC", "anna", "1", "1", "", "PART22.TJB", "", "", "", "", "G0 X0", "" },
};

} // namespace

// A column is as wide as its longest cell, the title included, and two blanks separate neighbours
// on one line. Lines break by these widths and not by the text of a row, so every entry breaks
// where the titles do. Shorter and empty cells are padded with blanks, also at the end of a line.
TEST(QueuePrintout, ColumnsPaddedAndWrappedAtTheSamePlaces)
{
    Columns all;
    all.fill(true);
    const Columns idCountJob = only({ "ID", "Job", "Count" });
    const Columns textsOnly = only({ "V Text #1", "Before", "After" });
    struct Case
    {
        const char *name;
        Columns printed;
        int width;
        QString expected;
    };
    // With all columns at 20, V Text #1 fills one line and leaves 5 characters for the next; two
    // blanks and the 9 of V Text #2 bring that to 16. V Text #3 would need 11 more and moves on,
    // where it and V Text #4 take exactly 20: 9 + 2 + 9. At 80 the columns up to Job take 75, so V
    // Text #1 starts the second line.
    const Case cases[] = {
        // Grid order, not the order asked for; the two blanks between columns count against the
        // width, so the 21 characters of ID, Count and Job do not fit 20.
        { "ID, Count, Job at 20", idCountJob, 20,
            "ID  Count\r\n"
            "Job       \r\n"
            "3   5    \r\n"
            "PART1.TJB \r\n"
            "12  1    \r\n"
            "PART22.TJB\r\n" },
        { "ID, Count, Job at 80", idCountJob, 80,
            "ID  Count  Job       \r\n"
            "3   5      PART1.TJB \r\n"
            "12  1      PART22.TJB\r\n" },
        // A column wider than the line (V Text #1, 25) goes on over the next line, which the
        // following columns share.
        { "all at 20", all, 20,
            "ID\r\n"
            "Date / Time      \r\n"
            "Computer  User\r\n"
            "Remain  Count\r\n"
            "Fixture  \r\n"
            "Job       \r\n"
            "V Text #1           \r\n"
            "       V Text #2\r\n"
            "V Text #3  V Text #4\r\n"
            "Before  After\r\n"
            "3 \r\n"
            "12/15/26 09:00:00\r\n"
            "PC1       op  \r\n"
            "2       5    \r\n"
            "PLATE.FIX\r\n"
            "PART1.TJB \r\n"
            "Lot 2026-12-15 / Bat\r\n"
            "ch 07           \r\n"
            "                    \r\n"
            "             \r\n"
            "12\r\n"
            "12/15/26 09:05:10\r\n"
            "BENCH-PC  anna\r\n"
            "1       1    \r\n"
            "         \r\n"
            "PART22.TJB\r\n"
            "                    \r\n"
            "                \r\n"
            "                    \r\n"
            "G0 X0        \r\n" },
        { "all at 80", all, 80,
            "ID  Date / Time        Computer  User  Remain  Count  Fixture    Job       \r\n"
            "V Text #1                  V Text #2  V Text #3  V Text #4  Before  After\r\n"
            "3   12/15/26 09:00:00  PC1       op    2       5      PLATE.FIX  PART1.TJB \r\n"
            "Lot 2026-12-15 / Batch 07                                                \r\n"
            "12  12/15/26 09:05:10  BENCH-PC  anna  1       1                 PART22.TJB\r\n"
            "                                                            G0 X0        \r\n" },
        // A first column wider than the line: every row starts with an empty line.
        { "texts at 20", textsOnly, 20,
            "\r\n"
            "V Text #1           \r\n"
            "       Before  After\r\n"
            "\r\n"
            "Lot 2026-12-15 / Bat\r\n"
            "ch 07               \r\n"
            "\r\n"
            "                    \r\n"
            "       G0 X0        \r\n" },
        { "texts at 80", textsOnly, 80,
            "V Text #1                  Before  After\r\n"
            "Lot 2026-12-15 / Batch 07               \r\n"
            "                           G0 X0        \r\n" },
        { "nothing printed", Columns {}, 80, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected.toStdString(), QueuePrintout::body(kGrid, c.printed, c.width).toStdString()) << c.name;
}

// The first grid row gets no special treatment: it is printed like the entries and counts for the
// widths, and body() adds no titles of its own.
TEST(QueuePrintout, EmptyColumnsAreLeftOutAndTheTitleRowAloneStillPrints)
{
    QList<QStringList> grid { QueueStatus::columnTitles() };
    EXPECT_EQ("ID  Count\r\n", QueuePrintout::body(grid, only({ "ID", "Count" }), 80));
    QStringList blankTitles(QueuePrintout::kColumnCount);
    grid = { blankTitles, QStringList(QueuePrintout::kColumnCount) };
    // Job becomes 5 wide through this one cell, so its blank title prints as five blanks. ID stays
    // empty in both rows and takes neither width nor separator.
    grid[1][7] = "J.TJB";
    EXPECT_EQ("     \r\nJ.TJB\r\n", QueuePrintout::body(grid, only({ "ID", "Job" }), 80))
        << "a column whose every cell is empty has no width and is not printed";
}

// Blanks around the number are allowed, and halves round to the even number: 10.5 gives 10 and
// 11.5 gives 12. Text that is no number as a whole, such as 9pt, and values of zero, below zero or
// far too large give 10.
TEST(QueuePrintout, FontSizeFallsBackToTen)
{
    struct Case
    {
        const char *stored;
        int size;
    };
    const Case cases[] = { { "10", 10 }, { "12", 12 }, { " 8 ", 8 }, { "10.5", 10 }, { "11.5", 12 }, { "abc", 10 },
        { "", 10 }, { "0", 10 }, { "-4", 10 }, { "99999", 10 }, { "9pt", 10 } };
    for (const Case &c : cases)
        EXPECT_EQ(c.size, QueuePrintout::fontSize(c.stored)) << c.stored;
}

TEST(QueuePrintout, SettingsSavedUnderTheirKeysWithTheRestOfTheFileKept)
{
    TempHome home;
    // Each key is Print followed by the column's title, blanks and slash included.
    home.write("Torvane.ini",
        "[Settings]\r\nComPort=5\r\n[QueueSettings]\r\nDisableCount=1\r\nPrintJob=0\r\nPrintDate / Time=1\r\n");
    QueuePrintout::PrintSettings read = QueuePrintout::loadSettings();
    EXPECT_TRUE(read.columns[0]) << "a missing key prints";
    EXPECT_FALSE(read.columns[7]);
    EXPECT_EQ("10", read.fontSize);

    read.columns.fill(false);
    read.columns[1] = true;
    // Saving takes the text unchecked; it is fontSize() that turns a text which is no number into
    // 10.
    read.fontSize = "twelve";
    ASSERT_TRUE(QueuePrintout::saveSettings(read));
    EXPECT_TRUE(QueuePrintout::IsPrintColumn("Date / Time"));
    EXPECT_FALSE(QueuePrintout::IsPrintColumn("ID"));
    EXPECT_EQ("twelve", modMain::ReadSetting("QueueSettings", "PrintFontSize")) << "stored as typed";
    EXPECT_EQ("5", modMain::ReadSetting("Settings", "ComPort"));
    EXPECT_EQ("1", modMain::ReadSetting("QueueSettings", "DisableCount"));
    // A column that is switched off is written as 0 and not left out, since a missing key would
    // make it print again.
    EXPECT_EQ("0", modMain::ReadSetting("QueueSettings", "PrintV Text #4"));
    home.write("Torvane.ini", "[QueueSettings]\r\nPrintID=yes\r\n");
    EXPECT_FALSE(QueuePrintout::IsPrintColumn("ID")) << "only \"1\" prints";
}

TEST(QueuePrintout, HeaderThenAnEmptyLine)
{
    const QString header = QueuePrintout::header(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 10)));
    EXPECT_TRUE(header.startsWith("Torvane Queue ")) << header.toStdString();
    EXPECT_TRUE(header.endsWith("\r\n\r\n")) << header.toStdString();
    // QString's count() also finds overlapping matches, so a second empty line at the end would
    // give 2.
    EXPECT_EQ(1, header.count("\r\n\r\n"));
}

// Column widths and the blanks between them adding up to just below, at and just past the
// line's width: no printed line is longer than the line, and every cell's text is printed,
// whole, in the grid's column order.
TEST(QueuePrintout, NoLineRunsPastTheWidthWhateverTheColumnsAddUpTo)
{
    constexpr int N = 24;
    const Columns idCountJob = only({ "ID", "Count", "Job" });
    for (const int total : { N - 1, N, N + 1, N + 2 }) {
        // ID, Count and Job; the two separators take 4 of the total.
        const int id = 3;
        const int count = 5;
        // The four totals make Job 11 to 14 characters wide. At 24 everything fits on one line; at
        // 25 Job, 13 wide, moves to a second line and leaves ID and Count on the first with 10
        // characters.
        const int job = total - 4 - id - count;
        QList<QStringList> grid { QStringList(QueuePrintout::kColumnCount) };
        grid[0][0] = QString(id, 'I');
        grid[0][5] = QString(count, 'C');
        grid[0][7] = QString(job, 'J');
        const QStringList lines = QueuePrintout::body(grid, idCountJob, N).split("\r\n", Qt::SkipEmptyParts);
        for (const QString &line : lines)
            EXPECT_LE(line.size(), N) << total << ": " << line.toStdString();
        EXPECT_EQ(total <= N ? 1 : 2, lines.size()) << total;
        // The blanks are padding or separators, so removing them leaves just the cells' text;
        // three different letters would show a wrong order.
        EXPECT_EQ(grid[0][0] + grid[0][5] + grid[0][7], lines.join("").remove(' ')) << total;
    }
    // One column wider than the line goes on over further lines.
    for (const int width : { N - 1, N, N + 1, N + 2, 2 * N + 1 }) {
        QList<QStringList> grid { QStringList(QueuePrintout::kColumnCount) };
        // Letters running through the alphabet show a character lost or repeated at a break.
        for (int i = 0; i < width; ++i)
            grid[0][8] += QChar('a' + i % 26);
        // Skipping empty parts also drops the empty line that comes before a first column wider
        // than the line.
        const QStringList lines = QueuePrintout::body(grid, only({ "V Text #1" }), N).split("\r\n", Qt::SkipEmptyParts);
        for (const QString &line : lines)
            EXPECT_LE(line.size(), N) << width << ": " << line.toStdString();
        EXPECT_EQ(grid[0][8], lines.join("")) << width;
    }
}
