#include "mainwindow/ui/mainstatusbar.h"

#include "core/clock.h"
#include "core/ui/placement.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMargin(1);
        label->setIndent(3);
        label->installEventFilter(this);
        m_panels[i] = label;
        // Panel 2 takes what the others leave over.
        addPermanentWidget(label, i == 1 ? 1 : 0);
    }
    setFixedPanelWidth(96);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainStatusBar::updateClock);
    m_clock->start();
    updateClock();
}

QLabel *MainStatusBar::panel(int panel) const
{
    return panel >= 1 && panel <= 5 ? m_panels[panel - 1] : nullptr;
}

QString MainStatusBar::panelText(int panel) const
{
    const QLabel *label = this->panel(panel);
    return label ? label->text() : QString();
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    QLabel *label = this->panel(panel);
    if (!label)
        return;
    label->setText(text);
    // The fixed panels grow to show a longer text whole ("Side 2" of the pointer text) and
    // keep that width, so that the panels do not jump as the pointer moves.
    if (panel == 1 || panel == 3) {
        const int need = Placement::captionWidth(label, text);
        if (need > label->minimumWidth())
            label->setFixedWidth(need);
    }
}

void MainStatusBar::setFixedPanelWidth(int pixels)
{
    m_panels[0]->setFixedWidth(pixels);
    m_panels[2]->setFixedWidth(pixels);
}

void MainStatusBar::updateClock()
{
    const QDateTime now = Clock::current().now();
    const QLocale locale;
    m_panels[3]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_panels[4]->setText(locale.toString(now.time(), QLocale::ShortFormat));
    // Date and time need only as much room as their text. The width comes from the text
    // alone: a size hint would include the width set a second before and grow every tick.
    for (int i = 3; i < 5; ++i) {
        QLabel *label = m_panels[i];
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        label->setFixedWidth(text + 2 * label->frameWidth() + 2 * label->margin() + label->indent() + 8);
    }
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int i = 0; i < 5; ++i) {
            if (watched == m_panels[i] && m_panels[i]->rect().contains(mouse->position().toPoint())
                && mouse->button() == Qt::LeftButton) {
                emit panelClicked(i + 1);
                break;
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
