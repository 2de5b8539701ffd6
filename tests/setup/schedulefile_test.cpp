/*
 * Checks the schedule code without an editor or a controller: the grid's row buttons and key
 * moves, then the events and shifts files as bytes and on disk. An events file is a header of
 * eleven lines followed by quoted rows; a shifts file is rows alone. Reading events takes the
 * content shown so far as a second argument, because fields a short file does not reach keep their
 * values, while the rows are always replaced when the read succeeds.
 */
#include "setup/schedulefile.h"

#include "support/temphome.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(ScheduleRow, GridButtons)
{
    // Rows are counted as in the grid, where 0 is the heading and "a" is row 1.
    const ScheduleRows three { { "a" }, { "b" }, { "c" } };
    {
        ScheduleRows rows = three;
        // The result is the row to select next. Deleting row 2 of a, b, c leaves "c" at row 2, so
        // 2 stays; deleting row 2 again removes the last row, and the selection falls back to 1.
        EXPECT_EQ(2, ScheduleRow::deleteRow(rows, 2));
        EXPECT_EQ((ScheduleRows { { "a" }, { "c" } }), rows);
        EXPECT_EQ(1, ScheduleRow::deleteRow(rows, 2)) << "deleting the last row moves up";
        EXPECT_EQ(0, ScheduleRow::deleteRow(rows, 1));
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_EQ(0, ScheduleRow::deleteRow(rows, 0)) << "the heading row alone stays";
    }
    {
        ScheduleRows rows = three;
        // A move past either end, or of the heading, gives no value and leaves the rows alone.
        // Otherwise the result is the row's new place, so the selection can follow it.
        EXPECT_FALSE(ScheduleRow::moveRow(rows, 1, ScheduleRow::Direction::Up).has_value());
        EXPECT_FALSE(ScheduleRow::moveRow(rows, 3, ScheduleRow::Direction::Down).has_value());
        EXPECT_FALSE(ScheduleRow::moveRow(rows, 0, ScheduleRow::Direction::Up).has_value());
        EXPECT_EQ(three, rows);
        EXPECT_EQ(1, ScheduleRow::moveRow(rows, 2, ScheduleRow::Direction::Up).value_or(-1));
        EXPECT_EQ((ScheduleRows { { "b" }, { "a" }, { "c" } }), rows);
        EXPECT_EQ(3, ScheduleRow::moveRow(rows, 2, ScheduleRow::Direction::Down).value_or(-1));
        EXPECT_EQ((ScheduleRows { { "b" }, { "c" }, { "a" } }), rows);
    }
}

