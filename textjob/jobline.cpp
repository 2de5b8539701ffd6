#include "textjob/jobline.h"

#include "core/numbers.h"
#include "core/text8.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kTextEnd = QStringLiteral("@@,");

// Upper case of ASCII and the accented letters 0xE0 to 0xFE only: the files are 8-bit, and a
// general upper-casing would turn characters such as "ß" or "µ" into ones the file cannot hold.
QString latin1Upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = QChar(ushort(u - 0x20));
    }
    return out;
}

// Nearest integer, halves to even; values beyond the field are held at its limits, so an
// odd number in a file can never stop the reader.
template <typename Int> Int clampedInt(QStringView column)
{
    const double v = Numbers::leadingNumber(column);
    if constexpr (sizeof(Int) == 2) {
        if (const auto r = Numbers::toInt16(v))
            return *r;
    } else {
        if (const auto r = Numbers::toInt32(v))
            return *r;
    }
    if (std::isnan(v))
        return 0;
    return v < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// Single precision; a number beyond it is held at the largest float, so that the line is
// written back as a number rather than as an infinity no reader takes.
float toFloat(QStringView column)
{
    const double v = Numbers::leadingNumber(column);
    if (std::isnan(v))
        return 0;
    return float(std::clamp(v, double(-std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())));
}

float floatOr(QStringView column, float whenEmpty)
{
    return column.isEmpty() ? whenEmpty : toFloat(column);
}

template <typename Int> Int intOr(QStringView column, Int whenEmpty)
{
    return column.isEmpty() ? whenEmpty : clampedInt<Int>(column);
}

// Line breaks would split the line; characters beyond the 8-bit set would be changed on saving.
QString lineBreakProblem(const QString &text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("It may not hold a line break.");
    if (const qsizetype at = Text8::firstUnheld(text); at >= 0)
        return QStringLiteral("It holds \"%1\", which the controller cannot store.").arg(Text8::unheldAt(text, at));
    return {};
}

} // namespace

JobObject ParseJobLine(int index, const QStringList &lines)
{
    if (index < 0 || index >= lines.size())
        return JobObject {};
    return ParseJobLine(lines.at(index));
}

JobObject ParseJobLine(const QString &line)
{
    JobObject o;
    modMain::Tokenizer t(line);
    // Views of the line: the columns that are numbers are read where they stand.
    const QStringView comma = u",";
    auto next = [&](QStringView delimiter) { return t.NextTokenView(delimiter); };

    o.Type = clampedInt<qint32>(next(comma));
    o.XPos = toFloat(next(comma));
    o.YPos = toFloat(next(comma));
    o.Height = toFloat(next(comma));
    o.Font = latin1Upper(next(comma).toString());
    o.Style = clampedInt<qint32>(next(comma));
    o.Incr = toFloat(next(comma));
    o.Angle = toFloat(next(comma));
    o.Radius = toFloat(next(comma));
    o.Text = next(kTextEnd).toString();
    if (JobTypeTextUpperCased(o.Type))
        o.Text = latin1Upper(o.Text);

    o.Compress = floatOr(next(comma), 1);
    o.Side = intOr<qint16>(next(comma), 1);
    o.Tool = intOr<qint16>(next(comma), 1);

    // "first M second"; only an upper-case M separates, and a column beginning with "M" holds
    // the second depth alone.
    const QStringView depth = next(comma);
    if (!depth.isEmpty()) {
        const QList<QStringView> pieces = depth.split(QLatin1Char('M'));
        o.Depth = toFloat(pieces.at(0));
        o.Depth2 = pieces.size() > 1 ? toFloat(pieces.at(1)) : 0.0f;
    }

    o.Justify = intOr<qint32>(next(comma), 0);
    o.Prompt = next(kTextEnd).toString();
    o.ScaleX = floatOr(next(comma), 1);
    o.ScaleY = floatOr(next(comma), 1);
    o.Rotate = floatOr(next(comma), 0);
    o.Location = intOr<qint32>(next(comma), 0);
    o.LateStart = floatOr(next(comma), 0);
    o.LateEnd = floatOr(next(comma), 0);
    o.EarlyShut = floatOr(next(comma), 0);
    o.Overlap = floatOr(next(comma), 0);
    o.OverlapHt = floatOr(next(comma), 0);
    o.KeepRatio = intOr<qint16>(next(comma), 1);
    o.Width = floatOr(next(comma), 0);
    o.Margin = floatOr(next(comma), 0);
    o.Backlash = floatOr(next(comma), 0);
    // The last column takes the rest; anything behind a further comma is not a column.
    o.Spacing = floatOr(next(QStringView()), 0);

    if (o.Side == 0)
        o.Side = 1;
    if (o.Compress == 0)
        o.Compress = 1;
    if (o.Tool == 0)
        o.Tool = 1;
    return o;
}

QString JobTextProblem(const QString &text)
{
    if (text.contains(kTextEnd))
        return QStringLiteral("It may not hold \"@@,\".");
    return lineBreakProblem(text);
}

