/*
 * Shows the controller's live diagnostic stream as positions, limit markers and numbered lights,
 * and lets the operator switch outputs and hold keypad keys on the machine. A timer drives it: an
 * unconnected tick fetches the labels, opens the transport and starts the stream; later ticks
 * drain the received lines into m_state and copy it to the controls. Clicks and presses wait in
 * m_queued and m_key until a frame ends, when endOfFrame sends them and waits with events running.
 * So m_inTick bars nested ticks, and leaving the window sets m_stopWaits to end a wait before the
 * transport closes.
 */
#include "mainwindow/ui/frmremotediag.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/ui/modprintutils.h"
#include "core/waitloop.h"
#include "mainwindow/remotekeys.h"
#include "mainwindow/twips.h"
#include "mainwindow/ui/frmremotewindows.h"
#include "mainwindow/ui/ucled.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

namespace {

// Fills the window and also paints an unlit limit button, so that an unlit button blends into the
// form.
const QColor kBackground(254, 245, 222);
const QColor kOnColor(0, 255, 0);
// sendLine adds this to each command; the bytes in m_queued go to the link as they are, without
// it.
const QByteArray kCrLf("\r\n");
// Silence after which a wait inside the tick gives up (the controller's reply to an output
// command, or the release of a held key).
constexpr int kWaitSilenceSeconds = 10;
// The developer log keeps this many entries.
constexpr int kLogEntries = 5000;

// Marks a tick as running for as long as the guard lives, so that the many early returns of
// Timer1Tick each clear the flag again.
class TickGuard
{
public:
    explicit TickGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TickGuard() { m_flag = false; }

private:
    bool &m_flag;
};

// The style hint lets Qt pick another sans-serif face where Arial is not installed.
QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// None stands for a key that shows a word instead of an arrow.
enum class Arrow { Up, Down, Left, Right, None };

// The picture of a keypad key: an arrow, with a mark under it for UP and DN, or a word.
QIcon keyPicture(Arrow arrow, const QString &mark, QSize size)
{
    // Drawn at the exact icon size. For a 52 by 52 key with both arrow and mark, the arrow gets a
    // box 44 wide and 28.6 high at the top, and the mark is centred in a strip that starts at
    // 30.16.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    const QRectF area = mark.isEmpty() || arrow == Arrow::None ? QRectF(pixmap.rect()).adjusted(4, 4, -4, -4)
                                                               : QRectF(4, 2, size.width() - 8, size.height() * 0.55);
    const QPointF c = area.center();
    const double w = area.width() / 2, h = area.height() / 2;
    QPolygonF shape;
    switch (arrow) {
    case Arrow::Up: shape << QPointF(c.x(), c.y() - h) << QPointF(c.x() + w, c.y() + h) << QPointF(c.x() - w, c.y() + h); break;
    case Arrow::Down: shape << QPointF(c.x(), c.y() + h) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() - w, c.y() - h); break;
    case Arrow::Left: shape << QPointF(c.x() - w, c.y()) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() + w, c.y() + h); break;
    case Arrow::Right: shape << QPointF(c.x() + w, c.y()) << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() - w, c.y() + h); break;
    case Arrow::None: break;
    }
    // The polygon stays empty for Arrow::None, which leaves the whole picture to the word.
    if (!shape.isEmpty())
        p.drawPolygon(shape);
    if (!mark.isEmpty()) {
        p.setPen(QColor(30, 30, 30));
        QFont font = arial(8, true);
        // The pixel size replaces the point size given to arial(), so the mark grows with the key
        // and not with the screen's dpi; it never drops below 8 pixels.
        font.setPixelSize(qMax(8, size.height() / 4));
        p.setFont(font);
        const QRectF text = arrow == Arrow::None ? QRectF(pixmap.rect()) : QRectF(0, size.height() * 0.58, size.width(), size.height() * 0.4);
        p.drawText(text, Qt::AlignCenter, mark);
    }
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

// Place of a keypad key inside fraPositions, in twips, with the arrow and mark that keyPicture
// draws on it.
struct KeyPlace
{
    double left, top, width, height;
    Arrow arrow;
    const char *mark;
};

