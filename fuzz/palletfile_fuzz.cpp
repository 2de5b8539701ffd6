// The pallet file reader; a pallet it read writes and reads back unchanged, as a record and as
// the fields the window holds.
#include "process/palletfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded<PalletRecord> pallet = PalletFile::read(bytes);
    const Result<QByteArray> written = PalletFile::write(pallet.value);
    if (written && PalletFile::write(PalletFile::read(*written).value).valueOr({}) != *written)
        __builtin_trap();
    const Result<QByteArray> fields = PalletFile::writeFields(PalletFile::readFields(bytes).value);
    if (fields && PalletFile::writeFields(PalletFile::readFields(*fields).value).valueOr({}) != *fields)
        __builtin_trap();
    return 0;
}
