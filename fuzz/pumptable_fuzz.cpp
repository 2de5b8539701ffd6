// The pump table reader; a table it read writes and reads back unchanged.
#include "process/pumptable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<TableRows> rows = PumpTable::table().read(bytes);
    const Result<QByteArray> written = PumpTable::table().write(rows.value);
    if (!written || PumpTable::table().read(*written).value != rows.value)
        __builtin_trap();
    if (PumpTable::rowsOf(PumpTable::pumpsOf(rows.value)) != rows.value)
        __builtin_trap();
    PumpTable::removedAt(PumpTable::pumpsOf(rows.value), int(size % 7));
    return 0;
}
