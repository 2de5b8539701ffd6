#pragma once

#include "core/canvas.h"
#include "textjob/drawnlines.h"
#include "textjob/runcone.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <QLineF>
#include <QList>

#include <algorithm>
#include <vector>

// The job preview's drawing primitives in job units (y down, angles counter-clockwise as
// seen): the pen with its position, strokes and travel, arcs, reference crosses, the clone
// replicas of a Clone fixture and the pick of the nearest drawn point. It maps job units onto
// the canvas's pixels with one square scale.
//
// Runs of strokes of a pixel or two that go on nearly straight are joined before they reach the
// canvas (strokes of some length are drawn as they are), and a line whose ends fall on the same pixels as one already
// drawn with the same pen is left out, so a G-code job of many thousand tiny moves costs what its visible lines cost;
// every stroke is still offered to the pick whole.
class PreviewPen
{
public:
    struct Clone
    {
        int cols = 0;
        int rows = 0;
        float colDist = 0;
        float rowDist = 0;
        quint32 rgb = 0;
    };

    // Starts drawing onto canvas with the top-left job point at pixel (0, 0) and scale pixels
    // a job unit. No clone replicas until setClone.
    void begin(Canvas *canvas, QPointF topLeft, double scale, QSizeF pixels);
    // Starts a pen that draws nothing and only records what it would send, mapping as drawing
    // maps (its scale, line width and travel): so that a stretch's lines can be worked out on
    // another thread. No clone replicas, no picking; the pen stands at no run.
    void beginRecordingLike(const PreviewPen &drawing);
    // Sends what is pending to the canvas; call before the canvas is used otherwise.
    void flush();
    void end();

    void setLineWidth(int pixels) { m_lineWidth = pixels; }
    int lineWidth() const { return m_lineWidth; }
    void setTravel(bool shown, quint32 rgb)
    {
        m_travelShown = shown;
        m_travelRgb = rgb;
    }
    void setClone(const Clone &clone) { m_clone = clone; }
    void clearClone() { m_clone = Clone(); }

    // The pen position survives redraws.
    QPointF position() const { return m_pos; }
    void setPosition(QPointF p) { m_pos = p; }

    void MovePen(float x, float y, quint32 rgb, bool penDown);
    void moveArc(float endX, float endY, float centreX, float centreY, quint32 rgb, bool clockwise);
    void DrawReferenceMark(quint32 rgb, float x, float y, float halfLength);
    void TrackNearestPoint(float x1, float y1, float x2, float y2);

    // Straight onto the canvas: not tracked, not replicated, the pen stays where it is.
    void plainLine(QPointF a, QPointF b, quint32 rgb, int width);
    void circle(QPointF centre, float radius, quint32 rgb, int width);
    void fillRect(QPointF a, QPointF b, quint32 rgb);
    void image(const QRectF &jobRect, const QImage &img);
    void fillPixels(const QRectF &pixelRect, quint32 rgb);
    // Text with its top-left corner where the last drawn line ended.
    void textAtLastLine(const QString &text, quint32 rgb);

    // Picking: while on, every tracked point is measured against the click.
    void startPick(QPointF click);
    void stopPick() { m_picking = false; }
    bool picking() const { return m_picking; }
    void setCurrentLine(int line) { m_currentLine = line; }
    int bestLine() const { return m_bestLine; }
    float bestDistance() const { return m_bestDistance; }

    QPointF toPixel(QPointF job) const
    {
        return QPointF((job.x() - m_topLeft.x()) * m_scale, (job.y() - m_topLeft.y()) * m_scale);
    }
    QPointF toJob(QPointF pixel) const
    {
        return QPointF(pixel.x() / m_scale + m_topLeft.x(), pixel.y() / m_scale + m_topLeft.y());
    }
    double scale() const { return m_scale; }
    // The job point at pixel (0, 0). A pen that records may be moved to another, so that it
    // records lines in pixels from where that point lies.
    QPointF topLeft() const { return m_topLeft; }
    void setTopLeft(QPointF topLeft) { m_topLeft = topLeft; }

    // The lines a stretch of drawing sent on, before clone copies, so that the same stretch can
    // be sent again without walking its moves.
    struct Recorded
    {
        bool travel = false;
        quint32 rgb = 0;
        QPointF a;
        QPointF b;
    };
    void startRecording(QList<Recorded> *into) { m_recording = into; }
    void stopRecording() { m_recording = nullptr; }
    // What sending a list of recorded lines adds to the steps (startSteps) besides the lines
    // themselves: the questions their clone copies ask, the pens they use, where the last of them
    // ended. Kept beside the lines, so that they go into the steps again for the cost of copying
    // them; it holds for the mapping, width and clone fixture it was found with.
    struct Tally
    {
        bool found = false;
        int lineWidth = 0;
        Clone clone;
        double scale = 0;
        QSizeF pixels;
        size_t questions = 0;
        std::vector<quint64> pens; // in the order of their first use
        bool drew = false; // a stroke was among the lines: lastDrawnEnd is where the last ended
        QPointF lastDrawnEnd;
    };
    // Sends the pending run on, then the lines. tally: found here (or used) when given.
    void replay(const QList<Recorded> &lines, Tally *tally = nullptr);
    // Starts a pen that only finds tallies, mapping and replicating as drawing does: so that they
    // can be found on another thread, beside the recording.
    void beginTallyingLike(const PreviewPen &drawing);
    Tally tally(const QList<Recorded> &lines);

