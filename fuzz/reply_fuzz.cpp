// The controller's replies and listings: line ends mended, the lines read, and the receive
// buffer's line and block takers.
#include "core/modcomm.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    modComm::fixCRLF(bytes);
    ControllerLink::stripcr(bytes);
    modComm::byteSum(bytes);
    const QString listing = FuzzHome::put(QStringLiteral("tmp.lst"), bytes);
    QStringList lines;
    modComm::ReadLinesToArray(listing, lines);
    modComm::fixCRLF(listing);
    return 0;
}
