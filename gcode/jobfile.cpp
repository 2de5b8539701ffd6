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

bool forEachCrLfLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QByteArrayView("\r\n"), start);
        if (at < 0)
            return true;
        if (!line(text.sliced(start, at - start)))
            return false;
        start = at + 2;
    }
}

bool forEachCrLine(QByteArrayView text, const std::function<bool(QByteArrayView)> &line)
{
    const char *d = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        const void *cr = std::memchr(d + start, '\r', size_t(n - start));
        const qsizetype at = cr ? static_cast<const char *>(cr) - d : n;
        if (!line(QByteArrayView(d + start, at - start)))
            return false;
        start = at + 1;
        if (cr && start < n && d[start] == '\n')
            ++start;
    }
    return true;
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
