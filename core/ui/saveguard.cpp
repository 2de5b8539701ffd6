/*
 * Asks about changed work before a window closes, through an event filter, and shares that
 * question with callers about to replace the content.
 */
#include "core/ui/saveguard.h"

#include "core/document.h"
#include "core/ui/commandguard.h"

#include <QCloseEvent>
#include <QWidget>

// Parented to the window, so the guard is destroyed with it.
SaveGuard::SaveGuard(QWidget *window, Prompts &prompts, Document &document, Save save)
    : QObject(window)
    , m_window(window)
    , m_prompts(prompts)
    , m_document(document)
    , m_save(std::move(save))
{
    window->installEventFilter(this);
}

bool SaveGuard::mayDiscard()
{
    return MayDiscardEdits(m_prompts, m_document.changed(), m_document.kind().saveQuestion, m_save);
}

bool SaveGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // A command of the window's still runs: its guard puts the close off and asks it again.
    for (const CommandGuard *command : m_window->findChildren<CommandGuard *>(Qt::FindDirectChildrenOnly)) {
        if (command->running())
            return false;
    }
    if (mayDiscard())
        return false;
    // True only stops the event; QWidget::close reads its accepted flag, so it must be ignored
    // too.
    event->ignore();
    return true;
}
