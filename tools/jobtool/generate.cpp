// jobtool generate: the pattern generator's jobs, without windows. The values default to the
// generator window's start values.
#include "verbs.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "gcode/patterns.h"

#include <map>

// Reads the pattern kind, the options and the output path into one Patterns::Values, has the
// values checked, then generates the job in memory and writes it in one go. Nothing is written
// before the whole command line has been accepted. Returns 2 with the usage text for a malformed
// command line, 1 with a message when the values are refused or generating or writing fails, and 0
// on success.
int generatePattern(const QStringList &args, FILE *err)
{
    static const char Usage[]
        = "usage: jobtool generate fill|serp|lines [--length L] [--spacing S] [--count C] OUT.JOB\n"
          "       jobtool generate dots [--rows R] [--cols C] [--row-distance D] [--col-distance D] OUT.JOB\n"
          "       jobtool generate radial [--cx X] [--cy Y] [--radius R] [--skip K] [--start A] [--end A] "
          "[--step D] OUT.JOB\n";
    static const std::map<QString, Patterns::Kind> kinds { { QStringLiteral("fill"), Patterns::Kind::Fill },
        { QStringLiteral("serp"), Patterns::Kind::Serpentine }, { QStringLiteral("lines"), Patterns::Kind::Lines },
        { QStringLiteral("dots"), Patterns::Kind::Dots }, { QStringLiteral("radial"), Patterns::Kind::Radial } };
    if (args.size() < 2 || !kinds.count(args.first())) {
        std::fprintf(err, "%s", Usage);
        return 2;
    }
    Patterns::Values v;
    // Each option points straight at its field in v, so parsing overwrites the default in place
    // and an option not given keeps it. v has to be declared before this map.
    const std::map<QString, float *> options { { QStringLiteral("--length"), &v.length },
        { QStringLiteral("--spacing"), &v.spacing }, { QStringLiteral("--count"), &v.count },
        { QStringLiteral("--rows"), &v.rows }, { QStringLiteral("--cols"), &v.cols },
        { QStringLiteral("--row-distance"), &v.rowDistance }, { QStringLiteral("--col-distance"), &v.colDistance },
        { QStringLiteral("--cx"), &v.cx }, { QStringLiteral("--cy"), &v.cy }, { QStringLiteral("--radius"), &v.radius },
        { QStringLiteral("--skip"), &v.skip }, { QStringLiteral("--start"), &v.startAngle },
        { QStringLiteral("--end"), &v.endAngle }, { QStringLiteral("--step"), &v.step } };
    QString out;
    for (qsizetype k = 1; k < args.size(); ++k) {
        const auto o = options.find(args[k]);
        // An option counts only with a number after it, which ++k consumes: in "fill --length 40
        // OUT.JOB", k=1 stores 40 and moves to 2, and the loop goes on at OUT.JOB. A repeated
        // option keeps its last value. An unknown option, a missing number or a second path ends
        // in the usage text.
        if (o != options.end() && k + 1 < args.size() && Numbers::isNumeric(args[k + 1])) {
            *o->second = Numbers::leadingFloat(args[++k]);
        } else if (!args[k].startsWith(QLatin1String("--")) && out.isEmpty()) {
            out = args[k];
        } else {
            std::fprintf(err, "%s", Usage);
            return 2;
        }
    }
    // Still possible after the size test above: "fill --length 40" has enough arguments but no
    // path.
    if (out.isEmpty()) {
        std::fprintf(err, "%s", Usage);
        return 2;
    }
    // The generators use no height; it is only checked, so the message names the value typed.
    v.height = 1;
    const Status checked = Patterns::check(v);
    if (!checked) {
        std::fprintf(err, "%s\n", qPrintable(checked.error()));
        return 1;
    }
    const Patterns::Kind kind = kinds.at(args.first());
    const Result<QByteArray> job = Patterns::generate(kind, v, modMain::GetUnitsFormat());
    // A failed generation becomes a failed Status without touching the output file, so both
    // failures share the message below.
    const Status written = job ? WriteWholeFile(out, *job) : Status::failure(job.error());
    if (!written) {
        std::fprintf(err, "%s-%s\n", qPrintable(Patterns::writerName(kind)), qPrintable(written.error()));
        return 1;
    }
    return 0;
}
