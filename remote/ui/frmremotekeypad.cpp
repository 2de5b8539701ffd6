/*
 * Paints a grid of controller keys and reports mouse presses on it as cell numbers. Cells count
 * from 0, left to right and then down, and cellAt, cellRect, arrowOf and RemoteKeys::keypadMark
 * have to agree on that numbering. A press stores the cell in m_outlined and emits pressed; the
 * release emits released and clears it. Painting draws the keys first and the outline last, so
 * that it lies on top.
 */
#include "remote/ui/frmremotekeypad.h"

#include "remote/remotekeys.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kKeypadBackground(0xFE, 0xF5, 0xDE);
constexpr int kOutline = 3;

enum class KeyArrow { None, Up, Down, Left, Right };

// The cell is row * 4 + column, so 11 is the last key of the third row. These numbers apply to the
// keypad only; drawKey returns before this call for function keys.
KeyArrow arrowOf(int cell)
{
    switch (cell) {
    case 4:
    case 5:
    case 11:
        return KeyArrow::Up;
    case 12:
    case 13:
    case 15:
        return KeyArrow::Down;
    case 8:
        return KeyArrow::Left;
    case 10:
        return KeyArrow::Right;
    default:
        return KeyArrow::None;
    }
}

// A filled arrow in r pointing the given way.
void drawArrow(QPainter &p, const QRectF &r, KeyArrow arrow)
{
    // The shape reaches the edges of r, with a shaft 2 / 2.5 = 80 % as wide as half the head: an
    // upward arrow 40 wide has a shaft of 16. It is filled with the painter's current brush, which
    // the caller sets.
    const QPointF c = r.center();
    const double w = r.width() / 2, h = r.height() / 2;
    QPolygonF shape;
    switch (arrow) {
    case KeyArrow::Up:
        shape << QPointF(c.x(), c.y() - h) << QPointF(c.x() + w, c.y()) << QPointF(c.x() + w / 2.5, c.y())
              << QPointF(c.x() + w / 2.5, c.y() + h) << QPointF(c.x() - w / 2.5, c.y() + h)
              << QPointF(c.x() - w / 2.5, c.y()) << QPointF(c.x() - w, c.y());
        break;
    case KeyArrow::Down:
        shape << QPointF(c.x(), c.y() + h) << QPointF(c.x() + w, c.y()) << QPointF(c.x() + w / 2.5, c.y())
              << QPointF(c.x() + w / 2.5, c.y() - h) << QPointF(c.x() - w / 2.5, c.y() - h)
              << QPointF(c.x() - w / 2.5, c.y()) << QPointF(c.x() - w, c.y());
        break;
    case KeyArrow::Left:
        shape << QPointF(c.x() - w, c.y()) << QPointF(c.x(), c.y() - h) << QPointF(c.x(), c.y() - h / 2.5)
              << QPointF(c.x() + w, c.y() - h / 2.5) << QPointF(c.x() + w, c.y() + h / 2.5)
              << QPointF(c.x(), c.y() + h / 2.5) << QPointF(c.x(), c.y() + h);
        break;
    case KeyArrow::Right:
        shape << QPointF(c.x() + w, c.y()) << QPointF(c.x(), c.y() - h) << QPointF(c.x(), c.y() - h / 2.5)
              << QPointF(c.x() - w, c.y() - h / 2.5) << QPointF(c.x() - w, c.y() + h / 2.5)
              << QPointF(c.x(), c.y() + h / 2.5) << QPointF(c.x(), c.y() + h);
        break;
    case KeyArrow::None:
        return;
    }
    p.drawPolygon(shape);
}

} // namespace

RemoteKeyPicture::RemoteKeyPicture(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    if (kind == Kind::Keypad)
        setFixedSize(320, 320);
    else
        setFixedSize(100, 320);
    setCursor(Qt::PointingHandCursor);
}

