// The periodic events reader and the grid moves over the rows it read.
#include "setup/schedulefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    EventRecord shown;
    shown.Rows = { { "old", "rows" } };
    const Loaded<EventRecord> events = EventFile::read(bytes, shown);
    const Result<QByteArray> written = EventFile::write(events.value);
    // What was written always reads again: its first line is the writer's own " n ".
    if (written && !EventFile::read(*written, {}).ok())
        __builtin_trap();
    ScheduleRows rows = events.value.Rows;
    const int current = int(size % 5);
    ScheduleRow::moveRow(rows, current, ScheduleRow::Direction::Up);
    ScheduleRow::moveRow(rows, current, ScheduleRow::Direction::Down);
    ScheduleRow::deleteRow(rows, current);
    return 0;
}
