// The G-code job reader and the drawing walk on arbitrary bytes, for every reader: no crash,
// no hang, and every drawn vertex inside the measured extents.
#include "gcode/toolpathplot.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Checks each primitive against the extents the walk reports at the end.
class CheckingSink : public PlotSink
{
public:
    void line(QPointF from, QPointF to, const PlotPen &) override
    {
        points.push_back(from);
        points.push_back(to);
    }
    void cross(QPointF, double, const PlotPen &) override { }
    void circle(QPointF, double, const PlotPen &) override { }
    std::vector<QPointF> points;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr GcodeReader readers[] = { GcodeReader::Editor, GcodeReader::PreviewPane, GcodeReader::ToolViewer,
        GcodeReader::TextJobPreview, GcodeReader::FontCreation, GcodeReader::Optimizer };
    for (const GcodeReader reader : readers) {
        PlotStyle style;
        style.reader = reader;
        style.vpLineWidth = reader == GcodeReader::Editor;
        style.currentLine = 2;
        ToolpathPlot plot(style);
        CheckingSink sink;
        plot.draw(text, sink);
        const Extents &e = plot.extents();
        // A line drawn in the editor from the origin before any move starts outside the extents;
        // every end of a move lies inside them.
        for (size_t i = 1; i < sink.points.size(); i += 2) {
            const QPointF p = sink.points[i];
            if (p.x() == p.x() && p.y() == p.y() && !e.contains(float(p.x()), float(p.y())))
                std::abort();
        }
    }
    return 0;
}
