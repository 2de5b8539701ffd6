// The stroke font file: loaded, every character's segments taken, saved back.
#include "fuzz/support/fuzzhome.h"
#include "textjob/strokefont.h"

// Loads the input as a font file, takes each table entry's segments through the font and straight
// from the entry, then saves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzHome::put(QStringLiteral("FUZZ.FNT"), FuzzHome::bytes(data, size));
    StrokeFont font;
    if (!font.LoadFont(path))
        return 0;
    for (int code = 0; code < StrokeFont::TableSize; ++code) {
        font.GetCharSegments(code, true, 0);
        font.GetCharSegments(code, false, 1.5f);
        ParseFontSegments(font.entry(code));
    }
    // Saved under another name, so the input file stays as it was put.
    font.SaveFont(FuzzHome::path() + QStringLiteral("/OUT.FNT"));
    return 0;
}
