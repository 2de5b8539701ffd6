// fiximport.csv, which the drawing import writes and the point lists of custom fixtures and
// pallets read back: never more points than a list holds.
#include "fuzz/support/fuzzhome.h"
#include "process/pointimport.h"
#include "process/pointpath.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Result<QStringList> points = PointImport::readImportedPoints(FuzzHome::bytes(data, size));
    if (points && points->size() > PointPaths::MaxPoints)
        std::abort();
    return 0;
}
