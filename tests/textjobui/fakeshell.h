#pragma once

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "core/waitwindow.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

// The main window as an editor sees it, for tests: scripted prompts, a fixed clock, and a
// registry whose editors only record what they were asked to open.
class FakeShell : public Shell
{
public:
    struct Opened
    {
        FileKind kind;
        QString path;
    };

    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return m_screens; }
    TransferScreens &transferScreens() override { return m_screens; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return m_clock; }
    void addChild(QWidget *window) override { m_children.emplace_back(window); }
    QWidget *mainWidget() override { return &m_main; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    ScriptedPrompts &scripted() { return m_prompts; }
    FakeClock &fakeClock() { return m_clock; }

    // Registers a recording editor for each kind given.
    void recordEditors(const QList<FileKind> &kinds)
    {
        for (FileKind kind : kinds) {
            m_registry.registerEditor(kind, [this, kind](Shell &, const QString &path) {
                opened.append({ kind, path });
                m_children.emplace_back(std::make_unique<QWidget>());
                return m_children.back().get();
            });
        }
    }

    QList<Opened> opened;
    int refreshes = 0;

private:
    // The editor window starts no transfer of its own.
    struct NoScreens : TransferScreens
    {
        void closeWait() override { }
        void showWait(const QString &) override { }
        QStringList pickControllerFiles(const Picker &) override { return {}; }
        bool openUrl(const QUrl &) override { return false; }
    };
    ScriptedPrompts m_prompts;
    FakeClock m_clock;
    ControllerLink m_link;
    NoScreens m_screens;
    EditorRegistry m_registry;
    QWidget m_main;
    std::vector<std::unique_ptr<QWidget>> m_children;
};