TEST(ScheduleRow, KeyMoves)
{
    using ScheduleRow::Cell;
    using ScheduleRow::Key;
    // Grid rows count from 1 and columns from 0, in a grid of three rows and two columns. Enter
    // goes right, then to the start of the next row: from 1,1 to 2,0. No value means that there is
    // nowhere to go, as for Enter in the last cell or Up in the first row.
    const struct
    {
        Key key;
        Cell from;
        std::optional<Cell> to;
    } cases[] = {
        { Key::Enter, { 1, 0 }, Cell { 1, 1 } },
        { Key::Enter, { 1, 1 }, Cell { 2, 0 } },
        { Key::Enter, { 3, 1 }, std::nullopt },
        { Key::Up, { 1, 1 }, std::nullopt },
        { Key::Up, { 2, 1 }, Cell { 1, 1 } },
        { Key::Down, { 3, 0 }, std::nullopt },
        { Key::Down, { 2, 0 }, Cell { 3, 0 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.to, ScheduleRow::move(c.key, c.from, 3, 2))
            << int(c.key) << " " << c.from.row << "," << c.from.column;
    // With three columns the wrap comes after column 2, so the column count decides it and not a
    // fixed width.
    EXPECT_EQ(std::optional<Cell>(Cell { 2, 0 }), ScheduleRow::move(Key::Enter, { 1, 2 }, 3, 3));
}

const QByteArray EventHeader(" 1 \r\nHello\r\nBye\r\n5\r\npw\r\n0800,1600\r\n\r\n\r\n\r\n\r\n\r\n");

TEST(EventFile, RoundTripAndEnabledForm)
{
    const QByteArray file = EventHeader + "\"*.JOB\",\"A.JOB\"\r\n\"\",\"B\"\r\n";
    const Loaded<ScheduleContent> r = EventFile::read(file, {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ("1", r.value.fields[EventFile::Enabled]);
    EXPECT_EQ("0800,1600", r.value.fields[EventFile::Times]);
    EXPECT_EQ((ScheduleRows { { "*.JOB", "A.JOB" }, { "", "B" } }), r.value.rows);
    // Writing back what was read must give the same bytes, including the row whose first cell is
    // empty.
    EXPECT_EQ(file, *EventFile::write(r.value));
    // The switch is read with or without blanks around it, but written with one on each side; the
    // five bytes compared below are blank, digit, blank and the line end.
    for (const char *first : { "1", " 1 ", "1 " })
        EXPECT_EQ("1", EventFile::read(QByteArray(first) + "\r\n", {}).value.fields[EventFile::Enabled]) << first;
    EXPECT_EQ(QByteArray(" 0 \r\n"), EventFile::write({})->left(5));
}

TEST(EventFile, HeaderLengthsAndEmptyRows)
{
    ScheduleContent shown = EventFile::fresh();
    shown.fields[EventFile::Message2] = "old";
    shown.rows = { { "old", "rows" } };
    const struct
    {
        QByteArray file;
        const char *message2;
    } cases[] = {
        { " 1 \r\nM1\r\nM2\r\nRC\r\nPW\r\nT\r\n\r\n\r\n", "M2" }, // 8 lines
        { " 1 \r\nM1\r\nM2\r\nRC\r\nPW\r\nT\r\n\r\n\r\n\r\n\r\n\r\n", "M2" }, // 11 lines
        { " 1 \r\nM1\r\n", "old" }, // fields not reached keep theirs
    };
    // In the last case the file ends after its second line, so Message2 is never reached and keeps
    // "old". The old rows go in all three cases.
    for (const auto &c : cases) {
        const Loaded<ScheduleContent> r = EventFile::read(c.file, shown);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ("M1", r.value.fields[EventFile::Message1]);
        EXPECT_EQ(c.message2, r.value.fields[EventFile::Message2]);
        EXPECT_TRUE(r.value.rows.isEmpty()) << "the rows of the file shown before never stay under the new name";
    }
    ScheduleContent rows = EventFile::fresh();
    rows.rows = { { "", "" }, { " ", "" }, { "", "J" } };
    EXPECT_EQ(QByteArray(" 0 \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\" \",\"\"\r\n\"\",\"J\"\r\n"),
        *EventFile::write(rows))
        << "only all-empty rows are dropped; a blank makes a row count";
}

TEST(EventFile, BadFirstLineChangesNothing)
{
    ScheduleContent shown = EventFile::fresh();
    shown.fields[EventFile::Message1] = "kept";
    shown.rows = { { "a", "b" } };
    // No number, a word, and numbers outside the range of the switch are all refused. The M1 that
    // follows must not get through either: a failed read hands back exactly the content it was
    // given.
    for (const char *first : { "", "x", "3", "-1" }) {
        const Loaded<ScheduleContent> r = EventFile::read(QByteArray(first) + "\r\nM1\r\n", shown);
        EXPECT_FALSE(r.ok()) << first;
        EXPECT_EQ(shown, r.value) << first;
    }
}

TEST(EventFile, TextsAreCutToTheirBoxes)
{
    // Twenty letters are cut to 15 in the message and twenty-five to 20 in the password.
    const Loaded<ScheduleContent> r
        = EventFile::read(" 0 \r\n" + QByteArray(20, 'm') + "\r\n\r\n\r\n" + QByteArray(25, 'p') + "\r\n", {});
    EXPECT_EQ(15, r.value.fields[EventFile::Message1].size());
    EXPECT_EQ(20, r.value.fields[EventFile::Password].size());
}

TEST(EventFile, CopiesAreOwnerOnlyAndMissingFileChangesNothing)
{
    TempHome home;
    ScheduleContent record = EventFile::fresh();
    record.fields[EventFile::Password] = "pw";
    ASSERT_TRUE(EventFile::WriteEventFile("ev.evt", record).ok());
    // Asks the system's own stat for the octal mode, so the check does not rest on Qt's view of
    // the rights. If stat cannot run, its output is empty and the comparison fails.
    QProcess stat;
    stat.start("stat", { "-c", "%a", home.file("ev.evt") });
    stat.waitForFinished();
    EXPECT_EQ("600", QString::fromLatin1(stat.readAllStandardOutput()).trimmed());
    // The record passed in comes back unchanged along with the error.
    const Loaded<ScheduleContent> missing = EventFile::ReadEventFile("none.evt", record);
    EXPECT_EQ(ErrorKind::NotFound, missing.status.kind());
    EXPECT_EQ(record, missing.value);
}

TEST(ShiftFile, RowsRoundTripAndEmptyGridIsAnEmptyFile)
{
    const QByteArray file("\"0600\",\"1400\",\"1\"\r\n\"\",\"\",\"OUT\"\r\n");
    const ScheduleRows rows = ShiftFile::read(file);
    EXPECT_EQ((ScheduleRows { { "0600", "1400", "1" }, { "", "", "OUT" } }), rows);
    EXPECT_EQ(file, *ShiftFile::write(rows));
    // No rows and only empty rows both write nothing. Reading is finer: a bare line end is one row
    // of three empty cells, and an empty file is no row, so an empty row does not survive being
    // written and read again.
    EXPECT_EQ(QByteArray(), *ShiftFile::write({}));
    EXPECT_EQ(QByteArray(), *ShiftFile::write({ { "", "", "" }, { "", "", "" } }));
    EXPECT_EQ((ScheduleRows { { "", "", "" } }), ShiftFile::read("\r\n"));
    EXPECT_TRUE(ShiftFile::read("").isEmpty());
}

TEST(ShiftFile, FilesOnDisk)
{
    TempHome home;
    ASSERT_TRUE(ShiftFile::WriteShiftFile("s.sft", {}).ok());
    EXPECT_TRUE(home.exists("s.sft"));
    EXPECT_EQ(QByteArray(), home.read("s.sft"));
    EXPECT_EQ(ErrorKind::NotFound, ShiftFile::ReadShiftFile("none.sft").status.kind());
    // A line break inside a cell would split its row over two lines of the file, so the write is
    // refused.
    EXPECT_FALSE(ShiftFile::WriteShiftFile("s.sft", { { "a\r\nb", "", "" } }).ok());
}

} // namespace
