#pragma once

// Shared set-up of the controller link tests: the simulated controller (on loopback TCP or
// on a pseudo-terminal), a wait window that counts its closings, and recording transports.

#include "core/transport.h"
#include "support/recordingtransport.h"
#include "support/simulatedcontroller.h"

#include <memory>

class LinkTest : public SimulatedController
{
protected:
    LinkTest() { link.setWaitWindow(&wait); }

    // Puts recording transports between the link and the real ones.
    void record()
    {
        auto serial = std::make_unique<RecordingTransport>(std::make_unique<SerialTransport>());
        auto socket = std::make_unique<RecordingTransport>(std::make_unique<TcpTransport>());
        serialRec = serial.get();
        socketRec = socket.get();
        link.setTransports(std::move(serial), std::move(socket));
    }

    QString local(const QString &name) const { return home.file(name); }

    CountingWaitWindow wait;
    RecordingTransport *serialRec = nullptr;
    RecordingTransport *socketRec = nullptr;
};
