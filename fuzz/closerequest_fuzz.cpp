// The close channel: whatever another local program sends on it, only "CLOSE" and LF closes,
// and a decision never waits for more than the length of that request.
#include "core/closeserver.h"
#include "fuzz/support/fuzzhome.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    const CloseServer::Request request = CloseServer::readRequest(bytes);
    if (request == CloseServer::Request::Close && !bytes.startsWith("CLOSE\n"))
        std::abort();
    if (request == CloseServer::Request::Incomplete && bytes.size() >= 6)
        std::abort();
    return 0;
}
