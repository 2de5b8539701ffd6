// out.txt is written by the outside generator: a module map or a message.
#include "symbols/symbolexchange.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList rows = SymbolExchange::ReadModuleMap(bytes);
    const QString message = SymbolExchange::ReadFailureMessage(bytes);
    (void)rows;
    (void)message;
    return 0;
}
