#include "core/ui/commandguard.h"

#include "core/prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

CommandGuard::CommandGuard(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

CommandGuard::~CommandGuard() = default;

CommandGuard::Running::Running(CommandGuard *guard)
    : m_guard(guard)
{ }

CommandGuard::Running::Running(Running &&other) noexcept
    : m_guard(other.m_guard)
{
    other.m_guard = nullptr;
}

CommandGuard::Running::~Running()
{
    if (m_guard)
        m_guard->end();
}

CommandGuard::Running CommandGuard::run(std::function<void()> stop)
{
    begin(std::move(stop));
    return Running(this);
}

void CommandGuard::begin(std::function<void()> stop)
{
    watchFrame();
    // What the command shows belongs to this window.
    Prompts::beginAsking(m_window);
    if (m_depth++ == 0)
        m_stop = std::move(stop);
}

void CommandGuard::end()
{
    Prompts::endAsking(m_window);
    if (--m_depth > 0)
        return;
    m_stop = nullptr;
    if (!m_pending)
        return;
    // From the event loop, once the command's member function has returned.
    QTimer::singleShot(0, m_pending.data(), [target = m_pending] {
        if (target)
            target->close();
    });
    m_pending = nullptr;
}

void CommandGuard::watchFrame()
{
    // Inside the main window's area the operator closes the frame around the window.
    auto *frame = qobject_cast<QMdiSubWindow *>(m_window->parentWidget());
    if (frame && frame != m_frame) {
        frame->installEventFilter(this);
        m_frame = frame;
    }
}

namespace {

// A close put off says so where the operator looks for the program's news: the status bar of
// the main window (the one the window lies in, else the program's).
void sayClosesLater(QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window->window());
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!main)
            main = qobject_cast<QMainWindow *>(top);
    }
    if (main)
        main->statusBar()->showMessage(
            QStringLiteral("%1 closes when the work under way ends").arg(window->windowTitle()));
}

} // namespace

bool CommandGuard::deferClose()
{
    if (m_depth == 0)
        return false;
    if (!m_pending) {
        m_pending = m_window;
        sayClosesLater(m_window);
    }
    if (m_stop)
        m_stop();
    return true;
}

bool CommandGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_depth > 0 && event->type() == QEvent::Close && (watched == m_window || watched == m_frame.data())) {
        event->ignore();
        // The frame's close asks the window too; the outermost one is closed again later.
        if (!m_pending)
            sayClosesLater(m_window);
        if (!m_pending || watched == m_frame.data())
            m_pending = static_cast<QWidget *>(watched);
        if (m_stop)
            m_stop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
