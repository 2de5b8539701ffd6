#pragma once

#include "core/result.h"
#include "gcode/importpasses.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class StrokeFont;

// ASCII DXF drawings to G-code jobs or point lists. The entities section is read as pairs of
// group-code and value lines; LINE, ARC, CIRCLE, POINT, POLYLINE with its VERTEX and SEQEND,
// LWPOLYLINE, TEXT (stroked with the installation's stroke font, on its baseline, turned and
// aligned as the drawing has it), ELLIPSE (whole or the part between its start and end
// parameters) and SPLINE (its curve) are drawn. Entities in a tilted plane are drawn as their
// projection onto the drawing's XY plane. Layers select tools: the number a layer name starts
// with (0 gives 1; a name without a number gives 0, taken only with every layer imported). What
// is not drawn is counted and named afterwards; a file without an ENTITIES section says so.
namespace DxfImport {

struct Outcome
{
    QByteArray bytes; // after the rewrite passes
    QStringList dropped;
};

// How the reading of a large entities section is shared among threads: in up to parts parts (0:
// one a core) of at least minimumBytes each. The parts are read side by side and drawn in order;
// the job and any error are the same as one thread's reading gives.
struct Sharing
{
    int parts = 0;
    qsizetype minimumBytes = 256 * 1024;
};

// The import before the passes. font may be null: texts then draw nothing. dropped collects
// what was left out.
Result<QByteArray> ImportDXF(QByteArrayView source, const ImportSettings &settings, bool points, const StrokeFont *font,
    QStringList *dropped = nullptr, Sharing sharing = {});

// The whole import, with the passes. The font is "FONT1.fnt" of the installation folder, read
// once (only when the drawing holds a text).
Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points, Sharing sharing = {});
Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points);

// The tool of a layer name: "0" 1, "3" 3, "3RD" 3, "WALLS" 0, "0.4" 1; beyond 16 bits it
// saturates.
int layerTool(QByteArrayView name);

} // namespace DxfImport
