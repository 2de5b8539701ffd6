#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The check of a probing job's measurements against its reference points and the machine's
// probe tolerance. A job measures one axis per "G77" line; beside it the controller keeps the
// reference points (<base>.pt, one "x,y,z" a line, line n for measurement n) and the history of
// its runs (<base>.pt2, one run a line: "label","run data",x,y,z,x,y,z,...). Everything here reads
// local copies of those files; the exchanges that fetch them are in measurementexchange.h.
namespace Measurements {

// A number of the measurement files: "." is the decimal point whatever the locale, blanks
// around it are allowed and an empty text is 0. None when the text is no number ("1,5", "abc").
std::optional<double> ToDouble(const QString &text);

// The lines of a file as the controller writes them: each ends at a line feed, every carriage
// return is dropped; a last line without its line feed still counts.
QStringList ReadLines(const QByteArray &bytes);

// The axis text of every measurement of a job, in order: the two characters after "G77" of
// each line that begins with it (case as written).
QStringList measureAxes(const QByteArray &job);

// One measured point of a run, as written. cut: the line ended before its y or z.
struct Point
{
    QString x, y, z;
    bool cut = false;
};

// One line of the history file.
struct RunLine
{
    QString label; // up to the first comma, every double quote removed
    QString data; // every double quote removed
    QList<Point> points; // up to the end of the line or the first empty x
};

RunLine parseRunLine(const QString &line);
// Every line of a history file that is not empty, in order.
QList<RunLine> readHistory(const QByteArray &bytes);

enum class Verdict {
    Passed,
    Failed,
    NotJudged, // the tolerance is unavailable
};

// One measurement of a run, judged.
struct Measurement
{
    int number = 0; // from 1 within its history line
    QString axis; // as the job writes it; "" when the job has no such measurement
    std::optional<double> difference; // measured minus reference on the axis
    QString problem; // why there is no difference; such a measurement is out of tolerance
    bool out = false; // out of tolerance (never when the tolerance is unavailable)
    double excess = 0; // by how much, with the sign of the difference

    // The measurement list's line: number, axis, difference and, when out, the excess.
    QString text(const QString &unitsFormat) const;
};

// A line of the measurement list; red ones are out of tolerance.
struct ListLine
{
    QString text;
    bool red = false;

    bool operator==(const ListLine &) const = default;
};

// An entry of the history list: one per history line, duplicated labels included.
struct RunEntry
{
    QString label;
    Verdict verdict = Verdict::NotJudged;
    // The label, followed by "  FAILED" for a failed run.
    QString text() const;
    bool red() const { return verdict == Verdict::Failed; }
};

// What the window shows of one run.
struct ShownRun
{
    QString data; // the run data of the last history line with the label
    QList<ListLine> lines; // the heading line, then every measurement of every such line
};

// The printout of a run: the title, printed bold, and the body below it.
struct Printout
{
    QString title;
    QStringList body;
    // Title, an empty line, then the body, each line ended by "\n".
    QString text() const;
};

inline const QString Heading = QStringLiteral("NUM AXIS DIFFERENCE OUT OF TOL");

class MeasurementCheck
{
public:
    // The job sFileName ("<base>.JOB") with its files' bytes or why they could not be read,
    // judged against tolerance (none: unavailable, nothing is judged).
    MeasurementCheck(const QString &sFileName, Result<QByteArray> job, Result<QByteArray> reference,
        Result<QByteArray> history, std::optional<double> tolerance);
    // The same with the three files read from folder, names found without regard to case.
    static MeasurementCheck fromFolder(
        const QString &folder, const QString &sFileName, std::optional<double> tolerance);

    QString sFileName() const { return m_fileName; }
    QString base() const;
    QString referenceName() const { return base() + QStringLiteral(".pt"); }
    QString historyName() const { return base() + QStringLiteral(".pt2"); }
    std::optional<double> tolerance() const { return m_tolerance; }

    // "Check Measurements - " and the job's name.
    QString caption() const;
    // "Tolerance: " and the tolerance in the units format, or "Tolerance: unavailable".
    QString toleranceText(const QString &unitsFormat) const;
    // Why a file could not be read: the history ends the load; the others are told once.
    Status historyStatus() const { return m_historyStatus; }
    QStringList fileProblems() const;

    // The judged measurements of one history line.
    QList<Measurement> judge(const RunLine &run) const;
    // The verdict of every history line that carries label: failed when any measurement of any
    // of them is out of tolerance.
    Verdict RunPassed(const QString &label) const;
    QList<RunEntry> entries() const;
    ShownRun ShowRun(const QString &label, const QString &unitsFormat) const;

    // What Print Selected prints for the entry, with the run data as the box holds it now and
    // the measurement list's lines (heading first).
    Printout printout(const RunEntry &entry, const QString &runData, const QList<ListLine> &lines) const;

private:
    // The reference coordinate of measurement n on axis ('X', 'Y' or 'Z'), or why there is none.
    Result<double> reference(int n, QChar axis) const;

    QString m_fileName;
    QStringList m_axes;
    QString m_jobProblem;
    QStringList m_reference;
    QString m_referenceProblem;
    QList<RunLine> m_history;
    Status m_historyStatus;
    std::optional<double> m_tolerance;
};

} // namespace Measurements
