// The variable-text file as the configuration window reads it, in every mode and layout; what
// it reads and can write again reads back the same.
#include "dataserver/dsconfigfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool count : { false, true }) {
        for (const DsConfigFile::Mode mode : { DsConfigFile::Mode::Single, DsConfigFile::Mode::Multiple }) {
            const DsConfigFile::Contents contents = DsConfigFile::read(bytes, mode, count);
            const Result<QByteArray> written = DsConfigFile::write(contents, mode, count);
            if (written && mode == DsConfigFile::Mode::Single
                && DsConfigFile::read(*written, mode, count).single != contents.single)
                __builtin_trap();
        }
    }
    return 0;
}
