// Panel files come from the operator's folder and the controller's store.
#include "process/panelfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PanelLoad load = ReadPanel(bytes);
    if (load.status.ok()) {
        // Numbers are written in their general form (seven significant digits), so the first
        // write may round what was read; from then on a file reads and writes back unchanged.
        const auto written = WritePanel(load.record);
        const PanelLoad again = ReadPanel(written);
        if (!again.status.ok() || WritePanel(again.record) != written)
            __builtin_trap();
    }
    return 0;
}
