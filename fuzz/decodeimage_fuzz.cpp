// The decoder on an image file: any bytes as the image, decoded into a result file.
#include "decoder/decodercommandline.h"
#include "decoder/decodeimage.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString image = FuzzHome::put(QStringLiteral("in.img"), FuzzHome::bytes(data, size));
    DecodeImage(DecoderPaths{image, FuzzHome::path() + QStringLiteral("/out.txt")});
    return 0;
}
