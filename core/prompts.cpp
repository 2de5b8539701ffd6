#include "core/prompts.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace {

Prompts *g_installed = nullptr;

// The windows whose commands run, the latest last. A command that lets events run may see
// another window's command begin and end inside it, so each ends by its own entry.
QList<QPointer<QObject>> &askers()
{
    static QList<QPointer<QObject>> list;
    return list;
}

} // namespace

Prompts::Answer Prompts::firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Ok;
}

Prompts &Prompts::current()
{
    static SilentPrompts silent;
    return g_installed ? *g_installed : silent;
}

void Prompts::install(Prompts *prompts)
{
    g_installed = prompts;
}

Prompts::Asking::Asking(QObject *window)
    : m_window(window)
{
    beginAsking(window);
}

Prompts::Asking::~Asking()
{
    endAsking(m_window);
}

void Prompts::beginAsking(QObject *window)
{
    askers().append(QPointer<QObject>(window));
}

void Prompts::endAsking(QObject *window)
{
    QList<QPointer<QObject>> &list = askers();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        // A window deleted meanwhile left a null entry: it goes too.
        if (list.at(i).isNull() || list.at(i).data() == window) {
            const bool mine = list.at(i).data() == window;
            list.removeAt(i);
            if (mine)
                return;
        }
    }
}

QObject *Prompts::askingWindow()
{
    const QList<QPointer<QObject>> &list = askers();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (!list.at(i).isNull())
            return list.at(i).data();
    }
    return nullptr;
}
