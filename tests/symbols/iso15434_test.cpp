// The ISO/IEC 15434 check: its report, line for line with colours, and the colours of the
// input and the expanded data.

#include "symbols/iso15434.h"

#include <gtest/gtest.h>

using namespace Iso15434;

namespace {

// Checks what the Iso15434 functions return for given strings: the report as lines of text with a
// colour, and the colouring as spans of start, length and colour. Messages are put together from
// rs, gs and eot and passed to report(), and show() turns the lines into plain text before they
// are compared. inputColours works on the text as typed, where a control code is a four-character
// escape, dataColours on the expanded data, where it is one character. The flag on both switches
// between the separators' own colours and plain red.
const QString rs(1, RS);
const QString gs(1, GS);
const QString eot(1, EOT);

QList<Line> lines(std::initializer_list<std::pair<const char *, quint32>> list)
{
    QList<Line> out;
    for (const auto &[text, rgb] : list)
        out.append({ QString::fromLatin1(text), rgb });
    return out;
}

QString show(const QList<Line> &report)
{
    QString s;
    // The bars make trailing blanks visible, and the text goes in last so that a percent sign in
    // it is not taken for a place marker.
    for (const Line &l : report)
        s += QStringLiteral("%1 |%2|\n").arg(l.rgb, 6, 16, QLatin1Char('0')).arg(l.text);
    return s;
}

} // namespace

TEST(Iso15434, AWellFormedMessageGivesNineLinesInTheirColours)
{
    const QString message = "[)>" + rs + "12" + gs + "ABC" + gs + "123" + rs + eot;
    const QList<Line> expected = lines({
        { "[)>     Indicator  ok", Green },
        { "\\x1e    RS         ok", Blue },
        { "12      Format     ok", Black },
        { "\\x1d    GS         ok", Magenta },
        { "ABC                ok", Black },
        { "\\x1d    GS         ok", Magenta },
        { "123                ok", Black },
        { "\\x1e    RS         ok", Blue },
        { "\\x04    EOT        ok", Cyan },
    });
    EXPECT_EQ(show(report(message)), show(expected));
    EXPECT_EQ(report(message).first().text.size(), 21);
}

TEST(Iso15434, EveryEdgeCaseEndsTheReportWhereItShould)
{
    // Ends after the first GS, so the cases built on it vary only the data and what follows.
    const QString head = "[)>" + rs + "12" + gs;
    // A missing separator ends the report, and so does a format that is empty or three characters
    // long; format 06 is noted and the check goes on. What is left after an early RS or after EOT
    // makes one line of extra characters, with its control codes shown as [1E].
    struct Case
    {
        const char *name;
        QString data;
        QList<Line> tail; // the report's last lines
    } cases[] = {
        { "empty", "", lines({ { "[)>     Indicator  not found", Green } }) },
        { "blank before the header", " [)>" + rs, lines({ { "[)>     Indicator  not At start", Green } }) },
        { "no RS", "[)>12", lines({ { "[)>     Indicator  ok", Green }, { "\\x1e    RS         not found", Blue } }) },
        { "RS late", "[)>x" + rs, lines({ { "\\x1e    RS         wrong position", Blue } }) },
        { "no GS", "[)>" + rs + "12", lines({ { "\\x1d    GS         not found", Magenta } }) },
        { "empty format", "[)>" + rs + gs, lines({ { "        Format     not found", Black } }) },
        { "format of three", "[)>" + rs + "123" + gs + "A" + rs + eot,
            lines({ { "\\x1e    RS         ok", Blue }, { "123     Format     bad length", Black } }) },
        { "format 06 goes on", "[)>" + rs + "06" + gs + "A" + rs + eot,
            lines({ { "06      Format     not 12", Black }, { "\\x1d    GS         ok", Magenta },
                { "A                  ok", Black }, { "\\x1e    RS         ok", Blue },
                { "\\x04    EOT        ok", Cyan } }) },
        { "two GS in a row", head + gs + "B" + rs + eot,
            lines({ { "                   ok", Black }, { "\\x1d    GS         ok", Magenta },
                { "B                  ok", Black }, { "\\x1e    RS         ok", Blue },
                { "\\x04    EOT        ok", Cyan } }) },
        { "element with CR", head + "A\rB" + rs + eot,
            lines({ { "A[CR]B             binary data", Red }, { "\\x1e    RS         ok", Blue },
                { "\\x04    EOT        ok", Cyan } }) },
        { "ends with GS", head + "A" + gs,
            lines({ { "\\x1d    GS         ok", Magenta }, { "\\x1e    RS         not found", Blue } }) },
        { "ends with an element", head + "A",
            lines({ { "\\x1d    GS         ok", Magenta }, { "\\x1e    RS         not found", Blue } }) },
        { "RS without EOT", head + "A" + rs,
            lines({ { "\\x1e    RS         ok", Blue }, { "\\x04    EOT        not found", Cyan } }) },
        { "extra after EOT", head + "A" + rs + eot + "XY",
            lines({ { "\\x04    EOT        ok", Cyan }, { "XY                 extra characters", Red } }) },
        { "GS after EOT is extra", head + "A" + rs + eot + "Z" + gs,
            lines({ { "\\x04    EOT        ok", Cyan }, { "Z[1D]              extra characters", Red } }) },
        { "an RS inside the data ends the envelope", head + "ABC" + rs + "XYZ" + gs + "DEF" + rs + eot,
            lines({ { "ABC                ok", Black }, { "\\x1e    RS         wrong position", Blue },
                { "XYZ[1D]DEF[1E][04] extra characters", Red } }) },
        { "a second envelope is extra", head + "A" + rs + eot + "[)>" + rs + "12" + gs + "B" + rs + eot,
            lines({ { "\\x1e    RS         ok", Blue }, { "\\x04    EOT        ok", Cyan },
                { "[)>[1E]12[1D]B[1E][04] extra characters", Red } }) },
        { "RS then RS", head + "A" + rs + rs + eot,
            lines({ { "A                  ok", Black }, { "\\x1e    RS         wrong position", Blue },
                { "[1E][04]           extra characters", Red } }) },
    };
    for (const Case &c : cases) {
        const QList<Line> got = report(c.data);
        // Guards the subtraction below: a report shorter than the tail would give mid() a negative
        // start.
        ASSERT_GE(got.size(), c.tail.size()) << c.name;
        EXPECT_EQ(show(got.mid(got.size() - c.tail.size())), show(c.tail)) << c.name << "\n" << show(got).toStdString();
    }
    // An EOT at the very end adds no line after it.
    EXPECT_EQ(report(head + "A" + rs + eot).last().text, "\\x04    EOT        ok");
    // Indicator, RS and format: the report stops at the empty format, so the GS behind it gets no
    // line.
    EXPECT_EQ(report("[)>" + rs + gs).size(), 3);
    EXPECT_EQ(report("[)>" + rs + "123" + gs).size(), 3);
}

