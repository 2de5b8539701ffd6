#pragma once

#include <QObject>

#include <functional>

class Document;
class Prompts;
class QWidget;

// The one way out of an editor window whose document holds changed work. The close box, Exit
// and the main window's exit close the window, and Open, New and an Upload replace what it
// shows; each asks here first. With the document changed, the save question is asked
// (MayDiscardEdits with the kind's question): Yes runs the window's save and goes on only when
// it succeeded, No goes on, Cancel and Escape keep the window and the edits. The guard watches
// the window's closes itself, so that a window holding one cannot be closed around it; a close
// asked for while one of the window's commands runs is left to its CommandGuard, which asks
// again once the command is over.
class SaveGuard : public QObject
{
public:
    using Save = std::function<bool()>;

    SaveGuard(QWidget *window, Prompts &prompts, Document &document, Save save);

    // Before the content is replaced or the window closed: true to go on.
    bool mayDiscard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Prompts &m_prompts;
    Document &m_document;
    Save m_save;
};
