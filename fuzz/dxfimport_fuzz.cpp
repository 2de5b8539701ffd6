// The DXF import and its rewrite passes on arbitrary bytes, as job and as point list, with a
// small stroke font: no crash, no hang.
#include "gcode/dxfimport.h"
#include "gcode/importpasses.h"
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
    for (const bool points : { false, true }) {
        const Result<QByteArray> raw = DxfImport::ImportDXF(text, settings, points, &font);
        if (raw.ok() && !points) {
            const Result<QByteArray> moved = ImportPasses::RefactorGcode(*raw, settings);
            if (moved.ok())
                (void)ImportPasses::SortTools(*moved, settings.unitsFormat);
        }
    }
    // The whole import (the font looked up at the first text) fails exactly when its reading
    // does, and its job is a job the passes read again.
    const Result<DxfImport::Outcome> whole = DxfImport::importText(text, settings, false);
    const Result<QByteArray> raw = DxfImport::ImportDXF(text, settings, false, nullptr);
    if (whole.ok() != raw.ok())
        std::abort();
    if (whole.ok() && !ImportPasses::SortTools(whole->bytes, settings.unitsFormat).ok())
        std::abort();
    return 0;
}
