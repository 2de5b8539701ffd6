/*
 * Judges the probed points of a job's runs against reference points and a tolerance. The
 * constructor parses the job, reference and history bytes once; a read that failed leaves its text
 * in place of the data, and the queries afterwards only read these members. judge() is the centre:
 * it pairs point i of a run with axis i and reference line i + 1, and RunPassed, entries and
 * ShowRun build on its results. A measurement that cannot be compared carries a problem text and
 * counts as out once a tolerance is known.
 */
#include "production/measurements.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/text8.h"
#include "core/textutil.h"
#include "core/wholefile.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Measurements {

namespace {

QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// Ends a walk's field list: the field, or none when the walk had already ended.
std::optional<QString> nextField(modMain::Tokenizer &walk)
{
    // A missing field must stay distinct from an empty one: a missing y or z marks the point as
    // cut, while an empty one reads as 0.
    if (walk.finished())
        return std::nullopt;
    return walk.NextToken(QStringLiteral(","));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The first coordinate of the point that is no number, if any.
std::optional<QString> firstBadValue(const Point &p)
{
    // All three coordinates are checked although only one axis is compared, so a bad y also spoils
    // a measurement along X.
    for (const QString *value : { &p.x, &p.y, &p.z })
        if (!ToDouble(*value))
            return *value;
    return std::nullopt;
}

// The text must already have passed firstBadValue, as judge() ensures: the optional is
// dereferenced without a test.
double coordinate(const Point &p, QChar axis)
{
    const QString &text = axis == QLatin1Char('X') ? p.x : axis == QLatin1Char('Y') ? p.y : p.z;
    return *ToDouble(text);
}

bool isAxis(QChar c)
{
    return c == QLatin1Char('X') || c == QLatin1Char('Y') || c == QLatin1Char('Z');
}

} // namespace

std::optional<double> ToDouble(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    if (!Numbers::isNumeric(trimmed))
        return std::nullopt;
    // A value beyond the range of a double is no measurement, not the 0 a lenient read gives.
    bool inRange = false;
    // The C locale knows only E as exponent letter, so 1D3 is tried as 1E3. This conversion serves
    // the range check alone: 1D400 overflows, clears inRange and yields none.
    QLocale::c().toDouble(
        QString(trimmed).replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('e')),
        &inRange);
    if (!inRange)
        return std::nullopt;
    return Numbers::leadingNumber(trimmed);
}

QStringList ReadLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Empty lines are kept, because reference() finds a point by its line position: "a\n\nb"
        // gives three lines. A final line feed adds none, since start then equals the size.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        line.replace("\r", "");
        lines << Text8::decode(line);
        start = end + 1;
    }
    return lines;
}

QStringList measureAxes(const QByteArray &job)
{
    QStringList axes;
    // A "G77" line with nothing behind it still adds an empty axis, so the measurements after it
    // keep their numbers. Lines with a leading blank or a lower-case g do not count.
    for (const QString &line : ReadLines(job))
        if (line.startsWith(QLatin1String("G77")))
            axes << line.mid(3, 2);
    return axes;
}

// For example, "A1","x,y",1,2,3,4,5 gives the label A1, the data x,y, a full point 1,2,3 and a
// second point 4,5 that is cut because its z is missing.
RunLine parseRunLine(const QString &line)
{
    RunLine run;
    modMain::Tokenizer walk(line);
    run.label = withoutQuotes(walk.NextToken(QStringLiteral(",")));
    if (walk.finished())
        return run;
    // The run data is quoted and may hold commas: it ends at the quote before the next comma.
    run.data = withoutQuotes(walk.NextToken(QStringLiteral("\",")));
    while (true) {
        Point p;
        const std::optional<QString> x = nextField(walk);
        // The end of the line and an empty x both end the list without adding a point, so a
        // trailing comma does no harm.
        if (!x || x->isEmpty())
            break;
        p.x = *x;
        const std::optional<QString> y = nextField(walk);
        const std::optional<QString> z = nextField(walk);
        p.y = y.value_or(QString());
        p.z = z.value_or(QString());
        p.cut = !y || !z;
        run.points << p;
        if (p.cut)
            break;
    }
    return run;
}

QList<RunLine> readHistory(const QByteArray &bytes)
{
    QList<RunLine> runs;
    for (const QString &line : ReadLines(bytes))
        if (!line.isEmpty())
            runs << parseRunLine(line);
    return runs;
}

// The widths 3, 4, 10 and 10, with one blank between them, are those of the columns in Heading;
// change both together.
QString Measurement::text(const QString &unitsFormat) const
{
    const QString head = modMain::PadRight(QString::number(number), QStringLiteral(" "), 3) + QLatin1Char(' ')
        + modMain::PadRight(axis, QStringLiteral(" "), 4) + QLatin1Char(' ');
    if (!difference)
        return head + modMain::PadLeft(QStringLiteral("?"), QStringLiteral(" "), 10) + QLatin1Char(' ') + problem;
    QString line = head + modMain::PadLeft(Numbers::format(*difference, unitsFormat), QStringLiteral(" "), 10);
    if (out)
        line += QLatin1Char(' ') + modMain::PadLeft(Numbers::format(excess, unitsFormat), QStringLiteral(" "), 10);
    return line;
}