Result<QString> FormatJobLine(const JobObject &object)
{
    return FormatJobLine(object, modMain::GetUnitsFormat());
}

Result<QString> FormatJobLine(const JobObject &o, const QString &unitsFormat)
{
    // A terminator or line break inside a free text would move every later column.
    if (const QString p = JobTextProblem(o.Text); !p.isEmpty())
        return Result<QString>::failure(QStringLiteral("Text: ") + p);
    if (const QString p = JobTextProblem(o.Prompt); !p.isEmpty())
        return Result<QString>::failure(QStringLiteral("Prompt: ") + p);
    if (o.Font.contains(QLatin1Char(',')))
        return Result<QString>::failure(QStringLiteral("Font: It may not hold \",\"."));
    if (const QString p = lineBreakProblem(o.Font); !p.isEmpty())
        return Result<QString>::failure(QStringLiteral("Font: ") + p);

    const QChar c = QLatin1Char(',');
    auto g = [](float v) { return Numbers::general(v); };
    auto i = [](qint32 v) { return QString::number(v); };

    QString depth = Numbers::format(o.Depth, unitsFormat);
    if (o.Depth2 != 0)
        depth += QLatin1Char('M') + Numbers::format(o.Depth2, unitsFormat);

    QString line;
    line.reserve(128 + o.Text.size() + o.Prompt.size());
    line += i(o.Type) + c + g(o.XPos) + c + g(o.YPos) + c + g(o.Height) + c + o.Font + c + i(o.Style) + c + g(o.Incr)
        + c + g(o.Angle) + c + g(o.Radius) + c + o.Text + kTextEnd + g(o.Compress) + c + i(o.Side) + c + i(o.Tool) + c
        + depth + c + i(o.Justify) + c + o.Prompt + kTextEnd + g(o.ScaleX) + c + g(o.ScaleY) + c + g(o.Rotate) + c
        + i(o.Location) + c + g(o.LateStart) + c + g(o.LateEnd) + c + g(o.EarlyShut) + c + g(o.Overlap) + c
        + g(o.OverlapHt) + c + i(o.KeepRatio) + c + g(o.Width) + c + g(o.Margin) + c + g(o.Backlash) + c + g(o.Spacing);
    return line;
}

const QStringList &JobTypeNames()
{
    static const QStringList names {
        QStringLiteral("Normal"),
        QStringLiteral("Serial"),
        QStringLiteral("Graphic"),
        QStringLiteral("DateCode"),
        QStringLiteral("Move"),
        QStringLiteral("Panel"),
        QStringLiteral("Data Matrix"),
        QStringLiteral("Fill"),
        QStringLiteral("Variable"),
        QStringLiteral("Image"),
        QStringLiteral("Cap"),
        QStringLiteral("Scale"),
        QStringLiteral("Start Position"),
        QStringLiteral("Closed Path"),
        QStringLiteral("Pressure"),
        QStringLiteral("Park Path"),
        QStringLiteral("Raster"),
    };
    return names;
}

const QStringList &StyleNames()
{
    static const QStringList names { QStringLiteral("Regular"), QStringLiteral("ArcText"), QStringLiteral("Angular"),
        QStringLiteral("RadiusText") };
    return names;
}

const QStringList &JustifyNames()
{
    static const QStringList names { QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") };
    return names;
}

const QStringList &LocationNames()
{
    static const QStringList names { QStringLiteral("Outside"), QStringLiteral("Inside") };
    return names;
}

const QStringList &YesNoNames()
{
    static const QStringList names { QStringLiteral("No"), QStringLiteral("Yes") };
    return names;
}

namespace {
qint16 codeOf(const QStringList &names, const QString &label)
{
    const qsizetype i = names.indexOf(label); // exact, case-sensitive
    return i < 0 ? 0 : qint16(i);
}
} // namespace

qint16 JobTypeFromName(const QString &label)
{
    return codeOf(JobTypeNames(), label);
}
qint16 StyleFromName(const QString &label)
{
    return codeOf(StyleNames(), label);
}
qint16 JustifyFromName(const QString &label)
{
    return codeOf(JustifyNames(), label);
}
qint16 LocationFromName(const QString &label)
{
    return codeOf(LocationNames(), label);
}
qint16 YesNoFromName(const QString &label)
{
    return codeOf(YesNoNames(), label);
}

bool JobTypeTextUpperCased(qint32 type)
{
    switch (type) {
    case JobGraphic:
    case JobPanel:
    case JobDataMatrix:
    case JobFill:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
    case JobRaster:
        return true;
    default:
        return false;
    }
}

QString JobTypeFileExtension(qint32 type)
{
    switch (type) {
    case JobGraphic:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
        return QStringLiteral(".job");
    case JobPanel:
        return QStringLiteral(".pan");
    case JobDataMatrix:
        return QStringLiteral(".dm");
    case JobFill:
        return QStringLiteral(".fil");
    case JobPressure:
        return QStringLiteral(".pre");
    case JobRaster:
        return QStringLiteral(".ras");
    default:
        return {};
    }
}
