#pragma once

// The setup window against the controller simulator on loopback: a shell whose link is the
// fixture's, scripted prompts, and a wait window that records what it showed.

#include "core/installfolder.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "setup/ui/frmsetup.h"
#include "support/simulatedcontroller.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <memory>

class SetupShell : public Shell, public TransferScreens
{
public:
    SetupShell(ControllerLink &link, Prompts &prompts, Clock &clock)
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
    void refreshViews() override { }
    EditorRegistry &editors() override { return m_registry; }

    void showWait(const QString &action) override { waits << action; }
    void closeWait() override { ++closed; }
    QStringList pickControllerFiles(const Picker &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }

    QStringList waits;
    int closed = 0;

private:
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
};

inline QByteArray canonicalSetup()
{
    QFile file(QStringLiteral(TORVANE_TEST_DATA "/setup/canonical.set"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class SetupWindowTest : public SimulatedController
{
protected:
    void SetUp() override
    {
        use(Carrier::Tcp);
        QDir().mkpath(InstallFolder::tempPath());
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
