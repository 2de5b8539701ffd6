// The setup file reader; a record it read writes and reads back unchanged, and so do the
// values its kind reads.
#include "fuzz/support/kindroundtrip.h"
#include "setup/setupfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzKindRoundTrip(SetupFile::kind(), bytes, false);
    const Loaded<SetupRecord> record = SetupFile::read(bytes, SetupRecord::initial());
    const Result<QByteArray> written = SetupFile::write(record.value);
    if (!written)
        return 0; // a program-line text with a comma cannot survive the format
    const Loaded<SetupRecord> again = SetupFile::read(*written, SetupRecord::initial());
    if (again.ok() && SetupFile::write(again.value).valueOr({}) != *written)
        __builtin_trap();
    SetupFile::probeToleranceLine(bytes);
    return 0;
}
