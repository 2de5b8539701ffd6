#pragma once

#include "support/scriptedprompts.h"
#include "support/transfershell.h"

#include <QStringList>
#include <QWidget>

// The main window as the Data Matrix windows see it: a link the test owns, scripted prompts,
// a main widget, and a controller file picker that hands out prepared picks.
class DmShell : public TransferShell
{
public:
    DmShell(ControllerLink &link, ScriptedPrompts &prompts, Clock &clock)
        : TransferShell(link, prompts, clock)
    { }

    QWidget *mainWidget() override { return &m_main; }
    QStringList pickControllerFiles(const Picker &) override
    {
        ++pickerShown;
        return picks;
    }

    QStringList picks;
    int pickerShown = 0;

private:
    QWidget m_main;
};
