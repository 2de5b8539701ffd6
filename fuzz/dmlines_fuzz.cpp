// Data Matrix files come from the operator's folder and the controller's store.
#include "symbols/symbolcache.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<DataMatrixLines> dm = ReadDataMatrixLines(bytes);
    (void)dm;
    return 0;
}
