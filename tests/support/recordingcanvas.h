#pragma once

#include "core/canvas.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Records every call as one line of text, so that a test compares what was drawn, in order:
// "pen 0xff0000 1", "line 0,0 10,0", "arc 5,5 r2 0 90", "circle 5,5 r2", "cross 1,1 3",
// "rect 0,0 10x10 0x000000", "text 1,2 \"A\" 0x000000", "image 0,0 10x10 4x4".
class RecordingCanvas : public Canvas
{
public:
    void setPen(quint32 rgb, double width) override { add(QStringLiteral("pen %1 %2").arg(hex(rgb)).arg(width)); }
    void line(QPointF a, QPointF b) override { add(QStringLiteral("line %1 %2").arg(pt(a), pt(b))); }
    void arc(QPointF c, double r, double s, double w) override
    {
        add(QStringLiteral("arc %1 r%2 %3 %4").arg(pt(c)).arg(r).arg(s).arg(w));
    }
    void circle(QPointF c, double r) override { add(QStringLiteral("circle %1 r%2").arg(pt(c)).arg(r)); }
    void cross(QPointF at, double half) override { add(QStringLiteral("cross %1 %2").arg(pt(at)).arg(half)); }
    void fillRect(const QRectF &r, quint32 rgb) override
    {
        add(QStringLiteral("rect %1 %2x%3 %4").arg(pt(r.topLeft())).arg(r.width()).arg(r.height()).arg(hex(rgb)));
    }
    void text(QPointF at, const QString &t, quint32 rgb) override
    {
        add(QStringLiteral("text %1 \"%2\" %3").arg(pt(at), t, hex(rgb)));
    }
    void image(const QRectF &r, const QImage &img) override
    {
        add(QStringLiteral("image %1 %2x%3 %4x%5")
                .arg(pt(r.topLeft()))
                .arg(r.width())
                .arg(r.height())
                .arg(img.width())
                .arg(img.height()));
    }

    QStringList calls;

private:
    void add(const QString &s) { calls << s; }
    static QString pt(QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }
    static QString hex(quint32 rgb) { return QStringLiteral("0x%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0')); }
};
