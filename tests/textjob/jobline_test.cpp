/*
 * Checks the conversion between one comma-separated job line and a JobObject, in both directions.
 * A table of literal lines goes through ParseJobLine, and the result is compared with a default
 * JobObject that the row's function has edited, so a row states just the fields that differ. The
 * writing tests give objects to FormatJobLine and compare the text exactly; they run with a
 * temporary home because the number format of the depth comes from settings. A seeded random loop
 * then joins both directions by demanding that a written line reads back equal. The last tests
 * cover the lookups from names to numeric codes.
 */
#include "textjob/jobline.h"

#include "printers.h"

#include "core/settings.h"
#include "support/temphome.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The record a line should read as: the defaults of an empty line with some fields set.
struct ReadCase
{
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *name;
    const char *line;
    std::function<void(JobObject &)> expect;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the struct
// would appear as a dump of raw bytes.
std::ostream &operator<<(std::ostream &os, const ReadCase &c)
{
    return os << c.name;
}

// Thirty columns around a Text of commas; the later columns are all set, so a column that
// slips by one shows up as a wrong field.
constexpr const char *kFullLine
    = "0,1.5,2,0.125,FONT1.fnt,0,0,0,0,BOX 7, A@@,1,1,1,0.010,1,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0";

const ReadCase kReadCases[] = {
    { "EmptyLineIsDefaults", "", [](JobObject &) {} },
    { "ShortGraphicLine", "2,1,1",
        [](JobObject &o) {
            o.Type = 2;
            o.XPos = 1;
            o.YPos = 1;
        } },
    { "ShortLineEndsInsideFont", "0,1.5,-2,0.25,font1.fnt",
        [](JobObject &o) {
            // The line may stop in any column. The font is the last one here, and it is still
            // taken and put in upper case.
            o.XPos = 1.5f;
            o.YPos = -2;
            o.Height = 0.25f;
            o.Font = "FONT1.FNT";
        } },
    { "NoTextTerminatorTakesTheRest", "0,1,2,3,F,1,0,0,0,hello,1,2,3,0.5,2",
        [](JobObject &o) {
            // Nine columns precede the text. Without a closing "@@," the text runs to the end of
            // the line, so the numbers after "hello" belong to it and the later fields keep their
            // defaults.
            o.XPos = 1;
            o.YPos = 2;
            o.Height = 3;
            o.Font = "F";
            o.Style = 1;
            o.Text = "hello,1,2,3,0.5,2";
        } },
    { "TextHoldingCommas", kFullLine,
        [](JobObject &o) {
            // The columns holding 1 for compress, side, tool, both scales and keep ratio equal the
            // defaults, so they are not set here.
            o.XPos = 1.5f;
            o.YPos = 2;
            o.Height = 0.125f;
            o.Font = "FONT1.FNT";
            o.Text = "BOX 7, A";
            o.Depth = 0.01f;
            o.Justify = 1;
        } },
    { "ThirtyFirstColumnIsNotRead", "0,0,0,0,,0,0,0,0,T@@,1,1,1,0,0,P, q@@,1,1,0,0,0,0,0,0,0,1,0,0,0,5,9",
        [](JobObject &o) {
            // Counting the text and the prompt as one column each, 5 is column thirty and lands in
            // Spacing; the 9 after it is dropped.
            o.Text = "T";
            o.Prompt = "P, q";
            o.Spacing = 5;
        } },
    { "DepthWithSecondDepth", "0,0,0,0,,0,0,0,0,@@,1,1,1,0.020M0.030",
        [](JobObject &o) {
            // A capital M splits the depth column in two. In the next rows an empty half keeps its
            // default, and a small m does not split: the number simply ends at 0.02.
            o.Depth = 0.02f;
            o.Depth2 = 0.03f;
        } },
    { "DepthWithEmptySecond", "0,0,0,0,,0,0,0,0,@@,1,1,1,0.02M", [](JobObject &o) { o.Depth = 0.02f; } },
    { "LowerCaseMIsNoSeparator", "0,0,0,0,,0,0,0,0,@@,1,1,1,0.02m0.03", [](JobObject &o) { o.Depth = 0.02f; } },
    { "DepthBeginningWithM", "0,0,0,0,,0,0,0,0,@@,1,1,1,M0.02", [](JobObject &o) { o.Depth2 = 0.02f; } },
    { "ZeroCompressSideToolReadOne", "0,0,0,0,,0,0,0,0,@@,0,0,0,0,0,@@,2,3",
        [](JobObject &o) {
            // Compress, side and tool default to 1, and a written 0 also reads as 1, so the three
            // zeros leave no trace in the expected object.
            o.ScaleX = 2;
            o.ScaleY = 3;
        } },
    { "ZeroScaleAndKeepRatioStayZero", "0,0,0,0,,0,0,0,0,@@,2,3,4,0,0,@@,0,0,0,0,0,0,0,0,0,0",
        [](JobObject &o) {
            // Here 0 is a real value for the scales and keep ratio and must replace their default
            // of 1. Only an empty keep ratio column falls back to 1, as the next row shows.
            o.Compress = 2;
            o.Side = 3;
            o.Tool = 4;
            o.ScaleX = 0;
            o.ScaleY = 0;
            o.KeepRatio = 0;
        } },
    { "EmptyKeepRatioReadsOne", "0,0,0,0,,0,0,0,0,@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,,7",
        [](JobObject &o) { o.Width = 7; } },
    { "GraphicTextUpperCased", "2,0,0,0,,0,0,0,0,abc.job@@,",
        [](JobObject &o) {
            o.Type = 2;
            o.Text = "ABC.JOB";
        } },
    { "PressureTextKept", "14,0,0,0,,0,0,0,0,p1.pre@@,",
        [](JobObject &o) {
            o.Type = 14;
            o.Text = "p1.pre";
        } },
    { "NormalTextKept", "0,0,0,0,,0,0,0,0,Box 7@@,", [](JobObject &o) { o.Text = "Box 7"; } },
    { "UpperCasingStaysInLatin1", "16,0,0,0,\xe9t\xff,0,0,0,0,r\xe9\xdf\xff.ras@@,",
        [](JobObject &o) {
            // Upper case must stay one byte per character: 0xE9 becomes 0xC9, while 0xDF and 0xFF
            // stay, because their Unicode capitals ("SS" and U+0178) have no single Latin-1 code.
            o.Type = 16;
            o.Font = QString::fromLatin1("\xc9T\xff");
            o.Text = QString::fromLatin1("R\xc9\xdf\xff.RAS");
        } },
    { "TypeHalfRoundsUpToEven", "7.5,0,0,0,,0,0,0,0,abc@@,",
        [](JobObject &o) {
            // Halves go to the even neighbour: 7.5 gives 8 and 6.5 gives 6. The case of the text
            // follows the rounded type, kept for 8 and raised for 6.
            o.Type = 8;
            o.Text = "abc";
        } },
    { "TypeHalfRoundsDownToEven", "6.5,0,0,0,,0,0,0,0,abc@@,",
        [](JobObject &o) {
            o.Type = 6;
            o.Text = "ABC";
        } },
    { "LeadingNumberOfText", "0,12abc,abc", [](JobObject &o) { o.XPos = 12; } },
    { "SideRoundsHalfToEven", "0,0,0,0,,0,0,0,0,@@,1,2.5,3.5",
        [](JobObject &o) {
            // 2.5 goes down to 2 and 3.5 goes up to 4, both to the even neighbour.
            o.Side = 2;
            o.Tool = 4;
        } },
    { "HugeNumbersAreHeldAtTheLimits", "99999999999,0,0,0,,0,0,0,0,@@,1,70000,-70000",
        [](JobObject &o) {
            // Type is limited to 32 bits, side and tool to 16. A plain cast to 16 bits would wrap
            // 70000 round to 4464 instead of stopping at 32767.
            o.Type = 2147483647;
            o.Side = 32767;
            o.Tool = -32768;
        } },
    { "HugeFloatsAreHeldAtTheLimits", "0,1e39,-1e39",
        [](JobObject &o) {
            // 1e39 lies beyond the largest float, about 3.4e38, and would otherwise turn into
            // infinity.
            o.XPos = std::numeric_limits<float>::max();
            o.YPos = -std::numeric_limits<float>::max();
        } },
};

class ParseJobLineTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ParseJobLineTest, ReadsAsExpected)
{
    const ReadCase &c = GetParam();
    JobObject expected;
    c.expect(expected);
    EXPECT_EQ(expected, ParseJobLine(QString::fromLatin1(c.line)));
}

