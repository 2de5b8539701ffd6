#pragma once

// The setup window against the controller simulator on loopback: a shell whose link is the
// fixture's, scripted prompts, and a wait window that records what it showed.

#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "setup/ui/frmsetup.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"
#include "support/transfershell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <memory>

class SetupShell : public TransferShell
{
public:
    using TransferShell::TransferShell;
};

// A setup window's test against the simulator on loopback TCP, the shell showing its waits.
class SetupLinkTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&shell);
    }

    SetupShell shell { link, prompts, clock };
};

inline QByteArray canonicalSetup()
{
    QFile file(TestPaths::data("/setup/canonical.set"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class SetupWindowTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        Temp::ensure();
        link.setWaitWindow(&shell);
    }

    // A window as Setup > Modify opens it, after its load.
    frmSetup &open()
    {
        window = std::make_unique<frmSetup>(shell);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->load();
        return *window;
    }

    template <typename T> T *control(const QString &name, QWidget *within = nullptr)
    {
        T *found = (within ? within : window.get())->findChild<T *>(name);
        EXPECT_NE(nullptr, found) << name.toStdString();
        return found;
    }

    SetupShell shell { link, prompts, clock };
    std::unique_ptr<frmSetup> window;
};
