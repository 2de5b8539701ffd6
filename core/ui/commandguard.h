#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Keeps a window open and alive while one of its commands runs. A command that lets window
// events run (a controller exchange, play, a wait for a click) can otherwise see its window
// closed, and deleted, under its own member function. While a command runs, a close of the
// window (or of the frame of the multiple-document area around it) is put off: the window
// stays, the command may be asked to stop early, and the close is asked again once the last
// command has returned to the event loop, so that the window's usual close steps (the save
// question among them) still run. While a command runs, the window is the one that asks
// (Prompts::Asking): the boxes and dialogs it shows belong to it. Every window with such a command holds one guard and
// runs the command inside run():
//
//     const auto running = m_guard.run();
//
class CommandGuard : public QObject
{
    Q_OBJECT
public:
    explicit CommandGuard(QWidget *window);
    ~CommandGuard() override;

    // Marks one command as running until it goes out of scope; commands may nest.
    class Running
    {
    public:
        explicit Running(CommandGuard *guard);
        ~Running();
        Running(Running &&other) noexcept;
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
        Running &operator=(Running &&) = delete;

    private:
        QPointer<CommandGuard> m_guard;
    };

    // stop, when given, runs when a close is asked for while this command runs (Play stops).
    [[nodiscard]] Running run(std::function<void()> stop = {});
    bool running() const { return m_depth > 0; }
    // A close was asked for while a command ran; it follows when the command returns.
    bool closePending() const { return !m_pending.isNull(); }
    // For ways of ending a window that send no close event first (a dialog's Escape, its
    // reject()): while a command runs, puts the window's close off and says so (true).
    bool deferClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(std::function<void()> stop);
    void end();
    void watchFrame();

    QWidget *m_window;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_pending;
    int m_depth = 0;
    std::function<void()> m_stop;
};
