// The remote diagnostics lines: each line of the input applied to one state.
#include "fuzz/support/fuzzhome.h"

#include <QList>
#include "remote/diagline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DiagState state;
    for (const QByteArray &line : FuzzHome::bytes(data, size).split('\n'))
        DiagLine::apply(line, state);
    return 0;
}
