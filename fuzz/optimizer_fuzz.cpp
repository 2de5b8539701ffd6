// The optimiser on arbitrary bytes: no crash or hang, and the fast search writes exactly what
// the plain scan writes, with or without linked end points.
#include "gcode/optimizer.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 20000)
        return 0; // the plain scan is quadratic
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool endpoints : { false, true }) {
        Optimizer::Options options;
        options.useEndpoints = endpoints;
        const Result<Optimizer::Outcome> fast = Optimizer::optimize(text, options);
        options.plainScan = true;
        const Result<Optimizer::Outcome> plain = Optimizer::optimize(text, options);
        if (fast.ok() != plain.ok())
            std::abort();
        if (fast.ok() && fast->target != plain->target)
            std::abort();
    }
    return 0;
}
