// The history and detail files the controller sends (temp.hst, DETAIL.TXT): the text, print,
// copy and CSV forms the history windows make of them.
#include "fuzz/support/fuzzhome.h"
#include "history/history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzHome::latin1(data, size);
    History::detailCsv(text);
    History::detailText(text);
    History::historyCopyText(text);
    History::detailCopyText(text);
    History::historyPrintLines(text);
    History::detailPrintLines(text);
    for (const QString &line : text.split(QLatin1Char('\n')))
        History::detailCsvLine(line);
    return 0;
}
