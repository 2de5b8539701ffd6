#include "gcode/dxfimport.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/dxfdrawer.h"
#include "gcode/jobfile.h"
#include "gcode/strokefont.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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
    // The lines of text from position on, ended by end.
    LineCursor(QByteArrayView text, char end, qsizetype position)
        : m_text(text)
        , m_end(end)
        , m_pos(position)
    { }

    char end() const { return m_end; }
    // Where the next line starts.
    qsizetype position() const { return m_pos; }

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

// The group code of a code line; fails as the import does on one that is no number.
Result<int> groupCode(QByteArrayView codeLine)
{
    const QByteArrayView codeText = codeLine.trimmed();
    int code = 0;
    if (codeText.isEmpty() || plainCode(codeText, code))
        return code;
    if (!Numbers::isNumeric(QString::fromLatin1(codeText)))
        return Result<int>::failure(
            QStringLiteral("The group code \"%1\" is no number; only ASCII DXF files can be imported.")
                .arg(QString::fromLatin1(codeText.first(qMin<qsizetype>(40, codeText.size())))));
    const Result<qint16> c = Numbers::toInt16(Numbers::leadingNumberLatin1(codeText));
    if (!c)
        return Result<int>::failure(
            QStringLiteral("The group code \"%1\": %2").arg(QString::fromLatin1(codeText), c.error()));
    return int(*c);
}

// What of an entity carries over to the next one (DxfEntity: points, sizes, angles, text,
// layer, the type of one not drawn), one bit each: those a part of the section has set.
constexpr quint32 CarriedText = 1u << 0;
constexpr quint32 CarriedLayer = 1u << 1;
constexpr quint32 CarriedType = 1u << 2;
// The numbers that carry over, by group code; each has the bit 1 << (3 + its place here).
constexpr std::pair<int, double DxfEntity::*> carriedNumbers[] = { { 10, &DxfEntity::g10 }, { 20, &DxfEntity::g20 },
    { 11, &DxfEntity::g11 }, { 21, &DxfEntity::g21 }, { 40, &DxfEntity::g40 }, { 41, &DxfEntity::g41 },
    { 42, &DxfEntity::g42 }, { 50, &DxfEntity::g50 }, { 51, &DxfEntity::g51 } };

quint32 carriedBy(int code)
{
    if (code == 1)
        return CarriedText;
    if (code == 8)
        return CarriedLayer;
    for (size_t k = 0; k < std::size(carriedNumbers); ++k)
        if (carriedNumbers[k].first == code)
            return 1u << (3 + k);
    return 0;
}

// Gives e what the entity before its part left and its part has not set since.
void inherit(DxfEntity &e, const DxfEntity &before, quint32 set)
{
    if (!(set & CarriedText))
        e.text = before.text;
    if (!(set & CarriedLayer)) {
        e.layerName = before.layerName;
        e.layer = before.layer;
        e.layerRead = before.layerRead;
    }
    if (!(set & CarriedType))
        e.type = before.type;
    for (size_t k = 0; k < std::size(carriedNumbers); ++k)
        if (!(set & (1u << (3 + k))))
            e.*carriedNumbers[k].second = before.*carriedNumbers[k].second;
}

// One part of the entities section, read on its own from a fresh entity: the entities as they
// stood when the next one began, each with what of it its part had set by then.
struct Part
{
    qsizetype from = 0;
    qsizetype to = 0;
    std::vector<DxfEntity> entities;
    std::vector<quint32> set;
    std::optional<QString> error; // the first pair the import refuses
    bool ended = false; // reached the section's ENDSEC
    bool aligned = false; // its last pair ended where the next part begins
    bool atEnd = false; // ran to the end of the file
};

void readPart(QByteArrayView source, char end, Part &part, bool first)
{
    LineCursor lines(source, end, part.from);
    // About one entity to every 150 bytes in the drawings programs write.
    part.entities.reserve(size_t((part.to - part.from) / 150));
    part.set.reserve(part.entities.capacity());
    QByteArray codeScratch, valueScratch;
    QByteArrayView codeLine, value;
    DxfEntity e;
    quint32 set = 0;
    // The first part goes on with the entity the section starts with; the others start at a 0
    // group, which begins their first.
    bool holding = first;
    for (;;) {
        if (lines.position() >= part.to) {
            part.aligned = lines.position() == part.to && part.to < source.size();
            part.atEnd = part.to >= source.size();
            break;
        }
        if (!lines.next(codeLine, codeScratch) || !lines.next(value, valueScratch)) {
            part.atEnd = true;
            break;
        }
        const Result<int> code = groupCode(codeLine);
        if (!code) {
            part.error = code.error();
            break;
        }
        if (*code == 0 && value.trimmed() == "ENDSEC") {
            part.ended = true;
            break;
        }
        if (*code == 0) {
            if (holding) {
                // The entity's own lists go with it; what carries over stays for the next.
                const DxfEntity &kept = part.entities.emplace_back(std::move(e));
                e.text = kept.text;
                e.layerName = kept.layerName;
                e.type = kept.type;
                part.set.push_back(set);
            }
            holding = true;
            e.begin(value);
            if (e.entity == Entity::Other)
                set |= CarriedType;
            continue;
        }
        if (const Status s = e.take(*code, value); !s) {
            part.error = s.error();
            break;
        }
        set |= carriedBy(*code);
    }
    if (holding) {
        part.entities.push_back(std::move(e));
        part.set.push_back(set);
    }
}

