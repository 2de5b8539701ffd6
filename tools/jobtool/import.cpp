// jobtool import: Graphic > Import with the import window's values, without windows.
#include "verbs.h"

#include "core/textutil.h"
#include "gcode/drawingimport.h"

// Turns the options into ImportSettings, hands both paths to DrawingImport::importFile() and maps
// the result to an exit code. Options and paths may come in any order; the first path is the
// drawing, the second the target.
int importDrawing(const QStringList &args, FILE *err)
{
    ImportSettings settings;
    settings.unitsFormat = modMain::GetUnitsFormat();
    bool points = false;
    QStringList files;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString &a = args[k];
        // A --steps that is the last argument has no value, fails this test and ends in the last
        // branch below, as an unknown option does.
        if (a == QLatin1String("--steps") && k + 1 < args.size()) {
            const Result<int> steps = ImportPasses::stepsFromText(args[++k]);
            if (!steps) {
                std::fprintf(err, "%s\n", qPrintable(steps.error()));
                return 1;
            }
            settings.stepsPerUnit = *steps;
        } else if (a == QLatin1String("--mirror-x")) {
            settings.mirrorX = true;
        } else if (a == QLatin1String("--mirror-y")) {
            settings.mirrorY = true;
        } else if (a == QLatin1String("--mirror-x-text")) {
            settings.mirrorXText = true;
        } else if (a == QLatin1String("--mirror-y-text")) {
            settings.mirrorYText = true;
        } else if (a == QLatin1String("--layers-1-16")) {
            settings.allLayers = false;
        } else if (a == QLatin1String("--points")) {
            points = true;
        } else if (!a.startsWith(QLatin1String("--"))) {
            files << a;
        } else {
            // Emptying the list makes the count check after the loop fail, so one unknown option
            // gives the usage text and exit code 2, even with two good paths before it.
            files.clear();
            break;
        }
    }
    if (files.size() != 2) {
        std::fprintf(err,
            "usage: jobtool import DRAWING.plt|DRAWING.dxf TARGET.JOB [--steps N] [--mirror-x] [--mirror-y] "
            "[--mirror-x-text] [--mirror-y-text] [--layers-1-16] [--points]\n");
        return 2;
    }
    const Result<DrawingImport::Outcome> out = DrawingImport::importFile(files[0], files[1], settings, points);
    if (!out) {
        std::fprintf(err, "%s\n", qPrintable(out.error()));
        return 1;
    }
    // Dropped content is only reported: the import still counts as done and the exit code stays 0.
    const QString dropped = DrawingImport::droppedMessage(out->dropped);
    if (!dropped.isEmpty())
        std::fprintf(err, "%s\n", qPrintable(dropped));
    return 0;
}
