#pragma once

// The main window as an editor sees it during a test against the controller simulator: the
// test's link, prompts and clock, and transfer screens that note every wait text and pick the
// names the test sets from the listing the link fetched. Header only: the tests that use it
// link the windows' libraries.

#include "support/transfershell.h"

class LinkShell : public TransferShell
{
public:
    LinkShell(ControllerLink &link, Prompts &prompts, Clock &clock)
        : TransferShell(link, prompts, clock)
    {
        link.setWaitWindow(this);
    }

    // The names of the next pick (FakeScreens::picks) that the listing holds, in the listing's
    // order: the operator can pick only what the controller listed.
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
};
