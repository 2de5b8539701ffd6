#pragma once

#include "core/result.h"
#include "gcode/importpasses.h"

#include <QStringList>

// Points of a custom fixture or pallet from an HPGL (.plt) or DXF drawing: the importer writes
// them into fiximport.csv in the installation folder (kept there afterwards), one "X,Y" a line.
namespace PointImport {

// The file's points in order; "Unknown File Format" for another type, the importer's own text
// when it failed, and an error when the drawing holds more than 8001 points.
// A drawing that yields no point at all fails with NoPoints, so that the list it would have
// replaced is kept. What the importer left out (pens outside 1 to 16, entities not drawn) is
// named in dropped, also when no point came.
Result<QStringList> importPoints(const QString &source, const ImportSettings &settings, QStringList *dropped = nullptr);

// The points of fiximport.csv's bytes: its lines without the empty ones at its end; an error
// when they are more than 8001, and NoPoints when there is none.
Result<QStringList> readImportedPoints(const QByteArray &bytes);

inline const QString NoPoints = QStringLiteral("The drawing holds no points");

} // namespace PointImport
