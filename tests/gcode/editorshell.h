#pragma once

#include "core/clock.h"
#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/fakeshell.h"

#include <QStringList>
#include <QWidget>

// The main window as the job editor sees it; waits() are the wait texts shown.
class EditorShell : public FakeShell
{
public:
    using FakeShell::FakeShell;
    QStringList &waits() { return screens.waits; }
};
