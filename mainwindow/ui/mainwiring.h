#pragma once

class frmMain;

// Connects the main window's menu items to the windows and commands of the program's
// subsystems. frmMain itself serves only its own items (view switches, Refresh, Exit, About,
// Data Server); everything else is joined here, once, when start-up creates the window.
void connectMainWindow(frmMain &main);