int RemoteKeyPicture::cellAt(const QPoint &pos) const
{
    if (m_kind == Kind::FunctionKeys) {
        // Whole pixels only: 320 / 6 is 53, so a press at y = 318 gives cell 6, one past the last
        // key.
        const int cellHeight = height() / rows();
        return cellHeight > 0 ? pos.y() / cellHeight : -1;
    }
    const int keyWidth = width() / 4;
    const int keyHeight = height() / 4;
    if (keyWidth <= 0 || keyHeight <= 0)
        return -1;
    // With 80 pixel cells the point (170, 90) is row 1, column 2, which makes cell 6.
    return (pos.y() / keyHeight) * 4 + pos.x() / keyWidth;
}

QRect RemoteKeyPicture::cellRect(int cell) const
{
    const int w = width() / columns();
    const int h = height() / rows();
    return QRect((cell % columns()) * w, (cell / columns()) * h, w, h);
}

void RemoteKeyPicture::mousePressEvent(QMouseEvent *event)
{
    // The cell is emitted unchecked, so a receiver must cope with numbers outside the grid. A
    // double click arrives here as well, since QWidget forwards it as a press.
    const int cell = cellAt(event->position().toPoint());
    m_outlined = cell;
    update();
    emit pressed(cell);
}

void RemoteKeyPicture::mouseReleaseEvent(QMouseEvent *)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it, so
    // a held key is let go in that case too.
    emit released();
    m_outlined = -1;
    update();
}

void RemoteKeyPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kKeypadBackground);
    const int n = columns() * rows();
    for (int cell = 0; cell < n; ++cell)
        drawKey(p, cell, cellRect(cell));
    // Skips both -1 and a press beyond the last cell.
    if (m_outlined >= 0 && m_outlined < n) {
        QPen pen(palette().color(QPalette::Disabled, QPalette::WindowText), kOutline);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Moving the rectangle in by half the 3 pixel pen keeps the whole outline inside its cell.
        p.drawRect(QRectF(cellRect(m_outlined)).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void RemoteKeyPicture::drawKey(QPainter &p, int cell, const QRect &r) const
{
    const QRectF key = QRectF(r).adjusted(6, 6, -6, -6);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(225, 225, 225));
    p.drawRoundedRect(key, 6, 6);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);

    QFont font = p.font();
    font.setBold(true);
    if (m_kind == Kind::FunctionKeys) {
        font.setPixelSize(int(key.height() / 2.5));
        p.setFont(font);
        p.setPen(QColor(40, 40, 40));
        // Cell 0 is F3 and cell 5 is F8.
        p.drawText(key, Qt::AlignCenter, QStringLiteral("F%1").arg(cell + 3));
        return;
    }
    const KeyArrow arrow = arrowOf(cell);
    const QString mark = RemoteKeys::keypadMark(cell);
    if (arrow != KeyArrow::None) {
        // Large arrows fill the key; marked ones leave room for their mark.
        const bool large = mark.isEmpty();
        const QRectF area = large ? key.adjusted(key.width() / 5, key.height() / 5, -key.width() / 5, -key.height() / 5)
                                  : QRectF(key.left() + key.width() / 3, key.top() + key.height() * 0.12,
                                      key.width() / 3, key.height() * 0.4);
        drawArrow(p, area, arrow);
    }
    // A key without a mark is complete with its arrow, or stays blank if it has neither.
    if (mark.isEmpty())
        return;
    // Marks with a line break or more than four characters get the smaller face: 10 instead of 15
    // pixels on a key 68 high.
    font.setPixelSize(
        mark.contains(QLatin1Char('\n')) || mark.size() > 4 ? int(key.height() / 6.5) : int(key.height() / 4.5));
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    const QRectF textArea = arrow != KeyArrow::None
        ? QRectF(key.left(), key.top() + key.height() * 0.55, key.width(), key.height() * 0.4)
        : key;
    p.drawText(textArea, Qt::AlignCenter, mark);
}
