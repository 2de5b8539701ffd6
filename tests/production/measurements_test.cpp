// The measurement check without the controller: verdicts, the shown run and the printout, read
// from byte fixtures the way the controller writes them, in the C and the German locale.
#include "production/measurements.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace Measurements;

// Sets the default locale for one test and puts the old one back.
class DefaultLocale
{
public:
    // m_old is filled before this body runs, so it holds the default from before the change.
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// German writes a decimal comma, so a number read or printed through the default locale would show
// up as a difference between the two passes.
const QLocale::Language Locales[] = { QLocale::C, QLocale::German };

std::string localeName(QLocale::Language language)
{
    return QLocale::languageToString(language).toStdString();
}

// Three measurements, X, Y and Z, all against the point (10, 20, 5).
const QByteArray PartJob = "G90\r\nG77X1F100\r\nG00X0\r\nG77Y1\r\ng77X1\r\nG77Z1\r\nM30\r\n";
// One line for each measurement of PartJob, whose g77X1 line does not count. If it did, Z1 would
// be the fourth measurement and have no reference line.
const QByteArray PartReference = "10.000,20.000,5.000\r\n10.000,20.000,5.000\r\n10.000,20.000,5.000\r\n";
// RUN1 judges 10.004 - 10 = 0.004, 19.994 - 20 = -0.006 and 5.008 - 5 = 0.008. Its other
// coordinates are off by 0.1 or more, so comparing a wrong axis would fail the run. RUN2 fails on
// X and Y, 0.012 off, and sits exactly on the tolerance in Z.
const QByteArray PartHistory = "\"RUN1\",\"Operator A, shift 2\",10.004,20.1,5.2,10.3,19.994,5.1,10.2,20.3,5.008\r\n"
                               "\"RUN2\",\"B\",10.012,20,5,10,19.988,5,10,20,5.010\r\n"
                               "\"RUN3\",\"label only\"\r\n";

MeasurementCheck part(std::optional<double> tolerance = 0.010, const QByteArray &history = PartHistory)
{
    return MeasurementCheck(QStringLiteral("PART.JOB"), PartJob, PartReference, history, tolerance);
}

QStringList texts(const QList<RunEntry> &entries)
{
    // The colour goes into the text, so one list comparison checks wording and marking together.
    QStringList out;
    for (const RunEntry &e : entries)
        out << e.text() + (e.red() ? QStringLiteral(" [red]") : QString());
    return out;
}

QStringList texts(const QList<ListLine> &lines)
{
    QStringList out;
    for (const ListLine &l : lines)
        out << l.text + (l.red ? QStringLiteral(" [red]") : QString());
    return out;
}

TEST(MeasurementFiles, NumbersAreReadWithAPointWhateverTheLocale)
{
    struct Case
    {
        const char *text;
        std::optional<double> value;
    };
    // Outer spaces are dropped and an empty text reads as 0, but trailing characters or a value
    // too large for a double give none.
    const Case cases[] = {
        { "1.5", 1.5 },
        { " -0.25 ", -0.25 },
        { "", 0.0 },
        { "2E-3", 0.002 },
        { "1,5", std::nullopt }, // the German decimal comma is no number here
        { "abc", std::nullopt },
        { "1.5mm", std::nullopt },
        { "1e999", std::nullopt },
    };
    for (QLocale::Language language : Locales) {
        DefaultLocale locale { QLocale(language) };
        for (const Case &c : cases)
            EXPECT_EQ(c.value, ToDouble(QString::fromLatin1(c.text))) << c.text << " in " << localeName(language);
    }
}

TEST(MeasurementFiles, HistoryLinesSplitIntoLabelRunDataAndPoints)
{
    // The commas inside the quoted run data do not split it, so the six numbers after it form two
    // points and points[1] is 4, 5, 6. Coordinates stay text here, which lets a verdict quote one
    // that is no number.
    const RunLine run = parseRunLine(QStringLiteral("\"R \"\"7\",\"a, b, \"\"c\",1,2,3,4,5,6"));
    EXPECT_EQ("R 7", run.label) << "every double quote goes";
    EXPECT_EQ("a, b, c", run.data) << "the run data may hold commas";
    ASSERT_EQ(2, run.points.size());
    EXPECT_EQ("4", run.points[1].x);
    EXPECT_EQ("6", run.points[1].z);

    // Points are read three fields at a time: 1,2,3 is one, then the empty field before 8 stops
    // the reading.
    EXPECT_EQ(1, parseRunLine(QStringLiteral("\"R\",\"d\",1,2,3,,8,9")).points.size()) << "an empty x ends them";
    // A point that has begun is kept and marked, not dropped: 4,5 counts as the second point.
    const RunLine cut = parseRunLine(QStringLiteral("\"R\",\"d\",1,2,3,4,5"));
    ASSERT_EQ(2, cut.points.size());
    EXPECT_TRUE(cut.points[1].cut) << "the line ended before z";
    EXPECT_TRUE(parseRunLine(QStringLiteral("\"R\"")).points.isEmpty());

    EXPECT_EQ(2, readHistory("\"A\",\"1\"\n\r\n\"B\",\"2\"").size()) << "empty lines are no runs; a last line counts";
    // The F100 behind X1 in the first G77 line is not part of the axis text.
    EXPECT_EQ((QStringList { "X1", "Y1", "Z1" }), measureAxes(PartJob)) << "only lines beginning \"G77\"";
}

// One measurement of axis against the reference line, measured as the text of a history line.
ListLine judgedLine(const QString &axis, const QByteArray &reference, const QByteArray &measured,
    std::optional<double> tolerance = 0.010, int measurement = 1)
{
    QByteArray job;
    for (int i = 0; i < measurement; ++i)
        job += "G77" + axis.toLatin1() + "\r\n";
    // With measurement 3 this gives two zero points, so measured becomes the third.
    QByteArray points;
    for (int i = 1; i < measurement; ++i)
        points += "0,0,0,";
    const MeasurementCheck check(
        QStringLiteral("T.JOB"), job, reference, "\"R\",\"d\"," + points + measured + "\r\n", tolerance);
    const QList<ListLine> lines = check.ShowRun(QStringLiteral("R"), QStringLiteral("0.000")).lines;
    return lines.value(measurement);
}

TEST(MeasurementVerdict, EachMeasurementAgainstTheTolerance)
{
    struct Case
    {
        const char *why;
        const char *axis;
        QByteArray reference;
        QByteArray measured;
        const char *line;
        bool red;
    };
    // The difference is measured minus reference, and the excess is the part beyond the tolerance,
    // with the same sign: 0.988 - 1 = -0.012, which is 0.002 past -0.010. The verdict uses the
    // unrounded value, so 5.0101 is red although it prints as 0.010 and 0.000. Quotes do not
    // protect a comma among the points, so "1,5" leaves "1 as x. A cut point fails even when the
    // needed coordinate is there, as with 1,2 for X1. What cannot be compared is red.
    const Case cases[] = {
        { "within", "X1", "1,2,3", "1.004,9,9", "1   X1        0.004", false },
        { "over keeps the excess", "X1", "1,2,3", "1.012,9,9", "1   X1        0.012      0.002", true },
        { "under keeps its sign", "X1", "1,2,3", "0.988,9,9", "1   X1       -0.012     -0.002", true },
        { "equal to the tolerance passes", "Z1", "0,0,5", "0,0,5.010", "1   Z1        0.010", false },
        { "just over fails", "Z1", "0,0,5", "0,0,5.0101", "1   Z1        0.010      0.000", true },
        { "Y compares y", "Y", "1,2,3", "9,2.003,9", "1   Y         0.003", false },
        { "a one-letter axis text", "Z", "0,0,5", "9,9,5", "1   Z         0.000", false },
        { "an axis that is not X, Y or Z", "Q1", "1,2,3", "1,2,3", "1   Q1            ? no axis X, Y or Z", true },
        { "a measured value with a decimal comma", "X1", "1,2,3", "\"1,5\",2,3",
            "1   X1            ? not a number: \"\"1\"", true },
        { "a measured value that is no number", "X1", "1,2,3", "1,abc,3", "1   X1            ? not a number: \"abc\"",
            true },
        { "a point cut short", "X1", "1,2,3", "1,2", "1   X1            ? point cut short", true },
        { "a reference that is no number", "Y1", "1,x,3", "1,2,3", "1   Y1            ? reference not a number: \"x\"",
            true },
        { "a reference line cut short", "Z1", "1,2", "1,2,3", "1   Z1            ? reference cut short", true },
        { "no reference line", "X1", "", "1,2,3", "1   X1            ? no reference point", true },
    };
    for (QLocale::Language language : Locales) {
        DefaultLocale locale { QLocale(language) };
        for (const Case &c : cases) {
            const ListLine line = judgedLine(QString::fromLatin1(c.axis), c.reference, c.measured);
            // Numbers end under the last letter of their heading, DIFFERENCE or OUT OF TOL, and a
            // ? stands in the last column of DIFFERENCE.
            EXPECT_EQ(QString::fromLatin1(c.line), line.text) << c.why << " in " << localeName(language);
            EXPECT_EQ(c.red, line.red) << c.why << " in " << localeName(language);
        }
    }
}

TEST(MeasurementVerdict, ExactlyRepresentableEdgesAndMoreMeasurementsThanTheJobHas)
{
    // 1.25, 1.5 and 0.25 have exact binary forms, so the difference equals the tolerance without
    // rounding and this tests the comparison itself.
    EXPECT_FALSE(judgedLine("X", "1.25,0,0", "1.5,0,0", 0.25).red) << "|d| == tolerance passes";
    EXPECT_TRUE(judgedLine("X", "1.25,0,0", "1.5,0,0", 0.2).red);
    // One measurement in the job, but two points in the history and two reference lines, so the
    // job alone is short.
    const MeasurementCheck check(QStringLiteral("T.JOB"), QByteArray("G77X1\r\n"), QByteArray("0,0,0\r\n0,0,0\r\n"),
        QByteArray("\"R\",\"d\",0,0,0,0,0,0\r\n"), 0.01);
    const QList<ListLine> lines = check.ShowRun(QStringLiteral("R"), QStringLiteral("0.000")).lines;
    ASSERT_EQ(3, lines.size());
    EXPECT_EQ("2" + QString(17, QLatin1Char(' ')) + "? not in the job", lines[2].text);
    EXPECT_TRUE(lines[2].red) << "a point the job did not measure cannot pass";
}

TEST(MeasurementCheck, HistoryShownRunAndPrintoutAreTheGoldenTexts)
{
    for (QLocale::Language language : Locales) {
        DefaultLocale locale { QLocale(language) };
        SCOPED_TRACE(localeName(language));
        const MeasurementCheck check = part();
        EXPECT_EQ("Check Measurements - PART.JOB", check.caption());
        EXPECT_EQ("Tolerance: 0.010", check.toleranceText(QStringLiteral("0.000")));
        EXPECT_EQ((QStringList { "RUN1", "RUN2  FAILED [red]", "RUN3" }), texts(check.entries()));

        const ShownRun run2 = check.ShowRun(QStringLiteral("RUN2"), QStringLiteral("0.000"));
        EXPECT_EQ("B", run2.data);
        EXPECT_EQ((QStringList {
                      "NUM AXIS DIFFERENCE OUT OF TOL",
                      "1   X1        0.012      0.002 [red]",
                      "2   Y1       -0.012     -0.002 [red]",
                      "3   Z1        0.010",
                  }),
            texts(run2.lines));

        const QList<RunEntry> entries = check.entries();
        // The printout puts one column before each list line, * for a red one and a blank
        // otherwise, and takes the run data from its argument, not from the history.
        EXPECT_EQ("PART.JOB - Measurements\n"
                  "\n"
                  "RUN2  FAILED\n"
                  "RunData = B, as typed\n"
                  "\n"
                  " NUM AXIS DIFFERENCE OUT OF TOL\n"
                  "*1   X1        0.012      0.002\n"
                  "*2   Y1       -0.012     -0.002\n"
                  " 3   Z1        0.010\n"
                  "\n"
                  "* = Failed Measurement\n",
            check.printout(entries[1], QStringLiteral("B, as typed"), run2.lines).text())
            << "the run data as the box holds it";

        const ShownRun run1 = check.ShowRun(QStringLiteral("RUN1"), QStringLiteral("0.000"));
        EXPECT_EQ("Operator A, shift 2", run1.data);
        EXPECT_EQ("PART.JOB - Measurements\n\n"
                  "RUN1 SUCCESS\n"
                  "RunData = Operator A, shift 2\n\n"
                  " NUM AXIS DIFFERENCE OUT OF TOL\n"
                  " 1   X1        0.004\n"
                  " 2   Y1       -0.006\n"
                  " 3   Z1        0.008\n\n"
                  "* = Failed Measurement\n",
            check.printout(entries[0], run1.data, run1.lines).text());

        const ShownRun run3 = check.ShowRun(QStringLiteral("RUN3"), QStringLiteral("0.000"));
        EXPECT_EQ(QStringList { "NUM AXIS DIFFERENCE OUT OF TOL" }, texts(run3.lines))
            << "a label-only run passes and shows only the heading";
        EXPECT_EQ("label only", run3.data);
        // With no points nothing can fail, so the verdict is Passed and not NotJudged.
        EXPECT_EQ(Verdict::Passed, check.RunPassed(QStringLiteral("RUN3")));
    }
}

TEST(MeasurementCheck, DuplicateLabelsCountTogether)
{
    // The first RUN1 line would pass alone; the second misses by 20.5 - 20 = 0.5 in Y, which is
    // 0.490 beyond the tolerance. Verdicts are looked up by label, so both entries turn red. RUN9
    // has one of three measurements and still passes: absent points do not fail a run.
    const QByteArray history = "\"RUN1\",\"first\",10,20,5,10,20,5,10,20,5\r\n"
                               "\"RUN9\",\"other\",10,20,5\r\n"
                               "\"RUN1\",\"second\",10,20,5,10,20.5,5\r\n";
    const MeasurementCheck check = part(0.010, history);
    EXPECT_EQ((QStringList { "RUN1  FAILED [red]", "RUN9", "RUN1  FAILED [red]" }), texts(check.entries()))
        << "one entry per line, and both lines of RUN1 count for its verdict";
    const ShownRun shown = check.ShowRun(QStringLiteral("RUN1"), QStringLiteral("0.000"));
    EXPECT_EQ("second", shown.data) << "the run data of the last line";
    // ShowRun joins the points of both lines in file order.
    EXPECT_EQ((QStringList {
                  "NUM AXIS DIFFERENCE OUT OF TOL",
                  "1   X1        0.000",
                  "2   Y1        0.000",
                  "3   Z1        0.000",
                  "1   X1        0.000",
                  "2   Y1        0.500      0.490 [red]",
              }),
        texts(shown.lines))
        << "each line numbered from 1";
}

TEST(MeasurementCheck, WithoutATolerranceNoRunIsJudged)
{
    const MeasurementCheck check = part(std::nullopt);
    EXPECT_EQ("Tolerance: unavailable", check.toleranceText(QStringLiteral("0.000")));
    EXPECT_EQ((QStringList { "RUN1", "RUN2", "RUN3" }), texts(check.entries()));
    // RUN2 fails at 0.010; without a tolerance it must count as neither failed nor passed.
    EXPECT_EQ(Verdict::NotJudged, check.RunPassed(QStringLiteral("RUN2")));
    const ShownRun run2 = check.ShowRun(QStringLiteral("RUN2"), QStringLiteral("0.000"));
    EXPECT_EQ((QStringList { "NUM AXIS DIFFERENCE OUT OF TOL", "1   X1        0.012", "2   Y1       -0.012",
                  "3   Z1        0.010" }),
        texts(run2.lines))
        << "the differences are shown, nothing is marked";
    const QString printed = check.printout(check.entries()[1], run2.data, run2.lines).text();
    EXPECT_TRUE(printed.contains("RUN2  NOT JUDGED\n")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("SUCCESS"));
}

TEST(MeasurementCheck, MissingFilesAreNamed)
{
    // The failure is passed in where the history's bytes would be and comes back with the file
    // name, made from PART.JOB, in front.
    const MeasurementCheck noHistory(QStringLiteral("PART.JOB"), PartJob, PartReference,
        Result<QByteArray>::failure(QStringLiteral("File not found"), ErrorKind::NotFound), 0.01);
    EXPECT_FALSE(noHistory.historyStatus());
    EXPECT_EQ("PART.pt2: File not found", noHistory.historyStatus().error());

    const MeasurementCheck noJob(QStringLiteral("PART.JOB"),
        Result<QByteArray>::failure(QStringLiteral("File not found"), ErrorKind::NotFound),
        Result<QByteArray>::failure(QStringLiteral("File not found"), ErrorKind::NotFound), PartHistory, 0.01);
    EXPECT_EQ((QStringList { "PART.JOB: File not found", "PART.pt: File not found" }), noJob.fileProblems());
    // RUN3 stays unmarked because it has no points to fail.
    EXPECT_EQ((QStringList { "RUN1  FAILED [red]", "RUN2  FAILED [red]", "RUN3" }), texts(noJob.entries()))
        << "a run cannot pass without its job";
    // The reference is missing as well, but the line names the job.
    EXPECT_EQ("1" + QString(17, QLatin1Char(' ')) + "? no job file",
        noJob.ShowRun(QStringLiteral("RUN1"), QStringLiteral("0.000")).lines[1].text);
}

} // namespace
