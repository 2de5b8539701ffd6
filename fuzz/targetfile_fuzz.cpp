// The target kind's reader and writer.
#include "fuzz/support/kindroundtrip.h"
#include "process/targetfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzKindRoundTrip(TargetFile::kind(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
