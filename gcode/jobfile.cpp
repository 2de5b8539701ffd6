/*
 * Splits job bytes into lines along two routes. A text held whole goes through TextLines, whose
 * cursor steps over each line end, and the two callback functions run it through the same loop,
 * differing only in the flag they pass. A file goes through LineReader: open comes first, then
 * each next takes a line from the buffer and has fill read another block when the unread bytes
 * hold no CR. Both routes hand out views, not copies.
 */
#include "gcode/jobfile.h"

#include "core/textfile.h"

#include <algorithm>
#include <cstring>

namespace JobFile {

namespace {

constexpr qsizetype BlockSize = 1 << 20;
// The first block is small, so that the first lines are handed out soon.
constexpr qsizetype FirstBlockSize = 1 << 16;

} // namespace

Result<QByteArray> readAll(const QString &path)
{
    return ReadWholeFile(path);
}

bool TextLines::next(QByteArrayView &line)
{
    const char *d = m_text.data();
    const qsizetype n = m_text.size();
    if (m_crLf) {
        const qsizetype at = TextFile::indexOfCrLf(m_text, m_pos);
        if (at < 0)
            return false;
        line = QByteArrayView(d + m_pos, at - m_pos);
        m_pos = at + 2;
        return true;
    }
    if (m_pos >= n)
        return false;
    const void *cr = std::memchr(d + m_pos, '\r', size_t(n - m_pos));
    const qsizetype at = cr ? static_cast<const char *>(cr) - d : n;
    line = QByteArrayView(d + m_pos, at - m_pos);
    // Without a CR, at is n and m_pos becomes n + 1, which the m_pos >= n test ends on. "A\rB"
    // gives A, then B, then false.
    m_pos = at + 1;
    if (cr && m_pos < n && d[m_pos] == '\n')
        ++m_pos;
    return true;
}

namespace {

bool forEach(TextLines lines, const std::function<bool(QByteArrayView)> &line)
{
    QByteArrayView next;
    while (lines.next(next))
        if (!line(next))
            return false;
    return true;
}

} // namespace

bool forEachCrLfLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line)
{
    return forEach(TextLines(text, true), line);
}

bool forEachCrLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line)
{
    return forEach(TextLines(text, false), line);
}

LineReader::LineReader(const QString &path)
    : m_file(path)
{ }

bool LineReader::open()
{
    if (!m_file.exists()) {
        m_error = QStringLiteral("File not found");
        return false;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    // The unread tail moves to the front, and the next block is read after it.
    const qsizetype tail = m_size - m_pos;
    if (m_capacity < tail + BlockSize) {
        // Room for a block after the tail of a line of any usual length, so that the next tail
        // fits as well.
        const qsizetype capacity = std::max(2 * BlockSize, tail + BlockSize);
        // With no tail this is 2 MiB; a 3 MiB tail, from one very long line, makes it 4 MiB.
        std::unique_ptr<char[]> bigger(new char[size_t(capacity)]);
        if (tail > 0)
            std::memcpy(bigger.get(), m_buffer.get() + m_pos, size_t(tail));
        m_buffer = std::move(bigger);
        m_capacity = capacity;
    } else if (tail > 0) {
        // The tail may overlap its new place at the front, which memcpy does not allow.
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, size_t(tail));
    }
    m_pos = 0;
    m_size = tail;
    const qint64 got = m_file.read(m_buffer.get() + tail, m_read ? BlockSize : FirstBlockSize);
    m_read = true;
    if (got < 0) {
        // m_size still counts just the tail here, so the failed read adds no bytes; m_eof keeps
        // later calls from reading again.
        m_error = m_file.errorString();
        m_eof = true;
        return false;
    }
    m_size = tail + got;
    if (got == 0)
        m_eof = true;
    return got > 0;
}

bool LineReader::next(QByteArrayView &line)
{
    for (;;) {
        const char *d = m_buffer.get();
        // A CR can be the last byte of a block, with its LF arriving in the next. The flag
        // therefore waits until there is a byte to test; otherwise that LF would become the first
        // character of the following line.
        if (m_skipLf && m_pos < m_size) {
            if (d[m_pos] == '\n')
                ++m_pos;
            m_skipLf = false;
        }
        const void *cr = m_pos < m_size ? std::memchr(d + m_pos, '\r', size_t(m_size - m_pos)) : nullptr;
        if (cr) {
            const qsizetype at = static_cast<const char *>(cr) - d;
            line = QByteArrayView(d + m_pos, at - m_pos);
            m_pos = at + 1;
            m_skipLf = true;
            return true;
        }
        if (!fill()) {
            // fill may have moved the tail to a new buffer even though it read nothing, so the
            // pointer is fetched again.
            d = m_buffer.get();
            if (m_skipLf && m_pos < m_size && d[m_pos] == '\n')
                ++m_pos;
            m_skipLf = false;
            // At a clean end of file the tail is the last line. After a read error it may be cut
            // short, so it is withheld.
            if (m_pos < m_size && m_error.isEmpty()) {
                line = QByteArrayView(d + m_pos, m_size - m_pos);
                m_pos = m_size;
                return true;
            }
            return false;
        }
    }
}

} // namespace JobFile
