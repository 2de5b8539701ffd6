// Panel files come from the operator's folder and the controller's store.
#include "process/panelfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PanelLoad load = ReadPanel(bytes);
    if (load.status.ok()) {
        // Numbers are written in their general form (seven significant digits), so a write may
        // round what was read. Near a power of ten seven digits can fall between two floats
        // (1E+28 reads as 9.99999944E+27, written "9.999999E+27"), so the second write may round
        // once more; from then on a file reads and writes back unchanged.
        const PanelLoad again = ReadPanel(WritePanel(load.record));
        if (!again.status.ok())
            __builtin_trap();
        const auto written = WritePanel(again.record);
        const PanelLoad third = ReadPanel(written);
        if (!third.status.ok() || WritePanel(third.record) != written)
            __builtin_trap();
    }
    return 0;
}
