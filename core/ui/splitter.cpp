/*
 * Turns a left-button drag into a single signal on release. Press starts the drag and sets the
 * cursor, moves only record the pointer, and release ends the drag and reports.
 */
#include "core/ui/splitter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>

Splitter::Splitter(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    setPalette(p);
    setCursor(Qt::SizeHorCursor);
}

Splitter::~Splitter()
{
    // The override cursor is application-wide and would outlive a bar destroyed in mid-drag.
    if (m_pressed)
        QGuiApplication::restoreOverrideCursor();
}

void Splitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_moved = false;
    m_x = qRound(event->position().x());
    // The arrow stays while the pointer runs ahead of the bar over the panes.
    QGuiApplication::setOverrideCursor(Qt::SizeHorCursor);
}

void Splitter::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        // May lie outside the bar: 40 pixels left of its edge gives -40.
        m_x = qRound(event->position().x());
        m_moved = true;
    }
}

void Splitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Read before endDrag clears it; the drag is over before a slot of Moved runs.
    const bool moved = m_moved;
    endDrag();
    if (moved)
        emit Moved(m_x);
}

void Splitter::endDrag()
{
    m_pressed = false;
    m_moved = false;
    QGuiApplication::restoreOverrideCursor();
}
