// The pressure profile's declared readers and writers: its header lines and its point table each
// write what they read and read it back unchanged; then the profile's reader and the table steps
// that follow a read, whose written file reads back as the same table.
#include "process/pressurefile.h"

#include "core/textfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const Loaded<QStringList> header = PressureFile::kind().read(bytes);
    const Result<QByteArray> headerWritten = PressureFile::kind().write(header.value);
    if (!headerWritten || PressureFile::kind().read(*headerWritten).value != header.value)
        __builtin_trap();

    const Loaded<TableRows> rows = PressureFile::points().readLines(SplitTextLines(bytes));
    const Result<QByteArray> rowsWritten = PressureFile::points().write(rows.value);
    if (!rows.ok() || !rowsWritten || PressureFile::points().read(*rowsWritten).value != rows.value)
        __builtin_trap();

    PressureProfile profile = PressureFile::read(bytes, PressureProfile::newProfile());
    profile.adjustAll(QStringLiteral("-2"));
    profile.sortByTime();
    profile.deletePoint(0);
    const Result<QByteArray> written = PressureFile::write(profile);
    if (written) {
        // What was written reads back as the same table.
        const PressureProfile again = PressureFile::read(*written, {});
        if (PressureFile::write(again).valueOr({}) != *written)
            __builtin_trap();
    }
    return 0;
}
