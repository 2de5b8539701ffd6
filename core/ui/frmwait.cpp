#include "core/ui/frmwait.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

frmWait::frmWait(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // No title bar at all: window managers such as openbox put minimise on every title bar,
    // whatever functions the window asks for, and the box has nothing to title. Its edge is
    // drawn by the window itself.
    // An empty title is handed to the window manager as the program's name; a blank
    // keeps the title bar empty.
    setWindowTitle(blankTitle());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto *edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("Edge"));
    edge->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    auto *inside = new QVBoxLayout(edge);
    inside->addWidget(Label1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edge);
    setFixedSize(360, 110);
}

QString frmWait::waitText(const QString &action)
{
    return action + QStringLiteral("\n\nPlease Wait ...");
}

QString frmWait::progressText(const QString &action, const QString &progress)
{
    return action + QStringLiteral("\n\n") + progress + QStringLiteral("\nPlease Wait ...");
}

void frmWait::showWait(const QString &action)
{
    Label1->setText(waitText(action));
    m_action = action;
    m_progress.start();
    if (!isVisible()) {
        if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        show();
        raise();
    }
    refresh();
}

void frmWait::refresh()
{
    if (!isVisible())
        return;
    // A window mapped just now needs the window system's events before it can be painted.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void frmWait::showProgress(qint64 done, qint64 total, bool waiting)
{
    if (!isVisible())
        return;
    if (const std::optional<QString> line = m_progress.update(done, total, waiting)) {
        Label1->setText(progressText(m_action, *line));
        refresh();
    }
}

void frmWait::showReceived(qint64 done)
{
    if (!isVisible())
        return;
    if (const std::optional<QString> line = m_progress.updateReceived(done)) {
        Label1->setText(progressText(m_action, *line));
        refresh();
    }
}

void frmWait::closeWait()
{
    hide();
}
