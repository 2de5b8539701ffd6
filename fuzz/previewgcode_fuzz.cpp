// G-code jobs named by text-job lines, as the job preview reads them.
#include "textjob/gcodesource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PreviewGcodeSteps steps = ReadTextJobGcode(bytes);
    (void)steps;
    return 0;
}
