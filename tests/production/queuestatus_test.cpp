// Reading the controller's queue-status and queue-history replies.
#include "production/queuestatus.h"

#include <gtest/gtest.h>

using QueueStatus::parseReply;
using QueueStatus::QueueStatusRow;

namespace {

// Fills up with empty cells to the full column count, as a parsed row has that many cells however
// short its line was.
QStringList cells(std::initializer_list<const char *> first)
{
    QStringList out;
    for (const char *c : first)
        out << QString::fromLatin1(c);
    while (out.size() < QueueStatus::kColumnCount)
        out << QString();
    return out;
}

} // namespace

// A field that opens with a quote runs to the first quote standing directly before a comma;
// without one it ends at the next comma, like an unquoted field. Then one quote is taken off each
// side where there is one.
TEST(QueueStatusRow, QuotedFieldsKeepTheirCommasAndOthersLoseOneQuoteEachSide)
{
    struct Case
    {
        const char *line;
        QStringList expected;
        const char *why;
    };
    // In the third line the quoted field opens before x and ends behind y, since that quote is
    // followed by a comma, which leaves x,"y as its text. The rest, z", is a field of its own and
    // loses its one quote.
    const Case cases[] = {
        { "12,\"12/15/26 08:30:05\",PC1,op,0,5,\"PLATE.FIX\",\"PART1.TJB\",\"A1\",\"\",\"\",\"\",\"\",\"\"",
            cells({ "12", "12/15/26 08:30:05", "PC1", "op", "0", "5", "PLATE.FIX", "PART1.TJB", "A1" }),
            "quotes go, the five empty pairs stay empty" },
        { "1,d,c,u,2,2,F,J,\"A,B\",\"\",\"\",\"\",\"\",\"last\"",
            cells({ "1", "d", "c", "u", "2", "2", "F", "J", "A,B", "", "", "", "", "last" }),
            "a quoted comma stays in its field" },
        { "1,d,c,u,2,2,F,J,\"x,\"y\",z\",\"\",\"\",\"\",\"\",\"\"",
            cells({ "1", "d", "c", "u", "2", "2", "F", "J", "x,\"y", "z" }),
            "a quoted field ends at the first quote before a comma" },
        { "1,d,c,u,2,2,F,J,\"open,x", cells({ "1", "d", "c", "u", "2", "2", "F", "J", "open", "x" }),
            "a quote never closed: the field ends at the comma" },
        { "7,d,c", cells({ "7", "d", "c" }), "a short line leaves the rest empty" },
        { "\"\"\"x\"\"\",  y ,\"", cells({ "\"\"x\"\"", "  y ", "" }), "one quote each side, blanks kept" },
        { "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
            cells({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14" }),
            "fields past the 14th are ignored" },
        { ",,,,,,,J", cells({ "", "", "", "", "", "", "", "J" }), "empty fields leave cells empty" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, QueueStatusRow::parse(QString::fromLatin1(c.line)).cells) << c.why;
}

// In the current queue the first line is the status, whatever it holds; in the history each line
// that is not empty is an entry.
TEST(QueueStatusReply, StatusLineOnlyInTheCurrentQueue)
{
    struct Case
    {
        QStringList lines;
        bool history;
        bool hasStatus;
        QString status;
        QStringList ids;
        const char *why;
    };
    // hasStatus tells a status that is empty from a reply with no lines at all, for both have an
    // empty status text.
    const Case cases[] = {
        { { "Running", "3,a", "4,b" }, false, true, "Running", { "3", "4" }, "status then entries" },
        { { "Idle" }, false, true, "Idle", {}, "status alone: title row only" },
        { {}, false, false, "", {}, "an empty reply keeps the old status" },
        { { "", "5,x" }, false, true, "", { "5" }, "an empty first line is an empty status" },
        { { "3,a", "", "4,b", "" }, true, false, "", { "3", "4" }, "history: first line is an entry, blanks skipped" },
        { { "Running", "", "", "9,z" }, false, true, "Running", { "9" }, "blank lines give no rows" },
        { { "Idle", " " }, false, true, "Idle", { " " }, "a line of one blank is not empty" },
    };
    for (const Case &c : cases) {
        const auto reply = parseReply(c.lines, c.history);
        EXPECT_EQ(c.hasStatus, reply.hasStatus) << c.why;
        EXPECT_EQ(c.status, reply.status) << c.why;
        QStringList ids;
        for (const QueueStatusRow &row : reply.rows)
            ids << row.cells.at(0);
        EXPECT_EQ(c.ids, ids) << c.why;
    }
}

TEST(QueueStatusColumns, TitlesAreTheKeysOfEveryColumn)
{
    const QStringList &titles = QueueStatus::columnTitles();
    ASSERT_EQ(QueueStatus::kColumnCount, titles.size());
    EXPECT_EQ("Date / Time", titles.at(1)) << "blanks on both sides of the slash: it is a settings key";
    EXPECT_EQ(8, QueueStatus::columnOf("V Text #1"));
    EXPECT_EQ(-1, QueueStatus::columnOf("v text #1")) << "case counts";
    // Remain is 2 and Count is 5, so mixing up the two neighbours would show.
    const QueueStatusRow row = QueueStatusRow::parse("1,d,c,u,2,5,F,J");
    EXPECT_EQ("5", row.value("Count"));
    EXPECT_EQ("", row.value("Nothing"));
    // The widths add up to 23200 twips, of which the six text columns take 14400.
    int total = 0;
    for (int c = 0; c < QueueStatus::kColumnCount; ++c)
        total += QueueStatus::columnWidthTwips(c);
    EXPECT_EQ(600 + 1300 + 1500 + 1500 + 650 + 650 + 1300 + 1300 + 6 * 2400, total);
}

// Just the first line counts, and it must match to the character, so "0 " is not a deletion. A
// reply with one empty line is Other, while no lines at all are Empty. In the exchange tests -1
// and -2 end a run of deletions, while another reply or none lets it go on.
TEST(QueueDeleteReply, OnlyExactCodesMeanSomething)
{
    using QueueStatus::DeleteReply;
    struct Case
    {
        QStringList lines;
        DeleteReply expected;
    };
    const Case cases[] = {
        { { "0" }, DeleteReply::Deleted },
        { { "-1", "x" }, DeleteReply::NotFound },
        { { "-2" }, DeleteReply::Running },
        { { "0 " }, DeleteReply::Other },
        { { "" }, DeleteReply::Other },
        { { "OK" }, DeleteReply::Other },
        { {}, DeleteReply::Empty },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, QueueStatus::readDeleteReply(c.lines)) << c.lines.join("|").toStdString();
}
