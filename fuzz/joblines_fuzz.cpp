// The job editor's line model on arbitrary bytes: a job as loaded, then edits taken from the
// input itself (where, how much, what), each checked against a fresh count of the edited bytes.
#include "fuzz/support/fuzzhome.h"
#include "gcode/joblines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void same(const JobLines &kept)
{
    const JobLines fresh(kept.text());
    if (fresh.count() != kept.count())
        std::abort();
    for (qint32 k = 0; k < kept.count(); ++k) {
        if (fresh.start(k) != kept.start(k) || fresh.end(k) != kept.end(k))
            std::abort();
        if (kept.lineAt(kept.start(k)) != k || kept.lineAt(kept.end(k)) != k)
            std::abort();
    }
    for (qsizetype p = 0; p <= kept.size(); p += 1 + kept.size() / 16) {
        const qsizetype caret = kept.caretPosition(p);
        if (caret > 0 && caret < kept.size() && kept.text()[caret - 1] == '\r' && kept.text()[caret] == '\n')
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzHome::bytes(data, size);
    const auto [job, edits] = FuzzHome::splitAtNul(input);
    JobLines lines(job);
    same(lines);
    // Each edit: position and length bytes, then up to 7 bytes to put in.
    for (qsizetype at = 0; at + 2 < edits.size() && at < 400;) {
        const qsizetype pos = qsizetype(uchar(edits[at])) * (lines.size() + 1) / 256;
        const qsizetype length = uchar(edits[at + 1]) % 9;
        const qsizetype count = uchar(edits[at + 2]) % 8;
        const QByteArray with = edits.mid(at + 3, count);
        at += 3 + count;
        QByteArray expected = lines.text();
        const qsizetype from = std::min(pos, expected.size());
        expected.replace(from, std::min(length, expected.size() - from), with);
        lines.replace(pos, length, with);
        if (lines.text() != expected)
            std::abort();
        same(lines);
    }
    const JobLines::Change change = JobLines::difference(job, lines.text());
    QByteArray back = job;
    back.replace(change.pos, change.length, change.with);
    if (back != lines.text())
        std::abort();
    return 0;
}
