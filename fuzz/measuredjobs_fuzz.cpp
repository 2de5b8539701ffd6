// The controller's file listing filtered to the jobs that have measurement files: whatever the
// listing, every name written is a listed ".JOB" whose ".PT" and ".PT2" are listed too.
#include "core/transfers.h"
#include "fuzz/support/fuzzhome.h"
#include "production/measurementexchange.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString all = FuzzHome::put(QStringLiteral("all.lst"), FuzzHome::bytes(data, size));
    const QString tmp = FuzzHome::path() + QStringLiteral("/tmp.lst");
    const Result<bool> found = MeasurementExchange::ListMeasuredJobs(all, tmp);
    if (!found)
        return 0;
    const QStringList listed = TransferNames::readListing(all).valueOr({});
    const QStringList written = TransferNames::readListing(tmp).valueOr({});
    if (*found != !written.isEmpty())
        __builtin_trap();
    for (const QString &name : written) {
        const QString base = name.section(QLatin1Char('.'), 0, 0);
        if (!listed.contains(name) || !listed.contains(base + QStringLiteral(".PT"))
            || !listed.contains(base + QStringLiteral(".PT2")))
            __builtin_trap();
    }
    return 0;
}