// The position in this table is the key's index in cmdKey and the number keyDown passes to
// RemoteKeys::diagKeyCode, so reordering the rows would make the keys send other codes.
const KeyPlace kKeys[13] = {
    {60, 4440, 900, 900, Arrow::Left, ""},      {1860, 4440, 900, 900, Arrow::Right, ""},
    {960, 3540, 900, 900, Arrow::Up, ""},       {960, 5400, 900, 900, Arrow::Down, ""},
    {1860, 3540, 900, 900, Arrow::Up, "UP"},    {1860, 5400, 900, 900, Arrow::Down, "DN"},
    {60, 3540, 900, 900, Arrow::Up, ""},        {60, 5400, 900, 900, Arrow::Down, ""},
    {2820, 3540, 555, 915, Arrow::Up, ""},      {2820, 4440, 555, 855, Arrow::Down, ""},
    {3420, 3540, 555, 915, Arrow::Up, ""},      {3420, 4440, 555, 855, Arrow::Down, ""},
    {960, 4440, 900, 900, Arrow::None, "HOME"},
};

// Where the first light of a group sits in its frame, and where its second column begins.
struct LedPlace
{
    // In twips, relative to the frame; all lights of a group share the width and height.
    double left, top, width, height;
    // Index of the light that starts the second column: with 9, lights 0 to 8 stand in the first
    // column and light 9 tops the second.
    int columnBreak; // 0: one column
};

// Groups that share a frame must not overlap: POutputs starts at 1800, to the right of PInputs (60
// + 1695 = 1755), and Internal starts at 9360, low in the frame of Ir104.
LedPlace placeOf(DiagGroups::Group group)
{
    using G = DiagGroups::Group;
    switch (group) {
    case G::Inputs: return {60, 360, 1695, 390, 9};
    case G::Outputs: return {60, 360, 1695, 390, 0};
    case G::ExtOutputs: return {60, 360, 1695, 390, 16};
    case G::Ir104: return {60, 300, 1695, 390, 20};
    case G::POutputs: return {1800, 300, 1695, 390, 0};
    case G::PInputs: return {60, 300, 1695, 390, 0};
    case G::Gpio: return {60, 360, 1935, 390, 0};
    case G::Internal: return {60, 9360, 640, 390, 0};
    }
    return {};
}

} // namespace

// Builds the controls and starts the timer, but does not touch the link; labels and connection
// come with the first tick, once the event loop runs. A null link means that the current
// ControllerLink is looked up at each use.
frmRemoteDiag::frmRemoteDiag(ControllerLink *link, bool developer, QWidget *parent)
    : QWidget(parent, Qt::Window), m_link(link), m_developer(developer)
{
    setObjectName(QStringLiteral("frmRemoteDiag"));
    setWindowTitle(QStringLiteral("Remote Diagnostics"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    buildWindow();

    Timer1 = new QTimer(this);
    // Milliseconds, so the stream is read up to 20 times a second.
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &frmRemoteDiag::Timer1Tick);
    // The check is put off to the next pass of the event loop, so that
    // QApplication::activeWindow() is asked after the focus change has been dealt with and not in
    // the middle of it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this] { QTimer::singleShot(0, this, &frmRemoteDiag::checkActiveWindow); });

    // Loading.
    m_ledsBuilt = false;
    // The log and its scroll box show for a developer only; AddLog drops its text for others.
    List1->setVisible(m_developer);
    Check1->setVisible(m_developer);
    m_queued.clear();
    m_connected = false;
    Timer1->start();
    m_running = true;
    m_active = true;
}

frmRemoteDiag::~frmRemoteDiag()
{
    Timer1->stop();
}

// Dereferences the current link without a test, so callers must have seen hasLink() return true
// first.
ControllerLink &frmRemoteDiag::link() const
{
    return m_link ? *m_link : *ControllerLink::current();
}

bool frmRemoteDiag::hasLink() const
{
    return m_link || ControllerLink::current();
}

// The one local copy of the label file: LoadLabels receives into it and SaveLabels sends from it.
QString frmRemoteDiag::labelPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("RDIAG.TXT"));
}

// The horizontal dpi serves for heights too, which keeps the proportions of the layout. At 96 dpi
// 15 twips make a pixel, so 900 twips become 60.
int frmRemoteDiag::px(double tw) const
{
    return Twips::toPixels(tw, logicalDpiX());
}

