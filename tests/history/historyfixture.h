#pragma once

// The history, diagnostics and options windows against the controller simulator on loopback
// TCP, with the link installed as the program's own.

#include "core/installfolder.h"
#include "core/tempfolder.h"
#include "support/qtprinters.h"
#include "support/simulatedcontroller.h"
#include "support/transfershell.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// The simulated controller and the main window as the history windows see it, whose wait
// window the link uses too.
class HistoryLinkTest : public SimulatedController
{
protected:
    HistoryLinkTest() { link.setWaitWindow(&shell); }

    TransferShell shell { link, prompts, clock };
};

class WindowLinkTest : public HistoryLinkTest
{
protected:
    void SetUp() override
    {
        HistoryLinkTest::SetUp();
        use(Carrier::Tcp);
        // The main window makes the scratch folder at load.
        Temp::ensure();
        ControllerLink::install(&link);
    }
    void TearDown() override
    {
        m_poll.reset();
        ControllerLink::install(nullptr);
    }

    // Runs body on the next modal window once it is up (the code under test then blocks in
    // its exec()); body is expected to close it.
    void onModal(std::function<void(QWidget *)> body)
    {
        m_poll = std::make_unique<QTimer>();
        QTimer *poll = m_poll.get();
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, body] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                poll->stop();
                body(w);
            }
        });
        poll->start();
    }

private:
    std::unique_ptr<QTimer> m_poll;
};
