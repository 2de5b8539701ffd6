/*
 * Pins the text helpers: token walks, trimming, name and path parts, padding, quotes, the units
 * format and byte views. A Tokenizer keeps its text and position between calls, so a walk is a
 * sequence: text goes in once, each call may bring another delimiter, and the last flag tells when
 * no delimiter was left to find. Table cases run the same walk through strings and through views.
 * The units format is read from a settings file in a temporary home, and the byte helpers are
 * compared with Qt's own answers over many positions.
 */
#include "core/settings.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modMain;

namespace {

// One call of a walk: the delimiter given, the field and last flag expected.
struct Step
{
    const char *delimiter;
    const char *field;
    bool last;
};

struct WalkCase
{
    const char *name;
    QString text;
    std::vector<Step> steps;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of its
// raw contents.
void PrintTo(const WalkCase &c, std::ostream *os)
{
    *os << c.name;
}

class TokenWalk : public testing::TestWithParam<WalkCase>
{
};

TEST_P(TokenWalk, GivesTheFieldsInOrder)
{
    const WalkCase &c = GetParam();
    Tokenizer t;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &s = c.steps[i];
        bool last = !s.last; // the call must set it either way
        // The text goes in with the first call only. The null QString of later calls means to go
        // on with the walk under way.
        const QString field = t.NextToken(i == 0 ? c.text : QString(), QString::fromLatin1(s.delimiter), last);
        EXPECT_EQ(QString::fromLatin1(s.field), field) << "call " << i + 1;
        EXPECT_EQ(s.last, last) << "call " << i + 1;
        EXPECT_EQ(s.last, t.last()) << "call " << i + 1;
    }
    // The same walk as views of the text.
    Tokenizer v(c.text);
    // Here the constructor takes the text, so no call passes it again. Fields and flags must match
    // the copying walk step by step.
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &s = c.steps[i];
        EXPECT_EQ(QString::fromLatin1(s.field), v.NextTokenView(QString::fromLatin1(s.delimiter))) << "view " << i + 1;
        EXPECT_EQ(s.last, v.last()) << "view " << i + 1;
    }
}

