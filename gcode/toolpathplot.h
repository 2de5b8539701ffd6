#pragma once

#include "core/result.h"
#include "gcode/gcodedialect.h"
#include "gcode/plotscale.h"
#include "gcode/plotsink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace JobFile {
class LineReader;
}
class PlotRecording;

// How one view draws a job: the reader it uses, its colours and widths, and its switches.
struct PlotStyle
{
    GcodeReader reader = GcodeReader::ToolViewer;
    quint32 drawColour = 0; // feed moves and arcs (Color0)
    quint32 selectedColour = 0; // everything the editor's current line draws (Color1)
    quint32 moveColour = 0; // tool-up moves and the editor's marks (Color2)
    quint32 background = 0xffffff; // the surface, and tools that are not shown (Color4)
    bool showMoves = true; // tool-up moves drawn
    int lineWidth = 2; // feed width (LineWidth), when not taken from VP

    // The job editor.
    bool vpLineWidth = false; // feed width follows VP lines
    QString widthBox = QStringLiteral("10"); // the width at VP 100
    float referenceLength = 0.02f; // half length of a cross's arms
    int currentLine = 0; // the line drawn selected (0: none)

    // The tool viewer.
    int selectedTool = 1;
    bool showAllTools = true;

    // The colours, width and reference length of the settings file, for reader.
    static PlotStyle fromSettings(GcodeReader reader);
};

// The tool viewer's colours, entry n - 1 for tool n (0xRRGGBB).
inline constexpr std::array<quint32, 16> ToolColours = {
    0xff0000,
    0xffff00,
    0x00ff00,
    0x00ffff,
    0x0000ff,
    0xff00ff,
    0xffffff,
    0xc0c0c0,
    0xc00000,
    0xc0c000,
    0x007f00,
    0x00c0c0,
    0x0000c0,
    0xc000c0,
    0xe0e0e0,
    0x000000,
};

// The one walk of every G-code view: a pen that starts at the origin, draws each move from the
// current point to its end, draws arcs as polylines of one-degree steps, and records the
// extents of every point it visits (tool-up moves too, drawn or not).
class ToolpathPlot
{
public:
    explicit ToolpathPlot(PlotStyle style = {});

    // Called after every line read, with its number (from 1); false stops the walk there.
    std::function<bool(int line, const GcodeState &state)> afterLine;
    // Called with the start and end of every straight move and arc before it is drawn.
    std::function<void(QPointF from, QPointF to, int line)> checkDistance;

    // Walks a job held as text, split as the reader splits (the editor and the preview pane at
    // CR LF, the piece after the last one unread; the others at CR, every line read). Starts
    // from the reset state. A line that cannot be read ends the walk with its failure; what
    // was drawn before stays.
    Status draw(QByteArrayView text, PlotSink &sink);
    // The same for a file, read line by line in blocks by the readers that take a file that way.
    Status drawFile(const QString &path, PlotSink &sink);

    // drawFile into a recording. A large job walked by a reader other than the editor's, with no
    // callbacks, is walked on several threads at once, a batch of lines each: the recording, the
    // state, the extents, the line count and the outcome are those of drawFile.
    Status recordFile(const QString &path, PlotRecording &recording);

    // Jobs of at least fromBytes are read and split on other threads, batchLines lines at a
    // time, while this one draws; what is drawn is the same.
    void setReadAhead(qint64 fromBytes, int batchLines = 2048)
    {
        m_readAheadFrom = fromBytes;
        m_readAheadLines = std::max(1, batchLines);
    }

    // Keeps the lines of the last text walked by draw(), read, so that the next walk of an edited
    // text reads again only the lines the edit changed (the readers that split at CR LF). What
    // is drawn is the same.
    void keepReadLines(bool keep)
    {
        m_keepsLines = keep;
        m_kept = {};
    }

    // Back to the start values: pen at (0, 0), extents largest 0 and smallest 99999, VP 100,
    // tool 1, outputs off, speeds 0.
    void reset();
    // One line more, as the walk reads it (counted; the extents grow).
    Status drawLine(QByteArrayView line, PlotSink &sink);

    const Extents &extents() const { return m_extents; }
    const GcodeState &state() const { return m_state; }
    int lineCount() const { return m_line; }
    int feedWidth() const { return m_feedWidth; }
    const PlotStyle &style() const { return m_style; }
    PlotStyle &style() { return m_style; }

    // The editor's feed width: with VP line widths, the width box times 100 divided by vp,
    // rounded (halves to even); else LineWidth. Never less than 1. Fails for a width box that
    // is no number, a product beyond 16 bits or a VP of 0.
    static Result<int> lineWidthFor(const PlotStyle &style, qint16 vp);

private:
    Status startWidth() const;
    // Brings the kept lines up to text, reading only what differs from the text kept.
    void readChanged(QByteArrayView text);
    Status drawKept(PlotSink &sink);
    // Draws lines read, in turn, and counts the line after them when failure tells it could not be
    // read. True when the walk ends there (a line failed or afterLine stopped it), with outcome.
    bool drawRead(const std::vector<GcodeLine> &lines, const Status &failure, PlotSink &sink, Status &outcome);
    template <typename Lines> Status drawReadAhead(Lines &lines, PlotSink &sink);
    Status recordReadAhead(JobFile::LineReader &lines, PlotRecording &recording);
    Status drawParsed(const GcodeLine &line, PlotSink &sink);
    Status step(const GcodeStep &s, PlotSink &sink);
    Status moveTo(QPointF from, QPointF to, bool feed, bool selected, PlotSink &sink);
    Status arcTo(const GcodeStep &s, bool selected, PlotSink &sink);
    Result<PlotPen> feedPen(bool selected) const;
    void visit(float x, float y) { m_extents.add(x, y); }

    PlotStyle m_style;
    GcodeState m_state;
    Extents m_extents;
    int m_line = 0;
    int m_feedWidth = 1;
    qint64 m_readAheadFrom = 256 * 1024;
    int m_readAheadLines = 2048;
    std::vector<float> m_arcAngles; // kept between arcs, so that an arc costs no allocation

    // The lines of the last text walked, read, while keepReadLines is on.
    struct KeptLines
    {
        QByteArray text;
        std::vector<qsizetype> starts; // of each line read, in text
        std::vector<qsizetype> ends; // after each one's CR LF
        std::vector<GcodeLine> lines; // each line before the first one that cannot be read
        Status failure; // of the line after them, when there is one
        GcodeReader reader = GcodeReader::Editor;
    };
    bool m_keepsLines = false;
    KeptLines m_kept;
};
