// The queue-status and queue-history reply readers: every entry has 14 cells, and the
// history never takes a status line.
#include "core/modcomm.h"
#include "fuzz/support/fuzzhome.h"
#include "production/queuestatus.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzHome::put(QStringLiteral("qstat.ret"), FuzzHome::bytes(data, size));
    QStringList lines;
    if (!modComm::ReadLinesToArray(path, lines))
        return 0;
    for (const bool history : { false, true }) {
        const QueueStatus::QueueStatusReply reply = QueueStatus::parseReply(lines, history);
        if (history && reply.hasStatus)
            __builtin_trap();
        for (const QueueStatus::QueueStatusRow &row : reply.rows) {
            if (row.cells.size() != QueueStatus::kColumnCount)
                __builtin_trap();
        }
        if (reply.rows.size() > lines.size())
            __builtin_trap();
    }
    return 0;
}
