/*
 * Wraps a transport it owns: calls go down to it, its signals come back up, and the sends, chunks
 * and events are noted on the way. A test can also set stuck to make the transport look as if
 * bytes never leave, while the inner one goes on working.
 */
#pragma once

#include "core/transport.h"

#include <QList>
#include <QStringList>

#include <memory>

// Passes everything on to a real transport and notes what the link did with it.
class RecordingTransport : public Transport
{
public:
    explicit RecordingTransport(std::unique_ptr<Transport> inner)
        : m_inner(std::move(inner))
    {
        // The chunk is noted before the signal goes on, so a slot of dataReceived already finds it
        // in received.
        connect(m_inner.get(), &Transport::dataReceived, this, [this](const QByteArray &bytes) {
            received << bytes;
            emit dataReceived(bytes);
        });
        connect(m_inner.get(), &Transport::errorOccurred, this, &Transport::errorOccurred);
        connect(m_inner.get(), &Transport::sendProgress, this, &Transport::sendProgress);
        connect(m_inner.get(), &Transport::connectionLost, this, &Transport::connectionLost);
    }

    void setTarget(const QString &target, quint16 port) override { m_inner->setTarget(target, port); }
    bool open() override
    {
        events << QStringLiteral("open");
        return m_inner->open();
    }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool send(const QByteArray &bytes) override
    {
        // Noted before the inner call, so a send that fails is in the lists too.
        sends << bytes;
        events << QStringLiteral("send");
        return m_inner->send(bytes);
    }
    qint64 bytesToWrite() const override { return stuck >= 0 ? stuck : m_inner->bytesToWrite(); }
    qint64 unsentBytes() const override { return stuck >= 0 ? stuck : m_inner->unsentBytes(); }
    bool flush(int msecs) override
    {
        // The inner flush runs even when stuck is set; only its result is replaced.
        const bool done = m_inner->flush(msecs);
        return stuck >= 0 ? false : done;
    }
    void close() override
    {
        // Closing a transport that is not open leaves no event, though the call is still passed
        // on.
        if (m_inner->isOpen())
            events << QStringLiteral("close");
        m_inner->close();
    }
    QString errorString() const override { return m_inner->errorString(); }
    PeerEnding peerEnding() const override { return m_inner->peerEnding(); }

    QList<QByteArray> sends;
    QList<QByteArray> received; // in the chunks it arrived in
    QStringList events;
    // When 0 or more: the count of bytes that never leave.
    qint64 stuck = -1;

private:
    std::unique_ptr<Transport> m_inner;
};
