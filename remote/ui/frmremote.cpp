/*
 * Mirrors the controller's display on the desk and turns mouse clicks and PC keys into key lines.
 * A timer tick connects through m_session when it has to, then feeds the received bytes to
 * m_stream and redraws when feed() returns true. Reconnect() and Deactivate() start and stop the
 * timer and the session together, and do nothing when the session is already in the wanted state.
 * Picking a machine runs Disconnect() and then Reconnect(), so the next tick connects to the new
 * address. PC keys meet in pcKey(), reached from the event filter or from keyPressEvent().
 */
#include "remote/ui/frmremote.h"

#include "core/clock.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/twips.h"
#include "remote/remotekeys.h"
#include "remote/remotemachines.h"
#include "remote/tickguard.h"
#include "remote/ui/frmremotekeypad.h"
#include "remote/ui/frmremotewindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QFont screenFont()
{
    QFont font(QStringLiteral("Lucida Console"));
    // If the named font is not installed, the hint and the fixed pitch ask for another monospaced
    // one, which the columns need to line up.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(21.75);
    font.setBold(true);
    return font;
}

} // namespace

frmRemote::frmRemote(ControllerLink *link, QWidget *parent)
    : frmRemote(link, Prompts::current(), Clock::current(), parent)
{ }

frmRemote::frmRemote(ControllerLink *link, Prompts &prompts, Clock &clock, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint)
    , m_session(link, prompts, clock)
{
    setObjectName(QStringLiteral("frmRemote"));
    setWindowTitle(QStringLiteral("Remote Display"));
    // Closing only hides the window; the object and its session stay and can be started again by
    // Reconnect().
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFE, 0xF5, 0xDE));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto *networkRow = new QHBoxLayout;
    lblNetwork = new QLabel(QStringLiteral("Network Machine"), this);
    cmbNetwork = new QComboBox(this);
    cmbNetwork->setObjectName(QStringLiteral("cmbNetwork"));
    networkRow->addWidget(lblNetwork);
    networkRow->addWidget(cmbNetwork, 1);
    outer->addLayout(networkRow);

    fraRemote = new QFrame(this);
    fraRemote->setObjectName(QStringLiteral("fraRemote"));
    auto *frame = new QVBoxLayout(fraRemote);
    frame->setContentsMargins(0, 0, 0, 0);
    txtScreen = new QPlainTextEdit(fraRemote);
    txtScreen->setObjectName(QStringLiteral("txtScreen"));
    txtScreen->setReadOnly(true);
    txtScreen->setFont(screenFont());
    txtScreen->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScreen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtScreen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette screen = txtScreen->palette();
    screen.setColor(QPalette::Base, QColor(0x00, 0xC0, 0x00));
    screen.setColor(QPalette::Text, Qt::black);
    txtScreen->setPalette(screen);
    const QFontMetrics fm(txtScreen->font());
    // Room for twenty wide letters by four lines, with 16 pixels to spare each way. The scroll
    // bars are off, so text beyond this size could not be reached.
    txtScreen->setFixedSize(fm.horizontalAdvance(QString(RemoteDisplayStream::Columns, QLatin1Char('W'))) + 16,
        fm.lineSpacing() * RemoteDisplayStream::Rows + 16);
    frame->addWidget(txtScreen);
    auto *keys = new QHBoxLayout;
    picKeypad = new RemoteKeyPicture(RemoteKeyPicture::Kind::Keypad, fraRemote);
    picKeypad->setObjectName(QStringLiteral("picKeypad"));
    picFKeys = new RemoteKeyPicture(RemoteKeyPicture::Kind::FunctionKeys, fraRemote);
    picFKeys->setObjectName(QStringLiteral("picFKeys"));
    keys->addWidget(picKeypad);
    keys->addWidget(picFKeys);
    keys->addStretch(1);
    frame->addLayout(keys);
    outer->addWidget(fraRemote);

    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &frmRemote::Timer1Tick);

    // The press sends the cell's code and the release sends code 0, so the controller can tell how
    // long a key is held.
    connect(picKeypad, &RemoteKeyPicture::pressed, this,
        [this](int cell) { Send(RemoteKeys::keyLine(RemoteKeys::keypadCode(cell))); });
    connect(picKeypad, &RemoteKeyPicture::released, this, [this] { Send(RemoteKeys::keyLine(QStringLiteral("0"))); });
    connect(picFKeys, &RemoteKeyPicture::pressed, this,
        [this](int cell) { Send(RemoteKeys::keyLine(RemoteKeys::functionKeyCode(cell))); });
    connect(picFKeys, &RemoteKeyPicture::released, this, [this] { Send(RemoteKeys::keyLine(QStringLiteral("0"))); });
    // activated comes from the user's choice and not from setCurrentIndex(). It also comes when
    // the current machine is picked again, which then reconnects.
    connect(cmbNetwork, &QComboBox::activated, this, &frmRemote::machineChosen);

    // The window sees every key before its controls.
    txtScreen->installEventFilter(this);
    cmbNetwork->installEventFilter(this);
    picKeypad->installEventFilter(this);
    picFKeys->installEventFilter(this);

    RemoteWindows::holdLinkWhileActive(
        this, [this] { Reconnect(); }, [this] { Deactivate(); });

    // Loading.
    if (ControllerLink::transportChoice().network) {
        FillMachineList();
    } else {
        // A serial carrier has no machine to pick.
        lblNetwork->hide();
        cmbNetwork->hide();
    }
    adjustSize();
    // Fixed only after the machine row is filled or hidden, because the layout's size hint leaves
    // hidden widgets out.
    setFixedSize(sizeHint());

    txtScreen->clear();
    m_stream.home();
    // The constructor starts the timer and the session itself, so a Reconnect() on the first
    // activation finds the session running and returns.
    Timer1->start();
    m_session.start();
}

