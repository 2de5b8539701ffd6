// The number module: the lenient reader, the range checks and the patterns. The input is a text
// to read, then (after a NUL) a number pattern.
#include "core/numbers.h"
#include "fuzz/support/fuzzhome.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parts = FuzzHome::splitAtNul(FuzzHome::bytes(data, size));
    const QString text = QString::fromLatin1(parts.first);
    const QString pattern = QString::fromLatin1(parts.rest);
    const double d = Numbers::leadingNumber(text);
    const float f = Numbers::leadingFloat(text);
    Numbers::isNumeric(text);
    Numbers::toInt16(text);
    Numbers::toInt32(text);
    Numbers::toInt16(d);
    Numbers::toInt32(d);
    Numbers::general(d);
    Numbers::general(f);
    if (size >= 8) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        Numbers::general(raw);
        Numbers::format(raw, pattern);
    }
    Numbers::format(d, pattern);
    Numbers::format(f, pattern);
    Numbers::format(int(size) - 1000, pattern);
    Numbers::format(qint64(size) * -7919, pattern);
    return 0;
}
