// The DXF import and its rewrite passes on arbitrary bytes, as job and as point list, with a
// small stroke font: no crash, no hang, and read in parts side by side the same as by one thread.
#include "gcode/dxfimport.h"
#include "gcode/strokefont.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    static StrokeFont font = [] {
        StrokeFont f;
        f.setEntry('A', QStringLiteral("65:0,0,1,0;1,0,0.5,1"));
        return f;
    }();
    ImportSettings settings;
    settings.allLayers = size % 2 == 0;
    settings.mirrorX = size % 3 == 0;
    for (const bool points : { false, true })
        (void)DxfImport::ImportDXF(text, settings, points, &font);
    // The whole import (the font looked up at the first text) fails exactly when its reading
    // does, and its job ends with the move home.
    const Result<DxfImport::Outcome> whole = DxfImport::importText(text, settings, false);
    const Result<QByteArray> raw = DxfImport::ImportDXF(text, settings, false, nullptr);
    if (whole.ok() != raw.ok())
        std::abort();
    if (whole.ok() && !whole->bytes.endsWith("G00X0.000Y0.000\r\n"))
        std::abort();
    // Read in parts side by side, it gives what one thread gives: the job or the same refusal.
    const Result<QByteArray> one = DxfImport::ImportDXF(text, settings, false, &font, nullptr, { 1, 0 });
    const Result<QByteArray> shared
        = DxfImport::ImportDXF(text, settings, false, &font, nullptr, { 2 + int(size % 5), 1 });
    if (one.ok() != shared.ok() || (one.ok() ? *one != *shared : one.error() != shared.error()))
        std::abort();
    return 0;
}
