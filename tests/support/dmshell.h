#pragma once

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/scriptedprompts.h"

#include <QStringList>
#include <QWidget>

// The main window as the Data Matrix windows see it: a link the test owns, scripted prompts,
// and a controller file picker that hands out prepared picks.
class DmShell : public Shell, public TransferScreens
{
public:
    DmShell(ControllerLink &link, ScriptedPrompts &prompts, Clock &clock)
        : m_link(link)
        , m_prompts(prompts)
        , m_clock(clock)
    { }

    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return *this; }
    TransferScreens &transferScreens() override { return *this; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return m_clock; }
    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return &m_main; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    void closeWait() override { }
    void showWait(const QString &action) override { waits << action; }
    QStringList pickControllerFiles(const Picker &) override
    {
        ++pickerShown;
        return picks;
    }
    bool openUrl(const QUrl &) override { return false; }

    QStringList picks;
    QStringList waits;
    int pickerShown = 0;
    int refreshes = 0;

private:
    ControllerLink &m_link;
    ScriptedPrompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
    QWidget m_main;
};