frmRemote::~frmRemote()
{
    Timer1->stop();
}

void frmRemote::FillMachineList()
{
    // While this is set machineChosen() ignores the combo box, so filling the list cannot write
    // settings or reconnect.
    m_listLoading = true;
    cmbNetwork->clear();
    const RemoteMachines::MachineList list = RemoteMachines::FillMachineList();
    cmbNetwork->addItems(list.entries);
    cmbNetwork->setCurrentIndex(list.selected);
    m_listLoading = false;
}

void frmRemote::machineChosen(int index)
{
    if (m_listLoading || index < 0)
        return;
    // The settings are written before the reconnect, since choose() reads the new address from
    // them at the next tick.
    RemoteMachines::pickMachine(cmbNetwork->itemText(index));
    emit machinePicked();
    // Has to come first: Reconnect() returns at once while the session is running.
    Disconnect();
    Reconnect();
}

void frmRemote::Send(const QByteArray &bytes)
{
    m_session.send(bytes);
}

void frmRemote::Timer1Tick()
{
    if (m_inTick || !m_session.running() || !m_session.hasLink())
        return;
    TickGuard guard(this, m_inTick);
    if (!m_session.connected()) {
        txtScreen->setPlainText(QStringLiteral("Connecting ..."));
        const ControllerLink::Choice choice = m_session.choose();
        txtScreen->setPlainText(QStringLiteral("Connecting ...\n")
            + (choice.comPort == 5 ? choice.address : QStringLiteral("COM") + QString::number(choice.comPort)));
        // After Gone no member may be touched, and the guard checks its owner by itself. After
        // Failed connected() stays false, so a later tick tries again.
        if (m_session.open(choice) != RemoteSession::Opened::Open)
            return;
        m_session.startStream("REMOTEON");
        if (choice.comPort == 5)
            txtScreen->clear();
    }
    if (m_stream.feed(m_session.link().getCommBuffer()))
        draw();
}

void frmRemote::draw()
{
    // Control characters hold a cell like any other but show as a blank, so the four rows
    // stay four rows of twenty.
    QString text;
    for (int r = 0; r < RemoteDisplayStream::Rows; ++r) {
        if (r > 0)
            text += QLatin1Char('\n');
        for (int c = 0; c < RemoteDisplayStream::Columns; ++c) {
            const QString cell = m_stream.cell(r, c);
            text += cell.isEmpty() || cell.at(0).unicode() < 32 || cell.at(0).unicode() == 127 ? QStringLiteral(" ")
                                                                                               : cell;
        }
    }
    txtScreen->setPlainText(text);
    txtScreen->setFocus();
    QTextCursor cursor(txtScreen->document());
    if (m_stream.cursorOn()) {
        // A row takes 21 positions, its twenty cells and the line break, so row 2, column 5 is
        // position 2 * 21 + 5 = 47. KeepAnchor then selects that one character, which shows the
        // cursor as a highlighted cell. With the cursor off nothing is selected.
        cursor.setPosition(m_stream.row() * (RemoteDisplayStream::Columns + 1) + m_stream.column());
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
    txtScreen->setTextCursor(cursor);
}

void frmRemote::Reconnect()
{
    if (m_session.running())
        return;
    txtScreen->clear();
    m_stream.home();
    // What the stream still held from the last connection must not be read as the beginning of the
    // new one.
    m_stream.clearPending();
    Timer1->start();
    m_session.start();
}

void frmRemote::Deactivate()
{
    if (!m_session.running())
        return;
    // The timer stops first, so no tick reads or reconnects while stop() waits before closing the
    // link.
    Timer1->stop();
    m_session.stop("REMOTEOFF");
}

void frmRemote::Disconnect()
{
    if (!m_session.running())
        return;
    Deactivate();
    m_session.dropConnection();
    // Only a machine change or a close blanks the screen; losing the focus leaves the last display
    // standing.
    txtScreen->clear();
}

void frmRemote::closeEvent(QCloseEvent *event)
{
    Disconnect();
    event->accept();
}

bool frmRemote::pcKey(QKeyEvent *event)
{
    // Keys known by their key code go first, then those that give exactly one character. A key
    // that gives no text, such as Shift alone, returns false and is left to Qt.
    const QString code = RemoteKeys::pcKeyCode(event->key());
    if (!code.isEmpty()) {
        Send(RemoteKeys::keyStroke(code));
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QString charCode = RemoteKeys::characterCode(text.at(0));
    if (charCode.isEmpty())
        return false;
    // Key releases are not handled for the PC keyboard, so this has to stand for the whole stroke.
    Send(RemoteKeys::keyStroke(charCode));
    return true;
}

void frmRemote::keyPressEvent(QKeyEvent *event)
{
    if (pcKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool frmRemote::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the control, so a letter cannot also change the machine
    // list, and from keyPressEvent(), so it is sent once.
    if (event->type() == QEvent::KeyPress && pcKey(static_cast<QKeyEvent *>(event)))
        return true;
    // Tab would otherwise move the focus before the window sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!RemoteKeys::pcKeyCode(key->key()).isEmpty() || key->text().size() == 1) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of a
            // shortcut, and the branch above then sends it.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
