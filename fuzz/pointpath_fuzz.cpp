// The point lists of custom fixtures and pallets come from their files and from drawings; the
// editors size, draw, pick, path, offset and regenerate them.
#include "core/canvas.h"
#include "fuzz/support/fuzzhome.h"
#include "process/pointpath.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

// Splits the input into lines and uses them twice: as the point list that the path, pick, draw and
// offset steps share, and, taken singly, as the typed texts of the offset and grid steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = FuzzHome::latin1(data, size).split(QLatin1Char('\n'));
    QStringList points;
    for (const QString &line : lines) {
        // Lines past MaxPoints are dropped from the points only; lines itself stays whole for the
        // steps below.
        if (points.size() >= PointPaths::MaxPoints)
            break;
        points << QString(line).remove(QLatin1Char('\r'));
    }

    NullCanvas canvas;
    PointPaths::ManualPath path;
    path.begin(points);
    path.click(QPointF(0, 0));
    path.click(QPointF(1e9, -1e9));
    path.undo();
    path.click(QPointF(0.5, 0.5));
    PointPaths::DrawOptions options;
    options.showPath = true;
    options.selected = PointPaths::pickNearest(points, QPointF(1, 1));
    options.path = &path;
    if (const auto area = PointPaths::drawArea(points, 640, 480)) {
        const PointPaths::View view { *area, 640, 480 };
        PointPaths::draw(canvas, points, view, options);
        // The same points and view are drawn again, now with no manual path attached.
        options.path = nullptr;
        PointPaths::draw(canvas, points, view, options);
        (void)view.toUnits(QPointF(320, 240));
    }
    (void)path.apply(QStringLiteral("0.000"));
    (void)PointPaths::offsetPoints(points, lines.value(0), lines.value(1), QStringLiteral("0.###"));

    PointPaths::GridBoxes boxes;
    QString *fields[] = { &boxes.offsetX, &boxes.offsetY, &boxes.rows, &boxes.cols, &boxes.rowDist, &boxes.colDist };
    // With fewer than six lines the remaining boxes stay as constructed: three lines fill only
    // offsetX, offsetY and rows.
    for (int i = 0; i < 6 && i < lines.size(); ++i)
        *fields[i] = lines.at(i);
    (void)PointPaths::generateGrid(boxes);
    return 0;
}
