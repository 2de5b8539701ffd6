// The cap table reader; what it reads writes and reads back unchanged.
#include "process/captable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CapList caps = CapTable::readCaps(bytes);
    const Result<QByteArray> written = CapTable::writeCaps(caps);
    if (!written || CapTable::readCaps(*written) != caps)
        __builtin_trap();
    return 0;
}
