// Fixture files come from the operator's folder and the controller's store. A fixture read by
// its kind, with the points after its lines, writes and reads back unchanged.
#include "fuzz/support/kindroundtrip.h"
#include "process/fixturefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzKindRoundTrip(FixtureFile::kind(), bytes);
    const FieldsAndPoints fixture = FixtureFile::withTypeRule(FixtureFile::readFields(bytes).value);
    const Result<QByteArray> written = FixtureFile::writeFields(fixture);
    if (written && FixtureFile::readFields(*written).value != fixture)
        __builtin_trap();
    // The record the job preview reads.
    (void)ReadFixture(bytes);
    return 0;
}
