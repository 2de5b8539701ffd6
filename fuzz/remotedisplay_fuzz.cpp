// The remote display stream, fed in chunks whose sizes the input's first byte sets.
#include "fuzz/support/fuzzhome.h"
#include "remote/remotedisplaystream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype chunk = 1 + data[0] % 32;
    const QByteArray bytes = FuzzHome::bytes(data + 1, size - 1);
    RemoteDisplayStream stream;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        stream.feed(bytes.mid(at, chunk));
        stream.cursorPosition();
    }
    stream.screenText();
    return 0;
}
