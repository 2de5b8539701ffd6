// The security file reader; a complete read writes and reads back unchanged.
#include "setup/securityfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<SecurityRecord> record = SecurityFile::read(bytes);
    const Result<QByteArray> written = SecurityFile::write(record.value);
    if (written && SecurityFile::read(*written).value != record.value)
        __builtin_trap();
    return 0;
}