QString RunEntry::text() const
{
    // Passed and NotJudged look alike here; printout() adds the words that tell them apart.
    return verdict == Verdict::Failed ? label + QStringLiteral("  FAILED") : label;
}

QString Printout::text() const
{
    QString out = title + QStringLiteral("\n\n");
    for (const QString &line : body)
        out += line + QLatin1Char('\n');
    return out;
}

// A failed read does not stop the construction. referenceName() and historyName() can be used in
// the body because m_fileName, from which they derive, is set in the initializer list.
MeasurementCheck::MeasurementCheck(const QString &sFileName, Result<QByteArray> job, Result<QByteArray> reference,
    Result<QByteArray> history, std::optional<double> tolerance)
    : m_fileName(sFileName)
    , m_tolerance(tolerance)
{
    if (job)
        m_axes = measureAxes(*job);
    else
        m_jobProblem = sFileName + QStringLiteral(": ") + job.error();
    if (reference)
        m_reference = ReadLines(*reference);
    else
        m_referenceProblem = referenceName() + QStringLiteral(": ") + reference.error();
    if (history)
        m_history = readHistory(*history);
    else
        m_historyStatus = Status::failure(historyName() + QStringLiteral(": ") + history.error(), history.kind());
}

MeasurementCheck MeasurementCheck::fromFolder(
    const QString &folder, const QString &sFileName, std::optional<double> tolerance)
{
    const QString base = modMain::BaseName(sFileName);
    auto read = [&folder](const QString &name) { return ReadWholeFile(InstallFolder::locateIn(folder, name)); };
    return MeasurementCheck(
        sFileName, read(sFileName), read(base + QStringLiteral(".pt")), read(base + QStringLiteral(".pt2")), tolerance);
}

QString MeasurementCheck::base() const
{
    return modMain::BaseName(m_fileName);
}

QString MeasurementCheck::caption() const
{
    return QStringLiteral("Check Measurements - ") + m_fileName;
}

QString MeasurementCheck::toleranceText(const QString &unitsFormat) const
{
    if (!m_tolerance)
        return QStringLiteral("Tolerance: unavailable");
    return QStringLiteral("Tolerance: ") + Numbers::format(*m_tolerance, unitsFormat);
}

QStringList MeasurementCheck::fileProblems() const
{
    QStringList problems;
    if (!m_jobProblem.isEmpty())
        problems << m_jobProblem;
    if (!m_referenceProblem.isEmpty())
        problems << m_referenceProblem;
    return problems;
}

Result<double> MeasurementCheck::reference(int n, QChar axis) const
{
    if (!m_referenceProblem.isEmpty())
        return Result<double>::failure(QStringLiteral("no reference file"), ErrorKind::NotFound);
    // value() gives an empty text for an index out of range, so reading before the size check is
    // harmless. An empty line within the file likewise means that the point is missing.
    const QString line = m_reference.value(n - 1);
    if (n > m_reference.size() || line.isEmpty())
        return Result<double>::failure(QStringLiteral("no reference point"), ErrorKind::NotFound);
    modMain::Tokenizer walk(line);
    // The fields are read in turn and the last one is kept: for Y on "5,7,9" the loop runs twice
    // and leaves 7. On a line "5" the second read gives none, which is reported as cut short. Only
    // the wanted field has to be a number.
    const int wanted = axis == QLatin1Char('X') ? 0 : axis == QLatin1Char('Y') ? 1 : 2;
    std::optional<QString> field;
    for (int i = 0; i <= wanted; ++i)
        field = nextField(walk);
    if (!field)
        return Result<double>::failure(QStringLiteral("reference cut short"), ErrorKind::Format);
    const std::optional<double> value = ToDouble(*field);
    if (!value)
        return Result<double>::failure(QStringLiteral("reference not a number: ") + quoted(*field), ErrorKind::Format);
    return *value;
}