QRect frmRemoteDiag::twips(double left, double top, double width, double height) const
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Returns nullptr for an index outside the group, which includes every index before buildLeds has
// run.
ucLed *frmRemoteDiag::led(Group group, int index) const
{
    const QList<ucLed *> &list = m_leds[int(group)];
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

// --- The window's controls ----------------------------------------------------------------

void frmRemoteDiag::buildWindow()
{
    // The layout is in fixed twips and does not stretch, so the window cannot be resized. The size
    // is set before the move because the centring uses rect().
    setFixedSize(px(15330), px(10500));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The frames are children of the window, which owns them; their places are in twips of the
    // window, while the controls inside count from their frame.
    auto frame = [this](const char *name, const QString &caption, QRect place) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(arial(12, true));
        box->setGeometry(place);
        return box;
    };
    fraPositions = frame("fraPositions", QString(), twips(60, 60, 4095, 6375));
    fraInputs = frame("fraInputs", QStringLiteral("Inputs"), twips(60, 6420, 4095, 4035));
    fraOutputs = frame("fraOutputs", QStringLiteral("Outputs"), twips(4200, 60, 1815, 10395));
    fraExtOutputs = frame("fraExtOutputs", QStringLiteral("Ext Outputs"), twips(6060, 60, 3555, 6795));
    fraPInOut = frame("fraPInOut", QStringLiteral("Ext Inputs         Ext Outputs"), twips(6060, 6840, 3555, 3615));
    fraIr104 = frame("fraIr104", QStringLiteral("Inputs                 Outputs"), twips(9660, 60, 3555, 10395));
    fraGPIO = frame("fraGPIO", QStringLiteral("GPIO"), twips(13260, 60, 2055, 10395));

    buildPositions();

    Check1 = new QCheckBox(QStringLiteral("Auto Scroll"), fraGPIO);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(arial(8.25, false));
    // Sixteen GPIO lights at a pitch of 400 twips from 360 end at 6760, just above this box.
    Check1->setGeometry(twips(60, 6840, 1935, 300));
    List1 = new QListWidget(fraGPIO);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(arial(8.25, false));
    List1->setGeometry(twips(60, 7200, 1935, 2520));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), fraGPIO);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setFont(arial(8.25, false));
    cmdPrint->setGeometry(twips(60, 9840, 1935, 420));
    connect(cmdPrint, &QPushButton::clicked, this, &frmRemoteDiag::print);
}

