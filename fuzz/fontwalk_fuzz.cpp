// One character's line of a font as the viewer and the editor walk it: any bytes as a line,
// for each of a few codes, and the editor's drawing of it.
#include "core/canvas.h"
#include "symbols/fonteditor.h"
#include "symbols/fontwalk.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int code : { 0, 1, 65, 255 })
        WalkFontChar(line, code);
    int start = 1;
    int end = 0;
    for (int guard = 0; guard < 10000 && start > 0; ++guard)
        FontWalk::getToken(line, start, end, QLatin1Char(';'));

    FontEditor editor(QStringLiteral("0.000"));
    editor.font().setEntry(65, line);
    NullCanvas canvas;
    editor.draw(canvas, FontCellScale { 110, 160 }, {});
    return 0;
}
