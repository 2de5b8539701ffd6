// The tokenizers and text helpers. The first byte picks the delimiter's length (0-3 characters,
// taken from the input's start); the rest is the text walked.
#include "core/textutil.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t length = qMin<size_t>(data[0] % 4, size - 1);
    const QString delimiter = FuzzHome::latin1(data + 1, length);
    const QString text = FuzzHome::latin1(data + 1 + length, size - 1 - length);

    modMain::Tokenizer walk(text);
    bool last = false;
    for (int i = 0; i < 10000 && !walk.finished(); ++i)
        walk.NextToken(delimiter, last);
    modMain::AnyTokenizer any(text);
    for (int i = 0; i < 10000 && !any.finished(); ++i)
        any.NextTokenAny(delimiter, last);
    modMain::SplitToArray(text, delimiter);
    modMain::FindFirstDelimiter(1, text, delimiter);
    modMain::StripQuotes(text);
    modMain::TrimLeftControl(text);
    modMain::TrimRightControl(text);
    modMain::BaseName(text);
    modMain::Extension(text);
    modMain::FileNamePart(text);
    modMain::FolderPart(text);
    modMain::PadLeft(text, delimiter, int(size % 64));
    modMain::PadRight(text, delimiter, int(size % 64));
    return 0;
}