// Where the lines of source from at on first hold a 0 group that begins an entity: a line of "0"
// followed by one that starts with a letter. A value of "0" is followed by a group code, which
// is a number; a file where it is not is refused where it goes wrong, which a part that ends out
// of step with the next shows (and the reading is then one thread's). -1: none.
qsizetype entityStart(QByteArrayView source, qsizetype at)
{
    const char *d = source.data();
    const auto lineEnd = [&](qsizetype from) {
        const void *lf = std::memchr(d + from, '\n', size_t(source.size() - from));
        return lf ? static_cast<const char *>(lf) - d : source.size();
    };
    // The start of the line at or after at.
    if (at > 0 && d[at - 1] != '\n')
        at = lineEnd(at) + 1;
    while (at < source.size()) {
        const qsizetype end = lineEnd(at);
        if (QByteArrayView(d + at, end - at).trimmed() == "0" && end + 1 < source.size()) {
            const qsizetype nextEnd = lineEnd(end + 1);
            const QByteArrayView next = QByteArrayView(d + end + 1, nextEnd - end - 1).trimmed();
            if (!next.isEmpty() && ((next[0] >= 'A' && next[0] <= 'Z') || (next[0] >= 'a' && next[0] <= 'z')))
                return at;
        }
        at = end + 1;
    }
    return -1;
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
    Status run(QByteArrayView source, Sharing sharing)
    {
        LineCursor lines(source);
        QByteArray codeScratch, valueScratch;
        QByteArrayView codeLine, value;
        bool inEntities = false;
        while (lines.next(codeLine, codeScratch) && lines.next(value, valueScratch)) {
            const Result<int> read = groupCode(codeLine);
            if (!read)
                return fail(read.error());
            const int code = *read;
            if (!inEntities) {
                inEntities = code == 2 && value.trimmed() == "ENTITIES";
                if (inEntities && lines.end() == '\n') {
                    if (const std::optional<Status> shared = readShared(source, lines.position(), sharing)) {
                        if (!*shared)
                            return *shared;
                        break;
                    }
                }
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
    // The rest of the section from its first pair at from, in parts side by side, drawn in
    // order; nothing when the section is too small to share or the parts do not join up (and
    // nothing is drawn then).
    std::optional<Status> readShared(QByteArrayView source, qsizetype from, Sharing sharing)
    {
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const qsizetype size = source.size() - from;
        const qsizetype wanted = std::min<qsizetype>(
            sharing.parts > 0 ? sharing.parts : cores, size / std::max<qsizetype>(1, sharing.minimumBytes));
        if (wanted < 2)
            return std::nullopt;
        std::vector<Part> parts(1);
        parts[0].from = from;
        for (qsizetype k = 1; k < wanted; ++k) {
            const qsizetype start = entityStart(source, std::max(parts.back().from + 1, from + size * k / wanted));
            if (start < 0)
                break;
            parts.back().to = start;
            parts.push_back({});
            parts.back().from = start;
        }
        parts.back().to = source.size();
        if (parts.size() < 2)
            return std::nullopt;
        {
            std::vector<std::thread> threads;
            for (size_t k = 1; k < parts.size(); ++k)
                threads.emplace_back([&, k] { readPart(source, '\n', parts[k], false); });
            readPart(source, '\n', parts[0], true);
            for (std::thread &t : threads)
                t.join();
        }
        // What one thread would have met first, part by part: an error, the section's end, the
        // file's end; a part out of step with the next leaves the reading to one thread.
        size_t last = 0;
        bool drawLast = false;
        for (;; ++last) {
            const Part &p = parts[last];
            if (p.error)
                return fail(*p.error);
            if (p.ended) {
                drawLast = true;
                break;
            }
            if (p.atEnd)
                break;
            if (!p.aligned)
                return std::nullopt;
        }
        // Each part's entities take what the last entity of the part before left them.
        const DxfEntity *before = &m_entity;
        for (size_t k = 0; k <= last; ++k) {
            Part &p = parts[k];
            for (size_t i = 0; i < p.entities.size(); ++i) {
                DxfEntity &e = p.entities[i];
                inherit(e, *before, p.set[i]);
                if (k < last || i + 1 < p.entities.size() || drawLast)
                    m_drawer.draw(e);
            }
            if (!p.entities.empty())
                before = &p.entities.back();
        }
        return Status {};
    }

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

Result<QByteArray> ImportDXF(QByteArrayView source, const ImportSettings &settings, bool points, const StrokeFont *font,
    QStringList *dropped, Sharing sharing)
{
    Reader reader(
        settings, points, [font] { return font; }, dropped);
    if (const Status s = reader.run(source, sharing); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return points ? reader.pointList() : reader.lines().text();
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points, Sharing sharing)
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
    if (const Status s = reader.run(source, sharing); !s)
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