// Fills the positions frame: six axis rows with their value boxes and limit buttons, then the
// keypad. The row and button indexes match the arrays of m_state that showKind copies from.
void frmRemoteDiag::buildPositions()
{
    QWidget *f = fraPositions;
    const char *rows[6] = {"X", "Y", "Z", "R", "S", "T"};
    const char *limits[12] = {"X-", "X+", "Y-", "Y+", "Z-", "Z+", "R-", "R+", "S-", "S+", "T-", "T+"};
    const double columnLeft[3] = {330, 1280, 2230};
    const char *headings[3] = {"Home", "Origin", "Joystick"};
    for (int c = 0; c < 3; ++c) {
        auto *heading = new QLabel(QString::fromLatin1(headings[c]), f);
        heading->setFont(arial(9.75, true));
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(twips(columnLeft[c], 120, 930, 300));
    }
    auto valueBox = [&](int column, int row) {
        auto *box = new QLineEdit(f);
        box->setReadOnly(true);
        box->setEnabled(false);
        box->setAlignment(Qt::AlignRight);
        box->setFont(arial(9.75, true));
        // Disabled only so that nothing can be typed; the values must stay readable.
        QPalette readable = box->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        box->setPalette(readable);
        box->setGeometry(twips(columnLeft[column], 420 + row * 420, 930, 360));
        box->setText(row == 0 ? QStringLiteral("999.000") : QStringLiteral("0.000"));
        return box;
    };
    for (int r = 0; r < 6; ++r) {
        auto *caption = new QLabel(QString::fromLatin1(rows[r]), f);
        caption->setFont(arial(9.75, true));
        caption->setGeometry(twips(60, 420 + r * 420, 240, 360));
        txtPosition[r] = valueBox(0, r);
        txtPosition[r]->setObjectName(QStringLiteral("txtPosition%1").arg(r));
        txtOrigin[r] = valueBox(1, r);
        txtOrigin[r]->setObjectName(QStringLiteral("txtOrigin%1").arg(r));
        // The joystick has values for the first four axes only; showKind stops at four as well, so
        // txtJoystick has no entries for S and T.
        if (r < 4) {
            txtJoystick[r] = valueBox(2, r);
            txtJoystick[r]->setObjectName(QStringLiteral("txtJoystick%1").arg(r));
        }
        for (int side = 0; side < 2; ++side) {
            // Two buttons per axis, minus side first: row 2 (Z) with side 1 gives 5, the button
            // "Z+". m_state.limits is read with the same index.
            const int i = r * 2 + side;
            auto *button = new QPushButton(QString::fromLatin1(limits[i]), f);
            button->setObjectName(QStringLiteral("cmdLimits%1").arg(i));
            button->setFont(arial(14.25, false));
            // These buttons serve as lamps and take no clicks; the style sheet keeps their text
            // black although they are disabled.
            button->setEnabled(false);
            button->setGeometry(twips(3220 + side * 420, 420 + r * 420, 400, 360));
            button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid gray; }")
                                      .arg(kBackground.name()));
            cmdLimits[i] = button;
        }
    }

    labLoading = new QLabel(f);
    labLoading->setObjectName(QStringLiteral("labLoading"));
    QFont loading(QStringLiteral("MS Sans Serif"));
    loading.setStyleHint(QFont::SansSerif);
    loading.setPointSizeF(13.5);
    labLoading->setFont(loading);
    labLoading->setStyleSheet(QStringLiteral("color: red;"));
    labLoading->setGeometry(twips(60, 2940, 3900, 360));
    labLoading->hide();

    // Caption and left edge in twips of the key columns that move one axis; the edges repeat those
    // in kKeys. The S and T keys are narrower, hence the 555 from 2820 on.
    const char *keyColumns[4][2] = {{"R", "60"}, {"Z", "1860"}, {"S", "2820"}, {"T", "3420"}};
    for (const auto &column : keyColumns) {
        auto *caption = new QLabel(QString::fromLatin1(column[0]), f);
        caption->setFont(arial(9.75, true));
        const double left = QByteArray(column[1]).toDouble();
        const double width = left >= 2820 ? 555 : 900;
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(twips(left, 3300, width, 240));
    }
    for (int i = 0; i < 13; ++i) {
        const KeyPlace &k = kKeys[i];
        auto *button = new QPushButton(f);
        button->setObjectName(QStringLiteral("cmdKey%1").arg(i));
        button->setGeometry(twips(k.left, k.top, k.width, k.height));
        const QSize icon = button->size() - QSize(8, 8);
        button->setIcon(keyPicture(k.arrow, QString::fromLatin1(k.mark), icon));
        button->setIconSize(icon);
        // Pressing a key must not take the keyboard focus from a light's label that is being
        // edited.
        button->setFocusPolicy(Qt::NoFocus);
        // A key acts for as long as it is held, so the filter watches press and release
        // separately; clicked() would come only after the release.
        button->installEventFilter(this);
        cmdKey[i] = button;
    }

    // Never shown: it holds the last picture printWindow captured.
    Picture1 = new QLabel(f);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
}

void frmRemoteDiag::setFramesEnabled(bool enabled)
{
    for (QGroupBox *f : {fraPositions, fraInputs, fraOutputs, fraExtOutputs, fraIr104, fraPInOut, fraGPIO})
        f->setEnabled(enabled);
}

// Parent frame for a group's lights; two frames hold two groups each.
static QWidget *frameOf(frmRemoteDiag &w, DiagGroups::Group group)
{
    using G = DiagGroups::Group;
    switch (group) {
    case G::Inputs: return w.fraInputs;
    case G::Outputs: return w.fraOutputs;
    case G::ExtOutputs: return w.fraExtOutputs;
    case G::Ir104:
    case G::Internal: return w.fraIr104;
    case G::POutputs:
    case G::PInputs: return w.fraPInOut;
    case G::Gpio: return w.fraGPIO;
    }
    return nullptr;
}

// --- Lights and labels ----------------------------------------------------------------------

void frmRemoteDiag::buildLeds()
{
    for (const Group group : DiagGroups::BuildOrder) {
        QList<ucLed *> &list = m_leds[int(group)];
        const int n = DiagGroups::count(group);
        for (int i = 0; i < n; ++i) {
            if (!m_ledsBuilt && list.size() <= i) {
                auto *light = new ucLed(frameOf(*this, group));
                light->setObjectName(QStringLiteral("led%1_%2").arg(int(group)).arg(i));
                light->hide();
                // Group and index are captured by value, because the loop variables are gone by
                // the time of a click.
                connect(light, &ucLed::Click, this, [this, group, i] { ledClicked(group, i); });
                list.append(light);
            }
            ucLed *light = list.at(i);
            if (DiagGroups::hasLabels(group)) {
                light->setNumber(DiagGroups::number(group, i));
                light->setLabel(m_labels.paddedLabel(DiagGroups::labelLine(group, i)));
            } else {
                light->setHasLabel(false);
                light->setNumber(DiagGroups::number(group, i));
            }
            placeLed(group, i);
            light->show();
        }
    }
}

