#pragma once

// The main window as an editor sees it during a test against the controller simulator: the
// test's link, prompts and clock, and transfer screens that note every wait text and pick the
// names the test sets from the listing the link fetched. Header only: the tests that use it
// link the windows' libraries.

#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"

#include <QQueue>

class LinkShell : public Shell, public TransferScreens
{
public:
    LinkShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : m_link(link)
        , m_prompts(prompts)
        , m_clock(clock)
    {
        m_link.setWaitWindow(this);
    }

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
    void closeWait() override { }
    // The names of the next pick that the listing holds, in the listing's order: the operator
    // can pick only what the controller listed.
    QStringList pickControllerFiles(const Picker &) override
    {
        const QStringList want = picks.isEmpty() ? QStringList() : picks.dequeue();
        const QStringList listed
            = TransferNames::readListing(ControllerLink::ControllerFileList()).valueOr(QStringList());
        QStringList picked;
        for (const QString &name : listed) {
            if (want.contains(name))
                picked << name;
        }
        return picked;
    }
    bool openUrl(const QUrl &) override { return false; }

    QStringList waits;
    QQueue<QStringList> picks; // one entry per use of the picker

private:
    ControllerLink &m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    EditorRegistry m_registry;
};
