#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

class JobDocument;
class Prompts;

// A point of the job editor's drawing, in job units (Y grows downwards on the screen).
struct EditPoint
{
    float x = 0;
    float y = 0;
    bool operator==(const EditPoint &) const = default;
};

// The plane geometry of the drawing edits.
namespace EditGeometry {

// Radians, 0 <= a < 2 pi, of the vector (dx, dy) with dy taken upward.
float VectorAngle(float dx, float dy);
// True when the path p1, p2, p3 turns clockwise as seen on the screen; a straight
// continuation and a reversal count as clockwise.
bool ClockwiseTurn(EditPoint p1, EditPoint p2, EditPoint p3);
// The centre of the circle through three points and whether p1 to p3 through p2 runs
// clockwise. p1 equal to p3 gives the circle whose diameter runs from p1 to p2. Three points on
// one line fail with "Division by zero".
struct Circle
{
    EditPoint centre;
    bool clockwise = false;
};
Result<Circle> CircleFromThreePoints(EditPoint p1, EditPoint p2, EditPoint p3);
// The snap of P against R in ortho mode: vertical when the angle from R to P lies in
// (45, 135] or (225, 315], else horizontal.
EditPoint orthoSnap(EditPoint p, EditPoint r);

} // namespace EditGeometry

// What a button press on the drawing does (buttons: left 1, right 2, middle 4; shift bits:
// Shift 1, Ctrl 2, Alt 4, tested in the order Alt, Shift, Ctrl; Ctrl and Shift together count
// as Alt).
enum class MouseAction {
    None,
    OptimiseStartPoint,
    BreakArc,
    ModifyLine,
    AddRapid,
    AddFeed,
    SetPending,
    AddArc,
    CircleThroughClick, // the click is the far end of a diameter
    CircleAboutClick, // the click is the centre
    RedrawPending,
};
struct MouseDispatch
{
    MouseAction action = MouseAction::None;
    bool pick = false; // the nearest line is picked afterwards
    bool clearPending = false;
    bool operator==(const MouseDispatch &) const = default;
};
MouseDispatch dispatchMouse(bool drawMode, int button, int shift, bool pending, bool selectStartPoint);
// A pressed button's code (left 1, right 2, any other 4) and the shift bits of modifiers.
int mouseButtonCode(Qt::MouseButton button);
int mouseShiftBits(Qt::KeyboardModifiers modifiers);

// The nearest-end-point pick: fed every move of one drawing pass.
struct PickState
{
    EditPoint at;
    float nearest = 9999;
    qint32 line = 0;

    explicit PickState(EditPoint p = {})
        : at(p)
    { }
    void CheckDistance(EditPoint start, EditPoint end, qint32 lineBeingDrawn);
};

// What F1 hands to the arc dialog for the current arc line.
struct ArcDialogData
{
    EditPoint start;
    EditPoint end;
    EditPoint centre;
    QString strCmd; // "G02X" or "G03X"
};

// The edits made from the drawing and the keys on a job's text (held by its JobDocument), and
// the editor's current line. Every edit that changes the text writes lines ending CR LF with
// numbers in the units format, sets the edited line current and returns true; the caller then
// records a checkpoint. Failures are shown through prompts under the operation's name.
class GraphicEditModel
{
public:
    GraphicEditModel(Prompts &prompts, JobDocument &job);

    const QByteArray &text() const;
    JobDocument &job() { return m_job; }
    qint32 current = 0;
    bool ortho = false;
    QString unitsFormat = QStringLiteral("0.000");
    bool promptMove = true; // Settings/PromptMove is 1: ModifyLine asks first
    // The units format and PromptMove as the settings give them now.
    void readSettings();
    // The VP dialog: shown with a value, returns the new one or "" for Cancel.
    std::function<QString(const QString &)> vpDialog;

    // The pending construction point of a two-click arc.
    bool pending = false;
    EditPoint pendingPoint;

    // The end point of line n: outputs untouched when the line gives none.
    void GetPosition(qint32 n, float &x, float &y) const;

    bool AddPoint(bool feed, EditPoint p);
    bool ModifyLine(qint32 n, EditPoint p);
    // A refused click still makes line n current (returns false).
    bool BreakArc(qint32 n, EditPoint p);
    // drawingPoint: where the last drawing pass ended, for a coordinate the current line lacks.
    bool AddArc(EditPoint a, EditPoint p, EditPoint drawingPoint);
    bool AddCircle(bool clickIsCentre, EditPoint p);
    // The edit a press on the drawing at `at` makes (SetPending records the point of a two-click
    // arc); true when the text changed. drawingPoint as for AddArc. Actions that are no edit of
    // the job (None, OptimiseStartPoint, RedrawPending) change nothing.
    bool applyMouse(MouseAction action, EditPoint at, EditPoint drawingPoint);
    // selected: the text box's selected text.
    bool EditVPLine(const QByteArray &selected);

    // F2: every "W" line multiplied by factor, rounded halves to even.
    void ScaleWaits(float factor);
    // F2 as the key asks it: the multiplier typed ("Wait Multiplier", 1 offered), a text that is
    // no number refused with a warning; false when nothing was scaled.
    bool askScaleWaits();
    // Offset: every move and arc shifted by the distances typed ("X Offset", "Y Offset"); a
    // text that is no number is refused with a warning and moves nothing, as does 0, 0. The
    // current line stays.
    bool Offset(const QString &typedX, const QString &typedY);
    // F1: the current line's arc and its start point, or nothing when it is no "G02X"/"G03X"
    // line. drawingPoint stands in for a start line without "Y".
    std::optional<ArcDialogData> arcForCurrentLine(EditPoint drawingPoint) const;

private:
    QByteArray F(float v) const;
    void report(const QString &operation, const QString &description) const;
    EditPoint currentEndPoint(EditPoint missing) const;
    // JobText::SetGcodeLine on the job's text; false when line n has no successor.
    bool setLine(qint32 n, QByteArrayView replacement);

    Prompts &m_prompts;
    JobDocument &m_job;
};

// The Offset command's lines.
namespace JobOffset {

struct ParsedMove
{
    float x = 0;
    float y = 0;
    bool feed = true;
    float i = -9999;
    float j = -9999;
    bool clockwise = true;
    float z = 0;
    bool hasZ = false;
};

// True for a line beginning "G00X", "G01X", "G02X" or "G03X" (exact case) that reads; false
// for any other line; a failure for a move without "Y" or an arc without "I" or "J".
Result<bool> ParseMoveLine(QByteArrayView line, ParsedMove &move);
QByteArray FormatMoveLine(const ParsedMove &move, const QString &format);
// Every move and arc shifted by (dx, dy); every line ends CR LF. A line that cannot be read
// fails as "OffsetFile() #" line number, a blank and why.
Result<QByteArray> OffsetFile(QByteArrayView text, float dx, float dy, const QString &format);
// The "Offset by object" distances for the current line: minus its end point, minus an arc's
// centre, or "0", "0".
std::pair<QString, QString> objectOffset(QByteArrayView text, qint32 current, const QString &format);

} // namespace JobOffset
