#pragma once

#include <QImage>
#include <QWidget>

// A picture box with a persistent image: what is drawn stays in the image, which the widget
// shows and which can be copied as a bitmap.
class SymbolPicture : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolPicture(QWidget *parent = nullptr);

    // Sizes the widget and its image (white) to pixels.
    void setPictureSize(QSize pixels);
    // White all over.
    void clear();
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
