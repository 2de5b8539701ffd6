#pragma once

#include "core/singleinstance.h"
#include "core/ui/qtprompts.h"

#include <QStringList>

#include <memory>

class CloseServer;
class frmMain;

// The program's start: one copy per installation folder, the one-time import of old
// settings, developer mode, the colour defaults, the splash window, then the main window.
class StartUp
{
public:
    StartUp();
    ~StartUp();

    // The whole start and the program's life; the exit code. A second copy returns 0 at
    // once without showing anything.
    int run(const QStringList &arguments);

    // The steps before any window: false when another copy already runs in this
    // installation folder (then nothing is read or written).
    bool prepare(const QStringList &arguments);
    // Creates and loads the main window (the splash, if any, stays up meanwhile).
    frmMain *createMainWindow();

    bool bDeveloper() const { return m_developer; }
    frmMain *mainWindow() const { return m_main.get(); }

private:
    void showSplash();

    SingleInstance m_instance;
    QtPrompts m_prompts;
    bool m_developer = false;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<CloseServer> m_closeServer;
};
