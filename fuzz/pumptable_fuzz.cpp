// The pump table reader; a table it read writes and reads back unchanged.
#include "process/pumptable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<PumpList> pumps = PumpTable::read(bytes);
    const Result<QByteArray> written = PumpTable::write(pumps.value);
    if (written && PumpTable::read(*written).value != pumps.value)
        __builtin_trap();
    PumpTable::removedAt(pumps.value, int(size % 7));
    return 0;
}
