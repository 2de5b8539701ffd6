// The data server's variable-text file, read in both record forms, stepped and consumed; then
// served to a request for its job. The first byte picks the server's configuration.
#include "dataserver/dsbatch.h"
#include "dataserver/dsconfig.h"
#include "dataserver/vartextfile.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    DsConfig config;
    config.bGlobalDS = data[0] & 1;
    config.bMultipleDS = data[0] & 2;
    config.bIncludeCount = data[0] & 4;
    const QByteArray bytes = FuzzHome::bytes(data + 1, size - 1);
    for (const bool countMode : { false, true }) {
        const auto record = VarTextFile::firstRecord(bytes, countMode);
        if (record)
            VarTextFile::formatRecord(*record, countMode);
        VarTextFile::consumedContent(bytes, countMode);
    }
    VarTextFile::steppedContent(bytes);
    if (const auto line = VarTextFile::firstLine(bytes)) {
        VarTextFile::incrementStringDateCode(*line);
        VarTextFile::parseWhole(*line);
    }
    FuzzHome::put(QStringLiteral("FUZZ.TJB"), QByteArray("1,0,0,0,F,0,0,0,0,%%vtext1%%@@,\r\n"));
    FuzzHome::put(VarTextFile::fileNameFor(QStringLiteral("FUZZ"), config.bGlobalDS), bytes);
    DsBatch::serve({ { QStringLiteral("FUZZ.TJB"), QStringLiteral("10.0.0.1") } }, config);
    return 0;
}