QList<Measurement> MeasurementCheck::judge(const RunLine &run) const
{
    QList<Measurement> judged;
    for (int i = 0; i < run.points.size(); ++i) {
        const Point &p = run.points.at(i);
        Measurement m;
        m.number = i + 1;
        m.axis = m_axes.value(i);
        const QChar axis = m.axis.isEmpty() ? QChar() : m.axis.at(0);
        double scale = 1.0; // the size of the numbers compared, for the rounding slack below
        // The order of the tests matters: a cut point holds empty texts that would pass as
        // numbers, coordinate() needs valid numbers, and reference() takes any axis other than X
        // or Y for Z.
        if (p.cut) {
            m.problem = QStringLiteral("point cut short");
        } else if (const std::optional<QString> bad = firstBadValue(p)) {
            m.problem = QStringLiteral("not a number: ") + quoted(*bad);
        } else if (i >= m_axes.size()) {
            // With the job file unread m_axes is empty, so every point that is whole and numeric
            // lands here; the problem text then blames the file and not the run.
            m.problem = m_jobProblem.isEmpty() ? QStringLiteral("not in the job") : QStringLiteral("no job file");
        } else if (!isAxis(axis)) {
            m.problem = QStringLiteral("no axis X, Y or Z");
        } else {
            const Result<double> ref = reference(m.number, axis);
            if (!ref) {
                m.problem = ref.error();
            } else {
                const double measured = coordinate(p, axis);
                m.difference = measured - *ref;
                scale = std::max({ scale, std::abs(measured), std::abs(*ref) });
            }
        }
        // Without a tolerance out stays false, even for a measurement with a problem.
        if (m_tolerance) {
            if (!m.difference) {
                m.out = true;
            } else {
                // The files hold decimal texts: a difference that equals the tolerance in those
                // texts passes, whatever binary fractions the subtraction leaves behind.
                const double d = *m.difference;
                // The slack grows with the numbers compared: 10.3 - 10.2 comes out slightly above
                // 0.1 in binary, but with a tolerance of 0.1 the limit is raised by 1e-9 * 10.3,
                // so it passes.
                m.out = std::abs(d) > *m_tolerance + 1e-9 * std::max(scale, std::abs(*m_tolerance));
                // With a tolerance of 0.1 a difference of -0.25 gives -0.15. Within tolerance the
                // value is meaningless as an excess (0.04 gives -0.06), so text() prints it only
                // when out is set.
                m.excess = d > 0 ? d - *m_tolerance : d + *m_tolerance;
            }
        }
        judged << m;
    }
    return judged;
}

// Lines sharing a label are judged as one run. A label with no line or no points has nothing out
// and so is Passed. entries() applies the same rule and must stay in step.
Verdict MeasurementCheck::RunPassed(const QString &label) const
{
    if (!m_tolerance)
        return Verdict::NotJudged;
    for (const RunLine &run : m_history) {
        if (run.label != label)
            continue;
        const QList<Measurement> judged = judge(run);
        if (std::any_of(judged.begin(), judged.end(), [](const Measurement &m) { return m.out; }))
            return Verdict::Failed;
    }
    return Verdict::Passed;
}

QList<RunEntry> MeasurementCheck::entries() const
{
    // Each line is judged once, so that a long history does not judge every line again for
    // every label.
    QHash<QString, Verdict> verdicts;
    for (const RunLine &run : m_history) {
        auto found = verdicts.find(run.label);
        if (found == verdicts.end())
            found = verdicts.insert(run.label, m_tolerance ? Verdict::Passed : Verdict::NotJudged);
        Verdict &verdict = found.value();
        // A label that has failed stays failed and NotJudged is final, so further lines need no
        // judging.
        if (verdict != Verdict::Passed)
            continue;
        const QList<Measurement> judged = judge(run);
        if (std::any_of(judged.begin(), judged.end(), [](const Measurement &m) { return m.out; }))
            verdict = Verdict::Failed;
    }
    QList<RunEntry> list;
    // A second pass is needed because a later line can fail an earlier one: for labels A, B, A
    // with only the last out, both A entries show as failed.
    for (const RunLine &run : m_history)
        list << RunEntry { run.label, verdicts.value(run.label) };
    return list;
}

ShownRun MeasurementCheck::ShowRun(const QString &label, const QString &unitsFormat) const
{
    ShownRun shown;
    // The heading is added even when no line has the label; printout() counts on it at index 0.
    shown.lines << ListLine { Heading, false };
    for (const RunLine &run : m_history) {
        if (run.label != label)
            continue;
        shown.data = run.data;
        // Numbering restarts at 1 for each history line, so lines sharing a label repeat their
        // numbers in the list.
        for (const Measurement &m : judge(run))
            shown.lines << ListLine { m.text(unitsFormat), m.out };
    }
    return shown;
}

Printout MeasurementCheck::printout(const RunEntry &entry, const QString &runData, const QList<ListLine> &lines) const
{
    Printout p;
    p.title = m_fileName + QStringLiteral(" - Measurements");
    QString head = entry.text();
    if (entry.verdict == Verdict::Passed)
        head += QStringLiteral(" SUCCESS");
    else if (entry.verdict == Verdict::NotJudged)
        head += QStringLiteral("  NOT JUDGED");
    // The heading is moved right by one blank to stay above its columns, since each measurement
    // below gets a mark character in front.
    p.body << head << QStringLiteral("RunData = ") + runData << QString() << QLatin1Char(' ') + Heading;
    // Starts at 1 to skip the list's own heading, which the shifted one above replaces.
    for (qsizetype i = 1; i < lines.size(); ++i)
        p.body << (lines.at(i).red ? QStringLiteral("*") : QStringLiteral(" ")) + lines.at(i).text;
    p.body << QString() << QStringLiteral("* = Failed Measurement");
    return p;
}

} // namespace Measurements
