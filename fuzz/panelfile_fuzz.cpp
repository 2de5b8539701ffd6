// Panel files come from the operator's folder and the controller's store.
#include "process/panelfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PanelLoad load = ReadPanel(bytes);
    if (load.status.ok()) {
        // What was read writes and reads back to the same record.
        const PanelLoad again = ReadPanel(WritePanel(load.record));
        if (!(again.record == load.record))
            __builtin_trap();
    }
    return 0;
}
