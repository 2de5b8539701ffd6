/*
 * Turns a G-code drawing into a stroke font and reads such fonts back as strokes. In the drawing,
 * the character of code c stands between x = c and c + 1, so the pen moves are read into a list
 * that is walked for a code, keeping the strokes inside its band as text. The font table holds
 * that text line by line; saving and loading pass it on without parsing it, and GetCharSegments()
 * turns an entry into numbers only when asked. Creating a font ends by loading the saved file into
 * the same object.
 */
#include "gcode/strokefont.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "gcode/gcodedialect.h"
#include "gcode/jobfile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

struct Move
{
    double x = 0;
    double y = 0;
    bool penDown = false;
};

// The pen moves of a font drawing, up to the first move that cannot be read (error says why).
QList<Move> readMoves(const QString &path, QString &error)
{
    QList<Move> moves;
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    if (!bytes) {
        error = bytes.error();
        return moves;
    }
    GcodeState state;
    JobFile::forEachCrLine(*bytes, [&](QByteArrayView line) {
        const Result<GcodeStep> step = GcodeDialect::read(line, GcodeReader::FontCreation, state);
        // Returning false ends the walk here; the moves gathered so far stay in the list, and the
        // callers decide whether they are enough to go on with.
        if (!step) {
            error = step.error();
            return false;
        }
        if (step->isMove())
            moves << Move { step->x, step->y, step->isFeed() };
        return true;
    });
    return moves;
}

QString segmentsOfChar(const QList<Move> &moves, int code, int &count, const QString &unitsFormat)
{
    // A fresh trace for each character: the walk starts at (0, 0) again, whatever move the last
    // character ended on.
    FontTrace trace;
    QStringList segments;
    for (const Move &m : moves) {
        const QString s = FormatFontSegment(m.x, m.y, m.penDown, code, trace, unitsFormat);
        if (!s.isEmpty())
            segments << s;
    }
    count = int(segments.size());
    return segments.join(QLatin1Char(';'));
}

// A line break inside an entry would shift every later character to a wrong code, as the line
// number is the code.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

void StrokeFont::clear()
{
    for (QString &e : m_table)
        e.clear();
    m_name.clear();
}

QString StrokeFont::entry(int code) const
{
    return code >= 0 && code < TableSize ? m_table[code] : QString();
}

void StrokeFont::setEntry(int code, const QString &text)
{
    if (code > 0 && code < TableSize)
        m_table[code] = text;
}