// Places a light in its frame at a vertical pitch of height plus 10 twips. For Inputs, light 10 is
// the second one of column two: left 60 + 1695 + 50 = 1805, top 360 + 1 * 400 = 760.
void frmRemoteDiag::placeLed(Group group, int index)
{
    const LedPlace p = placeOf(group);
    double left = p.left;
    double top = p.top;
    if (group == Group::Internal) {
        // Two rows of five.
        left = p.left + (index % 5) * (p.width + 50);
        top = p.top + (index / 5) * (p.height + 10);
    } else if (p.columnBreak > 0 && index >= p.columnBreak) {
        left = p.left + p.width + 50;
        top = p.top + (index - p.columnBreak) * (p.height + 10);
    } else {
        top = p.top + index * (p.height + 10);
    }
    m_leds[int(group)].at(index)->setGeometry(twips(left, top, p.width, p.height));
}

// Fetches the label file from the controller and builds or refreshes the lights. The lights are
// built even when the fetch fails, with labels from the cleared table; the false result makes the
// tick disconnect.
bool frmRemoteDiag::LoadLabels()
{
    setFramesEnabled(false);
    labLoading->setText(QStringLiteral("Loading Labels"));
    labLoading->show();
    const QString path = labelPath();
    QDir().mkpath(InstallFolder::tempPath());
    // Removing the old copy keeps a file from an earlier session from being read as the new one.
    QFile::remove(path);
    m_labels.clear();
    bool ok = false;
    if (hasLink()) {
        // While this is set, Deactivate and closeEvent only note their request in m_pending, so
        // the link is not closed under the transfer; Timer1Tick carries the request out
        // afterwards.
        m_transferring = true;
        ok = link().UploadFile(QStringLiteral("ZX9100FILE RDIAG.TXT"), path);
        m_transferring = false;
    }
    if (ok) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_labels.setFetched(file.readAll());
        else
            m_labels.setFetched(QByteArray());
    }
    buildLeds();
    m_ledsBuilt = true;
    setFramesEnabled(true);
    labLoading->hide();
    return ok;
}

// Collects the labels from the lights and sends them to the controller if the table reports a
// change. Does nothing before the first buildLeds, when there are no lights to read and an empty
// list would stand for the labels.
void frmRemoteDiag::SaveLabels()
{
    if (!m_ledsBuilt)
        return;
    QStringList current;
    // Starts with an empty string for each line of the table, so lines that belong to no light
    // still have an entry and labelLine can be used as a direct index.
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
    if (!file || !hasLink())
        return;
    labLoading->setText(QStringLiteral("Saving Labels"));
    labLoading->show();
    QSaveFile out(labelPath());
    QDir().mkpath(InstallFolder::tempPath());
    // QSaveFile puts the file in place only at commit(), so a failed write leaves no half-written
    // file to send. The folder has to exist by the time of open().
    if (!out.open(QIODevice::WriteOnly) || out.write(DiagLabelTable::compose(*file)) < 0 || !out.commit()) {
        labLoading->hide();
        return;
    }
    m_transferring = true;
    const bool sent = link().DownloadFile(QStringLiteral("ZX9100DFILE RDIAG.TXT"), labelPath());
    m_transferring = false;
    // The table takes the new contents as written only after the controller has accepted the file.
    if (sent)
        m_labels.written(*file);
    labLoading->hide();
}

// --- The stream -------------------------------------------------------------------------------

void frmRemoteDiag::sendLine(const QByteArray &line)
{
    if (hasLink())
        link().send(line + kCrLf);
}

// Adds a line to the developer log and drops the oldest ones beyond the limit. Selecting the last
// row is what makes the list scroll along.
void frmRemoteDiag::AddLog(const QString &text)
{
    if (!m_developer)
        return;
    List1->addItem(text);
    while (List1->count() > kLogEntries)
        delete List1->takeItem(0);
    if (Check1->isChecked())
        List1->setCurrentRow(List1->count() - 1);
}

// A failed connection is tried again at the next tick, so without this test the same message would
// come up again and again. A different text is shown; a successful connection or Reconnect clears
// the memory.
void frmRemoteDiag::reportOnce(const QString &text)
{
    if (text == m_lastError)
        return;
    m_lastError = text;
    Prompts::current().show(text);
}

