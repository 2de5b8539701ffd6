/*
 * Turns a drawing into a list of point lines in two steps: the importer writes a file in the
 * installation folder, then that file is read back and passed to readImportedPoints(). A failure
 * in either step ends the import with its own error text.
 */
#include "process/pointimport.h"

#include "core/installfolder.h"
#include "core/textfile.h"
#include "gcode/drawingimport.h"
#include "process/pointpath.h"

namespace PointImport {

Result<QStringList> importPoints(const QString &source, const ImportSettings &settings, QStringList *dropped)
{
    const QString target = InstallFolder::filePath(QStringLiteral("fiximport.csv"));
    const auto imported = DrawingImport::importFile(source, target, settings, true);
    if (!imported)
        return Result<QStringList>::failure(imported.error());
    if (dropped)
        *dropped = imported->dropped;
    const auto bytes = TextFile::readBytes(target);
    if (!bytes)
        return Result<QStringList>::failure(bytes.error());
    return readImportedPoints(*bytes);
}

Result<QStringList> readImportedPoints(const QByteArray &bytes)
{
    QStringList lines = SplitTextLines(bytes);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return Result<QStringList>::failure(NoPoints, ErrorKind::Refused);
    // Counted after the empty lines at the end are gone, so exactly MaxPoints lines still pass. An
    // empty line in the middle stays and counts.
    if (lines.size() > PointPaths::MaxPoints)
        return Result<QStringList>::failure(
            QStringLiteral("The drawing holds more than %1 points").arg(PointPaths::MaxPoints));
    return lines;
}

} // namespace PointImport
