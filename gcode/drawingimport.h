#pragma once

#include "core/result.h"
#include "gcode/importpasses.h"

#include <QString>
#include <QStringList>

// One entry to the drawing imports, chosen by the file's type: the upper-cased text after the
// last "." of its name ("PLT" HPGL, "DXF" DXF; "my.part.dxf" is a DXF drawing).
namespace DrawingImport {

QString typeOf(const QString &fileName);

struct Outcome
{
    QStringList dropped; // what was left out, named in one message after the import
};

// Imports source into target (written whole, or not at all on any failure). The failure's
// text is the one to show ("Unknown File Format", "ImportHPGL-…", "RefactorPoints-…").
Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points);

// The one message after an import that left something out, or "".
QString droppedMessage(const QStringList &dropped);

} // namespace DrawingImport
