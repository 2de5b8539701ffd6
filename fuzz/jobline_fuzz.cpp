// One text-job line: read, written back in the units format, and read again.
#include "fuzz/support/fuzzhome.h"
#include "textjob/jobline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = FuzzHome::latin1(data, size);
    const JobObject object = ParseJobLine(line);
    JobTextProblem(object.Text);
    const Result<QString> written = FormatJobLine(object, QStringLiteral("0.000"));
    if (written)
        ParseJobLine(*written);
    ParseJobLine(0, QStringList { line, line });
    return 0;
}
