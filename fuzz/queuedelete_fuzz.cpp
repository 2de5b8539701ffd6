// The deletion reply reader: only an exact "0", "-1" or "-2" first line means anything.
#include "core/modcomm.h"
#include "fuzz/support/fuzzhome.h"
#include "production/queuestatus.h"

#include <cstdint>

// Passes the input through a file, as a real reply would arrive, and checks the reader's verdict
// against the first line read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzHome::put(QStringLiteral("qdel.ret"), FuzzHome::bytes(data, size));
    QStringList lines;
    if (!modComm::ReadLinesToArray(path, lines))
        return 0;
    using QueueStatus::DeleteReply;
    const DeleteReply reply = QueueStatus::readDeleteReply(lines);
    const QString first = lines.isEmpty() ? QString() : lines.first();
    const bool defined = first == QLatin1String("0") || first == QLatin1String("-1") || first == QLatin1String("-2");
    // For a first line "-1", defined is true, so Empty or Other traps and any other verdict
    // passes.
    if ((reply == DeleteReply::Empty) != lines.isEmpty()
        || (reply == DeleteReply::Other) == (defined || lines.isEmpty()))
        __builtin_trap();
    return 0;
}
