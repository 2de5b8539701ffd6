#include "core/prompts.h"

namespace {

Prompts *g_installed = nullptr;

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
