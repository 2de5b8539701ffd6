/*
 * Shows the controller's inputs, outputs, positions and limits live, and lets the operator switch
 * outputs and hold keys. Timer1Tick() fetches the light labels and connects; later ticks apply the
 * received lines to m_state and show them. Clicks only leave a command in m_queued or a key in
 * m_key, which endOfFrame() sends once a frame has ended. Its waits let events run, so the code
 * after them tests a QPointer before touching members. Leaving or closing the window stops the
 * link first and saves changed labels afterwards.
 */
#include "remote/ui/frmremotediag.h"

#include "core/clock.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/ui/modprintutils.h"
#include "core/ui/printchoice.h"
#include "core/waitloop.h"
#include "remote/remotekeys.h"
#include "remote/tickguard.h"
#include "remote/ui/frmremotewindows.h"
#include "remote/ui/ucled.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

const QColor kBackground(254, 245, 222);
const QColor kOnColor(0, 255, 0);
// Silence after which the wait for the controller's reply to an output command gives up.
constexpr int kWaitSilenceSeconds = 10;
// The developer log keeps this many entries.
constexpr int kLogEntries = 5000;

} // namespace

frmRemoteDiag::frmRemoteDiag(ControllerLink *link, bool developer, QWidget *parent)
    : frmRemoteDiag(link, Prompts::current(), Clock::current(), developer, parent)
{ }

frmRemoteDiag::frmRemoteDiag(ControllerLink *link, Prompts &prompts, Clock &clock, bool developer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(link, prompts, clock)
    , m_developer(developer)
{
    setObjectName(QStringLiteral("frmRemoteDiag"));
    setWindowTitle(QStringLiteral("Remote Diagnostics"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    buildWindow();

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &frmRemoteDiag::Timer1Tick);
    RemoteWindows::holdLinkWhileActive(
        this, [this] { Activate(); }, [this] { Deactivate(); });

    // Loading.
    m_ledsBuilt = false;
    List1->setVisible(m_developer);
    Check1->setVisible(m_developer);
    m_queued.clear();
    Timer1->start();
    m_session.start();
    // keyDown() takes keys only while this is set.
    m_active = true;
}

frmRemoteDiag::~frmRemoteDiag()
{
    Timer1->stop();
}

QString frmRemoteDiag::labelPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("RDIAG.TXT"));
}

