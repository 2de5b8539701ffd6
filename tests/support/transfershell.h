#pragma once

// The main window as a window under test sees it during exchanges with the controller
// simulator: the test's link, prompts and clock, a wait window that notes every text it shows
// and how often it closed, and an editor registry of its own. Tests that need the controller
// file picker or a main widget override those. Header only: the tests that use it link the
// windows' libraries.

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"

#include <QStringList>
#include <QUrl>

class QWidget;

class TransferShell : public Shell, public TransferScreens
{
public:
    TransferShell(ControllerLink &link, Prompts &prompts, Clock &clock)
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
    QWidget *mainWidget() override { return nullptr; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    void showWait(const QString &action) override { waits << action; }
    void closeWait() override { ++closed; }
    QStringList pickControllerFiles(const Picker &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }

    QStringList waits;
    int closed = 0;
    int refreshes = 0;

private:
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
};
