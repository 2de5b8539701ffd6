/*
 * Adds the remote display and diagnostics commands to a simulator by registering handlers that
 * capture this object. Status lines are kept by kind letter; setLine and the output commands
 * change them and mark the kind as changed. The frame handlers send these lines straight through
 * the session and then empty the change list, which is one list for all peers.
 */
#include "simulator/remotestreams.h"

namespace {

// Fixes the order of lines in a frame. A kind missing here can be set and read back but is not
// sent.
const char kFrameOrder[] = { 'P', 'R', 'J', 'L', 'I', 'O', 'E', 'Z', 'Q', 'Y', 'G' };

// A peer, as long as its connection lasts (TCP connections are numbered from 1 and never
// reused; the pseudo-terminal is one peer).
QString peerOf(const ControllerSimulator::Session &s)
{
    return s.carrier() + QLatin1Char(':') + QString::number(s.connection());
}

} // namespace

RemoteStreams::RemoteStreams(ControllerSimulator &sim)
    : QObject(&sim)
    , m_sim(sim)
{
    using Session = ControllerSimulator::Session;
    sim.registerCommand("REMOTEON", [this](Session &s, const QByteArray &) {
        ++m_remoteOn;
        if (!m_screen.isEmpty())
            s.write(m_screen);
    });
    sim.registerCommand("REMOTEOFF", [this](Session &, const QByteArray &) { ++m_remoteOff; });
    sim.registerCommand("KEY=", [this](Session &s, const QByteArray &code) {
        m_keys << QString::fromLatin1(code);
        const auto reply = m_keyReplies.constFind(code);
        if (reply != m_keyReplies.constEnd())
            s.write(*reply);
        emit keyReceived(QString::fromLatin1(code));
    });
    sim.registerCommand("DIAG", [this](Session &s, const QByteArray &) {
        ++m_diag;
        m_diagPeers.insert(peerOf(s));
        // The full frame carries every change so far, so the next DIAGDIFF starts from here.
        m_changed.clear();
        s.write(fullFrame());
    });
    sim.registerCommand("DIAGDIFF", [this](Session &s, const QByteArray &) {
        ++m_diagDiff;
        QByteArray frame;
        // Walking the fixed order, not the order of the changes, keeps frames alike; with nothing
        // changed only "X" goes out.
        for (const char kind : kFrameOrder) {
            if (m_changed.contains(kind))
                frame += kind + m_lines.value(kind) + "\r\n";
        }
        m_changed.clear();
        s.write(frame + "X\r\n");
    });
    sim.registerCommand("GCODE", [this](Session &s, const QByteArray &text) {
        const QByteArray command = text.trimmed();
        m_outputCommands << QString::fromLatin1(command);
        bool ok = false;
        // "S5" gives 5. "G1" also yields a number, but its letter switches nothing, so it is only
        // noted.
        const int n = command.mid(1).toInt(&ok);
        if (ok && (command.startsWith('S') || command.startsWith('C')))
            switchOutput(n, command.startsWith('S'));
        // Only the diagnostics screen reads a reply; a plain G-code line gets none.
        if (!m_outputsSilent && m_diagPeers.contains(peerOf(s)))
            m_sim.reply(s, "OK\r\n");
    });
}

void RemoteStreams::setLine(char kind, const QByteArray &fields)
{
    m_lines.insert(kind, fields);
    if (!m_changed.contains(kind))
        m_changed << kind;
}

QByteArray RemoteStreams::fullFrame() const
{
    QByteArray frame;
    for (const char kind : kFrameOrder) {
        if (m_lines.contains(kind))
            frame += kind + m_lines.value(kind) + "\r\n";
    }
    return frame + "X\r\n";
}

void RemoteStreams::setFlag(char kind, int index, bool on, int width)
{
    QByteArray fields = m_lines.value(kind);
    // Pads with zeros up to the full width, so that the index below exists even when the line was
    // never set.
    if (fields.size() < width)
        fields += QByteArray(width - fields.size(), '0');
    fields[index] = on ? '1' : '0';
    setLine(kind, fields);
}

// Where output n shows in the status lines, the screen's numbering of its lights.
void RemoteStreams::switchOutput(int n, bool on)
{
    // Each range maps to a place in one line: output 103 is G at index 19, output 70 is Z at index
    // 20. Numbers in no range, such as 26 to 29, change nothing.
    if (n >= 1 && n <= 25)
        setFlag('O', n - 1, on, 25);
    else if (n >= 30 && n <= 61)
        setFlag('E', n - 30, on, 32);
    else if (n >= 62 && n <= 69)
        setFlag('Y', n - 62, on, 16);
    else if (n >= 70 && n <= 89)
        setFlag('Z', n - 50, on, 40);
    else if (n >= 90 && n <= 99)
        setFlag('Q', n - 90, on, 10);
    else if (n >= 100 && n <= 115)
        setFlag('G', 16 + n - 100, on, 32);
}
