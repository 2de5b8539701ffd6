#pragma once

class QAction;
class Shell;

// The main window's items that open the history viewers and the diagnostics package.
struct HistoryMenuItems
{
    QAction *history; // View > History
    QAction *detailedHistory; // View > Detailed History
    QAction *sendDiagnostics; // Help > Send Diagnostics
};

// Enables the items and opens the windows from them, owned by the shell's main window.
void connectHistoryMenus(Shell &shell, const HistoryMenuItems &items);
