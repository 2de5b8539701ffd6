// The queue add window's import file: the first byte picks how many columns the grid shows.
#include "fuzz/support/fuzzhome.h"
#include "production/queueentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int columns = data[0] % 11;
    const QList<QStringList> rows = QueueAdd::ReadImportFile(FuzzHome::bytes(data + 1, size - 1), columns);
    for (const QStringList &row : rows)
        if (row.size() > columns)
            __builtin_trap();
    return 0;
}
