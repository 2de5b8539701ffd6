// The periodic events and shifts readers and the quoted row split.
#include "setup/schedulefile.h"

#include <cstdint>

// Runs both readers on the same bytes, writes back what each read, then edits the shift rows in
// place.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<EventRecord> events = EventFile::read(bytes, {});
    EventFile::write(events.value);
    ScheduleRows rows = ShiftFile::read(bytes);
    ShiftFile::write(rows);
    // Gives 0 to 4 whatever the row count, so the index can lie past the last row.
    const int current = int(size % 5);
    ScheduleRow::moveUp(rows, current);
    ScheduleRow::moveDown(rows, current);
    ScheduleRow::deleteRow(rows, current);
    return 0;
}
