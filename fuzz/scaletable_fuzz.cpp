// The scale table reader; what it reads writes and reads back unchanged.
#include "process/captable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<TableRows> rows = CapTable::scaleTable().read(bytes);
    const Result<QByteArray> written = CapTable::scaleTable().write(rows.value);
    if (!rows.ok() || !written || CapTable::scaleTable().read(*written).value != rows.value)
        __builtin_trap();
    if (CapTable::rowsOf(CapTable::scalesOf(rows.value)) != rows.value)
        __builtin_trap();
    return 0;
}