bool StrokeFont::LoadFont(const QString &path)
{
    // Whatever happens, no character of the font loaded before may stay in the table.
    clear();
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    // The path is kept after a failure too: whoever draws with a font it names loads it only
    // when the name changes, so a missing font is reported once, not on every redraw.
    m_name = path;
    if (!bytes) {
        Prompts::current().message(
            QStringLiteral("Font File Error: ") + bytes.error(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return false;
    }
    const QStringList lines = SplitTextLines(*bytes);
    for (int k = 1; k < TableSize && k <= lines.size(); ++k)
        m_table[k] = lines.at(k - 1);
    return true;
}

bool StrokeFont::SaveFont(const QString &path) const
{
    QByteArray out;
    for (int k = 1; k < TableSize; ++k)
        out += Text8::encodeChecked(oneLine(m_table[k])) + "\r\n";
    const Status written = WriteWholeFile(InstallFolder::filePath(path), out);
    if (!written) {
        Prompts::current().message(written.error(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return false;
    }
    return true;
}

QList<FontSegment> ParseFontSegments(const QString &segments)
{
    QList<FontSegment> out;
    modMain::Tokenizer t(segments);
    const QString comma = QStringLiteral(",");
    while (out.size() < StrokeFont::MaxSegments) {
        const QString first = t.NextToken(comma);
        if (first.isEmpty())
            break;
        FontSegment s;
        s.x1 = Numbers::leadingFloat(first);
        s.y1 = Numbers::leadingFloat(t.NextToken(comma));
        s.x2 = Numbers::leadingFloat(t.NextToken(comma));
        // The fourth number runs to the semicolon, not to a comma: "0,0,1,0;1,0,1,1" gives a
        // stroke from (0, 0) to (1, 0), then one from (1, 0) to (1, 1).
        s.y2 = Numbers::leadingFloat(t.NextToken(QStringLiteral(";")));
        out << s;
    }
    return out;
}

Result<QList<FontSegment>> StrokeFont::GetCharSegments(int code, bool forward, float fixedWidth) const
{
    using R = Result<QList<FontSegment>>;
    if (code < 0 || code >= TableSize)
        return R::failure(QStringLiteral("Character code %1 is outside 0 to 255.").arg(code));
    const QString &text = m_table[code];
    if (text.isEmpty())
        return QList<FontSegment> {};

    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString head = colon < 0 ? text : text.left(colon);
    if (!Numbers::isNumeric(head) || !Numbers::toInt16(head))
        return R::failure(QStringLiteral("Character %1 of the font does not begin with its code.").arg(code));

    QList<FontSegment> segments = ParseFontSegments(colon < 0 ? QString() : text.mid(colon + 1));
    // Both the order and the ends are swapped: strokes A to B and B to C become C to B and B to A,
    // so joined strokes stay joined when drawn backwards.
    if (!forward) {
        QList<FontSegment> reversed;
        reversed.reserve(segments.size());
        for (auto it = segments.crbegin(); it != segments.crend(); ++it)
            reversed << FontSegment { it->x2, it->y2, it->x1, it->y1 };
        segments = reversed;
    }

    // The value of fixedWidth only switches the stretching on; the result spans 0 to 1 for
    // whatever width was given.
    if (fixedWidth != 0) {
        std::optional<float> maxX, minX;
        for (const FontSegment &s : segments) {
            for (const float x : { s.x1, s.x2 }) {
                if (!maxX || x > *maxX)
                    maxX = x;
                if (!minX || x < *minX)
                    minX = x;
            }
        }
        // False without segments or when every x is equal, as in a single upright stroke; dividing
        // by the spread would then divide by zero.
        const bool spread = maxX && *maxX != *minX;
        for (FontSegment &s : segments) {
            if (spread) {
                const float w = *maxX - *minX;
                s.x1 = (s.x1 - *minX) / w;
                s.x2 = (s.x2 - *minX) / w;
            } else {
                s.x1 = 0.5f;
                s.x2 = 0.5f;
            }
        }
    }
    return segments;
}

QString FormatFontSegment(double x, double y, bool penDown, double code, FontTrace &trace)
{
    return FormatFontSegment(x, y, penDown, code, trace, modMain::GetUnitsFormat());
}

QString FormatFontSegment(double x, double y, bool penDown, double code, FontTrace &trace, const QString &unitsFormat)
{
    QString out;
    // Strict on both sides, so a point at exactly x = 65 belongs to neither character 64 nor 65,
    // and a stroke that crosses a border is dropped from both. For code 65, a stroke from x 65.2
    // to 65.8 is stored as 0.2 to 0.8.
    const auto inBand = [code](double v) { return code < v && v < code + 1; };
    if (penDown && inBand(trace.x) && inBand(x)) {
        out = Numbers::format(trace.x - code, unitsFormat) + QLatin1Char(',') + Numbers::format(trace.y, unitsFormat)
            + QLatin1Char(',') + Numbers::format(x - code, unitsFormat) + QLatin1Char(',')
            + Numbers::format(y, unitsFormat);
    }
    // Pen-up moves and dropped strokes move the trace too; otherwise the next stroke would start
    // at the wrong point.
    trace = FontTrace { x, y };
    return out;
}

QString FontCharFromGcode(const QString &path, int code, int &count)
{
    if (path.isEmpty())
        return {};
    QString error;
    const QList<Move> moves = readMoves(path, error);
    const QString text = segmentsOfChar(moves, code, count, modMain::GetUnitsFormat());
    if (!error.isEmpty())
        Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Critical);
    return text;
}

QString FontPathForDrawing(const QString &jobPath)
{
    // A dot starts an extension only behind the last slash of either kind: "a.b/job" becomes
    // "a.b/job.fnt", and so does "a.b/job.nc".
    const qsizetype slash = std::max(jobPath.lastIndexOf(QLatin1Char('/')), jobPath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = jobPath.lastIndexOf(QLatin1Char('.'));
    QString font = (dot > slash ? jobPath.left(dot) : jobPath) + QStringLiteral(".fnt");
    // A drawing already named .fnt must not be written over by its own font.
    if (font.compare(jobPath, Qt::CaseInsensitive) == 0)
        font += QStringLiteral(".fnt");
    return font;
}

QString CreateFontFromGcode(StrokeFont &font, const QString &jobPath)
{
    QString error;
    // The drawing is read once for all 255 characters, so a fault is reported once.
    const QList<Move> moves = readMoves(jobPath, error);
    if (!error.isEmpty()) {
        Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        // A fault after some moves still makes a font from the part that was read; with no moves,
        // the font object and its file are left untouched.
        if (moves.isEmpty())
            return {};
    }
    const QString units = modMain::GetUnitsFormat();
    int most = 0;
    for (int c = 1; c < StrokeFont::TableSize; ++c) {
        int count = 0;
        const QString segments = segmentsOfChar(moves, c, count, units);
        // Entries 1 to 255 are all overwritten, so no strokes of an earlier font remain; a
        // character without strokes becomes, say, "32:", which still begins with the code
        // GetCharSegments() asks for.
        font.setEntry(c, QString::number(c) + QLatin1Char(':') + segments);
        most = std::max(most, count);
    }
    if (most >= 256) {
        Prompts::current().message(QStringLiteral("Maximum segments per character is 255\n"
                                                  "This font has at least one character using ")
            + QString::number(most) + QStringLiteral(" segments!"));
    }
    const QString fontPath = FontPathForDrawing(jobPath);
    if (!font.SaveFont(fontPath))
        return {};
    font.LoadFont(fontPath);
    return fontPath;
}
