// The job editor's readers on arbitrary bytes: a loaded job's lines and their display form, the
// drawing edits and the offset on it, the undo history file, and the controller's
// jog-and-teach lines. No crash, no hang, every byte kept where the editor keeps it.
#include "core/prompts.h"
#include "fuzz/support/fuzzhome.h"
#include "gcode/checkpointfile.h"
#include "gcode/graphicedit.h"
#include "gcode/jobdocument.h"
#include "gcode/jobtext.h"
#include "gcode/teachreceiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHome::path();
    const QByteArray text = FuzzHome::bytes(data, size);

    // The text box shows every job exactly as its bytes are.
    if (JobText::fromDisplay(JobText::toDisplay(text)) != text)
        std::abort();
    const qint32 count = JobText::lineCount(text);
    for (qint32 n = 1; n <= std::min<qint32>(count, 8); ++n) {
        QByteArray copy = text;
        JobText::SetGcodeLine(copy, n, JobText::GetGcodeLine(text, n));
        if (copy != text)
            std::abort();
    }

    SilentPrompts prompts;
    JobDocument job(prompts);
    GraphicEditModel model(prompts, job);
    model.vpDialog = [](const QString &) { return QStringLiteral("50"); };
    for (qint32 current : { 0, 1, 2, count }) {
        job.setBytes(text);
        model.current = current;
        model.AddPoint(true, { 1, 2 });
        model.current = current;
        model.ModifyLine(current, { 3, 4 });
        model.BreakArc(current, { 0.5f, -0.5f });
        model.AddArc({ 1, -1 }, { 2, 0 }, {});
        model.AddCircle(false, { 1, 0 });
        model.EditVPLine(text.left(8));
        model.ScaleWaits(1.5f);
        model.arcForCurrentLine({});
        JobOffset::objectOffset(text, current, QStringLiteral("0.000"));
    }
    JobOffset::OffsetFile(text, 1.5f, -2, QStringLiteral("0.000"));

    // A history file as it may be found.
    for (const CheckpointFile::Block &b : CheckpointFile::parse(text))
        if (CheckpointFile::parse(CheckpointFile::format(b)).value(0).text.size() > b.text.size())
            std::abort();

    TeachStream::read(text);
    return 0;
}
