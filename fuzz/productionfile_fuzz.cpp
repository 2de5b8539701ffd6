// Production files come from the operator's folder and from the controller (DEFAULT.PRD):
// the reader and writer of the file's declared columns, read, written and read again.
#include "production/productionfile.h"

#include "core/textfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Every line reads as one product with a field for each declared column.
    const QList<ProductRecord> records = ProductionFile::read(bytes);
    for (const ProductRecord &r : records) {
        if (r.fields().size() != ProductionFile::table().columnCount())
            std::abort();
    }
    for (const QString &line : SplitTextLines(bytes)) {
        (void)ProductionFile::lineName(line);
        (void)ProductionFile::lineLookup(line);
    }
    // What the editor read and may write back must read back the same.
    const Result<QByteArray> out = ProductionFile::write(records);
    if (out) {
        QList<ProductRecord> kept;
        for (const ProductRecord &r : records) {
            if (!r.isEmpty())
                kept << r;
        }
        if (ProductionFile::read(*out) != kept)
            std::abort();
    }
    return 0;
}
