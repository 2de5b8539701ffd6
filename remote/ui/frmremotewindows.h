#pragma once

#include <functional>

class QAction;
class QWidget;
class Shell;

// What the two remote windows share with the rest of the program.
namespace RemoteWindows {

// True when active is another window of the program that takes the controller link's user
// away from self: a window other than self, not a popup and not a message box (a box comes
// and goes inside a window's own work; a dialog such as Run G-Code reaches the controller
// itself). Null means another program is active, which does not count.
bool isOtherProgramWindow(const QWidget *active, const QWidget *self);

// Holds the controller link while self is the window the operator works in: activate runs
// when self becomes active, deactivate when another window of the program becomes active
// (isOtherProgramWindow), also when the focus moves to one without self being told.
void holdLinkWhileActive(QWidget *self, std::function<void()> activate, std::function<void()> deactivate);

// The main window's items that open the remote windows.
struct RemoteMenuItems
{
    QAction *remote; // "&Remote"
    QAction *remoteDiag; // "&Remote Diag"
};

// Enables the items and opens the windows from them: one of each at a time, shown modeless,
// owned by the shell's main window; a machine picked in the remote display refreshes the
// shell's views, so the connection panel follows it.
void connectRemoteMenus(Shell &shell, const RemoteMenuItems &items);

} // namespace RemoteWindows
