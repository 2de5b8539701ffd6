#pragma once

#include "simulator/controllersimulator.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

// The controller's two live streams, added to a simulator's commands:
// - the remote display: "REMOTEON" answers with the scripted screen bytes, "KEY=" code is
//   noted and may answer with bytes scripted for that code, "REMOTEOFF" is noted;
// - the diagnostics: "ZX9100DIAG" answers with every status line the test has set, then "X";
//   "ZX9100DIAGDIFF" with the lines changed since the last frame, then "X"; an output command
//   "ZX9100GCODE S<n>" / "C<n>" switches output n in the status lines and, from a peer that
//   started the diagnostics stream, is answered by a line "OK" and "ENDFILE" (unless told to
//   stay silent). G-code lines are noted here, not in ControllerSimulator::gcodeLines().
// Replies go only to the peer that sent the command, and only in answer to one.
class RemoteStreams : public QObject
{
    Q_OBJECT
public:
    explicit RemoteStreams(ControllerSimulator &sim);

    // --- Remote display ---
    void setScreen(const QByteArray &bytes) { m_screen = bytes; }
    void setKeyReply(const QByteArray &code, const QByteArray &bytes) { m_keyReplies.insert(code, bytes); }
    // Every "KEY=" code received, in order ("0" for a release).
    QStringList keys() const { return m_keys; }
    int remoteOnCount() const { return m_remoteOn; }
    int remoteOffCount() const { return m_remoteOff; }

    // --- Diagnostics ---
    // The status line of a kind ('P', 'I', 'G' ...): its fields after the kind letter.
    void setLine(char kind, const QByteArray &fields);
    QByteArray line(char kind) const { return m_lines.value(kind); }
    // The lines in the order the controller sends them, each ending CR LF, then "X".
    QByteArray fullFrame() const;
    int diagCount() const { return m_diag; }
    int diagDiffCount() const { return m_diagDiff; }
    // Output commands received ("S5", "C103"), in order.
    QStringList outputCommands() const { return m_outputCommands; }
    // Output commands are taken but never answered.
    void setOutputsSilent(bool silent) { m_outputsSilent = silent; }

signals:
    void keyReceived(const QString &code);

private:
    void switchOutput(int number, bool on);
    void setFlag(char kind, int index, bool on, int width);

    ControllerSimulator &m_sim;
    QByteArray m_screen;
    QHash<QByteArray, QByteArray> m_keyReplies;
    QStringList m_keys;
    int m_remoteOn = 0;
    int m_remoteOff = 0;

    QMap<char, QByteArray> m_lines;
    QList<char> m_changed;
    int m_diag = 0;
    int m_diagDiff = 0;
    QStringList m_outputCommands;
    QSet<QString> m_diagPeers;
    bool m_outputsSilent = false;
};
