// Variable text and date codes. The input is the text to expand, then (after a NUL) the text job
// JOB.TJB that its serial markers (%%JOB.n%%) name.
#include "core/vartext.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parts = FuzzHome::splitAtNul(FuzzHome::bytes(data, size));
    FuzzHome::put(QStringLiteral("JOB.TJB"), parts.rest);
    const QString text = QString::fromLatin1(parts.first);
    modMain::ExpandVariableText(text);
    modMain::ExpandDateCodes(text);
    modMain::ExpandEscapes(text);
    modMain::GetJobSerialText(QStringLiteral("JOB"), QStringLiteral("1"));
    QStringList lines;
    modMain::ReadJobLines(FuzzHome::path() + QStringLiteral("/JOB.TJB"), lines);
    return 0;
}