TEST(Iso15434, ColumnsPadButNeverCut)
{
    EXPECT_EQ(Col1("ab"), "ab      ");
    EXPECT_EQ(Col1("0123456789"), "0123456789");
    EXPECT_EQ(Col2("RS"), "RS         ");
    // ColBoth is 19 wide, the 8 and 11 of the two columns together; a longer text still gets one
    // blank, while Col1 adds none.
    EXPECT_EQ(ColBoth("a"), "a                  ");
    EXPECT_EQ(ColBoth(QString(20, 'x')), QString(20, 'x') + " ");
    // An empty text passes, so IsHex tells that no character is wrong, not that there is one.
    EXPECT_TRUE(IsHex(""));
    EXPECT_TRUE(IsHex("1e"));
    EXPECT_FALSE(IsHex("1g"));
}

TEST(Iso15434, InputColoursFollowTheCheckBox)
{
    const QString input = "[)>\\x1e12\\x1D\\x04\\x41 end";
    // The escapes start at 3, 9, 13 and 17, with the format 12 lying at 7 and 8. \x1e and \x1D
    // show that either case of digit is taken, and \x41, no separator, is red.
    const QList<Span> on = {
        { 0, 3, Green },
        { 3, 4, Blue },
        { 9, 4, Magenta },
        { 13, 4, Cyan },
        { 17, 4, Red },
    };
    EXPECT_EQ(inputColours(input, true), on);
    const QList<Span> off = { { 3, 4, Red }, { 9, 4, Red }, { 13, 4, Red }, { 17, 4, Red } };
    EXPECT_EQ(inputColours(input, false), off);
    // A header that ends at the last character is not coloured; an escape there is.
    EXPECT_TRUE(inputColours("ab[)>", true).isEmpty());
    EXPECT_EQ(inputColours("a\\x1e", true), QList<Span>({ { 1, 4, Blue } }));
    // Non-hex digits or a cut-off escape give no span.
    EXPECT_TRUE(inputColours("\\xZZ \\x", true).isEmpty());
}

TEST(Iso15434, DataColoursMarkTheSeparatorsAndEveryOtherControlCode)
{
    // The header stands at 1, not at the start, and is still coloured. The spans after it are one
    // character long each; 0xE9 lies above 127 yet is red like the tab, and the A gets none.
    const QString data = "A[)>" + rs + gs + eot + QString(QChar(9)) + QString(QChar(0xE9));
    const QList<Span> on = {
        { 1, 3, Green },
        { 4, 1, Blue },
        { 5, 1, Magenta },
        { 6, 1, Cyan },
        { 7, 1, Red },
        { 8, 1, Red },
    };
    EXPECT_EQ(dataColours(data, true), on);
    const QList<Span> off = { { 4, 1, Red }, { 5, 1, Red }, { 6, 1, Red }, { 7, 1, Red }, { 8, 1, Red } };
    EXPECT_EQ(dataColours(data, false), off);
}
