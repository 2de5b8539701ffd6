// The fill file reader and writer.
#include "process/fillfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<FillRecord> fill = FillFile::read(bytes);
    const Result<QByteArray> written = FillFile::write(fill.value);
    if (written && !FillFile::read(*written).ok())
        __builtin_trap();
    FillFile::fromFields(FillFile::toFields(fill.value));
    return 0;
}
