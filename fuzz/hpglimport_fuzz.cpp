// The HPGL import and its rewrite passes on arbitrary bytes, as job and as point list: no crash,
// no hang; a job that is made ends with the move home.
#include "gcode/hpglimport.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    ImportSettings settings;
    settings.mirrorY = size % 2 == 1;
    settings.stepsPerUnit = 1 + int(size % 1000);
    const Result<HpglImport::Outcome> job = HpglImport::importText(text, settings, false);
    if (job.ok() && !job->bytes.endsWith("G00X0.000Y0.000\r\n"))
        std::abort();
    (void)HpglImport::importText(text, settings, true);
    return 0;
}
