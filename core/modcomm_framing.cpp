/*
 * Finds the end of a controller's reply in two independent ways. The text pass keeps no state, so
 * bytes past its consumed count must be offered again with later arrivals; the exact pass carries
 * its state from chunk to chunk.
 */
#include "core/modcomm_framing.h"

namespace modComm {

namespace {

const QByteArray kEnd("ENDFILE");
const QByteArray kCrLf("\r\n");

// How many bytes at the end of data could be the start of the marker (at most six).
qsizetype markerTail(const QByteArray &data)
{
    for (qsizetype k = qMin<qsizetype>(kEnd.size() - 1, data.size()); k > 0; --k) {
        if (data.endsWith(kEnd.left(k)))
            return k;
    }
    return 0;
}

} // namespace

QByteArray withoutLineBreaks(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n')
            out.append(c);
    }
    return out;
}

LineTake takeReplyLines(const QByteArray &buffer)
{
    LineTake take;
    for (qsizetype lf = buffer.indexOf('\n'); lf >= 0; lf = buffer.indexOf('\n', take.consumed)) {
        QByteArray line = buffer.mid(take.consumed, lf + 1 - take.consumed);
        take.consumed = lf + 1;
        if (line.startsWith(kEnd)) {
            take.complete = true;
            return take;
        }
        // The CR and LF must go first, or a glued marker would not be at the line's end:
        // "G1ENDFILE" CR LF becomes "G1" CR LF.
        line = withoutLineBreaks(line);
        if (line.endsWith(kEnd)) {
            line.replace(kEnd, QByteArray());
            take.complete = true;
        }
        take.text += line + kCrLf;
        if (take.complete)
            return take;
    }
    return take;
}

bool ReplyBytes::add(const QByteArray &chunk)
{
    if (m_complete)
        return true;
    m_pending += chunk;
    const qsizetype at = m_pending.indexOf(kEnd);
    if (at >= 0) {
        m_received += m_pending.left(at);
        m_rest = m_pending.mid(at + kEnd.size());
        m_pending.clear();
        m_complete = true;
        return true;
    }
    // A possible marker start is held back: "ABEND" releases "AB" and keeps "END", which a
    // following "FILE" completes and a following "X" releases as data.
    const qsizetype keep = markerTail(m_pending);
    m_received += m_pending.left(m_pending.size() - keep);
    m_pending = m_pending.right(keep);
    return false;
}

} // namespace modComm