// One step of the session. Unconnected, it loads the labels, opens the transport and sends
// ZX9100DIAG; connected, it drains the received lines and asks for the next difference when the
// poll is due. The waits inside let events run, so the timer can fire again meanwhile; m_inTick
// turns those ticks away.
void frmRemoteDiag::Timer1Tick()
{
    if (m_inTick || !m_running || !hasLink())
        return;
    TickGuard guard(m_inTick);
    // The window can be destroyed while events run inside a call; self becomes null then, and
    // members must not be used after that.
    QPointer<frmRemoteDiag> self(this);
    m_poll.startTick();
    if (!m_connected) {
        AddLog(QStringLiteral("loading labels"));
        const bool loaded = LoadLabels();
        if (!self)
            return;
        if (m_pending != Pending::None) {
            // The window was left or closed while the labels were being fetched.
            const Pending pending = m_pending;
            // The transfer is over and m_transferring is false, so the noted request now goes
            // through instead of being put off again.
            m_pending = Pending::None;
            m_inTick = false;
            if (pending == Pending::Close)
                close();
            else
                Deactivate();
            return;
        }
        if (!loaded) {
            // Stops the timer, so a failed label fetch is not repeated at each tick; the window
            // has to be activated again for a new try.
            Disconnect();
            return;
        }
        AddLog(QStringLiteral("connecting"));
        const ControllerLink::Choice choice = ControllerLink::transportChoice();
        m_port = choice.comPort;
        // Choice 5 connects by address; any other number is opened as a serial port. A failure
        // leaves m_connected false with the timer running, so the next tick starts over, labels
        // included.
        if (m_port == 5) {
            const bool connected = link().ConnectController(choice.address, false);
            if (!self || !connected)
                return;
            // The window may have been left while the connection was being made. Deactivate has
            // already closed the transports by then, so a connection completed later must be
            // closed here.
            if (!m_running) {
                link().closeTransports();
                return;
            }
        } else {
            QString error;
            if (!link().openSerialPort(&error)) {
                reportOnce(QStringLiteral("COM") + QString::number(m_port) + QStringLiteral(": ") + error);
                return;
            }
        }
        m_lastError.clear();
        AddLog(QStringLiteral("ZX9100DIAG"));
        sendLine("ZX9100DIAG");
        m_connected = true;
        return;
    }
    // Takes all lines that are waiting, not one per tick, so the display does not fall behind the
    // stream; an empty result ends the drain.
    for (;;) {
        const QByteArray raw = link().getCommLine();
        if (raw.isEmpty())
            break;
        AddLog(QString::fromLatin1(raw));
        const DiagLine::Kind kind = DiagLine::apply(raw, m_state);
        showKind(kind);
        // A false result means that a wait was stopped or the window is gone, so the rest of the
        // tick is given up and no poll follows.
        if (kind == DiagLine::Kind::EndFrame && (!endOfFrame() || !self))
            return;
    }
    if (!m_poll.due())
        return;
    sendLine("ZX9100DIAGDIFF");
    m_poll.sent();
    AddLog(QStringLiteral("ZX9100DIAGDIFF ***"));
}

// Common stop test of both waits: the window was left or closed, or the link was aborted. Call it
// only after checking that the window still exists.
bool frmRemoteDiag::waitStopped() const
{
    return m_stopWaits || !m_running || (hasLink() && link().abort());
}

// Drops lines up to the one that begins "ENDFILE". False when the wait was stopped (abort,
// the window left or closed); a controller silent for ten seconds ends it too.
bool frmRemoteDiag::waitForEndFile()
{
    QPointer<frmRemoteDiag> self(this);
    WaitLoop wait;
    for (;;) {
        // Lets the close, deactivate and abort requests arrive that waitStopped() looks for.
        WaitLoop::letEventsRun();
        if (!self || waitStopped())
            return false;
        const QByteArray line = link().getCommLine();
        if (!line.isEmpty()) {
            // Each line restarts the ten seconds, so the limit counts silence and not the length
            // of the reply.
            wait.mark();
            if (line.startsWith("ENDFILE"))
                return true;
            continue;
        }
        if (wait.silenceExceeds(kWaitSilenceSeconds)) {
            AddLog(QStringLiteral("no ENDFILE"));
            return true;
        }
        WaitLoop::pause(1);
    }
}

