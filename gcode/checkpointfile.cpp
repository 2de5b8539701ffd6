/*
 * Keeps undo states in memory and mirrors them to a file that this object has claimed by path.
 * open() claims the path and must come before Checkpoint(), which builds the new block list,
 * writes it and only then takes it over as the current state. Undo and redo move m_current through
 * the blocks in memory without touching the file. m_blocks and m_ends describe the last successful
 * write, which lets writeAfter() replace just the tail of the file.
 */
#include "gcode/checkpointfile.h"

#include "core/installfolder.h"
#include "core/textutil.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

namespace {

using ByteView::left;
using ByteView::mid;

const QByteArray Header = QByteArrayLiteral("&%&%&%&%&%&%&%&%&%&%");
const QByteArray EndLine = QByteArrayLiteral("&@&@&@&@&@&@&@&@&@&@");

// Guards the set of paths in use, which all histories of the process share.
QMutex claimsLock;
QSet<QString> &claims()
{
    static QSet<QString> paths;
    return paths;
}

} // namespace

// The file goes before the claim: once released, the name may belong to another history, whose
// file would then be deleted.
CheckpointFile::~CheckpointFile()
{
    DeleteCheckpointFile();
    release();
}

void CheckpointFile::release()
{
    if (m_path.isEmpty())
        return;
    QMutexLocker lock(&claimsLock);
    claims().remove(m_path);
    m_path.clear();
}

void CheckpointFile::open(const QString &jobFilename)
{
    DeleteCheckpointFile();
    // release() locks claimsLock itself and the mutex is not recursive, so this has to happen
    // before the lock below is taken.
    release();
    const QString name = modMain::FileNamePart(jobFilename);
    const QString folder = InstallFolder::tempPath();
    QDir().mkpath(folder);
    QMutexLocker lock(&claimsLock);
    QString path = folder + QLatin1Char('/') + name + QStringLiteral(".chk");
    // Numbering starts at 2: with PART.chk claimed the next history gets PART.2.chk, then
    // PART.3.chk. Search and insert share one lock, so two histories cannot pick the same path.
    for (int k = 2; claims().contains(path); ++k)
        path = folder + QLatin1Char('/') + name + QLatin1Char('.') + QString::number(k) + QStringLiteral(".chk");
    claims().insert(path);
    m_path = path;
    lock.unlock();
    QFile::remove(m_path);
    m_blocks.clear();
    m_ends.clear();
    m_last = m_current = 0;
}

QByteArray CheckpointFile::format(const Block &block)
{
    QByteArray out;
    appendBlock(out, block);
    return out;
}

void CheckpointFile::appendBlock(QByteArray &out, const Block &block)
{
    // The 80 is room for the markers, numbers and line ends; it affects reallocation only, not
    // what is written.
    out.reserve(out.size() + block.text.size() + 80);
    out += Header;
    out += ',';
    out += QByteArray::number(block.number);
    out += ',';
    out += QByteArray::number(block.current);
    out += "\r\n";
    out += block.text;
    out += "\r\n";
    out += EndLine;
    out += "\r\n";
}

QList<CheckpointFile::Block> CheckpointFile::parse(const QByteArray &bytes)
{
    QList<Block> blocks;
    qsizetype pos = 0;
    // Gives the position after the next LF, or the end of the bytes when the last line has none,
    // so both loops below come to an end.
    const auto nextLine = [&](qsizetype from) {
        const qsizetype lf = bytes.indexOf('\n', from);
        return lf < 0 ? bytes.size() : lf + 1;
    };
    while (pos < bytes.size()) {
        const qsizetype lineEnd = nextLine(pos);
        if (!mid(bytes, pos, lineEnd - pos).startsWith(Header)) {
            pos = lineEnd;
            continue;
        }
        QByteArray header = bytes.mid(pos, lineEnd - pos);
        header.replace('\r', QByteArray()).replace('\n', QByteArray());
        const QList<QByteArray> fields = header.split(',');
        Block block;
        // A missing or unreadable number becomes 0 and the block is still kept.
        block.number = fields.size() > 1 ? fields[1].toInt() : 0;
        block.current = fields.size() > 2 ? fields[2].toInt() : 0;
        // The body runs to the first end line; the CR LF before it is the writer's.
        const qsizetype bodyStart = lineEnd;
        qsizetype at = bodyStart;
        // Without an end line, the block takes everything up to the end of the bytes.
        qsizetype bodyEnd = bytes.size();
        qsizetype after = bytes.size();
        while (at < bytes.size()) {
            const qsizetype end = nextLine(at);
            if (mid(bytes, at, end - at).startsWith(EndLine)) {
                bodyEnd = at;
                after = end;
                break;
            }
            at = end;
        }
        block.text = bytes.mid(bodyStart, bodyEnd - bodyStart);
        // Just one line end is removed, so a text that itself ended in CR LF gets that one back.
        if (block.text.endsWith("\r\n"))
            block.text.chop(2);
        else if (block.text.endsWith('\n'))
            block.text.chop(1);
        blocks.append(block);
        pos = after;
    }
    return blocks;
}