INSTANTIATE_TEST_SUITE_P(Lines, ParseJobLineTest, ::testing::ValuesIn(kReadCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParseJobLine, IndexOutsideTheLinesGivesDefaults)
{
    // With a single line, index 1 is already one past the end.
    const QStringList lines { "2,1,1" };
    EXPECT_EQ(2, ParseJobLine(0, lines).Type);
    EXPECT_EQ(JobObject {}, ParseJobLine(1, lines));
    EXPECT_EQ(JobObject {}, ParseJobLine(-1, lines));
}

class FormatJobLineTest : public ::testing::Test
{
protected:
    TempHome home; // GetUnitsFormat reads the settings of this folder

    // The object that kFullLine spells out. The font keeps its small letters because writing
    // leaves them alone; it is reading that raises them.
    static JobObject example()
    {
        JobObject o;
        o.XPos = 1.5f;
        o.YPos = 2;
        o.Height = 0.125f;
        o.Font = "FONT1.fnt";
        o.Text = "BOX 7, A";
        o.Justify = 1;
        o.Depth = 0.01f;
        return o;
    }
};

TEST_F(FormatJobLineTest, ExampleLineByteForByte)
{
    const auto line = FormatJobLine(example());
    // An assertion, not an expectation: the test has to stop here, since dereferencing a result
    // that holds an error is not allowed.
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    EXPECT_EQ(QString(kFullLine), *line);
}

TEST_F(FormatJobLineTest, UnitsFormatChangesOnlyTheDepth)
{
    // One more decimal in the format turns the depth 0.010 into 0.0100, while the height stays
    // 0.125.
    ASSERT_TRUE(modMain::WriteSetting("Settings", "UnitsFormat", "0.0000"));
    const auto line = FormatJobLine(example());
    ASSERT_TRUE(line.ok());
    EXPECT_EQ(QString(kFullLine).replace(",0.010,", ",0.0100,"), *line);
}

TEST_F(FormatJobLineTest, SecondDepthAfterM)
{
    JobObject o = ParseJobLine("0,0,0,0,,0,0,0,0,@@,1,1,1,0.020M0.030");
    EXPECT_EQ("0,0,0,0,,0,0,0,0,@@,1,1,1,0.020M0.030,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0", FormatJobLine(o).value());
}

TEST_F(FormatJobLineTest, RewriteDropsAThirtyFirstColumn)
{
    // Reading and writing again also normalises the depth: the 0 in this line comes back as 0.000.
    const JobObject o = ParseJobLine("0,0,0,0,,0,0,0,0,T@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,5,9");
    EXPECT_EQ("0,0,0,0,,0,0,0,0,T@@,1,1,1,0.000,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,5", FormatJobLine(o).value());
}

TEST_F(FormatJobLineTest, RefusesTextsThatWouldShiftColumns)
{
    struct Bad
    {
        const char *what;
        std::function<void(JobObject &)> set;
    };
    // Each entry spoils one field of a default object. "@@," would end a text early, CR or LF
    // would end the line, a comma would end the font, and U+03A9 has no Latin-1 code.
    const Bad bad[] = {
        { "Text with terminator", [](JobObject &o) { o.Text = "a@@,b"; } },
        { "Prompt with terminator", [](JobObject &o) { o.Prompt = "@@,"; } },
        { "Text with CR", [](JobObject &o) { o.Text = "a\rb"; } },
        { "Prompt with LF", [](JobObject &o) { o.Prompt = "a\nb"; } },
        { "Font with comma", [](JobObject &o) { o.Font = "A,B.fnt"; } },
        { "Font with line break", [](JobObject &o) { o.Font = "A\r\n"; } },
        { "Text beyond the 8-bit set", [](JobObject &o) { o.Text = QString::fromUtf8("5 \u03a9"); } },
    };
    for (const Bad &b : bad) {
        JobObject o;
        b.set(o);
        const auto line = FormatJobLine(o);
        EXPECT_FALSE(line.ok()) << b.what;
        EXPECT_FALSE(line.error().isEmpty()) << b.what;
    }
    // An empty answer means the text is acceptable. At signs and commas may both occur, as long as
    // "@@" is not directly followed by a comma.
    EXPECT_EQ(QString(), JobTextProblem("@@ , @ @@"));
    EXPECT_NE(QString(), JobTextProblem("x@@,"));
}

TEST_F(FormatJobLineTest, NumbersUseAPointWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    JobObject o = example();
    o.Compress = 0.75f;
    const auto line = FormatJobLine(o);
    // Restored before the assertions, because a failed ASSERT leaves the function and the tests
    // after it would run under the German locale. With a decimal comma, 0.75 would also be split
    // into two columns.
    QLocale::setDefault(before);
    ASSERT_TRUE(line.ok());
    EXPECT_EQ(QString(kFullLine).replace("@@,1,1,1,0.010", "@@,0.75,1,1,0.010"), *line);
}

// A float value as the files hold them: at most seven significant digits.
float randomFloat(QRandomGenerator &r)
{
    // The upper bound of bounded() is exclusive. A mantissa of 1234567 with exponent -3 becomes
    // the text "1234567e-3" and so the float nearest to 1234.567.
    const qint64 mantissa = r.bounded(-9999999, 10000000);
    const int exponent = r.bounded(-7, 4);
    return QString("%1e%2").arg(mantissa).arg(exponent).toFloat();
}

QString randomText(QRandomGenerator &r, bool upper)
{
    static const QString chars = QString::fromLatin1("abcXYZ 0123,.@;:-_\xe9\xfc");
    QString t;
    const int n = r.bounded(0, 12);
    for (int i = 0; i < n; ++i)
        t += chars.at(r.bounded(int(chars.size())));
    // One pass is not enough: "@@@," turns into "@@,", which is a terminator again.
    while (t.contains("@@,"))
        t.replace("@@,", "@,");
    return upper ? t.toUpper() : t;
}

TEST_F(FormatJobLineTest, WhatWasWrittenReadsBackTheSame)
{
    // The seed is fixed, so a failing object turns up again in the next run.
    QRandomGenerator r(20261214);
    for (int n = 0; n < 2000; ++n) {
        JobObject o;
        o.Type = r.bounded(0, 17);
        o.XPos = randomFloat(r);
        o.YPos = randomFloat(r);
        o.Height = randomFloat(r);
        o.Compress = randomFloat(r);
        // A compress of 0 reads back as 1 and could not compare equal.
        if (o.Compress == 0)
            o.Compress = 1;
        // The font is read in upper case and ends at the first comma, so it has to be generated
        // that way to survive the round trip.
        o.Font = randomText(r, true).remove(',');
        o.Text = randomText(r, JobTypeTextUpperCased(o.Type));
        o.Style = r.bounded(0, 4);
        o.Angle = randomFloat(r);
        o.Radius = randomFloat(r);
        o.Incr = randomFloat(r);
        // Side is drawn from 1 to 32767 and tool from -32768 to -1. Both ranges leave out 0, which
        // would read back as 1.
        o.Side = qint16(r.bounded(1, 32768));
        o.Tool = qint16(r.bounded(-32768, 0));
        // Depths are written with "0.000": only values on that grid come back unchanged.
        o.Depth = QString::number(r.bounded(-99999, 100000) / 1000.0, 'f', 3).toFloat();
        o.Depth2 = r.bounded(2) ? 0.0f : QString::number(r.bounded(1, 100000) / 1000.0, 'f', 3).toFloat();
        o.Justify = r.bounded(0, 3);
        o.Prompt = randomText(r, false);
        o.ScaleX = randomFloat(r);
        o.ScaleY = randomFloat(r);
        o.Rotate = randomFloat(r);
        o.Location = r.bounded(0, 2);
        o.LateStart = randomFloat(r);
        o.LateEnd = randomFloat(r);
        o.EarlyShut = randomFloat(r);
        o.Overlap = randomFloat(r);
        o.OverlapHt = randomFloat(r);
        o.KeepRatio = qint16(r.bounded(0, 2));
        o.Width = randomFloat(r);
        o.Margin = randomFloat(r);
        o.Backlash = randomFloat(r);
        o.Spacing = randomFloat(r);

        const auto line = FormatJobLine(o, "0.000");
        ASSERT_TRUE(line.ok()) << line.error().toStdString();
        ASSERT_EQ(o, ParseJobLine(*line)) << line->toStdString();
    }
}

// An unknown name gives 0, which is also the code of a real type, so the result alone does not
// tell the two apart.
TEST(JobNames, LookUpsAreExactAndDefaultToZero)
{
    EXPECT_EQ(7, JobTypeFromName("Fill"));
    EXPECT_EQ(0, JobTypeFromName("fill"));
    EXPECT_EQ(0, JobTypeFromName(""));
    EXPECT_EQ(16, JobTypeFromName("Raster"));
    EXPECT_EQ(6, JobTypeFromName("Data Matrix"));
    EXPECT_EQ(3, StyleFromName("RadiusText"));
    EXPECT_EQ(2, JustifyFromName("Right"));
    EXPECT_EQ(1, LocationFromName("Inside"));
    EXPECT_EQ(1, YesNoFromName("Yes"));
    EXPECT_EQ(0, YesNoFromName("yes"));
    EXPECT_EQ(17, JobTypeNames().size());
    EXPECT_EQ("Start Position", JobTypeNames().at(12));
}

TEST(JobNames, NameRowsAndFileKinds)
{
    EXPECT_EQ(".pre", JobTypeFileExtension(JobPressure));
    EXPECT_FALSE(JobTypeTextUpperCased(JobPressure));
    EXPECT_EQ(".job", JobTypeFileExtension(JobParkPath));
    EXPECT_EQ("", JobTypeFileExtension(JobCap));
}

} // namespace