    // Where the pen stands and the run of short strokes it has not drawn yet: with the mapping and
    // the travel switch, all that the lines of a stretch of moves depend on besides the moves.
    struct State
    {
        QPointF pos;
        int runKind = 0;
        quint32 runRgb = 0;
        QPointF runStart;
        QPointF runEnd;
        bool coneSet = false;
        double coneTheta = 0;
        double coneLo = 0;
        double coneHi = 0;
    };
    State state() const;
    // How near an edge of its cone a point of a run must come for the run test to work out the
    // angles: for tests, which set it wide to see the angles decide everywhere.
    static void setConeMarginForTest(double margin);
    // Appends the state, the mapping and the travel switch to key, bit for bit.
    void addStateTo(QByteArray &key) const;
    // A recorded stretch sent again as it went the first time (from the same state), leaving the
    // pen in after, as that stretch left it.
    void resend(const QList<Recorded> &lines, const State &after, Tally *tally = nullptr);

    // A stretch of drawing sent onto a canvas of its own (a layer), so that a later redraw can
    // reuse its pixels. The pen goes on onto canvas from where it stands; the clone copies still
    // waiting go to the canvas they were drawn for first.
    void switchCanvas(Canvas *canvas);
    // All that the lines a stretch sends depend on besides the moves and the lines drawn before.
    struct Stretch
    {
        State state;
        QPointF lastDrawnEnd;
    };
    Stretch stretch() const { return { state(), m_lastDrawnEnd }; }
    void setStretch(const Stretch &s);
    // Appends the stretch's state (as addStateTo, and where the last line drawn ended) to key.
    void addStretchTo(QByteArray &key) const;

    // What a stretch asked of the lines already drawn, and every answer it got (see DrawnLines).
    using Touches = DrawnLines::Touches;
    using Answers = DrawnLines::Answers;
    // Notes every question asked of the tables from now until takeTouches.
    void startTouches() { m_lines.startTouches(); }
    Touches takeTouches() { return m_lines.takeTouches(); }
    // Whether the tables give every first question of the stretch the answer they gave then.
    bool touchesHold(const Touches &touches) const { return m_lines.touchesHold(touches); }
    // Leaves the tables as the stretch left them, without sending its lines.
    void applyTouches(const Touches &touches) { m_lines.applyTouches(touches); }
    // How many questions were asked since startTouches.
    size_t touchCount() const { return m_lines.touchCount(); }
    // Gives every first question of the stretch the answer the tables give it now, and leaves
    // them as the stretch left them.
    void answerTouches(Touches &touches) { m_lines.answerTouches(touches); }

    // A stretch of drawing worked out here and sent to a canvas elsewhere: the lines the pen sends
    // on and the other things it draws, in order, before clone copies and lines drawn already are
    // looked at. A stretch is worked out from where the pen stands, in the order of the objects;
    // it may then be sent on another thread, while other stretches are sent on others.
    enum class Kind { None, Stroke, Travel };
    struct Steps
    {
        struct Step
        {
            QPointF a;
            QPointF b;
            quint32 rgb = 0;
            quint32 kind = 0; // a line's kind; Other: rgb is the index into others; Kept: into kept
        };
        // Past the pen's own kinds of line.
        static constexpr quint32 OtherStep = 3;
        static constexpr quint32 KeptStep = 4;
        struct Other
        {
            enum What { Mark, Circle, PlainLine, FillRect, FillPixels, Image, Text } what = Mark;
            quint32 rgb = 0;
            int width = 0;
            QPointF a;
            QPointF b;
            double value = 0;
            QImage image;
            QString text;
        };
        std::vector<Step> steps;
        std::vector<Other> others;
        // Kept lines sent as they are, each list in one step: shared, not copied.
        std::vector<QList<Recorded>> kept;
        // The questions they ask of the lines already drawn.
        size_t questions = 0;
    };
    // From now until stopSteps the pen draws nothing: it adds what it would send on to steps.
    void startSteps(Steps *into) { m_steps = into; }
    void stopSteps() { m_steps = nullptr; }
    // Starts a pen drawing as drawing draws (mapping, widths, travel, clone fixture, pens) onto
    // canvas, with no line drawn yet, at a stretch that begins where lastDrawnEnd says. A pen that
    // will be given its answers (answerWith) needs no tables: asking is false. An asking pen only
    // asks: the lines it finds new go no further.
    // pens: the drawing pen's as pens() gave them, while it may add others on another thread.
    void beginLike(const PreviewPen &drawing, const QList<quint64> &pens, Canvas *canvas, QPointF lastDrawnEnd,
        bool asking = true);
    QList<quint64> pens() const { return m_lines.pens(); }