Status CheckpointFile::Checkpoint(const QByteArray &text, qint32 current)
{
    const auto fail = [](const QString &why) { return Status::failure(QStringLiteral("Checkpoint() ") + why); };
    if (m_path.isEmpty())
        return fail(QStringLiteral("No history file"));
    // The blocks of the last write are kept, so a recording does not read the file back.
    QList<Block> blocks = m_last > 0 ? m_blocks : QList<Block>();
    qint32 last = m_last;
    bool renumbered = false;
    // With five blocks and the current one 3, blocks 4 and 5 are dropped and the new block becomes
    // 4.
    if (m_current < m_last) {
        // A change after an undo: the undone states go.
        const qint32 keep = m_current;
        blocks.removeIf([keep](const Block &b) { return b.number > keep; });
        last = m_current;
    } else if (m_last >= MaxBlocks) {
        if (!blocks.isEmpty())
            blocks.removeFirst();
        for (Block &b : blocks)
            --b.number;
        last = m_last - 1;
        renumbered = true;
    }
    const qint32 number = last + 1;
    blocks.append({ number, current, text });
    // The blocks kept stand in the file as they are: the new one is appended after them (the
    // undone ones cut off first). Only a renumbering writes every block again.
    const Status written = renumbered || blocks.size() == 1 ? writeWhole(blocks) : writeAfter(blocks);
    if (!written)
        return fail(written.error());
    // Taken over only after a successful write; until then m_blocks still describes the old file,
    // which writeAfter() needs for its checks and for restoring.
    m_blocks = std::move(blocks);
    m_last = m_current = number;
    return {};
}

Status CheckpointFile::writeWhole(const QList<Block> &blocks)
{
    qsizetype size = 0;
    for (const Block &b : blocks)
        size += b.text.size() + 80;
    QByteArray out;
    out.reserve(size);
    std::vector<qsizetype> ends;
    for (const Block &b : blocks) {
        appendBlock(out, b);
        ends.push_back(out.size());
    }
    const auto written = WriteWholeFile(m_path, out);
    // The ends change only together with the file, so a failed write leaves them matching the old
    // contents.
    if (written)
        m_ends = std::move(ends);
    return written;
}

Status CheckpointFile::writeAfter(const QList<Block> &blocks)
{
    // The file must still be the one last written, else it is written whole.
    const qsizetype kept = blocks.size() - 1;
    QFile file(m_path);
    // Appending needs one known end for each block of the last write, and a file that exists with
    // exactly the size recorded then.
    if (m_ends.size() != size_t(m_blocks.size()) || kept > m_blocks.size()
        || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        || file.size() != (m_ends.empty() ? 0 : m_ends.back()))
        return writeWhole(blocks);
    const qsizetype oldSize = file.size();
    // With blocks ending at 100, 200 and 300 and two kept, the file is cut at 200; a new block of
    // 50 bytes makes the ends 100, 200 and 250.
    const qsizetype from = kept == 0 ? 0 : m_ends[size_t(kept - 1)];
    const QByteArray block = format(blocks.back());
    // The flush brings out write errors here, before the new end is recorded.
    const bool done = file.resize(from) && file.seek(from) && file.write(block) == block.size() && file.flush();
    if (!done) {
        // Read before close(), which resets the error string.
        const QString why = file.errorString();
        // Back to what the file held: the part appended goes, the undone blocks cut off return.
        file.close();
        // If nothing was cut off, shortening the file is enough; otherwise old blocks were lost
        // and are written again from m_blocks.
        if (from == oldSize)
            QFile(m_path).resize(oldSize);
        else
            writeWhole(m_blocks);
        return Status::failure(why);
    }
    m_ends.resize(size_t(kept));
    m_ends.push_back(from + block.size());
    return {};
}

// Only looks the block up; step() is what moves the current position.
Result<CheckpointFile::Block> CheckpointFile::LoadCheckpoint(qint32 n) const
{
    // The blocks the file holds are those of the last write, kept: none is read back.
    for (const Block &b : m_blocks)
        if (b.number == n)
            return b;
    return Result<Block>::failure(
        QStringLiteral("LoadCheckpoint() ") + QStringLiteral("The history has no block ") + QString::number(n));
}

bool CheckpointFile::canStep(Direction direction) const
{
    // Block 1 is the earliest state, so going back stops there. With no history both counters are
    // 0 and neither direction is possible.
    return direction == Direction::Back ? m_current > 1 : m_current < m_last;
}

Result<CheckpointFile::Block> CheckpointFile::step(Direction direction)
{
    if (!canStep(direction))
        return Result<Block>::failure(QString(), ErrorKind::Refused);
    // The enum values are the offsets, -1 and 1: from block 3, Back leads to 2 and Forward to 4.
    const qint32 to = m_current + qint32(direction);
    auto block = LoadCheckpoint(to);
    if (block)
        m_current = to;
    return block;
}

// The path and its claim stay, so a later Checkpoint() starts again at block 1 in the same file.
void CheckpointFile::DeleteCheckpointFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_blocks.clear();
    m_ends.clear();
    m_last = m_current = 0;
}
