// The data server's requests: a client's bytes cut into lines and read as requests.
#include "dataserver/modds.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray buffer = FuzzHome::bytes(data, size);
    for (;;) {
        const QByteArray line = modDS::getCommLine(buffer);
        if (line.isEmpty())
            break;
        modDS::parseRequest(modDS::stripcr(line));
    }
    modDS::parseRequest(modDS::stripcr(buffer));
    return 0;
}