// The flag rises only when the delimiter is not found. In the quoted case the closing quote is
// still found after B, so B is not last and a further empty field raises the flag. An empty
// delimiter takes the rest of the line but leaves the flag down; the next call with a real
// delimiter raises it. "@@," as delimiter lets the text column "BOX 7, A" keep its comma.
INSTANTIATE_TEST_SUITE_P(Fields, TokenWalk,
    testing::Values(WalkCase { "two fields", "a,b",
                        { { ",", "a", false }, { ",", "b", true }, { ",", "", true }, { ",", "", true } } },
        WalkCase { "empty middle", "a,,b", { { ",", "a", false }, { ",", "", false }, { ",", "b", true } } },
        WalkCase { "trailing delimiter", "a,b,", { { ",", "a", false }, { ",", "b", false }, { ",", "", true } } },
        WalkCase { "leading delimiter", ",a", { { ",", "", false }, { ",", "a", true } } },
        WalkCase { "no delimiter", "abc", { { ";", "abc", true }, { ";", "", true } } },
        WalkCase { "quoted fields", "\"A\",\"B\"",
            { { "\"", "", false }, { "\",\"", "A", false }, { "\"", "B", false }, { "\"", "", true } } },
        WalkCase { "rest of the line", "1,2,rest,of,it",
            { { ",", "1", false }, { ",", "2", false }, { "", "rest,of,it", false }, { "", "", false },
                { ",", "", true } } },
        WalkCase { "job line text column", "0,1.5,BOX 7, A@@,1",
            { { ",", "0", false }, { ",", "1.5", false }, { "@@,", "BOX 7, A", false }, { ",", "1", true } } },
        WalkCase { "never started", "", { { ",", "", true }, { "", "", true } } }),
    [](const testing::TestParamInfo<WalkCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces in the case names have to go. The names must also stay unique within the suite.
        std::string n = info.param.name;
        for (char &ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(Tokenizer, WalksAreIndependentObjects)
{
    // An inner split in the middle of a walk must not disturb the outer walk.
    Tokenizer outer(QStringLiteral("7,0.020M0.030,x"));
    EXPECT_EQ("7", outer.NextToken(","));
    const QString depth = outer.NextToken(",");
    EXPECT_EQ(QStringList({ "0.020", "0.030" }), SplitToArray(depth, "M"));
    Tokenizer inner(depth);
    bool last = false;
    // From here the calls alternate between the two walks. Position or flag kept in common would
    // make outer return a piece of the depth field instead of "x".
    EXPECT_EQ("0.020", inner.NextSubToken("M", last));
    EXPECT_EQ("x", outer.NextToken(","));
    EXPECT_TRUE(outer.last());
    EXPECT_EQ("0.030", inner.NextSubToken("M", last));
    EXPECT_TRUE(last);
}

TEST(Tokenizer, ANewTextEndsTheWalkUnderWay)
{
    Tokenizer t(QStringLiteral("a,b,c"));
    bool last = false;
    EXPECT_EQ("a", t.NextToken(",", last));
    // "b,c" was still waiting in the first text. Passing a new text drops it, and the null QString
    // of the next call continues in "x;y".
    EXPECT_EQ("x", t.NextToken("x;y", ";", last));
    EXPECT_EQ("y", t.NextToken(QString(), ";", last));
    EXPECT_TRUE(last);
    EXPECT_TRUE(t.finished());
}

TEST(Tokenizer, AnyOfASetPassesOverRuns)
{
    // This walker treats its delimiter as a set of single characters and a run of them as one
    // separator. In "  a  b" the leading spaces yield no empty field and the two in the middle
    // separate once.
    AnyTokenizer t;
    bool last = true;
    EXPECT_EQ("", t.NextTokenAny(" ", last)) << "before any text";
    EXPECT_FALSE(last);
    EXPECT_EQ("a", t.NextTokenAny("  a  b", " ", last));
    EXPECT_FALSE(last);
    EXPECT_EQ("b", t.NextTokenAny(QString(), " ", last));
    EXPECT_TRUE(last);

    // "a" is not last because delimiters follow it. The next call finds nothing but the run ", "
    // and reports an empty field with the flag up.
    EXPECT_EQ("a", t.NextTokenAny("a, ", ", ", last));
    EXPECT_FALSE(last);
    EXPECT_EQ("", t.NextTokenAny(", ", last));
    EXPECT_TRUE(last);
    EXPECT_EQ("", t.NextTokenAny(", ", last));
    EXPECT_FALSE(last) << "after the end the flag stays down";

    AnyTokenizer u(QStringLiteral("x;y,,z"));
    EXPECT_EQ("x", u.NextTokenAny(",;"));
    EXPECT_EQ("y,,z", u.NextTokenAny(QString())) << "no delimiters: the rest";
    EXPECT_FALSE(u.last());
}

TEST(Tokenizer, FindFirstDelimiter)
{
    // Positions count from 1 and 0 means not found. In "x;y,z" the semicolon is at 2 and the comma
    // at 4. The search includes the start position, and a start past the end, such as 9, finds
    // nothing.
    EXPECT_EQ(2, FindFirstDelimiter(1, "x;y,z", ",;"));
    EXPECT_EQ(4, FindFirstDelimiter(3, "x;y,z", ",;"));
    EXPECT_EQ(0, FindFirstDelimiter(5, "x;y,z", ",;"));
    EXPECT_EQ(0, FindFirstDelimiter(9, "x;y,z", ",;"));
    EXPECT_EQ(0, FindFirstDelimiter(1, "xyz", ""));
}

struct TextCase
{
    QString in;
    QString out;
};

TEST(TextUtil, Trims)
{
    const QString tab(QChar(9));
    // The left trim never removes the last character, so three spaces leave one. Spaces, tabs, CR
    // and LF go; the no-break space 0xA0 stays, which a trim by Unicode white space would remove.
    const TextCase left[] = { { "  ab ", "ab " }, { "   ", " " }, { " ", " " }, { "", "" }, { tab + "\r\nx", "x" },
        { QString(QChar(0xA0)) + "a", QString(QChar(0xA0)) + "a" } };
    for (const TextCase &c : left)
        EXPECT_EQ(c.out, TrimLeftControl(c.in)) << c.in.toStdString();
    // The right trim has no such exception and empties a text made of spaces.
    const TextCase right[] = { { "ab " + tab, "ab" }, { "   ", "" }, { "", "" }, { "a b\r\n", "a b" }, { " x", " x" } };
    for (const TextCase &c : right)
        EXPECT_EQ(c.out, TrimRightControl(c.in)) << c.in.toStdString();
}

TEST(TextUtil, NameParts)
{
    // Both helpers cut at the first dot of whatever they are given, folders included: the dot in
    // "JOBS.V2" ends the base name at "C:\JOBS", and "A.B.C" has the extension "B.C".
    EXPECT_EQ("C:\\JOBS", BaseName("C:\\JOBS.V2\\PART.JOB"));
    EXPECT_EQ("PART", BaseName("PART.JOB"));
    EXPECT_EQ("NAME", BaseName("NAME"));
    EXPECT_EQ("B.C", Extension("A.B.C"));
    EXPECT_EQ("", Extension("NAME"));
    EXPECT_EQ("", Extension("NAME."));
}

TEST(TextUtil, PathPartsSplitAtEitherSeparator)
{
    // The cut is at the last separator of either kind, and that separator belongs to neither part.
    // In "C:\A/b\c.job" it is the second backslash, so the folder keeps its mixed separators.
    // Without a separator the folder is empty.
    const struct
    {
        const char *path, *file, *folder;
    } cases[] = {
        { "C:\\A\\B.TXT", "B.TXT", "C:\\A" },
        { "B.TXT", "B.TXT", "" },
        { "C:\\A\\", "", "C:\\A" },
        { "/home/op/B.TXT", "B.TXT", "/home/op" },
        { "Temp/tmp.lst", "tmp.lst", "Temp" },
        { "C:\\A/b\\c.job", "c.job", "C:\\A/b" },
        { "a/b\\c", "c", "a/b" },
        { "", "", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QString::fromLatin1(c.file), FileNamePart(QString::fromLatin1(c.path))) << c.path;
        EXPECT_EQ(QString::fromLatin1(c.folder), FolderPart(QString::fromLatin1(c.path))) << c.path;
    }
}

TEST(TextUtil, SplitToArrayStopsAtTheFirstEmptyField)
{
    // An empty field ends the split, so "a;;b" gives only "a" and ";a" gives nothing. The
    // delimiter is matched as a whole string, as "<>" shows, and an empty one returns the text as
    // a single field.
    EXPECT_EQ(QStringList({ "a", "b", "c" }), SplitToArray("a;b;c", ";"));
    EXPECT_EQ(QStringList({ "a" }), SplitToArray("a;;b", ";"));
    EXPECT_EQ(QStringList(), SplitToArray(";a", ";"));
    EXPECT_EQ(QStringList({ "a" }), SplitToArray("a;", ";"));
    EXPECT_EQ(QStringList({ "1", "2" }), SplitToArray("1<>2", "<>"));
    EXPECT_EQ(QStringList({ "a;b" }), SplitToArray("a;b", ""));
    // Each split walks its own text: an empty text is no continuation of an earlier split.
    SplitToArray("a;;b", ";");
    EXPECT_EQ(QStringList(), SplitToArray("", ";"));
}

TEST(TextUtil, StripQuotes)
{
    // At most one quote is taken from each end, and each end is handled on its own, so "abc" with
    // a quote on only one side loses it too. Doubled outer quotes keep the inner pair.
    const TextCase cases[] = { { "\"", "" }, { "\"\"", "" }, { "a\"b", "a\"b" }, { "\"abc\"", "abc" },
        { "\"abc", "abc" }, { "abc\"", "abc" }, { "\"\"x\"\"", "\"x\"" }, { "", "" } };
    for (const TextCase &c : cases)
        EXPECT_EQ(c.out, StripQuotes(c.in)) << c.in.toStdString();
}

TEST(TextUtil, Padding)
{
    // The missing length gives the number of copies of the fill text, not of characters: "7" lacks
    // 2 of 3, so "ab" is put in twice and the result is 5 long. A text already long enough is not
    // cut, and a negative width adds nothing.
    EXPECT_EQ("007", PadLeft("7", "0", 3));
    EXPECT_EQ("1234", PadLeft("1234", "0", 3));
    EXPECT_EQ("abab7", PadLeft("7", "ab", 3));
    EXPECT_EQ("ab   ", PadRight("ab", " ", 5));
    EXPECT_EQ("ab", PadRight("ab", " ", 2));
    EXPECT_EQ("7", PadLeft("7", "", 3));
    EXPECT_EQ("7", PadRight("7", "0", -4));
}

TEST(TextUtil, UnitsFormatFollowsTheSettingsFile)
{
    TempHome home;
    EXPECT_EQ("0.000", GetUnitsFormat()) << "no settings file";
    home.write("Torvane.ini", "[Settings]\r\nUnitsFormat=0.0000\r\n");
    EXPECT_EQ("0.0000", GetUnitsFormat());
    // No cache: a change applies at the next call.
    ASSERT_TRUE(WriteSetting("Settings", "UnitsFormat", "0.##"));
    EXPECT_EQ("0.##", GetUnitsFormat());
    // With the key gone the lookup falls back to the built-in "0.000", just as with no file.
    ASSERT_TRUE(DeleteSetting("Settings", "UnitsFormat"));
    EXPECT_EQ("0.000", GetUnitsFormat());
}

// Coordinates go into comma-separated lines: a pattern that writes "," shifted every later
// column (a depth of 1234.5 read back as 1).
TEST(TextUtil, AUnitsFormatThatBreaksAFieldIsRefused)
{
    struct Case
    {
        const char *pattern;
        bool safe;
    };
    // A pattern is refused for a comma, a double quote or a line break, since each of these would
    // upset a comma-separated line. The backslash before the comma in the last row does not save
    // it. An empty pattern passes.
    const Case cases[] = {
        { "0.000", true },
        { "0.##", true },
        { "###", true },
        { "0.0000", true },
        { "", true },
        { "#,##0.000", false },
        { "0,000", false },
        { "0.000\"", false },
        { "\"x\"0.0", false },
        { "0.0\r\n", false },
        { "0.0\n", false },
        { "\\,0.0", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.safe, UnitsFormatIsSafe(c.pattern)) << c.pattern;

    TempHome home;
    home.write("Torvane.ini", "[Settings]\r\nUnitsFormat=#,##0.000\r\n");
    EXPECT_EQ("0.000", GetUnitsFormat()) << "a stored pattern that writes commas falls back";
}

} // namespace

// The view helpers answer as QByteArray's own mid and left do for every position and length
// around the end; a position before the start counts as 0 (QByteArray shortens the length).
TEST(ByteView, MidAndLeftAnswerAsQByteArrayDoes)
{
    const QByteArray text = "G01X1Y2";
    for (qsizetype pos = -2; pos <= text.size() + 2; ++pos) {
        // The clamp makes the expected value follow the view's rule. For position -2 and length 3
        // the view gives "G01", while QByteArray::mid(-2, 3) would give only "G".
        const qsizetype from = std::max<qsizetype>(pos, 0);
        for (qsizetype len = -1; len <= text.size() + 2; ++len)
            EXPECT_EQ(ByteView::mid(text, pos, len).toByteArray(), text.mid(from, len)) << pos << ", " << len;
        EXPECT_EQ(ByteView::mid(text, pos).toByteArray(), text.mid(from)) << pos;
        // The loop variable serves as a length here, so negative and too large lengths are
        // compared as well.
        EXPECT_EQ(ByteView::left(text, pos).toByteArray(), text.left(pos)) << pos;
    }
}

// The quick searches find what QByteArrayView's own indexOf finds, from every start up to past
// the end, over texts with a CR last, CR CR LF, an LF alone and none at all.
TEST(ByteView, SearchesAnswerAsQByteArrayViewDoes)
{
    const QByteArray texts[]
        = { "", "\r", "\n", "\r\n", "G01X1\r", "G01X1\r\r\nY\n\r\nZ", "A\rB\nC\r\nD\r\n", "no end" };
    for (const QByteArray &text : texts) {
        const QByteArrayView view(text);
        // The range includes the end and one past it, where a search must give -1 without reading
        // beyond the text.
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            // In "G01X1\r\r\nY\n\r\nZ" the CR at 5 is followed by another CR, so the first pair is
            // at 6. A search that gives up after a CR without LF would miss it, and a CR as last
            // byte must not be taken for a pair.
            EXPECT_EQ(TextFile::indexOfCrLf(view, from), view.indexOf("\r\n", from))
                << text.toHex().constData() << " " << from;
            for (const char c : { '\r', '\n', 'Y', 'Z', 'X' })
                EXPECT_EQ(ByteView::indexOf(view, c, from), view.indexOf(c, from))
                    << text.toHex().constData() << " " << from;
        }
    }
}
