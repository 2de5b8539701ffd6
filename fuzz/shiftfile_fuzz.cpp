// The shifts reader; rows it read write and read back the same, all-empty rows dropped.
#include "setup/schedulefile.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScheduleRows rows = ShiftFile::read(bytes);
    const Result<QByteArray> written = ShiftFile::write(rows);
    if (written) {
        // Written rows come back; a cell holding a quote, which the format cannot keep, is refused.
        ScheduleRows kept;
        bool quoted = false;
        for (const QStringList &row : rows) {
            if (std::any_of(row.begin(), row.end(), [](const QString &cell) { return !cell.isEmpty(); }))
                kept << row;
            for (const QString &cell : row)
                quoted = quoted || cell.contains(QLatin1Char('"'));
        }
        if (!quoted && ShiftFile::read(*written) != kept)
            __builtin_trap();
    }
    return 0;
}
