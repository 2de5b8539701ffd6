// The 8-bit text conversion: every byte string reads and writes back unchanged, and a text of
// any UTF-16 units is either refused or written as bytes that read back as that text.
#include "core/text8.h"
#include "fuzz/support/fuzzhome.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    const QString text = Text8::decode(bytes);
    const Result<QByteArray> again = Text8::encode(text);
    if (!again || *again != bytes)
        std::abort();
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * 2);
    const Result<QByteArray> written = Text8::encode(units, QStringLiteral("Field"));
    if (written ? Text8::decode(*written) != units : Text8::firstUnheld(units) < 0)
        std::abort();
    return 0;
}
