#include "gcode/jobfile.h"

#include "core/textfile.h"

#include <cstring>

namespace JobFile {

namespace {

constexpr qsizetype BlockSize = 1 << 20;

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
        const qsizetype at = m_text.indexOf(QByteArrayView("\r\n"), m_pos);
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
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + BlockSize);
    const qint64 got = m_file.read(m_buffer.data() + old, BlockSize);
    if (got < 0) {
        m_buffer.resize(old);
        m_error = m_file.errorString();
        m_eof = true;
        return false;
    }
    m_buffer.resize(old + got);
    if (got == 0)
        m_eof = true;
    return got > 0;
}

bool LineReader::next(QByteArrayView &line)
{
    for (;;) {
        if (m_skipLf && m_pos < m_buffer.size()) {
            if (m_buffer.at(m_pos) == '\n')
                ++m_pos;
            m_skipLf = false;
        }
        const char *d = m_buffer.constData();
        const qsizetype n = m_buffer.size();
        const void *cr = m_pos < n ? std::memchr(d + m_pos, '\r', size_t(n - m_pos)) : nullptr;
        if (cr) {
            const qsizetype at = static_cast<const char *>(cr) - d;
            line = QByteArrayView(d + m_pos, at - m_pos);
            m_pos = at + 1;
            m_skipLf = true;
            return true;
        }
        if (!fill()) {
            if (m_skipLf && m_pos < m_buffer.size() && m_buffer.at(m_pos) == '\n')
                ++m_pos;
            m_skipLf = false;
            if (m_pos < m_buffer.size() && m_error.isEmpty()) {
                line = QByteArrayView(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
                m_pos = m_buffer.size();
                return true;
            }
            return false;
        }
    }
}

} // namespace JobFile
