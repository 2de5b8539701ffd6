#pragma once

#include "remote/remotedisplaystream.h"
#include "remote/remotesession.h"

#include <QByteArray>
#include <QWidget>

class Clock;
class ControllerLink;
class Prompts;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;
class RemoteKeyPicture;

// "Remote Display": the controller's 4 x 20 display and its keys on the desk. While it is the
// program's active window it holds the controller link open, has the controller stream its
// display ("REMOTEON") and draws it every 250 ms; keys go out as "KEY=" lines. When another
// window of the program becomes active, another machine is picked, or it closes, it sends
// "REMOTEOFF" and closes the link a second later.
class frmRemote : public QWidget
{
    Q_OBJECT
public:
    // link: the main window's controller link (ControllerLink::current() when null).
    frmRemote(ControllerLink *link, Prompts &prompts, Clock &clock, QWidget *parent = nullptr);
    // With the program's installed prompts and clock.
    explicit frmRemote(ControllerLink *link = nullptr, QWidget *parent = nullptr);
    ~frmRemote() override;

    QLabel *lblNetwork;
    QComboBox *cmbNetwork;
    QFrame *fraRemote;
    QPlainTextEdit *txtScreen;
    RemoteKeyPicture *picKeypad;
    RemoteKeyPicture *picFKeys;
    QTimer *Timer1;

    // The tick: connects when not connected, then reads and draws what the controller sent.
    // A tick that is still waiting (for the connection) keeps further ticks from starting.
    void Timer1Tick();
    void Reconnect();
    void Disconnect();
    // The steps of losing the focus to another window of the program.
    void Deactivate();
    void FillMachineList();

    bool bRunning() const { return m_session.running(); }
    bool bConnected() const { return m_session.connected(); }
    int iPort() const { return m_session.port(); }
    const RemoteDisplayStream &stream() const { return m_stream; }

    // Writes to the open link; what cannot be sent is lost.
    void Send(const QByteArray &bytes);

signals:
    // Settings/Machine and Settings/IP were changed by a pick in the machine list.
    void machinePicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void machineChosen(int index);
    bool pcKey(QKeyEvent *event);
    void draw();

    RemoteSession m_session;
    RemoteDisplayStream m_stream;
    bool m_listLoading = false;
    bool m_inTick = false;
};
