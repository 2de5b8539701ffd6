#pragma once

// The main window as a window under test sees it during exchanges with the controller
// simulator: the test's link, prompts and clock, screens without windows (FakeScreens: the wait
// texts, the picks) that the link may use as its wait window too, and an editor registry of its
// own. Tests that need a main widget override it. Header only: the tests that use it link the
// windows' libraries.

#include "support/fakescreens.h"
#include "support/fakeshell.h"

class QWidget;

// FakeShell with its screens built in, so that a test reads the wait texts and sets the picks
// on the shell itself. Windows it is handed stay the test's own, and it has no main widget.
class TransferShell : public FakeScreens, public FakeShell
{
public:
    TransferShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : FakeShell(link, static_cast<FakeScreens &>(*this), prompts, clock)
    {
        urlHandled = false;
    }

    void addChild(QWidget *) override { }
    QWidget *mainWidget() override { return nullptr; }
};
