// The decoder's result file as the decode window reads it: its texts are the decoded bytes,
// unescaped, so anything may stand in them.
#include "decoder/decodedisplay.h"
#include "decoder/decoderesultreader.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    (void)DecodeResultReader::read(bytes);
    (void)DecodeDisplay::show(bytes, 0.75, 1.5, true);
    (void)DecodeDisplay::show(bytes, 2, 2, false);
    return 0;
}
