#include "gcode/dxfimport.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/dxfdrawer.h"
#include "gcode/jobfile.h"
#include "gcode/strokefont.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace DxfImport {

namespace {

// The lines of a text split at LF, with CR dropped anywhere, as views into the text (or, for a
// line with a CR inside it, into a copy without the CRs).
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView text)
        : m_text(text)
        // A file whose lines end in CR alone (as old Macintosh programs write) reads as its lines.
        , m_end(std::memchr(text.data(), '\n', size_t(text.size())) || !text.contains('\r') ? '\n' : '\r')
    { }

    bool next(QByteArrayView &line, QByteArray &scratch)
    {
        if (m_pos >= m_text.size())
            return false;
        const char *d = m_text.data() + m_pos;
        const qsizetype left = m_text.size() - m_pos;
        const void *lf = std::memchr(d, m_end, size_t(left));
        const qsizetype n = lf ? static_cast<const char *>(lf) - d : left;
        m_pos += n + 1;
        line = QByteArrayView(d, n);
        if (!line.isEmpty() && line.back() == '\r')
            line.chop(1);
        if (line.contains('\r')) {
            scratch = line.toByteArray();
            scratch.replace('\r', QByteArray());
            line = scratch;
        }
        return true;
    }

private:
    QByteArrayView m_text;
    char m_end;
    qsizetype m_pos = 0;
};

// A group code as ezdxf and most writers give it: up to four digits, blanks around.
bool plainCode(QByteArrayView text, int &code)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    code = v;
    return true;
}

// Reads the entities section pair by pair into the entity being read, and hands each entity to
// the drawer once the next one begins.
class Reader
{
public:
    Reader(const ImportSettings &s, bool points, DxfDrawer::FontSource font, QStringList *dropped)
        : m_drawer(s, points, std::move(font))
        , m_dropped(dropped)
    { }

    // The import's lines (the point list in pointList() when importing points).
    Status run(QByteArrayView source)
    {
        LineCursor lines(source);
        QByteArray codeScratch, valueScratch;
        QByteArrayView codeLine, value;
        bool inEntities = false;
        while (lines.next(codeLine, codeScratch) && lines.next(value, valueScratch)) {
            const QByteArrayView codeText = codeLine.trimmed();
            int code = 0;
            if (!codeText.isEmpty() && !plainCode(codeText, code)) {
                if (!Numbers::isNumeric(QString::fromLatin1(codeText)))
                    return fail(QStringLiteral("The group code \"%1\" is no number; only ASCII DXF files can be "
                                               "imported.")
                                    .arg(QString::fromLatin1(codeText.first(qMin<qsizetype>(40, codeText.size())))));
                const Result<qint16> c = Numbers::toInt16(Numbers::leadingNumberLatin1(codeText));
                if (!c)
                    return fail(
                        QStringLiteral("The group code \"%1\": %2").arg(QString::fromLatin1(codeText), c.error()));
                code = *c;
            }
            if (!inEntities) {
                inEntities = code == 2 && value.trimmed() == "ENTITIES";
                continue;
            }
            if (code == 0 && value.trimmed() == "ENDSEC") {
                m_drawer.draw(m_entity);
                break;
            }
            if (code == 0) {
                m_drawer.draw(m_entity);
                m_entity.begin(value);
                continue;
            }
            if (const Status s = m_entity.take(code, value); !s)
                return fail(s.error());
        }
        if (m_dropped) {
            // A bare run of entities, as some programs copy out of a drawing, is no drawing:
            // saying so beats an empty job.
            if (!inEntities)
                *m_dropped << QStringLiteral("no ENTITIES section");
            m_drawer.reportDropped(*m_dropped);
        }
        return {};
    }

    ImportPasses::ImportLines &lines() { return m_drawer.lines(); }
    const QByteArray &pointList() const { return m_drawer.pointList(); }

private:
    Status fail(const QString &why) const
    {
        return Status::failure(QStringLiteral("ImportDXF-") + why, ErrorKind::Format);
    }

    DxfDrawer m_drawer;
    DxfEntity m_entity;
    QStringList *m_dropped;
};

} // namespace

int layerTool(QByteArrayView name)
{
    const QString text = QString::fromLatin1(name.data(), name.size()).trimmed();
    const double v = Numbers::leadingNumber(text);
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r == 0 && Numbers::isNumeric(text))
        return 1;
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return int(r);
}

Result<QByteArray> ImportDXF(
    QByteArrayView source, const ImportSettings &settings, bool points, const StrokeFont *font, QStringList *dropped)
{
    Reader reader(
        settings, points, [font] { return font; }, dropped);
    if (const Status s = reader.run(source); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return points ? reader.pointList() : reader.lines().text();
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    // The font is read at the first text, whatever its type's spelling; without it the texts
    // are named as left out.
    StrokeFont font;
    const auto loadFont = [&font]() -> const StrokeFont * {
        const QString path = InstallFolder::filePath(QStringLiteral("FONT1.fnt"));
        if (!QFileInfo::exists(path) || !font.LoadFont(path))
            return nullptr;
        return &font;
    };
    Outcome outcome;
    Reader reader(settings, points, loadFont, &outcome.dropped);
    if (const Status s = reader.run(source); !s)
        return Result<Outcome>::failure(s.error(), s.kind());
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(reader.pointList(), settings, &outcome.dropped);
        if (!list)
            return Result<Outcome>::failure(list.error(), list.kind());
        outcome.bytes = *list;
        return outcome;
    }
    const Result<QByteArray> sorted = reader.lines().refactorAndSort(settings, &outcome.dropped);
    if (!sorted)
        return Result<Outcome>::failure(sorted.error(), sorted.kind());
    outcome.bytes = *sorted;
    return outcome;
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    // A mapped file is read where it lies, without a copy of the whole drawing in memory.
    QFile file(source);
    const uchar *mapped = file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    QByteArray bytes;
    if (!mapped) {
        const Result<QByteArray> read = JobFile::readAll(source);
        if (!read)
            return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + read.error(), read.kind());
        bytes = *read;
    }
    Result<Outcome> outcome = importText(
        mapped ? QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()) : QByteArrayView(bytes), settings,
        points);
    if (!outcome)
        return outcome;
    const Status written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + written.error(), written.kind());
    return outcome;
}

} // namespace DxfImport
