// The tool file reader, and the grid copy of what it read.
#include "setup/toolfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<ToolTable> table = ToolFile::read(bytes, {});
    QList<QStringList> rows;
    for (int t = 0; t < ToolFile::Tools; ++t)
        rows << ToolFile::toGridRow(t + 1, table.value[t]);
    const Result<ToolTable> back = ToolFile::fromGrid(rows);
    if (!back || *back != table.value)
        __builtin_trap();
    ToolFile::write(table.value);
    return 0;
}