    // From now until takeAnswers every answer is noted (with touches noted too).
    void startAnswers() { m_lines.startAnswers(); }
    Answers takeAnswers() { return m_lines.takeAnswers(); }
    // From now on questions are not asked of the tables: they get these answers, in turn.
    void answerWith(const Answers *answers) { m_lines.answerWith(answers); }
    // Sends a stretch worked out by startSteps from where the last line drawn before it ended;
    // the copies still waiting go on at the end. The pen is left where it stands.
    void send(const Steps &steps, QPointF lastDrawnEnd);

    // The pixels lines can set (the clone copies waiting to be sent), from the least coordinates to
    // the greatest.
    struct Reach
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        bool apartFrom(const Reach &o) const
        {
            return right < o.left || o.right < left || bottom < o.top || o.bottom < top;
        }
        void add(const Reach &o)
        {
            left = std::min(left, o.left);
            top = std::min(top, o.top);
            right = std::max(right, o.right);
            bottom = std::max(bottom, o.bottom);
        }
    };

private:
    // The mapping, the line width and the travel of drawing; no pick.
    void mapLike(const PreviewPen &drawing);
    void setState(const State &s);
    // No run pending, and nothing of the last one left: only the position stays.
    void clearRun();
    void segment(Kind kind, QPointF from, QPointF to, quint32 rgb);
    void emitLine(Kind kind, QPointF a, QPointF b, quint32 rgb);
    void usePen(quint32 rgb, int width);
    // The clone cells a stroke from a to b is copied to, on the canvas: [i0, i1] x [j0, j1]; none
    // when there is no fixture.
    bool cloneCells(QPointF a, QPointF b, int &i0, int &i1, int &j0, int &j1) const;
    // A line as startSteps adds it.
    void addStep(Kind kind, QPointF a, QPointF b, quint32 rgb);
    // Sends recorded lines, into the steps from tally when it holds; otherwise finds it as they go.
    void sendRecorded(const QList<Recorded> &lines, Tally *tally);
    bool tallyHolds(const Tally &tally) const;
    // A pen's table made, noted in the tally being found.
    void usesPen(quint32 rgb, int width);
    void addOther(Steps::Other other);
    // A line, and a clone copy of one, unless the tables hold it (or only ask): the question in
    // the caller, the drawing apart.
    void drawLine(QPointF a, QPointF b, quint32 rgb, int width)
    {
        if (!m_lines.drawnAlready(a, b, rgb, width) && !m_lines.asking())
            paintLine(a, b, rgb, width);
    }
    void drawCopy(QPointF a, QPointF b, int cellX, int cellY)
    {
        if (!m_lines.drawnAlready(a, b, m_clone.rgb, m_lineWidth) && !m_lines.asking())
            waitCopy(a, b, cellX, cellY);
    }
    void paintLine(QPointF a, QPointF b, quint32 rgb, int width);
    void waitCopy(QPointF a, QPointF b, int cellX, int cellY);
    void drawCopies();

    Canvas *m_canvas = nullptr;
    bool m_recordOnly = false;
    QPointF m_topLeft;
    double m_scale = 1;
    QSizeF m_pixels;
    int m_lineWidth = 2;
    bool m_travelShown = true;
    quint32 m_travelRgb = 0x00ff00;
    Clone m_clone;
    QPointF m_pos;

    // The run of short strokes not yet drawn, in pixels.
    Kind m_runKind = Kind::None;
    quint32 m_runRgb = 0;
    QPointF m_runStart;
    QPointF m_runEnd;
    QPointF m_lastDrawnEnd;
    // The directions from the run's start that keep every point of the run on the line.
    RunCone m_cone;

    // The lines drawn in this redraw, by pen.
    DrawnLines m_lines;

    QList<Recorded> *m_recording = nullptr;
    Steps *m_steps = nullptr;
    Tally *m_tally = nullptr;
    // Finding tallies alone: no steps kept, no tables made.
    bool m_tallyOnly = false;

    // The clone copies wait and go to the canvas together, in the fixture colour, so that the
    // pen does not change twice for every line. Lines of one opaque pen may go in any order; a
    // line of another pen that comes while copies wait may go before them only where it is
    // apart from all of them, so each clone cell keeps the area its waiting copies can reach,
    // and a line that can reach into one sends the copies first. The picture stays the one of
    // drawing each line when it comes.
    struct WaitingCell
    {
        int x = 0;
        int y = 0;
        Reach reach;
    };
    std::vector<WaitingCell> m_waitingCells;
    std::vector<QLineF> m_copies;
    quint32 m_copiesRgb = 0;
    int m_copiesWidth = 0;

    bool m_penSet = false;
    quint32 m_penRgb = 0;
    int m_penWidth = 0;

    bool m_picking = false;
    QPointF m_click;
    float m_bestDistance = 9999;
    int m_bestLine = 0;
    int m_currentLine = 0;
};
