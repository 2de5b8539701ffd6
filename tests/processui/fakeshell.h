#pragma once

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "support/fakeclock.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// The main window as the configuration editors see it: scripted prompts, a fake clock, a link
// the test may point at the simulator, and screens that pick nothing.
class FakeShell : public Shell
{
public:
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
    int refreshes = 0;

private:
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

// Shows a window for a while when TORVANE_SHOW_SECONDS is set, so that a screenshot can be
// taken of it (scripts/ and the shot tool run the disabled Show tests).
void showForScreenshot(QWidget &window);

// Types into every box of a named-file window, each time on a fresh "<NEW>", and checks that
// the edit counts as a change (closing would ask), except for the boxes given.
template <typename Window> void expectEveryBoxMarksChanged(Window &window, const QList<QLineEdit *> &except = {})
{
    for (QLineEdit *box : window.template findChildren<QLineEdit *>()) {
        if (except.contains(box))
            continue;
        window.openOn(QStringLiteral("<NEW>"));
        ASSERT_FALSE(window.document().changed());
        QTest::keyClicks(box, QStringLiteral("5"));
        EXPECT_TRUE(window.document().changed()) << box->objectName().toStdString();
    }
}

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
