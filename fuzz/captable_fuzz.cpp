// The cap and scale table readers; what they read writes and reads back unchanged.
#include "process/captable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CapList caps = CapTable::readCaps(bytes);
    const Result<QByteArray> capBytes = CapTable::writeCaps(caps);
    if (!capBytes || CapTable::readCaps(*capBytes) != caps)
        __builtin_trap();
    const ScaleList scales = CapTable::readScales(bytes);
    const Result<QByteArray> scaleBytes = CapTable::writeScales(scales);
    if (!scaleBytes || CapTable::readScales(*scaleBytes) != scales)
        __builtin_trap();
    return 0;
}
