/*
 * Lets the user set the background contrast with one slider: a change is stored through modImage
 * first, then m_refresh is called so the views redraw with it.
 */
#include "textjob/ui/frmcontrast.h"

#include "textjob/modimage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

frmContrast::frmContrast(std::function<void()> refresh, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("frmContrast"));
    setWindowTitle(QStringLiteral("Contrast Adjustment"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(-100, 100);
    HScroll1->setPageStep(10);
    HScroll1->setSingleStep(1);
    // Set before the signal is connected, so opening the window neither writes the level back nor
    // redraws.
    HScroll1->setValue(modImage::backgroundContrast());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(HScroll1);
    setFixedSize(300, HScroll1->sizeHint().height() + 2 * layout->contentsMargins().top());
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmContrast::HScroll1_Change);
    // Taking off the window's own centre puts its middle, not its corner, at the screen's centre.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmContrast::HScroll1_Change(int value)
{
    modImage::setBackgroundContrast(qint16(value));
    if (m_refresh)
        m_refresh();
}
