#pragma once

#include "gcode/strokefont.h"
#include "symbols/fontwalk.h"

#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Canvas;
class Prompts;

// The centre of the circle through three points and whether the path from the first through
// the second to the third turns clockwise on the screen (y down); nothing when the points lie
// on one line or two of them coincide.
namespace FontArcs {
struct Circle
{
    double cx = 0;
    double cy = 0;
    bool clockwise = false;
};
std::optional<Circle> CircleFromThreePoints(QPointF p1, QPointF p2, QPointF p3);
bool ClockwiseTurn(QPointF p1, QPointF p2, QPointF p3);
} // namespace FontArcs

namespace FontArcs {
// The chords of the arc about (cx, cy) from (x, y) to (x3, y3), one every 20 degrees from the
// start angle itself, then the last one to (x3, y3), each "x1,y1,x2,y2;" in unitsFormat.
// (x, y) is moved along the walk.
QString RenderArc(
    float &x, float &y, float x3, float y3, float cx, float cy, bool clockwise, const QString &unitsFormat);
} // namespace FontArcs

// The values the editor's boxes hold; the drawing and the snapping read them as the window's
// text boxes give them.
struct FontEditSettings
{
    QString gridW = QStringLiteral("29");
    QString gridH = QStringLiteral("41");
    QString spacing = QStringLiteral(".025");
    QString refW = QStringLiteral(".8");
    QString refH = QStringLiteral(".6");
    bool drawGrid = true;
    int lineWidth = 5;
    // The six swatches, 0xRRGGBB: segments, background, reference lines, grid, traced glyph,
    // outline and markers.
    std::array<quint32, 6> colours { 0x000000, 0xffffff, 0x00ff00, 0x00ffff, 0x808080, 0xff0000 };
};

// The keys held at a press.
enum class FontEditKeys { None, Shift, Ctrl, Alt };

// The stroke-font editor without its window: the font under edit, the current character, the
// pending points of a segment or an arc, and how a press on the cell changes the character.
// Every change of the font rewrites only the current character's entry.
class FontEditor
{
public:
    explicit FontEditor(QString unitsFormat);

    StrokeFont &font() { return m_font; }
    const StrokeFont &font() const { return m_font; }
    FontEditSettings &settings() { return m_settings; }
    const FontEditSettings &settings() const { return m_settings; }
    const QString &unitsFormat() const { return m_unitsFormat; }

    int iCurrentChar() const { return m_current; }
    void next();
    void prev();
    // The text box shows the path last opened or saved, or "<NEW>".
    const QString &fileShown() const { return m_fileShown; }

    // Opens a font through the working copy Temp\Temp.fnt ("<NEW>" starts an empty one there);
    // a file that cannot be copied is reported and the font held stays. The pending start
    // point is dropped.
    bool OpenFontFile(const QString &path);
    // An empty font (every entry "n:") saved at path.
    bool NewFontFile(const QString &path);
    // Writes the whole font at path and opens it again from there.
    bool SaveAs(const QString &path);
    void ClearCharacter();
    // Characters drawn or cleared since the font was last opened or saved.
    bool changed() const { return m_changed; }

    // The grid point nearest to (x, y); the first of equally near ones, (0, 0) without points.
    QPointF SnapToGrid(double x, double y) const;

    // A press at (x, y) in cell units; true when the character must be drawn again.
    bool press(double x, double y, FontEditKeys keys);
    // A move: the point the rubber band reaches when it must be drawn again from the start point.
    std::optional<QPointF> move(double x, double y);
    // Escape: every pending point dropped.
    void escape();
    // The pointer's place as the position label shows it.
    QString positionText(double x, double y) const;

    bool hasStart() const { return !(m_start.x() == -1.0f || m_start.y() == -1.0f); }
    QPointF start() const { return m_start; }
    bool bArcStarted() const { return m_arcStarted; }
    bool bArcMiddle() const { return m_arcMiddle; }
    QPointF middle() const { return m_middle; }

    // The arc from the start point through the middle point to (x3, y3); clicking the start
    // point again makes a full circle on the diameter from it to the middle point.
    QString ArcSegments(float x3, float y3);

    // Draws the cell: background, then underlay (background picture and traced glyph, which
    // need the window system), grid, outline, reference lines, the character's segments and
    // the markers. The walk tells whether the entry's number matched.
    FontCharWalk draw(Canvas &canvas, const FontCellScale &scale, const std::function<void()> &underlay) const;
    // The rubber band from the start point to to.
    void drawRubberBand(Canvas &canvas, const FontCellScale &scale, QPointF to) const;

    // The six colours of section FontEdit (stored as 0x00BBGGRR decimal numbers).
    void readColours();
    Status writeColours() const;

    // The working copy every font is read from.
    static QString workingCopy();

private:
    bool m_changed = false;
    struct Grid
    {
        double x0 = 0;
        double y0 = 0;
        double s = 0;
        int columns = -1; // last column index
        int rows = -1; // last row index
    };
    Grid grid() const;
    void append(const QString &segments);
    QString segment(double x1, double y1, double x2, double y2) const;

    StrokeFont m_font;
    FontEditSettings m_settings;
    QString m_unitsFormat;
    QString m_fileShown = QStringLiteral("<NEW>");
    int m_current = 65;
    QPointF m_start { -1, -1 };
    bool m_arcStarted = false;
    bool m_arcMiddle = false;
    QPointF m_middle;
    QPointF m_remembered { 0, 0 };
};
