// The measurement files: a job, its reference points and its run history (the input cut at
// NULs), judged with and without a tolerance. Every run shown starts with the heading, the
// history gives one entry per run line, and the printout holds every measurement line.
#include "fuzz/support/fuzzhome.h"
#include "production/measurements.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Measurements;
    const QByteArray bytes = FuzzHome::bytes(data, size);
    const FuzzHome::Parts job = FuzzHome::splitAtNul(bytes);
    const FuzzHome::Parts reference = FuzzHome::splitAtNul(job.rest);
    const QByteArray history = reference.rest;
    for (const std::optional<double> tolerance : { std::optional<double>(0.01), std::optional<double>() }) {
        const MeasurementCheck check(QStringLiteral("F.JOB"), job.first, reference.first, history, tolerance);
        const QList<RunEntry> entries = check.entries();
        if (entries.size() != readHistory(history).size())
            __builtin_trap();
        for (const RunEntry &entry : entries) {
            if (!tolerance && entry.verdict != Verdict::NotJudged)
                __builtin_trap();
            const ShownRun shown = check.ShowRun(entry.label, QStringLiteral("0.000"));
            if (shown.lines.isEmpty() || shown.lines.first().text != Heading)
                __builtin_trap();
            const Printout printout = check.printout(entry, shown.data, shown.lines);
            if (printout.body.size() != shown.lines.size() + 5)
                __builtin_trap();
        }
    }
    return 0;
}
