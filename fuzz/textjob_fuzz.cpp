// The text-job file (.TJB): read from bytes and from disk, written back.
#include "fuzz/support/fuzzhome.h"
#include "textjob/textjob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzHome::bytes(data, size);
    const TjbContent content = ReadTjb(bytes);
    WriteTjb(content.comment, content.lines);
    FuzzHome::put(QStringLiteral("FUZZ.TJB"), bytes);
    TextJob job;
    if (job.LoadTjbFile(QStringLiteral("FUZZ.TJB"))) {
        for (int i = 0; i < job.iJobLineCount(); ++i)
            job.GetJobObject(i);
    }
    return 0;
}
