// The fill kind's reader and writer.
#include "fuzz/support/kindroundtrip.h"
#include "process/fillfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzKindRoundTrip(FillFile::kind(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
