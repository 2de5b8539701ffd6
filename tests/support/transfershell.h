#pragma once

// The main window as a window under test sees it during exchanges with the controller
// simulator: the test's link, prompts and clock, screens without windows (FakeScreens: the wait
// texts, the picks) that the link may use as its wait window too, and an editor registry of its
// own. Tests that need a main widget override it. Header only: the tests that use it link the
// windows' libraries.

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/fakescreens.h"

#include <QStringList>
#include <QUrl>

class QWidget;

class TransferShell : public Shell, public FakeScreens
{
public:
    TransferShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : m_link(link)
        , m_prompts(prompts)
        , m_clock(clock)
    {
        urlHandled = false;
    }

    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return *this; }
    TransferScreens &transferScreens() override { return *this; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return m_clock; }
    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return nullptr; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    int refreshes = 0;

private:
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
};
