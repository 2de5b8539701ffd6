// jobtool optimize: the Graphic menu's optimiser on a job file, without windows.
#include "verbs.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "gcode/optimizer.h"

// Collects the options and two paths, runs Optimizer::optimizeFile() and prints its report. Wrong
// arguments end with 2 before any file is touched, a failed run with 1.
int optimizeJob(const QStringList &args, FILE *err)
{
    QStringList files;
    Optimizer::Options options;
    options.unitsFormat = modMain::GetUnitsFormat();
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString &a = args[k];
        if (a == QLatin1String("--endpoints")) {
            options.useEndpoints = true;
        } else if (a == QLatin1String("--start") && k + 1 < args.size()) {
            // "10,20" splits into two parts that become startX and startY; "10" or "1,2,3" gives
            // one or three parts and is refused. A --start without a value skips this branch and
            // is reported as an unknown option.
            const QStringList xy = args[++k].split(QLatin1Char(','));
            if (xy.size() != 2 || !Numbers::isNumeric(xy[0]) || !Numbers::isNumeric(xy[1])) {
                std::fprintf(err, "jobtool optimize: --start wants X,Y\n");
                return 2;
            }
            options.startX = Numbers::leadingFloat(xy[0]);
            options.startY = Numbers::leadingFloat(xy[1]);
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(err, "jobtool optimize: unknown option %s\n", qPrintable(a));
            return 2;
        } else {
            files << a;
        }
    }
    if (files.size() != 2) {
        std::fprintf(err, "usage: jobtool optimize SOURCE TARGET [--endpoints] [--start X,Y]\n");
        return 2;
    }
    const Result<Optimizer::Outcome> out = Optimizer::optimizeFile(files[0], files[1], options);
    if (!out) {
        std::fprintf(err, "Optimize-%s\n", qPrintable(out.error()));
        return 1;
    }
    // The report goes to standard output, apart from the messages on err, with its CR LF pairs
    // turned into plain line feeds.
    std::printf(
        "%s\n", qPrintable(out->report(options.unitsFormat).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    return 0;
}
