#pragma once

#include "core/result.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Canvas;

// The positions of a custom fixture or pallet: "X,Y" texts the controller visits in list order.
// Shared by the fixture and pallet editors: sizing the picture, picking, the manual path the
// operator clicks, the clone grid and the pallet's offset.
namespace PointPaths {

inline constexpr int MaxPoints = 8001;

// X is the leading number of the text before the first ",", Y that of the text after it. An
// entry without a "," has no position and is skipped by the drawing, picking and path.
std::optional<QPointF> parsePoint(const QString &entry);

// The entries up to the first empty one (at most MaxPoints).
int countPoints(const QStringList &points);

// The picture's area in list units: top-left corner (-0.25, -0.25), width and height chosen so
// the largest X and Y fit with the picture's aspect kept. Negative coordinates never widen it.
struct Area
{
    double left = -0.25;
    double top = -0.25;
    double width = 0.5;
    double height = 0.5;
};
// pictureWidth/Height in pixels; nullopt when the list holds no point.
std::optional<Area> drawArea(const QStringList &points, double pictureWidth, double pictureHeight);

// Maps list units onto the picture's pixels.
struct View
{
    Area area;
    double pixelsWide = 1;
    double pixelsHigh = 1;
    QPointF toPixels(QPointF p) const;
    QPointF toUnits(QPointF pixel) const;
};

// The index of the point nearest to at (strictly nearer replaces, so the lowest index wins a
// tie); -1 when none lies nearer than 9999.
int pickNearest(const QStringList &points, QPointF at);

// The manual path: the operator clicks the points in visiting order.
class ManualPath
{
public:
    // Order -2: no point at this index; -1: not yet on the path; 0 up: its place on the path.
    struct PathPoint
    {
        float X = 0;
        float Y = 0;
        qint16 Order = -2;
    };

    void begin(const QStringList &points);
    // Puts the nearest free point on the path; false when none was free.
    bool click(QPointF at);
    // Takes the last point off the path; false with an empty path.
    bool undo();
    int count() const { return m_count; }
    const QVector<PathPoint> &table() const { return m_points; }
    // The path's points in order.
    QVector<QPointF> ordered() const;
    // The list the path stands for, each coordinate written with unitsPattern.
    QStringList apply(const QString &unitsPattern) const;

private:
    QVector<PathPoint> m_points;
    int m_count = 0;
};

// Clone grid, visited row by row in a serpentine: even rows left to right, odd rows back.
// Rows or columns of 0 or less give an empty list; a grid beyond MaxPoints is cut there.
QStringList generateGrid(double offsetX, double offsetY, int rows, int cols, double rowDist, double colDist);
// The grid from the generator's box texts; an error text when a box is not a number or the
// grid holds more than MaxPoints positions.
struct GridBoxes
{
    QString offsetX = QStringLiteral("0");
    QString offsetY = QStringLiteral("0");
    QString rows = QStringLiteral("1");
    QString cols = QStringLiteral("1");
    QString rowDist = QStringLiteral("1");
    QString colDist = QStringLiteral("1");
};
struct GridResult
{
    QStringList points;
    QString error;
    // The box the error names, in GridBoxes order (0 Offset X to 5 Column Distance); -1 when
    // there is no error.
    int box = -1;
};
GridResult generateGrid(const GridBoxes &boxes);

// Every entry moved by the typed dx and dy, in 32-bit floats and written with unitsPattern;
// fields behind the second value are dropped. An offset that is not empty and no number is
// refused, naming it ("X Offset must be a number; "abc" is not."); an empty one moves nothing.
// The entries themselves are read leniently, as the file holds them.
Result<QStringList> offsetPoints(
    const QStringList &points, const QString &dx, const QString &dy, const QString &unitsPattern);

struct Colors
{
    quint32 points = 0x000000; // Color0
    quint32 path = 0x0000ff; // Color2
    quint32 background = 0xffffff; // Color4
    quint32 pick = 0xff0000; // Color5
    // The drawing colours of the settings file, as the job views use them.
    static Colors fromSettings();
};

struct DrawOptions
{
    bool showPath = false;
    bool pickCross = true; // the fixture picks a point; the pallet does not
    int selected = -1;
    int lineWidth = 2;
    Colors colors;
    const ManualPath *path = nullptr; // set while the manual path mode is on
};

// What the drawing shows beside the picture.
struct DrawResult
{
    QString countLabel; // "Points: n", or empty with no points
    QString pickedLabel; // "X , Y" of the picked point, empty when none
    std::optional<QString> firstPosition; // "X,Y" of the first point (the pallet's label)
};

DrawResult draw(Canvas &canvas, const QStringList &points, const View &view, const DrawOptions &options);

} // namespace PointPaths
