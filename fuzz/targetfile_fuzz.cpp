// The target file reader and writer.
#include "process/targetfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<TargetRecord> target = TargetFile::read(bytes);
    if (!TargetFile::read(TargetFile::write(target.value)).ok())
        __builtin_trap();
    TargetFile::fromFields(TargetFile::toFields(target.value));
    return 0;
}
