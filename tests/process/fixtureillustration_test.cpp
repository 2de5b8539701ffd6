/*
 * Draws each fixture type's picture onto a recording canvas and checks the recorded calls instead
 * of pixels. A canvas subclass also tracks the furthest points drawn, which lets the test show
 * that nothing leaves the surface. Types without a picture must draw nothing and return false.
 */
#include "process/fixturefile.h"
#include "process/fixtureillustration.h"
#include "support/recordingcanvas.h"

#include <QRectF>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Notes how far the drawing reaches, so that a picture can be shown to stay on its surface.
class ReachCanvas : public RecordingCanvas
{
public:
    void line(QPointF a, QPointF b) override
    {
        reach(a);
        reach(b);
        RecordingCanvas::line(a, b);
    }
    void arc(QPointF c, double r, double s, double w) override
    {
        // The whole circle is counted, whatever part of it the arc covers, so the check is
        // stricter than the visible line needs.
        reach(c - QPointF(r, r));
        reach(c + QPointF(r, r));
        RecordingCanvas::arc(c, r, s, w);
    }
    void circle(QPointF c, double r) override
    {
        reach(c - QPointF(r, r));
        reach(c + QPointF(r, r));
        RecordingCanvas::circle(c, r);
    }
    void fillRect(const QRectF &r, quint32 rgb) override
    {
        reach(r.topLeft());
        reach(r.bottomRight());
        RecordingCanvas::fillRect(r, rgb);
    }
    // Holds nothing useful until the first shape has been drawn.
    QRectF bounds;

private:
    void reach(QPointF p)
    {
        // The first point sets the rectangle. Growing it from a default QRectF would always take
        // in the origin.
        if (!reached) {
            bounds = QRectF(p, p);
            reached = true;
            return;
        }
        bounds.setLeft(std::min(bounds.left(), p.x()));
        bounds.setTop(std::min(bounds.top(), p.y()));
        bounds.setRight(std::max(bounds.right(), p.x()));
        bounds.setBottom(std::max(bounds.bottom(), p.y()));
    }
    bool reached = false;
};

// Each type but Custom has a picture of its own that fills its surface's background first and
// stays on the surface, whatever its shape.
TEST(FixtureIllustration, EachTypeButCustomHasItsOwnPictureOnTheSurface)
{
    const int types[]
        = { FixtureRecord::Clone, FixtureRecord::Rotary, FixtureRecord::Index, FixtureRecord::RotaryClone };
    QList<QStringList> pictures;
    for (const int type : types) {
        // One nearly square and one wide surface, so a picture scaled by the width alone would run
        // off the second.
        for (const QSizeF size : { QSizeF(81, 77), QSizeF(200, 60) }) {
            ReachCanvas canvas;
            ASSERT_TRUE(FixtureIllustration::draw(canvas, type, size.width(), size.height())) << type;
            ASSERT_FALSE(canvas.calls.isEmpty());
            EXPECT_EQ(
                QStringLiteral("rect 0,0 %1x%2 0xe0e0e0").arg(size.width()).arg(size.height()), canvas.calls.first())
                << type;
            // The background is one call, so this makes sure a real picture follows it.
            EXPECT_GT(canvas.calls.size(), 5) << type;
            const QRectF surface(QPointF(0, 0), size);
            // Half a unit of slack on each side allows for lines placed on the edge.
            EXPECT_TRUE(surface.adjusted(-0.5, -0.5, 0.5, 0.5).contains(canvas.bounds))
                << type << " reaches " << canvas.bounds.left() << "," << canvas.bounds.top() << " "
                << canvas.bounds.right() << "," << canvas.bounds.bottom();
            // Only one size is kept, giving one picture per type, so that pictures[i] belongs to
            // types[i] below.
            if (size.width() == 81)
                pictures << canvas.calls;
        }
    }
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << types[i] << " and " << types[j] << " look the same";

    // Custom is a valid type without a picture; 5 and -1 are no types with a picture either, and
    // must leave the canvas untouched.
    for (const int none : { int(FixtureRecord::Custom), 5, -1 }) {
        RecordingCanvas canvas;
        EXPECT_FALSE(FixtureIllustration::draw(canvas, none, 81, 77)) << none;
        EXPECT_TRUE(canvas.calls.isEmpty()) << none;
    }
}

} // namespace
