// The pallet kind's reader and writer, and the points that follow a custom pallet's lines: a
// pallet read writes and reads back unchanged.
#include "fuzz/support/kindroundtrip.h"
#include "process/palletfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzKindRoundTrip(PalletFile::kind(), bytes);
    const Loaded<FieldsAndPoints> pallet = PalletFile::readFields(bytes);
    const Result<QByteArray> written = PalletFile::writeFields(pallet.value);
    if (written && PalletFile::readFields(*written).value != pallet.value)
        __builtin_trap();
    return 0;
}
