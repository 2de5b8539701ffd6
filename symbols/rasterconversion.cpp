/*
 * Imports a picture as a raster: the grey bitmap goes to disk, the operator names the raster, and
 * an outside converter makes it. Import takes these steps in order and stops at the first that
 * fails or is declined. AskRasterName loops within it until a name passes or the operator gives
 * up. The converter is started through the run callback, whose exit code decides the result.
 */
#include "symbols/rasterconversion.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "symbols/graybitmap.h"

#include <QDir>
#include <QFileInfo>

namespace RasterConversion {

QStringList ToRasterArguments(const QString &rasterName)
{
    // Both paths are relative, so they hold only while the converter works in the installation
    // folder. The first must name the same file as GrayBitmap::path().
    return { QStringLiteral(".\\Temp\\temp.bmp"), QStringLiteral(".\\") + rasterName + QStringLiteral(".RAS") };
}

std::optional<QString> AskRasterName(Prompts &prompts, const QString &imagePath)
{
    QString proposed = modMain::BaseName(modMain::FileNamePart(imagePath));
    // Empty for the first prompt; after a refusal it holds the reason, set above the question.
    QString prefix;
    for (;;) {
        const std::optional<QString> answer
            = prompts.input(prefix + QStringLiteral("Please enter the output filename (8 chars, no extension)"),
                QStringLiteral("Output filename"), proposed);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        QString message;
        // The extension is added before the check, so the name is judged as the complete file
        // name.
        bool ok = modMain::CheckDosFileName(*answer + QStringLiteral(".RAS"), message);
        // The name becomes part of the converter's output path: a folder in it would write elsewhere.
        for (const QChar separator : { QLatin1Char('\\'), QLatin1Char('/') }) {
            // Tested only while the name is still good, so the first reason found is the one
            // shown.
            if (ok && answer->contains(separator)) {
                message = QStringLiteral("Invalid character ") + separator + QStringLiteral(" in name");
                ok = false;
            }
        }
        if (ok)
            return answer;
        prefix = message + QStringLiteral("\r\n\r\n");
        proposed = *answer;
    }
}

ImportResult Import(Prompts &prompts, const ProgramRunner &run, const QString &imagePath, const QByteArray &grayBitmap)
{
    // Comes before the write, whose target lies in the Temp folder.
    Temp::ensure();
    const Status written = WriteWholeFile(GrayBitmap::path(), grayBitmap);
    if (!written) {
        prompts.show(QStringLiteral("Import Raster Error: ") + written.error());
        return ImportResult::Error;
    }
    // The bitmap is already written at this point and stays there if the operator cancels.
    const std::optional<QString> name = AskRasterName(prompts, imagePath);
    if (!name)
        return ImportResult::Cancelled;
    // The converter writes over a raster of that name (the folder lookup ignores case): the
    // operator's own raster is replaced only when the operator says so.
    const QString existing = InstallFolder::filePath(*name + QStringLiteral(".RAS"));
    if (QFileInfo::exists(existing)) {
        const Prompts::Answer replace = prompts.message(
            QFileInfo(existing).fileName() + QStringLiteral(" already exists. Do you want to replace it?"),
            Prompts::Buttons::YesNo, Prompts::Icon::Question, {}, Prompts::Answer::No, Prompts::Answer::No);
        // Any answer but Yes keeps the existing raster and ends before the converter starts.
        if (replace != Prompts::Answer::Yes)
            return ImportResult::Cancelled;
    }
    const int code = run(outsideProgramPath(QStringLiteral("Fenwold")), ToRasterArguments(*name));
    // Tested first, to tell a converter that could not be started from one that ran and ended with
    // an error code.
    if (code == modMain::RunFailed) {
        prompts.show(outsideProgramPath(QStringLiteral("Fenwold")) + QStringLiteral(" not found"));
        return ImportResult::NotFound;
    }
    if (code != 0) {
        prompts.show(QStringLiteral("Import Raster Failed"));
        return ImportResult::Failed;
    }
    return ImportResult::Imported;
}

} // namespace RasterConversion
