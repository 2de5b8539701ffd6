// The tool file's declared reader and writer: what was read writes, and a whole file written
// reads back as the table the writer stored.
#include "setup/toolfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<ToolTable> read = ToolFile::read(bytes, {});
    // Every Pause read is 0 or 1, so what was read is always a table the writer takes.
    if (!ToolFile::asWritten(read.value))
        __builtin_trap();
    ToolTable table = read.value;
    // Tools a short file did not reach hold what a fresh table holds, not what an empty field
    // reads as: one round through the file gives the table of a whole file.
    if (!read.ok()) {
        const Result<QByteArray> once = ToolFile::write(table);
        if (!once)
            return 0;
        table = ToolFile::read(*once, {}).value;
    }
    const Result<ToolTable> stored = ToolFile::asWritten(table);
    const Result<QByteArray> written = ToolFile::write(table);
    if (stored && written) {
        const Loaded<ToolTable> back = ToolFile::read(*written, {});
        if (!back.ok() || back.value != *stored)
            __builtin_trap();
    }
    return 0;
}
