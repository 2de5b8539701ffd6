// The scale table reader; what it reads writes and reads back unchanged.
#include "process/captable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScaleList scales = CapTable::readScales(bytes);
    const Result<QByteArray> written = CapTable::writeScales(scales);
    if (!written || CapTable::readScales(*written) != scales)
        __builtin_trap();
    return 0;
}