ucLed *frmRemoteDiag::led(Group group, int index) const
{
    // A group whose lights are not built yet has an empty list, so every index gives null.
    const QList<ucLed *> &list = m_leds[int(group)];
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

// --- Labels ---------------------------------------------------------------------------------

bool frmRemoteDiag::LoadLabels()
{
    setFramesEnabled(false);
    labLoading->setText(QStringLiteral("Loading Labels"));
    labLoading->show();
    const QString path = labelPath();
    Temp::ensure();
    // The old copy goes first, so a failed or missing transfer cannot leave earlier labels to be
    // read as new ones.
    QFile::remove(path);
    m_labels.clear();
    bool ok = false;
    if (hasLink()) {
        // While this token lives Deactivate() only notes that the window was left, and the
        // transfer can finish.
        const auto running = m_guard.run();
        // A controller without labels is no error: the lights go unlabelled.
        link().setQuietWhenMissing(true);
        // UploadFile() brings the controller's file to path; DownloadFile() in SaveLabels() sends
        // one the other way.
        ok = link().UploadFile(QStringLiteral("ZX9100FILE RDIAG.TXT"), path) || link().fileMissing();
        // Put back at once, because the link also serves other transfers, for which a missing file
        // may matter.
        link().setQuietWhenMissing(false);
    }
    if (ok)
        m_labels.readFetched(path);
    // The lights are built even when the fetch failed; the table was cleared above, so they then
    // have no labels from an earlier fetch.
    buildLeds();
    m_ledsBuilt = true;
    setFramesEnabled(true);
    labLoading->hide();
    return ok;
}

void frmRemoteDiag::SaveLabels()
{
    // Without lights there are no labels to collect, and the blank list below would pass for
    // labels the user had emptied.
    if (!m_ledsBuilt)
        return;
    QStringList current;
    // The list starts as blank lines, one for each line of the label file, because the lights fill
    // it by labelLine() and not in order. A line that belongs to no light stays empty.
    for (int k = 0; k < DiagLabelTable::Labels; ++k)
        current << QString();
    for (const Group group : DiagGroups::BuildOrder) {
        if (!DiagGroups::hasLabels(group))
            continue;
        const QList<ucLed *> &list = m_leds[int(group)];
        for (int i = 0; i < list.size(); ++i)
            current[DiagGroups::labelLine(group, i)] = list.at(i)->Label();
    }
    const std::optional<QStringList> file = m_labels.changedFile(current);
    // No value from changedFile() ends the save here, before anything is written or sent.
    if (!file || !hasLink())
        return;
    labLoading->setText(QStringLiteral("Saving Labels"));
    labLoading->show();
    Temp::ensure();
    const Status written = m_labels.writeFile(labelPath(), *file);
    if (!written) {
        labLoading->hide();
        // The changed labels stay on the lights; the next save tries again.
        m_session.prompts().show(QStringLiteral("The labels could not be saved: ") + written.error());
        return;
    }
    bool sent = false;
    {
        const auto running = m_guard.run();
        sent = link().DownloadFile(QStringLiteral("ZX9100DFILE RDIAG.TXT"), labelPath());
    }
    // Recorded as written only after the transfer succeeded, so that labels which did not arrive
    // still count as changed at the next save.
    if (sent)
        m_labels.written(*file);
    labLoading->hide();
}

// --- The stream -------------------------------------------------------------------------------

void frmRemoteDiag::sendLine(const QByteArray &line)
{
    m_session.sendLine(line);
}

void frmRemoteDiag::AddLog(const QString &text)
{
    if (!m_developer)
        return;
    List1->addItem(text);
    // takeItem() hands the entry over without freeing it, hence the delete. The entry that makes
    // 5001 pushes out the oldest.
    while (List1->count() > kLogEntries)
        delete List1->takeItem(0);
    // With Check1 ticked the log follows its newest entry; otherwise the selection stays where the
    // reader put it.
    if (Check1->isChecked())
        List1->setCurrentRow(List1->count() - 1);
}

void frmRemoteDiag::Timer1Tick()
{
    if (m_inTick || !m_session.running() || !hasLink())
        return;
    TickGuard guard(this, m_inTick);
    // Label transfers and the waits in endOfFrame() can let the window be deleted, and this
    // pointer is then null.
    QPointer<frmRemoteDiag> self(this);
    m_poll.startTick();
    if (!m_session.connected()) {
        AddLog(QStringLiteral("loading labels"));
        bool loaded = false;
        bool closing = false;
        {
            // A close asked for while the labels are fetched follows once the fetch is over;
            // the tick then connects no more.
            const auto running = m_guard.run([this] { Timer1->stop(); });
            loaded = LoadLabels();
            closing = m_guard.closePending();
        }
        if (!self || closing)
            return;
        if (m_deactivatePending) {
            // The window was left while the labels were being fetched.
            m_deactivatePending = false;
            m_inTick = false;
            // The token that made Deactivate() put itself off is gone by now, so this call goes
            // through.
            Deactivate();
            return;
        }
        if (!loaded) {
            // Stops the timer and the session, so a failed fetch is not repeated every 50 ms. The
            // next Activate() starts over.
            Disconnect();
            return;
        }
        AddLog(QStringLiteral("connecting"));
        const ControllerLink::Choice choice = m_session.choose();
        QString error;
        const RemoteSession::Opened opened = m_session.open(choice, &error);
        // Only a serial port leaves its reason in error; for the network the link reports it. The
        // session keeps running, so the next tick starts again from the labels, and reportOnce()
        // keeps the same text from coming up each time.
        if (opened == RemoteSession::Opened::Failed && choice.comPort != 5)
            m_session.reportOnce(
                QStringLiteral("COM") + QString::number(choice.comPort) + QStringLiteral(": ") + error);
        if (opened != RemoteSession::Opened::Open)
            return;
        // After a successful open the same failure is news again and may be shown.
        m_session.forgetReport();
        AddLog(QStringLiteral("ZX9100DIAG"));
        m_session.startStream("ZX9100DIAG");
        return;
    }
    for (;;) {
        const QByteArray raw = link().getCommLine();
        // An empty line means that nothing more is waiting, so one tick works off all that has
        // arrived.
        if (raw.isEmpty())
            break;
        AddLog(Text8::decode(raw));
        const DiagLine::Kind kind = DiagLine::apply(raw, m_state);
        showKind(kind);
        // endOfFrame() has to run before self is tested, because its waits can delete the window.
        // When it returns false the link was stopped or aborted, and the poll below is skipped
        // too.
        if (kind == DiagLine::Kind::EndFrame && (!endOfFrame() || !self))
            return;
    }
    if (!m_poll.due())
        return;
    sendLine("ZX9100DIAGDIFF");
    // endOfFrame() reports its own requests to m_poll as well, so both places share one schedule.
    m_poll.sent();
    AddLog(QStringLiteral("ZX9100DIAGDIFF ***"));
}

bool frmRemoteDiag::waitStopped() const
{
    // m_stopWaits stays set until Reconnect() clears it, so a wait entered after stopLink() ends
    // as well.
    return m_stopWaits || !m_session.running() || (hasLink() && link().abort());
}

// Drops lines up to the one that begins "ENDFILE". False when the wait was stopped (abort,
// the window left or closed); a controller silent for ten seconds ends it too.
bool frmRemoteDiag::waitForEndFile()
{
    QPointer<frmRemoteDiag> self(this);
    WaitLoop wait;
    for (;;) {
        WaitLoop::letEventsRun();
        // self is tested first, because waitStopped() reads members that are gone with the window.
        if (!self || waitStopped())
            return false;
        const QByteArray line = link().getCommLine();
        if (!line.isEmpty()) {
            // Each line restarts the count, so the ten seconds limit a gap and not the whole
            // reply: lines four seconds apart could go on for a minute.
            wait.mark();
            if (line.startsWith("ENDFILE"))
                return true;
            continue;
        }
        if (wait.silenceExceeds(kWaitSilenceSeconds)) {
            AddLog(QStringLiteral("no ENDFILE"));
            // Counts as finished, so that endOfFrame() goes on to request new data and the display
            // does not stand still.
            return true;
        }
        WaitLoop::pause(1);
    }
}

// Until the key held on the screen is released. False when the wait was stopped (abort, the
// window left or closed), which lets go of the key as well. The controller sends nothing
// while a key is held, so silence is no release: a long jog is the operator's to end.
bool frmRemoteDiag::waitForKeyRelease(const QString &code)
{
    QPointer<frmRemoteDiag> self(this);
    for (;;) {
        WaitLoop::letEventsRun();
        if (!self || waitStopped())
            return false;
        // A different key counts as a release too; endOfFrame() then lets go of the first one and
        // can send the new one at a later frame end.
        if (m_key != code)
            return true;
        WaitLoop::pause(1);
    }
}

bool frmRemoteDiag::endOfFrame()
{
    QPointer<frmRemoteDiag> self(this);
    // An output command goes before a held key, which waits for a later frame end.
    if (!m_queued.isEmpty()) {
        if (hasLink())
            link().send(m_queued);
        const bool finished = waitForEndFile();
        if (!self)
            return false;
        // Cleared even when the wait was stopped, so the same command is not sent a second time.
        m_queued.clear();
        if (!finished)
            return false;
        WaitLoop::pause(100);
        WaitLoop::letEventsRun();
        // The events just run may have closed or left the window, so the result of the earlier
        // wait no longer counts.
        if (!self || waitStopped())
            return false;
        AddLog(QStringLiteral("ZX9100DIAGDIFF"));
        sendLine("ZX9100DIAGDIFF");
        m_poll.sent();
        return true;
    }
    if (!m_key.isEmpty() && m_key != QLatin1String("0")) {
        // A copy, because keyUp() changes m_key during the wait.
        const QString code = m_key;
        sendLine("KEY=" + code.toLatin1());
        // Set before the wait, so that a stopLink() running inside it knows there is a key to let
        // go of.
        m_keyOnController = true;
        AddLog(QStringLiteral("KEY=") + code);
        const bool released = waitForKeyRelease(code);
        if (!self)
            return false;
        // Does nothing when stopLink() already let go of the key during the wait, so KEY=0 goes
        // out once for each KEY line.
        releaseHeldKey();
        if (!released)
            return false;
        WaitLoop::pause(100);
        WaitLoop::letEventsRun();
        if (!self || waitStopped())
            return false;
        sendLine("ZX9100DIAGDIFF");
        m_poll.sent();
        AddLog(QStringLiteral("ZX9100DIAGDIFF"));
    }
    // With no command and no key, the next request is left to the poll in Timer1Tick().
    return true;
}

void frmRemoteDiag::releaseHeldKey()
{
    if (!m_keyOnController)
        return;
    m_keyOnController = false;
    sendLine("KEY=0");
    AddLog(QStringLiteral("KEY=0"));
}

void frmRemoteDiag::showKind(DiagLine::Kind kind)
{
    using K = DiagLine::Kind;
    auto lights = [this](Group group, const auto &flags) {
        const QList<ucLed *> &list = m_leds[int(group)];
        // Stops at the shorter of the two lists, so a group with fewer lights than flags, or with
        // none built yet, is no error.
        for (int i = 0; i < list.size() && i < int(flags.size()); ++i)
            list.at(i)->setValue(flags[i]);
    };
    switch (kind) {
    case K::Position:
        for (int i = 0; i < 6; ++i)
            txtPosition[i]->setText(m_state.position[i]);
        break;
    case K::Origin:
        for (int i = 0; i < 6; ++i)
            txtOrigin[i]->setText(m_state.origin[i]);
        break;
    case K::Joystick:
        for (int i = 0; i < 4; ++i)
            txtJoystick[i]->setText(m_state.joystick[i]);
        break;
    case K::Limits:
        for (int i = 0; i < 12; ++i) {
            const bool on = m_state.limits[i];
            // An unset property also reads as false, so lit alone could not tell a dark button
            // from one never painted. litSet makes the first line paint all twelve; after that
            // only changed buttons get a new style sheet.
            if (cmdLimits[i]->property("lit").toBool() == on && cmdLimits[i]->property("litSet").toBool())
                continue;
            cmdLimits[i]->setProperty("lit", on);
            cmdLimits[i]->setProperty("litSet", true);
            cmdLimits[i]->setStyleSheet(
                QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid gray; }")
                    .arg((on ? kOnColor : kBackground).name()));
        }
        break;
    case K::Inputs:
        lights(Group::Inputs, m_state.inputs);
        break;
    case K::Outputs:
        lights(Group::Outputs, m_state.outputs);
        break;
    case K::ExtOutputs:
        lights(Group::ExtOutputs, m_state.extOutputs);
        break;
    case K::Ir104:
        lights(Group::Ir104, m_state.ir104);
        break;
    case K::Internal:
        lights(Group::Internal, m_state.internal);
        break;
    case K::PInOut:
        lights(Group::POutputs, m_state.pOutputs);
        lights(Group::PInputs, m_state.pInputs);
        break;
    case K::Gpio: {
        const QList<ucLed *> &list = m_leds[int(Group::Gpio)];
        for (int i = 0; i < list.size() && i < 16; ++i) {
            // The controller reports the direction of each of these lights along with its value,
            // so both are set every time.
            list.at(i)->setInOut(m_state.gpioIsOutput[i] ? 2 : 1);
            list.at(i)->setValue(m_state.gpio[i]);
        }
        break;
    }
    case K::EndFrame:
    case K::Ignored:
        break;
    }
}

