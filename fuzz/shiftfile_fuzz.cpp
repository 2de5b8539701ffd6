// The shifts reader; rows it read write and read back the same, all-empty rows dropped.
#include "setup/schedulefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScheduleRows rows = ShiftFile::read(bytes);
    const Result<QByteArray> written = ShiftFile::write(rows);
    if (written) {
        // Written rows come back unless a cell holds a quote, which the format cannot keep.
        ScheduleRows kept;
        bool quoted = false;
        for (const QStringList &row : rows) {
            if (!ScheduleRow::isEmpty(row))
                kept << row;
            for (const QString &cell : row)
                quoted = quoted || cell.contains(QLatin1Char('"'));
        }
        if (!quoted && ShiftFile::read(*written) != kept)
            __builtin_trap();
    }
    return 0;
}
