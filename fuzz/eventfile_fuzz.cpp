// The periodic events' declared reader and writer, and the grid moves over the rows it read.
#include "setup/schedulefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ScheduleContent shown = EventFile::fresh();
    shown.rows = { { "old", "rows" } };
    const Loaded<ScheduleContent> events = EventFile::read(bytes, shown);
    const Result<QByteArray> written = EventFile::write(events.value);
    // What was written always reads again, its fields as they were: its first line is the
    // writer's own " n ", and every text was cut to its box on reading.
    if (written) {
        const Loaded<ScheduleContent> back = EventFile::read(*written, {});
        if (!back.ok() || back.value.fields != events.value.fields)
            __builtin_trap();
    }
    ScheduleRows rows = events.value.rows;
    const int current = int(size % 5);
    ScheduleRow::moveRow(rows, current, ScheduleRow::Direction::Up);
    ScheduleRow::moveRow(rows, current, ScheduleRow::Direction::Down);
    ScheduleRow::deleteRow(rows, current);
    return 0;
}
