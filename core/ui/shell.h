#pragma once

#include "core/filekind.h"

#include <QString>

class Clock;
class ControllerLink;
class EditorRegistry;
class Prompts;
class TransferScreens;
class QWidget;
class WaitWindow;

// What an editor or tool window needs of the main window, so that no editor includes the main
// window: the controller link and its wait window, the multiple-document area, the developer
// switch, View > Refresh and the editors of the other file kinds. The main window implements
// it; tests give their own.
class Shell
{
public:
    virtual ~Shell() = default;

    virtual ControllerLink &link() = 0;
    virtual WaitWindow &waitWindow() = 0;
    // The wait window, the controller file picker and the address handler as the transfers
    // use them (core/transfers.h).
    virtual TransferScreens &transferScreens() = 0;
    virtual Prompts &prompts() = 0;
    virtual Clock &clock() = 0;

    // Shows window as a child of the multiple-document area; the area owns it from then on.
    virtual void addChild(QWidget *window) = 0;
    // The main window, as the owner of dialogs.
    virtual QWidget *mainWidget() = 0;
    virtual bool bDeveloper() const = 0;
    // View > Refresh: the Production menu, the job editor's preview and the connection panel.
    virtual void refreshViews() = 0;
    // The editors by file kind, which editors use to open one another's files.
    virtual EditorRegistry &editors() = 0;
};

// Lists the pattern on the controller, lets the operator pick, and fetches the picked files
// into the installation folder, reporting for itself; the fill editor's Upload and the main
// window's per-type Upload items call it. How many files arrived.
int UploadFiles(Shell &shell, const QString &pattern);
