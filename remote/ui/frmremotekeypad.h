#pragma once

#include <QWidget>

// A picture of controller keys in equal cells (the keypad, 4 x 4, and the function-key
// column, 1 x 6), drawn here. A pressed cell is outlined until the mouse button goes up.
class RemoteKeyPicture : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Keypad, FunctionKeys };

    RemoteKeyPicture(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    int columns() const { return m_kind == Kind::Keypad ? 4 : 1; }
    int rows() const { return m_kind == Kind::Keypad ? 4 : 6; }
    // The cell under a point: keypad row x 4 + column with rows and columns of the picture's
    // size / 4 (remainders dropped); function keys y / (height / 6). May lie outside the
    // cells at the picture's far edges.
    int cellAt(const QPoint &pos) const;
    // The cell's rectangle.
    QRect cellRect(int cell) const;
    // The outlined cell; -1 when none.
    int outlined() const { return m_outlined; }

signals:
    void pressed(int cell);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drawKey(QPainter &p, int cell, const QRect &r) const;

    Kind m_kind;
    int m_outlined = -1;
};
