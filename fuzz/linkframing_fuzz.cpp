// The link's cutting of a controller reply out of what arrives, for every way the bytes may be
// divided between arrivals: the text form and the exact form each give the same reply as when
// everything arrives at once, and the exact form loses or adds no byte.
#include "core/modcomm_framing.h"
#include "fuzz/support/fuzzhome.h"

#include <QList>

namespace {

// The input after its first byte, cut into arrivals whose sizes follow from that byte.
QList<QByteArray> arrivals(const QByteArray &data, unsigned seed)
{
    QList<QByteArray> pieces;
    qsizetype at = 0;
    while (at < data.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype size = 1 + qsizetype((seed >> 16) % 17);
        pieces << data.mid(at, size);
        at += size;
    }
    return pieces;
}

void checkBytes(const QByteArray &data, const QList<QByteArray> &pieces)
{
    modComm::ReplyBytes whole;
    whole.add(data);
    modComm::ReplyBytes divided;
    qsizetype taken = 0;
    for (const QByteArray &piece : pieces) {
        taken += piece.size();
        if (divided.add(piece))
            break;
    }
    if (whole.complete() != divided.complete() || whole.received() != divided.received())
        __builtin_trap();
    if (divided.received().contains("ENDFILE"))
        __builtin_trap();
    if (divided.complete()) {
        // The reply, the marker and what followed it in that arrival are exactly what came.
        if (divided.received() + "ENDFILE" + divided.rest() != data.left(taken))
            __builtin_trap();
    } else if (divided.received() != data.left(divided.received().size()) || divided.held() != data.size()) {
        __builtin_trap();
    }
}

void checkLines(const QByteArray &data, const QList<QByteArray> &pieces)
{
    const modComm::LineTake whole = modComm::takeReplyLines(data);
    QByteArray buffer;
    QByteArray text;
    bool complete = false;
    for (const QByteArray &piece : pieces) {
        buffer += piece;
        const modComm::LineTake take = modComm::takeReplyLines(buffer);
        if (take.consumed > buffer.size())
            __builtin_trap();
        text += take.text;
        buffer.remove(0, take.consumed);
        if (take.complete) {
            complete = true;
            break;
        }
    }
    if (complete != whole.complete || text != whole.text)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzHome::bytes(data + 1, size - 1);
    const QList<QByteArray> pieces = arrivals(bytes, data[0]);
    checkBytes(bytes, pieces);
    checkLines(bytes, pieces);
    return 0;
}
