// The reply file of the enqueue exchange, read as the add window reads it.
#include "core/modcomm.h"
#include "fuzz/support/fuzzhome.h"
#include "production/queueentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzHome::put(QStringLiteral("queue.ret"), FuzzHome::bytes(data, size));
    QStringList lines;
    if (modComm::ReadLinesToArray(path, lines)) {
        const QueueAdd::EnqueueOutcome out = QueueAdd::ReadEnqueueReply(lines);
        if (out.message.isEmpty())
            __builtin_trap();
    }
    return 0;
}