// --- Clicks and keys ----------------------------------------------------------------------------

void frmRemoteDiag::ledClicked(Group group, int index)
{
    const ucLed *light = led(group, index);
    if (!light)
        return;
    const QByteArray command = DiagGroups::outputCommand(group, index, light->value());
    // Holds one command: of two clicks before the frame ends, the later one is sent. The light
    // itself changes only when the controller reports the new state.
    if (!command.isEmpty())
        m_queued = command;
}

void frmRemoteDiag::keyDown(int index)
{
    if (!m_active)
        return;
    const QString code = RemoteKeys::diagKeyCode(index);
    // A button without a code leaves the current key as it is.
    if (!code.isEmpty())
        m_key = code;
}

void frmRemoteDiag::keyUp()
{
    // Sends nothing itself: waitForKeyRelease() sees the change, and endOfFrame() then sends
    // KEY=0.
    m_key = QStringLiteral("0");
}

bool frmRemoteDiag::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < int(cmdKey.size()); ++i) {
            if (watched != cmdKey[i])
                continue;
            if (event->type() == QEvent::MouseButtonPress)
                keyDown(i);
            else
                keyUp();
        }
    }
    // The event is passed on, so the button still reacts to the mouse as usual.
    return QWidget::eventFilter(watched, event);
}

