/*
 * Picks the HPGL or DXF importer by the upper-cased extension from typeOf and hands it the
 * arguments unchanged. Its result is then narrowed to the shared Outcome: the dropped list on
 * success, the error text and kind on failure.
 */
#include "gcode/drawingimport.h"

#include "gcode/dxfimport.h"
#include "gcode/hpglimport.h"

#include <QFileInfo>

namespace DrawingImport {

QString typeOf(const QString &fileName)
{
    // The path is cut off first, so a dot in a folder name is not taken for the extension:
    // "jobs.v2/part" has no type.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    const QString type = typeOf(source);
    if (type == QLatin1String("PLT")) {
        const Result<HpglImport::Outcome> out = HpglImport::importFile(source, target, settings, points);
        if (!out)
            return Result<Outcome>::failure(out.error(), out.kind());
        return Outcome { out->dropped };
    }
    if (type == QLatin1String("DXF")) {
        const Result<DxfImport::Outcome> out = DxfImport::importFile(source, target, settings, points);
        if (!out)
            return Result<Outcome>::failure(out.error(), out.kind());
        return Outcome { out->dropped };
    }
    // Reached before an importer has run, so target is untouched.
    return Result<Outcome>::failure(QStringLiteral("Unknown File Format"), ErrorKind::Refused);
}

QString droppedMessage(const QStringList &dropped)
{
    return HpglImport::droppedMessage(dropped);
}

} // namespace DrawingImport
