// DSSUM.TXT, the data server's access summary: any bytes shown, and counted once more under an
// address and job taken from the input (after a NUL); the count then reads back.
#include "dataserver/dssummary.h"
#include "fuzz/support/fuzzhome.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzHome::Parts parts = FuzzHome::splitAtNul(FuzzHome::bytes(data, size));
    DsSummary::viewOf(parts.first);
    const QString job = QString::fromLatin1(parts.rest).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QByteArray once = DsSummary::updated(parts.first, QStringLiteral("10.0.0.1"), job);
    const QByteArray twice = DsSummary::updated(once, QStringLiteral("10.0.0.1"), job);
    DsSummary::viewOf(twice);
    if (twice.size() < once.size() - 1)
        std::abort();
    return 0;
}