// Until the key held on the screen is released. False when the wait was stopped; ten seconds
// without data from the controller count as a release, so a key cannot stay down on the
// machine when the screen stops hearing from it.
bool frmRemoteDiag::waitForKeyRelease(const QString &code)
{
    QPointer<frmRemoteDiag> self(this);
    WaitLoop wait;
    // Received data is left unread here, so a change in the buffer's size is the sign that the
    // controller is still sending.
    qsizetype seen = link().buffer().size();
    for (;;) {
        WaitLoop::letEventsRun();
        if (!self || waitStopped())
            return false;
        // keyUp sets m_key to "0" while events run. Another key's code ends the wait too; the old
        // key is then released, and the new one goes out at the end of a later frame.
        if (m_key != code)
            return true;
        if (link().buffer().size() != seen) {
            seen = link().buffer().size();
            wait.mark();
        }
        if (wait.silenceExceeds(kWaitSilenceSeconds)) {
            m_key = QStringLiteral("0");
            return true;
        }
        WaitLoop::pause(1);
    }
}

// Sends what the operator asked for since the last frame: a queued output command first, otherwise
// the held key. Acting between frames keeps the reply to a command apart from the lines of a
// frame. Returns false when the tick must stop, which includes the case that the window was
// destroyed.
bool frmRemoteDiag::endOfFrame()
{
    QPointer<frmRemoteDiag> self(this);
    if (!m_queued.isEmpty()) {
        if (hasLink())
            link().send(m_queued);
        const bool finished = waitForEndFile();
        if (!self)
            return false;
        m_queued.clear();
        if (!finished)
            return false;
        WaitLoop::pause(100);
        WaitLoop::letEventsRun();
        if (!self || waitStopped())
            return false;
        AddLog(QStringLiteral("ZX9100DIAGDIFF"));
        // Asks for the next difference at once, since the wait has used up time; m_poll.sent()
        // tells the poll about it, as for a regular request.
        sendLine("ZX9100DIAGDIFF");
        m_poll.sent();
        return true;
    }
    if (!m_key.isEmpty() && m_key != QLatin1String("0")) {
        // A copy, because m_key changes while waitForKeyRelease runs.
        const QString code = m_key;
        sendLine("KEY=" + code.toLatin1());
        // From here on Deactivate and Disconnect know that a key is down and release it themselves
        // if they run during the wait.
        m_keyOnController = true;
        AddLog(QStringLiteral("KEY=") + code);
        const bool released = waitForKeyRelease(code);
        if (!self)
            return false;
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
    return true;
}

// Sends KEY=0 once per key sent. If Deactivate has done so during the wait, the call in endOfFrame
// finds the flag cleared and sends nothing.
void frmRemoteDiag::releaseHeldKey()
{
    if (!m_keyOnController)
        return;
    m_keyOnController = false;
    sendLine("KEY=0");
    AddLog(QStringLiteral("KEY=0"));
}

// Copies the part of m_state that the last line changed to its controls; the other controls stay
// untouched.
void frmRemoteDiag::showKind(DiagLine::Kind kind)
{
    using K = DiagLine::Kind;
    auto lights = [this](Group group, const auto &flags) {
        const QList<ucLed *> &list = m_leds[int(group)];
        // Bounded by both sizes, so a group with fewer lights than flags, or none yet, does no
        // harm.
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
            // Setting a style sheet makes Qt restyle the button, so it is done only on a change.
            // The property "litSet" is missing at first, which lets the first line through even
            // when the limit is off and "lit" reads as false.
            if (cmdLimits[i]->property("lit").toBool() == on && cmdLimits[i]->property("litSet").toBool())
                continue;
            cmdLimits[i]->setProperty("lit", on);
            cmdLimits[i]->setProperty("litSet", true);
            cmdLimits[i]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid gray; }")
                                            .arg((on ? kOnColor : kBackground).name()));
        }
        break;
    case K::Inputs: lights(Group::Inputs, m_state.inputs); break;
    case K::Outputs: lights(Group::Outputs, m_state.outputs); break;
    case K::ExtOutputs: lights(Group::ExtOutputs, m_state.extOutputs); break;
    case K::Ir104: lights(Group::Ir104, m_state.ir104); break;
    case K::Internal: lights(Group::Internal, m_state.internal); break;
    case K::PInOut:
        lights(Group::POutputs, m_state.pOutputs);
        lights(Group::PInputs, m_state.pInputs);
        break;
    case K::Gpio: {
        const QList<ucLed *> &list = m_leds[int(Group::Gpio)];
        for (int i = 0; i < list.size() && i < 16; ++i) {
            // A GPIO line can be an input (1) or an output (2), as the controller reports it, so
            // the direction is set along with the value.
            list.at(i)->setInOut(m_state.gpioIsOutput[i] ? 2 : 1);
            list.at(i)->setValue(m_state.gpio[i]);
        }
        break;
    }
    case K::EndFrame:
    case K::Ignored: break;
    }
}

