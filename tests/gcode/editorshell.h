#pragma once

#include "core/clock.h"
#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"

#include <QStringList>
#include <QWidget>

// The main window as the job editor sees it: the test's link, prompts and clock, and a record
// of the wait texts shown.
class EditorShell : public Shell
{
public:
    EditorShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : m_link(link)
        , m_prompts(prompts)
        , m_clock(clock)
    { }

    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return m_screens; }
    TransferScreens &transferScreens() override { return m_screens; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return m_clock; }
    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return &m_main; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    QStringList &waits() { return m_screens.shown; }
    int refreshes = 0;

private:
    struct Screens : TransferScreens
    {
        void closeWait() override { }
        void showWait(const QString &action) override { shown << action; }
        QStringList pickControllerFiles(const Picker &) override { return {}; }
        bool openUrl(const QUrl &) override { return false; }
        QStringList shown;
    };
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    Screens m_screens;
    EditorRegistry m_registry;
    QWidget m_main;
};
