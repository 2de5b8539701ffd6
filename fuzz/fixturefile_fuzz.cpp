// Fixture files come from the operator's folder and the controller's store. A fixture read
// through its field table writes and reads back unchanged.
#include "process/fixturefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FixtureLoad load = ReadFixture(bytes);
    const Result<QByteArray> out = WriteFixture(load.record);
    (void)out;
    const Result<QByteArray> fields = FixtureFile::writeFields(FixtureFile::readFields(bytes).value);
    if (fields && FixtureFile::writeFields(FixtureFile::readFields(*fields).value).valueOr({}) != *fields)
        __builtin_trap();
    return 0;
}
