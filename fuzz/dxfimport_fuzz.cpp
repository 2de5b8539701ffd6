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
    // The import keeps its lines as numbers between the passes; it must give what the passes
    // give over the written text. Without a text entity no font is read, so none is needed here.
    if (!text.contains("\nTEXT") && !text.contains("\ntext")) {
        const Result<DxfImport::Outcome> whole = DxfImport::importText(text, settings, false);
        const Result<QByteArray> raw = DxfImport::ImportDXF(text, settings, false, nullptr);
        if (whole.ok() != raw.ok())
            std::abort();
        if (whole.ok()) {
            const Result<QByteArray> moved = ImportPasses::RefactorGcode(*raw, settings);
            const Result<QByteArray> sorted
                = moved.ok() ? ImportPasses::SortTools(*moved, settings.unitsFormat) : moved;
            if (!sorted.ok() || *sorted != whole->bytes)
                std::abort();
        }
    }
    return 0;
}
