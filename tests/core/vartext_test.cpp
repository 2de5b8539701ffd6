/*
 * Covers the expansion of variable text: date codes between $$ marks, job serials between %% marks
 * and \x escapes, along with the job line reader. Time comes from a fake clock and files from a
 * temporary home, so results do not depend on the machine. A serial marker leads to a job file,
 * whose text may hold further markers; the expansion goes over the text again until limits on
 * passes and length stop it. Where something cannot be expanded, the tests fix exactly which text
 * is left standing.
 */
#include "core/vartext.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace modMain;

namespace {

QDateTime at(int year, int month, int day, int hour = 10, int minute = 7, int second = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Month names as an English desktop writes them, whatever the machine running the tests.
class DateCodes : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_before); }

    // 5 March 2024 is day 31 + 29 + 5 = 65 of a leap year. The variable text test relies on this
    // start value for its "065".
    FakeClock clock { at(2024, 3, 5) };

private:
    // Filled when the fixture is constructed, before SetUp changes the default, so TearDown can
    // put the earlier locale back for other tests.
    QLocale m_before;
};

struct DateCase
{
    QDateTime now;
    const char *text;
    const char *expanded;
};

TEST_F(DateCodes, Table)
{
    // Plain text comes out in upper case, while a month name follows the case of its code. Codes
    // are replaced one after another on the same text: MMMY first becomes MAYY, and its YY then
    // becomes 24. HH counts midnight as 0 and noon as 12. A DJ replacement applies to each equal
    // code at once, so in "DJ DJ+5" the bare DJ is replaced in both places and "+5" stays as text.
    const DateCase cases[] = {
        { at(2024, 3, 5), "ddmmyy", "050324" },
        { at(2024, 3, 5), "run DD", "RUN 05" },
        { at(2024, 3, 5), "YYYY-MM-DD", "2024-03-05" },
        { at(2024, 5, 1), "MMM", "MAY" },
        { at(2024, 5, 1), "mmm", "May" },
        { at(2024, 5, 1), "Mmm", "May" },
        { at(2024, 5, 1), "MMMY", "MA24" },
        { at(2005, 5, 1), "YR", "5" },
        { at(2024, 5, 1), "YR", "24" },
        { at(2024, 3, 5), "DY", "65" },
        { at(2024, 5, 1, 0, 30), "HH", "0" },
        { at(2024, 5, 1, 12, 30), "HH", "12" },
        { at(2024, 5, 1, 13, 30), "HH", "1" },
        { at(2024, 5, 1, 0, 30), "HR", "0" },
        { at(2024, 5, 1, 23, 30), "HR", "23" },
        { at(2024, 5, 1, 9, 3, 4), "HR:MN:SS", "9:03:04" },
        // Day of year with an offset: no wrap at either end of the year.
        { at(2024, 1, 5), "DJ", "005" },
        { at(2024, 1, 5), "DJ-10", "-005" },
        { at(2024, 1, 2), "DJ-10", "-008" },
        { at(2024, 12, 26), "DJ+10", "371" },
        { at(2023, 12, 26), "DJ+10", "370" },
        { at(2024, 12, 31), "DJ", "366" },
        { at(2024, 1, 5), "DJ-", "005" },
        { at(2024, 1, 5), "DJ+5 DJ+5", "010 010" },
        { at(2024, 1, 5), "DJ DJ+5", "005 005+5" },
        { at(2024, 1, 5), "DJ+5 DJ", "010 005" },
        // Weeks begin on Sunday; week 1 holds 1 January (a Monday in 2024, a Sunday in 2023).
        { at(2024, 1, 1), "WY", "1" },
        { at(2024, 1, 6), "WY", "1" },
        { at(2024, 1, 7), "WY", "2" },
        { at(2024, 12, 31), "WY", "53" },
        { at(2023, 1, 7), "WY", "1" },
        { at(2023, 1, 8), "WY", "2" },
        { at(2024, 3, 5), "lot 7/x", "LOT 7/X" },
    };
    for (const DateCase &c : cases) {
        // ExpandDateCodes takes no time argument, so each row has to set the clock first.
        clock.setNow(c.now);
        EXPECT_EQ(QString::fromLatin1(c.expanded), ExpandDateCodes(QString::fromLatin1(c.text)))
            << c.text << " at " << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateCodes, AnOffsetTooLargeStopsWhereItGot)
{
    clock.setNow(at(2024, 1, 5));
    // YY is already replaced when the offset fails, and that work is kept. In the next call the
    // failure also leaves the $$ marks in place and the later %% pair unexpanded.
    EXPECT_EQ("24 DJ+99999", ExpandDateCodes("YY DJ+99999"));
    EXPECT_EQ("A $$DJ+99999$$ %%abc%%", ExpandVariableText("A $$DJ+99999$$ %%abc%%"));
}

TEST_F(DateCodes, VariableTextPairs)
{
    TempHome home;
    // A mark without its partner stays as it is, and an empty pair disappears. A %% pair whose job
    // or number leads nowhere yields the name before the dot, so "%%12.5%%" gives "12".
    const struct
    {
        const char *text, *expanded;
    } cases[] = {
        { "BATCH $$YY$$-$$DJ$$", "BATCH 24-065" },
        { "$$YY", "$$YY" },
        { "A%%B", "A%%B" },
        { "%%abc%%", "abc" },
        { "%%12.5%%", "12" },
        { "%%NOSUCH.1%%", "NOSUCH" },
        { "$$YY$$ and $$YY$$", "24 and 24" },
        { "x$$$$y", "xy" },
        { "$$a%%b%%$$", "AB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expanded), ExpandVariableText(QString::fromLatin1(c.text))) << c.text;
}

// The first column tells a serial object from a plain one and is rounded, so 1.4 counts as 1 and
// the third object is the second serial. Its text runs up to "@@", which is why it may contain a
// comma.
const QByteArray SerialJob = "COMMENT,two serials\r\n"
                             "0,1,1,0.125,FONT1.fnt,0,0,0,0,plain@@,1,1,1,0.000,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0\r\n"
                             "1,1,2,0.125,FONT1.fnt,0,1,0,0,S1@@,1,1,1,0.000,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0\r\n"
                             "\r\n"
                             "1.4,1,3,0.125,FONT1.fnt,0,1,0,0,S2, with comma@@,1\r\n";

TEST(SerialText, TheNthSerialObjectOfAJob)
{
    TempHome home;
    home.write("job.tjb", SerialJob);
    EXPECT_EQ("S1", GetJobSerialText("JOB", "1"));
    EXPECT_EQ("S2, with comma", GetJobSerialText("JOB", "2"));
    // 1.5 lies halfway between 1 and 2 and goes to the even 2.
    EXPECT_EQ("S2, with comma", GetJobSerialText("JOB", "1.5")) << "halves to even";
    EXPECT_EQ("JOB", GetJobSerialText("JOB", "3"));
    EXPECT_EQ("JOB", GetJobSerialText("JOB", "0"));
    EXPECT_EQ("JOB", GetJobSerialText("JOB", "x"));
    EXPECT_EQ("JOB", GetJobSerialText("JOB", "99999"));
    EXPECT_EQ("12", GetJobSerialText("12", "1"));
    EXPECT_EQ("S2, with comma", ExpandVariableText("%%JOB.2%%"));
    EXPECT_EQ("JOB", ExpandVariableText("%%JOB.3%%"));
}

TEST(SerialText, OnlyPlainNamesAreRead)
{
    TempHome home;
    home.write("sub/JOB.TJB", SerialJob);
    // The same job lies in both places, so following the path or stripping it down to the bare
    // name would each return "S1" and fail the checks below.
    home.write("JOB.TJB", SerialJob);
    EXPECT_EQ("sub/JOB", GetJobSerialText("sub/JOB", "1"));
    EXPECT_EQ("sub\\JOB", GetJobSerialText("sub\\JOB", "1"));
    EXPECT_EQ("C:JOB", GetJobSerialText("C:JOB", "1"));
    EXPECT_EQ("sub\\JOB", ExpandVariableText("%%sub\\JOB.1%%"));
}

TEST(SerialText, ASerialThatBringsBackItsMarkerStops)
{
    TempHome home;
    home.write("LOOP.TJB", "1,0,0,1,F.fnt,0,1,0,0,x%%LOOP.1%%@@,1\r\n");
    home.write("SELF.TJB", "1,0,0,1,F.fnt,0,1,0,0,%%SELF.1%%@@,1\r\n");
    // Every pass adds one "x" and brings the marker back; the pass limit ends it.
    EXPECT_EQ(QString(MaxExpandPasses, u'x') + "%%LOOP.1%%", ExpandVariableText("%%LOOP.1%%"));
    // This serial's text is its own marker, so a pass changes nothing and the result equals the
    // input.
    EXPECT_EQ("%%SELF.1%%", ExpandVariableText("%%SELF.1%%"));
}

TEST(SerialText, ASerialThatNamesItsMarkerTwiceStopsAtTheLengthBound)
{
    TempHome home;
    // Each pass replaces every marker with two: without a bound, 32 passes make 2^32 markers.
    home.write("JOB.TJB", "1,0,0,0,F,0,0,0,0,%%JOB.1%%%%JOB.1%%@@,\r\n");
    const QString marker = "%%JOB.1%%";
    const QString expanded = ExpandVariableText(marker);
    EXPECT_LE(expanded.size(), MaxExpandedLength);
    // The marker has 9 characters and doubles with each pass. After 8 passes there are 256
    // markers, 2304 characters; the next doubling would need 4608, which is over the bound, so
    // that replacement is not made.
    EXPECT_EQ(marker.repeated(256), expanded) << "the last replacement that fits is kept";
    EXPECT_EQ("a " + marker.repeated(256) + " b", ExpandVariableText("a " + marker + " b"));
}

TEST(JobLines, CommentAndEmptyLinesAreLeftOut)
{
    TempHome home;
    home.write("A.TJB", "COMMENT,x\r\n0,line one\r\n\r\n0,line two\r\ncomment,lower\r\n");
    // The stale entry shows that the reader clears the list before filling it. A missing file must
    // also leave it empty, not with the lines of the previous read.
    QStringList lines { "stale" };
    // Only the upper-case COMMENT marks a line to leave out, so "comment,lower" is counted.
    EXPECT_EQ(3, ReadJobLines("A.TJB", lines));
    EXPECT_EQ(QStringList({ "0,line one", "0,line two", "comment,lower" }), lines);
    EXPECT_EQ(3, ReadJobLines(home.file("A.TJB"), lines)) << "a full path";
    EXPECT_EQ(0, ReadJobLines("MISSING.TJB", lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(JobLines, AtMostAThousandAndOne)
{
    TempHome home;
    QByteArray many;
    for (int i = 0; i < MaxJobLines + 4; ++i)
        many += "0,line " + QByteArray::number(i) + "\r\n";
    home.write("BIG.TJB", many);
    QStringList lines;
    EXPECT_EQ(MaxJobLines, ReadJobLines("BIG.TJB", lines));
    EXPECT_EQ("0,line 1000", lines.last());
}

TEST(JobLines, BytesSurviveAsLatin1)
{
    TempHome home;
    home.write("B.TJB", "0,caf\xe9\xb0\r\n");
    QStringList lines;
    ASSERT_EQ(1, ReadJobLines("B.TJB", lines));
    EXPECT_EQ(QByteArray("0,caf\xe9\xb0"), lines[0].toLatin1());
}

struct EscapeCase
{
    const char *text;
    QString expanded;
    bool refused;
};

TEST(Escapes, Table)
{
    const QString refusal = "Escape sequence code NULL(\\x00) and ^Z(\\x1A) are not supported.";
    // Expansion stops at the first refused escape and leaves the rest untouched. Digits count up
    // to the first invalid one: \x4G is 4, while \x0G and \xZZ come to 0 and are refused. An
    // escape cut short, like \x4, stays as text without a message. \x5C yields a backslash that
    // joins the following "x41" into a new escape, which gives "A".
    const EscapeCase cases[] = {
        { "A\\x41B", "AAB", false },
        { "\\x41\\x42", "AB", false },
        { "\\x41\\x41", "AA", false },
        { "\\x00\\x41", "\\x00\\x41", true },
        { "\\x41\\x1A", "A\\x1A", true },
        { "\\x41\\x1a\\x42", "A\\x1a\\x42", true },
        { "\\xZZ", "\\xZZ", true },
        { "\\x0G", "\\x0G", true },
        { "\\x4G", QString(QChar(4)), false },
        { "\\x4", "\\x4", false },
        { "\\X41", "\\X41", false },
        { "\\x5Cx41", "A", false },
        { "\\xe9\\xFF", QString(QChar(0xE9)) + QChar(0xFF), false },
        { "", "", false },
    };
    for (const EscapeCase &c : cases) {
        // Created anew for each row, so the messages counted belong to that row alone.
        ScriptedPrompts prompts;
        EXPECT_EQ(c.expanded, ExpandEscapes(QString::fromLatin1(c.text))) << c.text;
        if (c.refused)
            EXPECT_EQ(QStringList { refusal }, prompts.messages()) << c.text;
        else
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.text;
        // The same expansion without a box: where the refused escape stands in the result.
        prompts.clear();
        const EscapeExpansion checked = ExpandEscapesChecked(QString::fromLatin1(c.text));
        EXPECT_EQ(c.expanded, checked.text) << c.text;
        EXPECT_EQ(c.refused, checked.refusedAt >= 0) << c.text;
        if (c.refused) {
            // The position refers to the result, not to the input. For "\x41\x1A" the result is
            // "A\x1A" and the refused escape stands at 1, though it began at 4 in the input.
            EXPECT_TRUE(checked.text.mid(checked.refusedAt).startsWith("\\x")) << c.text;
        }
        EXPECT_TRUE(prompts.shown().isEmpty()) << c.text;
    }
    // An escape takes exactly two digits, so this one reads 00 and the 7 is ordinary text. It
    // stands behind the three letters, at index 3.
    EXPECT_EQ(3, ExpandEscapesChecked("LOT\\x007").refusedAt);
    EXPECT_EQ(refusal, EscapeRefusedText());
}

} // namespace
