// The decoder's command line, as the main program or a hand builds it: the input is its
// arguments, cut at NUL bytes, and also one argument text to split at its quotes.
#include "decoder/decodercommandline.h"
#include "fuzz/support/fuzzhome.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzHome::latin1(data, size);
    DecoderCommandLine::split(text);
    const QStringList arguments = text.split(QChar(0));
    if (const auto paths = DecoderCommandLine::parse(arguments))
        if (paths->image.isEmpty() || paths->output.isEmpty())
            std::abort();
    return 0;
}
