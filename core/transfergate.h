#pragma once

#include "core/prompts.h"

#include <QString>

#include <functional>

// One transfer at a time for an editor's buttons. The link refuses a second exchange too; this
// keeps a second step from even starting (a save or a listing would run before the link could
// refuse). busy and changed are the editor's own: its windows watch changed to disable their
// transfer buttons.
namespace TransferGate {

inline bool begin(bool &busy, const std::function<void(bool)> &changed, Prompts &prompts)
{
    if (busy) {
        prompts.message(QStringLiteral("A transfer is already running; wait until it has finished."),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    busy = true;
    if (changed)
        changed(true);
    return true;
}

inline void end(bool &busy, const std::function<void(bool)> &changed)
{
    busy = false;
    if (changed)
        changed(false);
}

} // namespace TransferGate
