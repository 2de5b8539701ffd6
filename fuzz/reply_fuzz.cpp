// The controller's replies and listings: line ends mended, the lines read, and the receive
// buffer's line and block takers.
#include "core/modcomm.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    // The one-pass line-end mending must match replacing in place, its first form.
    QByteArray inPlace = bytes;
    inPlace.replace("\r\r\n", "\n");
    inPlace.replace("\r\n", "\n");
    inPlace.replace("\n", "\r\n");
    if (modComm::fixCRLF(bytes) != inPlace)
        __builtin_trap();
    ControllerLink::stripcr(bytes);
    modComm::byteSum(bytes);
    const QString listing = FuzzHome::put(QStringLiteral("tmp.lst"), bytes);
    QStringList lines;
    modComm::ReadLinesToArray(listing, lines);
    modComm::fixCRLF(listing);
    return 0;
}
