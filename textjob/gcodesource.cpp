#include "textjob/gcodesource.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <QFileInfo>

namespace {

// The values of a line: fields[k] lies between letters[k] and letters[k + 1], the last one
// runs to the end of the line. False when a letter is missing.
bool values(const QString &line, int from, const char *letters, float *out)
{
    const int count = int(qstrlen(letters));
    qsizetype start = from;
    for (int k = 0; k < count; ++k) {
        qsizetype stop = line.size();
        if (k + 1 < count) {
            stop = line.indexOf(QLatin1Char(letters[k + 1]), start);
            if (stop < 0)
                return false;
        }
        out[k] = Numbers::leadingFloat(line.mid(start, stop - start));
        start = stop + 1;
    }
    return true;
}

} // namespace

GcodeSteps ReadPreviewGcode(const QByteArray &bytes)
{
    GcodeSteps steps;
    for (const QString &line : SplitTextLines(bytes)) {
        GcodeStep s;
        float v[4] = {};
        if (line.startsWith(QLatin1String("G00X")) || line.startsWith(QLatin1String("G01X"))) {
            if (!values(line, 4, "XY", v))
                break;
            s.kind = line.at(2) == QLatin1Char('0') ? GcodeStep::Rapid : GcodeStep::Feed;
            s.x = v[0];
            s.y = v[1];
        } else if (line.startsWith(QLatin1String("G02X")) || line.startsWith(QLatin1String("G03X"))) {
            if (!values(line, 4, "XYIJ", v))
                break;
            s.kind = line.at(2) == QLatin1Char('2') ? GcodeStep::ArcCw : GcodeStep::ArcCcw;
            s.x = v[0];
            s.y = v[1];
            s.i = v[2];
            s.j = v[3];
        } else if (line.startsWith(QLatin1String("G05T"))) {
            if (!values(line, 4, "TIJP", v))
                break;
            s.kind = GcodeStep::Turns;
            s.x = v[0];
            s.i = v[1];
            s.j = v[2];
        } else if (line.startsWith(QLatin1Char('W'))) {
            s.kind = GcodeStep::Mark;
        } else {
            continue;
        }
        steps << s;
    }
    return steps;
}

std::shared_ptr<const GcodeSteps> CachedGcodeReader::steps(const QString &path)
{
    const QString file = InstallFolder::filePath(path);
    const QFileInfo info(file);
    if (!info.isFile()) {
        m_cache.remove(file);
        return nullptr;
    }
    const auto it = m_cache.constFind(file);
    if (it != m_cache.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->steps;
    const Result<QByteArray> bytes = ReadWholeFile(file);
    if (!bytes)
        return nullptr;
    ++m_reads;
    Entry e;
    e.modified = info.lastModified();
    e.size = info.size();
    e.steps = std::make_shared<const GcodeSteps>(ReadPreviewGcode(*bytes));
    m_cache.insert(file, e);
    return e.steps;
}
