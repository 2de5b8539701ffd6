#pragma once

// The main window as an editor or tool window sees it, for every test: the link, prompts and
// clock the test gives (a simulator fixture's), or its own (scripted prompts, a fake clock and a
// link to nowhere); screens without windows (FakeScreens); a main widget; an editor registry;
// and the child windows it was handed, owned as the multiple-document area owns them. Header
// only: the tests that use it link the windows' libraries.

#include "core/modcomm.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/fakeclock.h"
#include "support/fakescreens.h"
#include "support/scriptedprompts.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class FakeShell : public Shell
{
public:
    struct Opened
    {
        FileKind kind;
        QString path;
    };

    // With services of its own.
    FakeShell()
        : m_own(std::in_place)
        , m_link(m_own->link)
        , m_prompts(m_own->prompts)
        , m_clock(m_own->clock)
    { }
    // With the test's services.
    FakeShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : m_link(link)
        , m_prompts(prompts)
        , m_clock(clock)
    { }
    // With the test's services and screens (a fixture's that the link already uses).
    FakeShell(ControllerLink &link, TransferScreens &screens, Prompts &prompts, Clock &clock)
        : FakeShell(link, prompts, clock)
    {
        m_screens = &screens;
    }

    ControllerLink &link() override { return m_link; }
    WaitWindow &waitWindow() override { return *m_screens; }
    TransferScreens &transferScreens() override { return *m_screens; }
    Prompts &prompts() override { return m_prompts; }
    Clock &clock() override { return m_clock; }
    void addChild(QWidget *window) override { m_children.emplace_back(window); }
    QWidget *mainWidget() override { return &m_main; }
    bool bDeveloper() const override { return false; }
    void refreshViews() override { ++refreshes; }
    EditorRegistry &editors() override { return m_registry; }

    // The services of its own (only with the constructor without arguments).
    ScriptedPrompts &scripted() { return m_own->prompts; }
    FakeClock &fakeClock() { return m_own->clock; }

    // Registers an editor for each kind given that only records what it was asked to open.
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

    FakeScreens screens; // unless the test gave its own
    QList<Opened> opened;
    int refreshes = 0;

private:
    struct Own
    {
        ScriptedPrompts prompts;
        FakeClock clock;
        ControllerLink link;
    };
    std::optional<Own> m_own;
    TransferScreens *m_screens = &screens;
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
    QWidget m_main;
    std::vector<std::unique_ptr<QWidget>> m_children;
};