// --- Clicks and keys ----------------------------------------------------------------------------

void frmRemoteDiag::ledClicked(Group group, int index)
{
    const ucLed *light = led(group, index);
    if (!light)
        return;
    const QByteArray command = DiagGroups::outputCommand(group, index, light->value());
    if (!command.isEmpty())
        m_queued = command;
}

// Notes the code of the pressed key for the next end of frame. Presses are ignored once the window
// has been deactivated, and a key without a code changes nothing.
void frmRemoteDiag::keyDown(int index)
{
    if (!m_active)
        return;
    const QString code = RemoteKeys::diagKeyCode(index);
    if (!code.isEmpty())
        m_key = code;
}

// "0" stands for no key. It ends waitForKeyRelease, which leads to KEY=0; a press let go before a
// frame has ended is not sent at all.
void frmRemoteDiag::keyUp()
{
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
    // The event is passed on, so the button still draws itself pressed and released.
    return QWidget::eventFilter(watched, event);
}

// --- Holding the link -------------------------------------------------------------------------

void frmRemoteDiag::Reconnect()
{
    if (m_running)
        return;
    m_queued.clear();
    m_connected = false;
    // Left true, it would stop the first wait of the new session at once.
    m_stopWaits = false;
    m_lastError.clear();
    Timer1->start();
    m_running = true;
}

void frmRemoteDiag::Activate()
{
    Reconnect();
    m_active = true;
}

// Gives up the link when another window needs it and saves the labels; activating the window later
// starts a new session. Does nothing when the session has already ended.
void frmRemoteDiag::Deactivate()
{
    if (!m_running)
        return;
    if (m_transferring) {
        // The link is in the middle of the label transfer; leave once it is done.
        if (m_pending == Pending::None)
            m_pending = Pending::Deactivate;
        return;
    }
    m_stopWaits = true;
    // Must come before the transports close, or the key would stay down on the machine; the pause
    // that follows leaves time for KEY=0 to go out.
    releaseHeldKey();
    Timer1->stop();
    WaitLoop::pause(1000);
    if (hasLink())
        link().closeTransports();
    // Set before SaveLabels, so a second call during that transfer returns at once.
    m_running = false;
    SaveLabels();
    m_active = false;
}

// Ends the session in the same order as Deactivate but without saving labels: closeEvent saves
// them itself, and after a failed fetch there is nothing worth writing back.
void frmRemoteDiag::Disconnect()
{
    if (!m_running)
        return;
    m_stopWaits = true;
    releaseHeldKey();
    Timer1->stop();
    WaitLoop::pause(1000);
    if (hasLink())
        link().closeTransports();
    m_connected = false;
    m_running = false;
}

// Losing the focus alone does not end the session; RemoteWindows decides whether the window now
// active counts as one to give way to.
void frmRemoteDiag::checkActiveWindow()
{
    if (RemoteWindows::isOtherProgramWindow(QApplication::activeWindow(), this))
        Deactivate();
}

bool frmRemoteDiag::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        Activate();
        break;
    case QEvent::WindowDeactivate:
        checkActiveWindow();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Refuses to close during a label transfer and notes the wish in m_pending. Otherwise the session
// is ended first and the labels are saved after it; on a window already left, Disconnect returns
// at once.
void frmRemoteDiag::closeEvent(QCloseEvent *event)
{
    if (m_transferring) {
        m_pending = Pending::Close;
        event->ignore();
        return;
    }
    Disconnect();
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
    printer.setPageOrientation(QPageLayout::Portrait);
    return printed;
}

void frmRemoteDiag::print()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printWindow(printer)) {
        // An empty printer name tells a missing printer from one that failed.
        Prompts::current().show(printer.printerName().isEmpty() ? QStringLiteral("No printer is available.")
                                                                 : QStringLiteral("The printer ") + printer.printerName()
                                                                       + QStringLiteral(" could not print the window."));
    }
}
