// RDIAG.TXT, the labels of the remote diagnostics screen, as fetched from the controller: its
// lines read, written back and read again unchanged.
#include "fuzz/support/fuzzhome.h"
#include "remote/diaglabels.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = DiagLabelTable::parse(FuzzHome::bytes(data, size));
    if (DiagLabelTable::parse(DiagLabelTable::compose(lines)) != lines)
        std::abort();
    return 0;
}
