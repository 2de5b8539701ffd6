#pragma once

#include "core/ui/commandguard.h"
#include "remote/diaggroups.h"
#include "remote/diaglabels.h"
#include "remote/diagline.h"
#include "remote/diagpoll.h"
#include "remote/remotesession.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <array>

class Clock;
class ControllerLink;
class Prompts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QTimer;
class ucLed;

// "Remote Diagnostics": the machine's axes, limit switches, inputs and outputs, live. While
// it is the program's active window it holds the controller link open, has the controller
// stream status lines ("ZX9100DIAG", then "ZX9100DIAGDIFF" every tenth 50 ms tick) and shows
// them; a click on an output's light switches that output at the end of the next frame, and
// the keypad sends the controller's own key codes. The lights' labels live in "RDIAG.TXT" on
// the controller: fetched at every connection, written back when the operator changed one.
class frmRemoteDiag : public QWidget
{
    Q_OBJECT
public:
    using Group = DiagGroups::Group;

    // link: the main window's controller link (ControllerLink::current() when null);
    // developer shows the log.
    frmRemoteDiag(ControllerLink *link, Prompts &prompts, Clock &clock, bool developer, QWidget *parent = nullptr);
    // With the program's installed prompts and clock.
    explicit frmRemoteDiag(ControllerLink *link = nullptr, bool developer = false, QWidget *parent = nullptr);
    ~frmRemoteDiag() override;

    QGroupBox *fraPositions, *fraInputs, *fraOutputs, *fraExtOutputs, *fraPInOut, *fraIr104, *fraGPIO;
    std::array<QLineEdit *, 6> txtPosition {};
    std::array<QLineEdit *, 6> txtOrigin {};
    std::array<QLineEdit *, 4> txtJoystick {};
    std::array<QPushButton *, 12> cmdLimits {};
    std::array<QPushButton *, 13> cmdKey {};
    QLabel *labLoading;
    QLabel *Picture1;
    QCheckBox *Check1;
    QListWidget *List1;
    QPushButton *cmdPrint;
    QTimer *Timer1;

    // The lights of a group (empty until the labels were first loaded).
    const QList<ucLed *> &leds(Group group) const { return m_leds[int(group)]; }
    ucLed *led(Group group, int index) const;

    // The tick: labels and link when not connected, else every whole line of the buffer shown,
    // a queued output command or a held key sent at the end of a frame, and the poll request
    // when due. A tick that waits keeps further ticks from starting.
    void Timer1Tick();
    void Reconnect();
    void Disconnect();
    // The steps of losing the focus to another window of the program.
    void Deactivate();
    void Activate();
    // Fetches "RDIAG.TXT" and (re)builds the lights; false when the fetch failed.
    bool LoadLabels();
    // Writes the labels back when a light's label changed (only after a fetch that worked).
    void SaveLabels();
    void AddLog(const QString &text);
    // Prints the window on one landscape page, as large as it fits; false when the printer
    // cannot start.
    bool printWindow(QPrinter &printer);

    bool bRunning() const { return m_session.running(); }
    bool bConnected() const { return m_session.connected(); }
    bool bActive() const { return m_active; }
    bool bLedsBuilt() const { return m_ledsBuilt; }
    QByteArray strQueuedCommand() const { return m_queued; }
    QString strKey() const { return m_key; }
    const DiagState &state() const { return m_state; }
    const DiagLabelTable &labels() const { return m_labels; }
    const DiagPollSchedule &poll() const { return m_poll; }
    // Local copy of the label file.
    static QString labelPath();

    // A light was clicked: queues its output command (a newer click replaces one not sent).
    void ledClicked(Group group, int index);
    // A keypad key goes down / up (any mouse button).
    void keyDown(int index);
    void keyUp();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ControllerLink &link() const { return m_session.link(); }
    bool hasLink() const { return m_session.hasLink(); }
    void buildWindow();
    void buildPositions();
    void buildLeds();
    void placeLed(Group group, int index);
    void setFramesEnabled(bool enabled);
    void showKind(DiagLine::Kind kind);
    bool endOfFrame();
    bool waitForEndFile();
    bool waitForKeyRelease(const QString &code);
    bool waitStopped() const;
    void sendLine(const QByteArray &line);
    void releaseHeldKey();
    void stopLink();
    int px(double twips) const;
    QRect twips(double left, double top, double width, double height) const;
    void print();

    RemoteSession m_session;
    bool m_developer;
    std::array<QList<ucLed *>, DiagGroups::GroupCount> m_leds;
    DiagState m_state;
    DiagLabelTable m_labels;
    DiagPollSchedule m_poll;
    QByteArray m_queued;
    QString m_key;
    bool m_active = false;
    bool m_ledsBuilt = false;
    bool m_inTick = false;
    bool m_stopWaits = false;
    bool m_keyOnController = false;
    // The window was left while the labels were fetched: the tick leaves once the fetch is over.
    bool m_deactivatePending = false;
    // A close asked for during a label transfer follows once the transfer is over.
    CommandGuard m_guard { this };
};
