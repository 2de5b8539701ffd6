// The pressure profile reader and the table steps that follow a read.
#include "process/pressurefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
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