// --- Holding the link -------------------------------------------------------------------------

void frmRemoteDiag::Reconnect()
{
    if (m_session.running())
        return;
    // A click left over from before the window was left must not switch an output after the
    // reconnect.
    m_queued.clear();
    m_stopWaits = false;
    Timer1->start();
    m_session.start();
}

void frmRemoteDiag::Activate()
{
    Reconnect();
    m_active = true;
}

void frmRemoteDiag::Deactivate()
{
    if (!m_session.running())
        return;
    if (m_guard.running()) {
        // The link is in the middle of the label transfer; leave once it is done.
        m_deactivatePending = true;
        return;
    }
    // The stream has to end before the labels are saved, because their transfer uses the same
    // link.
    stopLink();
    SaveLabels();
    m_active = false;
}

void frmRemoteDiag::Disconnect()
{
    if (!m_session.running())
        return;
    stopLink();
    // No labels are saved here; closeEvent() does that itself after this call.
    m_session.dropConnection();
}

// Ends the waits, lets go of a held key and closes the link a second after the last tick.
void frmRemoteDiag::stopLink()
{
    m_stopWaits = true;
    // Goes out while the link is still open. stop() gets no stop line but still waits its second
    // before closing, which gives KEY=0 time to leave.
    releaseHeldKey();
    Timer1->stop();
    m_session.stop();
}

void frmRemoteDiag::closeEvent(QCloseEvent *event)
{
    Disconnect();
    // Also runs when the window had already been left and Disconnect() had nothing to do, which
    // gives labels that could not be saved then another try.
    SaveLabels();
    event->accept();
}

// --- Printing ---------------------------------------------------------------------------------

bool frmRemoteDiag::printWindow(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    const QPixmap picture = modPrintUtils::CaptureForm(this);
    Picture1->setPixmap(picture);
    Picture1->resize(picture.size());
    const bool printed = modPrintUtils::PrintPictureFitPage(printer, picture);
    // The result is kept in printed, so the orientation goes back to portrait after a failure as
    // well.
    printer.setPageOrientation(QPageLayout::Portrait);
    return printed;
}

void frmRemoteDiag::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled choice ends here without a message.
    if (!PrintChoice::choose(printer, this, QStringLiteral("Diagnostics")))
        return;
    if (!printWindow(printer)) {
        // An empty printer name means there was no printer to name, which gets its own text.
        m_session.prompts().show(printer.printerName().isEmpty() ? QStringLiteral("No printer is available.")
                                                                 : QStringLiteral("The printer ")
                    + printer.printerName() + QStringLiteral(" could not print the window."));
    }
}
