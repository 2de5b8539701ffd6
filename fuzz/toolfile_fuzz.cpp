// The tool file's declared reader and writer: what was read writes, and what was written reads
// back as the table the writer stored.
#include "setup/toolfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<ToolTable> table = ToolFile::read(bytes, {});
    // Every Pause read is 0 or 1, so what was read is always a table the writer takes.
    const Result<ToolTable> stored = ToolFile::asWritten(table.value);
    if (!stored)
        __builtin_trap();
    const Result<QByteArray> written = ToolFile::write(table.value);
    if (written) {
        const Loaded<ToolTable> back = ToolFile::read(*written, {});
        if (!back.ok() || back.value != *stored)
            __builtin_trap();
    }
    return 0;
}
