// A job file (or the text a window holds) read and split on other threads while it is drawn, on
// arbitrary bytes: it draws
// what reading it line by line draws, to the bit, with the same line count and outcome. So does
// the measuring walk that shares the file out among threads into a recording.
#include "fuzz/support/fuzzhome.h"
#include "gcode/plotrecording.h"
#include "gcode/toolpathplot.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class BitSink : public PlotSink
{
public:
    void line(QPointF from, QPointF to, const PlotPen &pen) override { add({ from, to }, pen); }
    void cross(QPointF at, double half, const PlotPen &pen) override { add({ at, QPointF(half, 1) }, pen); }
    void circle(QPointF centre, double radius, const PlotPen &pen) override
    {
        add({ centre, QPointF(radius, 2) }, pen);
    }
    std::vector<quint64> bits;

private:
    void add(std::initializer_list<QPointF> points, const PlotPen &pen)
    {
        bits.push_back(quint64(pen.rgb) << 32 | quint32(pen.width));
        for (const QPointF p : points) {
            bits.push_back(std::bit_cast<quint64>(p.x()));
            bits.push_back(std::bit_cast<quint64>(p.y()));
        }
    }
};

struct Walk
{
    std::vector<quint64> bits;
    bool ok = true;
    QString error;
    int lines = 0;
};

enum class How { LineByLine, ReadAhead, Recorded };

Walk walk(const QString &path, GcodeReader reader, How how, int batchLines)
{
    PlotStyle style;
    style.reader = reader;
    style.vpLineWidth = reader == GcodeReader::Editor;
    style.currentLine = 3;
    ToolpathPlot plot(style);
    plot.setReadAhead(how == How::LineByLine ? qint64(1) << 62 : 0, batchLines);
    BitSink sink;
    Status s;
    if (how == How::Recorded) {
        PlotRecording recording(64);
        s = plot.recordFile(path, recording);
        recording.replayInto(sink);
    } else {
        s = plot.drawFile(path, sink);
    }
    return { std::move(sink.bits), s.ok(), s.error(), plot.lineCount() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzHome::put(QStringLiteral("FUZZ.JOB"), FuzzHome::bytes(data, size));
    // Small batches, so that a short input crosses many of their borders.
    const int batchLines = 1 + int(size % 7);
    for (const GcodeReader reader : { GcodeReader::ToolViewer, GcodeReader::Optimizer, GcodeReader::Editor }) {
        const Walk serial = walk(path, reader, How::LineByLine, batchLines);
        for (const How how : { How::ReadAhead, How::Recorded }) {
            // The shared-out walk depends on the reader only through the tool's colour, which
            // the tool viewer's reader alone draws: the others would repeat it, at the cost of
            // its threads.
            if (how == How::Recorded && reader != GcodeReader::ToolViewer)
                continue;
            const Walk other = walk(path, reader, how, batchLines);
            if (serial.ok != other.ok || serial.error != other.error || serial.lines != other.lines
                || serial.bits != other.bits)
                std::abort();
        }
    }
    return 0;
}
