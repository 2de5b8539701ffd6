/*
 * Builds the setup window, a tab bar over a stack of pages whose controls m_binder ties by string
 * keys to the record in m_editor. buildTabs() fills the pages and enters each frame in m_frames;
 * showTab() then picks the page and frames to show. The command handlers hold m_guard and leave
 * the work to the editor, and after a Download or Save showRefused() leads the user to a refused
 * box. Printing is driven by tmrPrint, which captures the window and prints one tab per tick;
 * while it runs, the Advanced tab's warning is held back.
 */
#include "setup/ui/frmsetup.h"

#include "core/prompts.h"
#include "core/twips.h"
#include "core/ui/functionmenu.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/machinefilebuttons.h"
#include "core/ui/modprintutils.h"
#include "core/ui/placement.h"
#include "core/ui/printchoice.h"
#include "core/ui/shell.h"
#include "setup/ui/formtext.h"
#include "setup/ui/setupbinder.h"
#include "setup/ui/ucadvanced.h"
#include "setup/ui/uccalibratetool.h"
#include "setup/ui/uccommands.h"
#include "setup/ui/ucedgefinder.h"
#include "setup/ui/ucmarkerprobe.h"
#include "setup/ui/ucspeeds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using SetupForms::S;

namespace {

constexpr int ToolRows = 33; // the heading row and tools 1 to 32
// Row t of the grid holds tool t, so this is the last row index as well as the last tool number.
constexpr int LastTool = 32;
constexpr int UnloadColumn = 2;

// Uses the logical DPI of the given widget. A twip is 1/1440 inch, so 3200 twips are about 213
// pixels at 96 DPI.
int px(const QWidget *w, int twips)
{
    return Twips::toPixels(twips, w->logicalDpiX());
}

} // namespace

// Builds the whole window but starts no transfer; load() does that. The unit captions in m_units
// are read once here and written into the labels by buildTabs(), so they stay as they are for the
// life of the window.
frmSetup::frmSetup(Shell &shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_shell(shell)
    , m_editor(shell.prompts(), shell.link(), shell.transferScreens())
    , m_binder(new SetupBinder(m_editor, this))
    , m_units(SetupChecks::unitCaptions(SetupChecks::unitSetting()))
{
    setObjectName(S("frmSetup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(S("Setup"));

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(S("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false);
    // The bar gets one tab for each entry of SetupChecks::tabs(), and buildTabs() adds one page
    // for each in the same order, so the bar, the stack and the table share an index. The tab
    // numbers used in this class are one higher: tab 1 is index 0.
    for (const SetupChecks::Tab &tab : SetupChecks::tabs())
        TabStrip1->addTab(tab.caption);
    m_area = new QStackedWidget(this);
    left->addWidget(TabStrip1);
    left->addWidget(m_area, 1);
    outer->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    const MachineFileButtons files(ConfigKinds::setup(), this);
    cmdDownload = files.cmdDownload;
    cmdUpload = files.cmdUpload;
    cmdLoad = files.cmdLoad;
    cmdSaveAs = files.cmdSaveAs;
    cmdCancel = files.cmdCancel;
    for (QPushButton *b : { cmdDownload, cmdUpload, cmdLoad, cmdSaveAs, cmdCancel })
        buttons->addWidget(b);
    buttons->addStretch();
    cmdPrint = new QPushButton(S("&Print Setup File"), this);
    cmdPrint->setObjectName(S("cmdPrint"));
    buttons->addWidget(cmdPrint);
    outer->addLayout(buttons);

    // Needs m_area, which takes the pages, and must come before the window's size is fixed from
    // sizeHint() at the end, which depends on what the pages hold.
    buildTabs();

    // The index is -1 when the click misses the tabs. A click on the tab already shown is reported
    // as well, so clicking the Advanced tab again repeats its warning.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            selectTab(i + 1);
    });
    connect(cmdUpload, &QPushButton::clicked, this, &frmSetup::cmdUpload_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmSetup::cmdDownload_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmSetup::cmdLoad_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmSetup::cmdSaveAs_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    m_saveGuard = new SaveGuard(this, shell.prompts(), m_editor.document(), [this] { return cmdSaveAs_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmSetup::cmdPrint_Click);
    tmrPrint = new QTimer(this);
    tmrPrint->setObjectName(S("tmrPrint"));
    // The pause between two ticks gives the event loop time to paint the newly selected tab before
    // it is captured.
    tmrPrint->setInterval(100);
    connect(tmrPrint, &QTimer::timeout, this, &frmSetup::tmrPrint_Timer);

    // The handlers for Upload and Load do not refresh the boxes themselves: they count on the
    // editor to call back here when the record has changed.
    m_editor.setRecordChanged([this] { showRecord(); });
    setWindowTitle(m_editor.caption());
    // A fixed border: the window is as large as its largest tab needs.
    setFixedSize(sizeHint());
}

// Defined here, where the QPrinter header is included, so that m_ownPrinter destroys a complete
// type.
frmSetup::~frmSetup() = default;

void frmSetup::showRecord()
{
    m_binder->refresh();
    setWindowTitle(m_editor.caption());
}

// Shows tab 1 before the transfer starts, so the window has its first page in place while the
// Upload runs. The title is set once before and once after, as the caption can differ once a
// record has arrived. No save question is asked, unlike in cmdUpload_Click().
void frmSetup::load()
{
    const auto running = m_guard.run();
    // Centred on the screen, frame and all, not over the main window that opened it.
    Placement::centre(this);
    setWindowTitle(m_editor.caption());
    showTab(1);
    m_editor.Upload(true);
    setWindowTitle(m_editor.caption());
}

// Counts from 1. A bar without a current tab has index -1, which comes out as 0, a number that
// selectTab() refuses.
int frmSetup::selectedTab() const
{
    return TabStrip1->currentIndex() + 1;
}

// The checked way to change tabs: with a number below 1 or above the tab count nothing happens.
// showTab() makes no such check.
void frmSetup::selectTab(int index)
{
    if (index < 1 || index > TabStrip1->count())
        return;
    showTab(index);
}

// The index must lie between 1 and the number of tabs, because it is used unchecked to look up the
// entry in SetupChecks::tabs().
void frmSetup::showTab(int index)
{
    {
        // Silences the bar only for this one change; the inner braces end the block before the
        // frames are switched.
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(index - 1);
    }
    // Which frames are visible depends on the tab's shows list and not on the page alone. A frame
    // that addFrame() put on a page stays hidden if no list names it, and a listed name without a
    // frame is skipped because value() gives null for it.
    for (QWidget *frame : std::as_const(m_frames))
        frame->hide();
    m_area->setCurrentIndex(index - 1);
    for (const QString &name : SetupChecks::tabs()[index - 1].shows)
        if (QWidget *frame = m_frames.value(name))
            frame->show();
    // An active timer means a print is walking through the tabs, and a message box would hold it
    // up. Printing relies on this at both ends: printTo() starts the timer before its first
    // showTab(), and the timer is stopped only after the user's own tab is back.
    if (index == SetupChecks::AdvancedTab && !tmrPrint->isActive())
        m_shell.prompts().message(
            SetupChecks::advancedWarningText(), Prompts::Buttons::Ok, Prompts::Icon::Critical, S("Warning!!!"));
}

void frmSetup::cmdUpload_Click()
{
    const auto running = m_guard.run();
    // If the user keeps the current work, the record and the boxes stay untouched. The guard is
    // already held at this point, so it covers the question too.
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Upload(false);
}

// Needs no save question, since it sends the current content and does not replace it. If the
// editor turned a value down, the user is taken to its box.
void frmSetup::cmdDownload_Click()
{
    const auto running = m_guard.run();
    m_editor.Download();
    showRefused();
}

// Does nothing when the editor names no refused value, or when no control is bound to the key, so
// it can be called after a success as well as a failure.
void frmSetup::showRefused()
{
    const QString key = m_editor.refusedKey();
    QWidget *box = key.isEmpty() ? nullptr : m_binder->control(key);
    if (!box)
        return;
    // The tab that holds the box comes forward, unless it is the one shown already.
    for (int i = 0; i < m_tabPages.size(); ++i) {
        // Leaving the shown tab alone avoids a needless switch and, on the Advanced tab, a second
        // warning.
        if (m_tabPages[i]->isAncestorOf(box) && i + 1 != selectedTab())
            showTab(i + 1);
    }
    // Comes last, so that the page holding the box is already in front when the box gets the
    // focus.
    m_binder->focus(key);
}

void frmSetup::cmdLoad_Click()
{
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Open();
}

// The return value tells the save guard whether the content was saved, so it comes from the
// editor's result. A refused box is brought forward before the caller gets its answer.
bool frmSetup::cmdSaveAs_Click()
{
    const auto running = m_guard.run();
    const bool saved = m_editor.Save().ok();
    showRefused();
    return saved;
}

// Takes a tab number from 1 and makes no range check. The pages must exist already, which is why
// buildTabs() creates them all before it adds a frame.
QWidget *frmSetup::tabPage(int index)
{
    return m_tabPages[index - 1];
}

// The frame is entered under its object name, the name that showTab() looks up, so the name must
// be set beforehand and be unique. A second frame of the same name would replace the first in
// m_frames, and showTab() would no longer hide the first. The cast relies on the grid layout that
// buildTabs() gives each page.
void frmSetup::addFrame(int tab, QWidget *frame, int row, int column, int rowSpan, int columnSpan)
{
    m_frames.insert(frame->objectName(), frame);
    frame->setParent(tabPage(tab));
    static_cast<QGridLayout *>(tabPage(tab)->layout())->addWidget(frame, row, column, rowSpan, columnSpan);
}

// The tab numbers below are fixed in the code and must match the order of SetupChecks::tabs(). A
// new entry in the middle of that table shifts the later pages, so the numbers here have to move
// with it; a table with fewer than 17 entries would leave tabPage() reading past the end.
void frmSetup::buildTabs()
{
    for (int i = 0; i < SetupChecks::tabs().size(); ++i) {
        auto *page = new QWidget(m_area);
        page->setObjectName(QStringLiteral("tab%1").arg(i + 1));
        auto *layout = new QGridLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        m_area->addWidget(page);
        m_tabPages << page;
    }
    SetupBinder &b = *m_binder;
    // The SetupFrame is a short-lived helper. The widget it builds outlives it, and addFrame()
    // hands that widget to a page.
    const auto frame = [&](const char *name, const char *caption) { return SetupFrame(b, this, S(name), S(caption)); };
    // Gives the spare space of a page to one row and one column, which keeps the frames together
    // at the top left. On tab 1 the frames fill rows 0 and 1 and columns 0 and 1, so stretch(1, 2,
    // 2) lets the empty row 2 and column 2 grow.
    const auto stretch = [&](int tab, int row, int column) {
        auto *layout = static_cast<QGridLayout *>(tabPage(tab)->layout());
        layout->setRowStretch(row, 1);
        layout->setColumnStretch(column, 1);
    };

    // 1 Speeds
    {
        SetupFrame speeds = frame("fraSpeeds", "Speeds");
        speeds.grid()->addWidget(new ucSpeeds(b, m_units, speeds.widget()), 0, 0, 1, 2);
        speeds.field(1, 0, S("txtSpeedFactor"), S("txtSpeedFactor"));
        addFrame(1, speeds.widget(), 0, 0, 1, 2);
        SetupFrame info = frame("fraInfo", "Machine Information");
        // The boxes of this frame and the next are bound like the others, so a refresh fills them,
        // but they are disabled and cannot be typed into.
        info.text(0, 0, S("Software Version"), S("txtVersion"), S("txtVersion"))->setEnabled(false);
        info.text(1, 0, S("Software Date"), S("txtDate"), S("txtDate"))->setEnabled(false);
        info.text(2, 0, S("Free Memory"), S("txtMemory"), S("txtMemory"))->setEnabled(false);
        info.text(3, 0, S("Code"), S("txtInfo"), S("txtInfo"))->setEnabled(false);
        addFrame(1, info.widget(), 1, 0);
        SetupFrame net = frame("fraNetworkInfo", "Network Information");
        net.text(0, 0, S("Net Setup"), S("txtNetSetup"), S("txtNetSetup"))->setEnabled(false);
        net.text(1, 0, S("IP"), S("txtIP"), S("txtIP"))->setEnabled(false);
        net.text(2, 0, S("Gateway"), S("txtGateway"), S("txtGateway"))->setEnabled(false);
        net.text(3, 0, S("Mask"), S("txtMask"), S("txtMask"))->setEnabled(false);
        addFrame(1, net.widget(), 1, 1);
        stretch(1, 2, 2);
    }

    // 2 Settings
    {
        // Spans four rows, so that the smaller frames can be stacked beside it in columns 1 and 2.
        addFrame(2, settingsFrame(), 0, 0, 4, 1);
        SetupFrame data = frame("fraDataServer", "Data Server");
        data.list(0, 0, S("Port"), S("cmbDataPort"), S("cmbDataPort"), { S("DISABLED"), S("ENABLED") });
        data.text(1, 0, S("IP Address"), S("txtDataIp"), S("txtDataIp"));
        addFrame(2, data.widget(), 0, 1);
        SetupFrame home = frame("fraHomeControl", "Home Control");
        const char *const axes = "XYZRST";
        // One index gives the axis letter, the place and the key, filling each column from top to
        // bottom. For i = 4 the letter is S, the row 4 % 3 = 1, the column 4 / 3 = 1 and the key
        // chkNoHome(4).
        for (int i = 0; i < 6; ++i)
            home.check(i % 3, i / 3, QStringLiteral("Don't Home %1").arg(QLatin1Char(axes[i])),
                QStringLiteral("chkNoHome(%1)").arg(i), QStringLiteral("chkNoHome(%1)").arg(i));
        addFrame(2, home.widget(), 1, 1);
        SetupFrame joy = frame("fraJoystickControl", "Joystick Control");
        joy.check(0, 0, S("Enable X"), S("chkJoyX"), S("chkJoyX"));
        joy.check(0, 1, S("Enable Y"), S("chkJoyY"), S("chkJoyY"));
        joy.check(1, 0, S("Enable Z"), S("chkJoyZ"), S("chkJoyZ"));
        joy.check(1, 1, S("Enable R"), S("chkJoyR"), S("chkJoyR"));
        addFrame(2, joy.widget(), 2, 1);
        SetupFrame pump = frame("fraPumpFill", "Pump Fill");
        pump.list(0, 0, S("Type"), S("cboPumpType"), S("cboPumpType"), { S("Direct"), S("RS-232") });
        pump.text(1, 0, S("Command"), S("txtPumpCommand"), S("txtPumpCommand"));
        addFrame(2, pump.widget(), 0, 2);
        SetupFrame ports = frame("fraPortSettings", "Port Settings");
        const QStringList comPorts { S("NONE"), S("COM2"), S("COM3"), S("COM4") };
        ports.list(0, 0, S("Scale Port"), S("cmbScalePort"), S("cmbScalePort"), comPorts);
        ports.list(1, 0, S("Data Port (M90)"), S("cmbM90port"), S("cmbM90port"), comPorts);
        addFrame(2, ports.widget(), 1, 2);
        SetupFrame pressure = frame("fraPressure", "Pressure Control");
        pressure.check(0, 0, S("Enable Regulator"), S("chkEnableRegulator"), S("chkEnableRegulator"));
        pressure.text(1, 0, S("Channel #"), S("txtPressureChannel"), S("txtPressureChannel"));
        pressure.check(2, 0, S("Enable Pressure File"), S("chkEnablePressureFile"), S("chkEnablePressureFile"));
        pressure.field(3, 0, S("txtMaxPressure"), S("txtMaxPressure"));
        pressure.field(4, 0, S("txtInitialPressure"), S("txtInitialPressure"));
        pressure.check(5, 0, S("Production File Prompt"), S("chkPromptPressure"), S("chkPromptPressure"));
        addFrame(2, pressure.widget(), 2, 2, 2, 1);
        stretch(2, 3, 3);
    }

    // 3 Commands
    {
        auto *page = new ucCommands(b, m_units, this);
        addFrame(3, page, 0, 0);
        stretch(3, 1, 1);
    }

    // 4 Tool Chg
    addFrame(4, toolChangeFrame(), 0, 0);

    // 5 Vision
    addFrame(5, visionFrame(), 0, 0);
    stretch(5, 1, 1);

    // 6 Barcode
    {
        SetupFrame scanner = frame("fraScanner", "Barcode Scanner Settings");
        scanner.check(0, 0, S("Enable Barcode Scanner for job selection"), S("chkBarcode"), S("chkBarcode"));
        scanner.check(1, 0, S("Enable Autorun with Barcode Scanner"), S("chkBarcodeAutorun"), S("chkBarcodeAutorun"));
        scanner.check(
            2, 0, S("Enable Barcode Scanner for Variable Text"), S("chkBarcodeVarText"), S("chkBarcodeVarText"));
        scanner.check(3, 0, S("Repeat Variable Text"), S("chkRepeatVarText"), S("chkRepeatVarText"));
        scanner.check(4, 0, S("Force Scan"), S("chkForceScan"), S("chkForceScan"));
        addFrame(6, scanner.widget(), 0, 0);
        SetupFrame loadRun = frame("fraLoadRun", "Load and Run");
        for (int i = 0; i < 4; ++i) {
            loadRun.text(i, 0, S("Input"), QStringLiteral("txtLoadRunInput(%1)").arg(i),
                QStringLiteral("txtLoadRunInput(%1)").arg(i));
            loadRun.text(i, 1, S("Filename"), QStringLiteral("txtLoadRunFile(%1)").arg(i),
                QStringLiteral("txtLoadRunFile(%1)").arg(i));
        }
        addFrame(6, loadRun.widget(), 1, 0);
        SetupFrame dates = frame("fraDateCodes", "Date Codes");
        dates.text(0, 0, S("Alpha Conversion (0-9)"), S("txtAlphaConversion"), S("txtAlphaConversion"));
        addFrame(6, dates.widget(), 2, 0);
        SetupFrame queue = frame("fraQueue", "Queue");
        queue.check(0, 0, S("Enable Queue"), S("chkQueue"), S("chkQueue"));
        // The three buttons share a parent, so Qt lets only one of them be checked, and they are
        // bound together as one value under a single key. They take rows 1 to 3, between the check
        // box in row 0 and the text box in row 4.
        QList<QRadioButton *> pause;
        const char *const pauses[][2] = { { "optPauseNone", "No Pause" }, { "optPauseCycle", "Pause each cycle" },
            { "optPauseJob", "Pause each job" } };
        for (int i = 0; i < 3; ++i) {
            auto *option = new QRadioButton(S(pauses[i][1]), queue.widget());
            option->setObjectName(S(pauses[i][0]));
            queue.grid()->addWidget(option, i + 1, 0, 1, 2);
            pause << option;
        }
        b.bind(pause, S("optPause"));
        queue.text(4, 0, S("Show VText #(1-4)"), S("txtShowVtext"), S("txtShowVtext"));
        addFrame(6, queue.widget(), 0, 1, 2, 1);
        stretch(6, 3, 2);
    }

    // 7 Rotary
    {
        addFrame(7, rotaryValveFrame(), 0, 0, 2, 1);
        SetupFrame tool = frame("fraRotaryTool", "Rotary Tool");
        tool.text(0, 0, S("Tool Offset"), S("txtRToolOffset"), S("txtRToolOffset"));
        tool.text(1, 0, S("Tool Clearance"), S("txtRToolClear"), S("txtRToolClear"));
        addFrame(7, tool.widget(), 0, 1);
        stretch(7, 2, 2);
    }

    // 8 Calibrate Tool
    addFrame(8, new ucCalibrateTool(b, m_units, this), 0, 0);
    stretch(8, 1, 1);

    // 9 Park
    {
        SetupFrame park = frame("fraPark", "Park");
        park.text(0, 0, S("Park Time(s) / Cmd"), S("txtParkTime"), S("txtParkTime"));
        park.text(0, 1, {}, S("txtParkCommand"), S("txtParkCommand"));
        park.text(1, 0, S("Idle Time (s) / Cmd"), S("txtIdleTime"), S("txtIdleTime"));
        park.text(1, 1, {}, S("txtIdleCommand"), S("txtIdleCommand"));
        park.text(2, 0, S("Safety Pos (X,Y)"), S("txtSafetyPosition"), S("txtSafetyPosition"));
        park.grid()->setColumnMinimumWidth(3, 260);
        addFrame(9, park.widget(), 0, 0);
        stretch(9, 1, 1);
    }

    // 10 Functions
    {
        // One call builds both frames of this tab: the first is returned and the second comes back
        // through the pointer. It is a separate statement from the next one because lists is null
        // until the call has returned.
        QWidget *lists = nullptr;
        addFrame(10, functionKeyFrames(&lists), 0, 0);
        addFrame(10, lists, 1, 0);
        stretch(10, 2, 1);
    }

    // 11 Tracking
    {
        SetupFrame track = frame("fraZTrack", "Z Tracking");
        track.text(0, 0, S("High Input"), S("txtZTrackHigh"), S("txtZTrackHigh"));
        track.text(1, 0, S("Low Input"), S("txtZTrackLow"), S("txtZTrackLow"));
        addFrame(11, track.widget(), 0, 0);
        SetupFrame probe = frame("fraProbe", "Measurement Probe");
        probe.field(0, 0, S("txtProbeInput"), S("txtProbeInput"));
        probe.check(1, 0, S("Trigger High"), S("chkProbeHigh"), S("chkProbeHigh"));
        probe.text(2, 0, S("Max Travel"), S("txtProbeTravel"), S("txtProbeTravel"));
        probe.label(2, 2, m_units.dist, S("labDist1"));
        probe.text(3, 0, S("Tolerance (+ / -)"), S("txtProbeTolerance"), S("txtProbeTolerance"));
        probe.label(3, 2, m_units.dist, S("labDist2"));
        probe.text(4, 0, S("Speed"), S("txtProbeSpeed"), S("txtProbeSpeed"));
        probe.label(4, 2, m_units.speed, S("labSpeed"));
        addFrame(11, probe.widget(), 0, 1);
        stretch(11, 1, 2);
    }

    // 12 Edge Finder
    addFrame(12, new ucEdgeFinder(b, this), 0, 0);
    stretch(12, 1, 1);

    // 13 Encoder
    {
        SetupFrame enc = frame("fraEncoder", "Encoder");
        enc.label(0, 1, m_units.pulses, S("labPulsesPerInch"));
        enc.text(1, 0, S("X"), S("txtXppi"), S("txtXppi"));
        enc.text(2, 0, S("Y"), S("txtYppi"), S("txtYppi"));
        enc.text(3, 0, S("Z"), S("txtZppi"), S("txtZppi"));
        enc.text(4, 0, S("R"), S("txtRppi"), S("txtRppi"));
        enc.check(5, 0, S("Enable START Key for unlock"), S("chkEnableUnlock"), S("chkEnableUnlock"));
        enc.text(6, 0, S("Unlock Cmd"), S("txtUnlock"), S("txtUnlock"));
        enc.text(7, 0, S("Lock Cmd"), S("txtLock"), S("txtLock"));
        addFrame(13, enc.widget(), 0, 0);
        stretch(13, 1, 1);
    }

    // 14 PWM
    {
        SetupFrame ink = frame("fraInkJet", "Ink Jet");
        ink.check(0, 0, S("Enable Ink Jet"), S("chkIJenabled"), S("chkIJenabled"));
        ink.text(1, 0, S("Min Size"), S("txtIJminsize"), S("txtIJminsize"));
        ink.text(2, 0, S("Max Size"), S("txtIJmaxsize"), S("txtIJmaxsize"));
        ink.text(3, 0, S("Max Density"), S("txtIJmaxdensity"), S("txtIJmaxdensity"));
        ink.text(4, 0, S("Size %"), S("txtIJsizepct"), S("txtIJsizepct"));
        ink.text(5, 0, S("Density %"), S("txtIJdensitypct"), S("txtIJdensitypct"));
        addFrame(14, ink.widget(), 0, 0);
        stretch(14, 1, 1);
    }

    // 15 GPIO
    addFrame(15, gpioFrame(), 0, 0);
    stretch(15, 1, 1);

    // 16 Marker Probe
    addFrame(16, new ucMarkerProbe(b, m_units, this), 0, 0);
    stretch(16, 1, 1);

    // 17 Advanced
    addFrame(17, new ucAdvanced(b, m_units, this), 0, 0);
    stretch(17, 1, 1);
}

QWidget *frmSetup::settingsFrame()
{
    SetupFrame f(*m_binder, this, S("fraSettings"), S("Settings"));
    f.field(0, 0, S("txtSettings(2)"), S("txtSettings(2)"));
    f.field(1, 0, S("txtCoord"), S("txtCoord"));
    f.field(2, 0, S("txtSpindle"), S("txtSpindle"));
    f.field(3, 0, S("txtLoopCount"), S("txtLoopCount"));
    f.field(4, 0, S("txtAutoOutput"), S("txtAutoOutput"));
    f.field(5, 0, S("txtEarlyShutoff"), S("txtEarlyShutoff"));
    f.text(6, 0, S("Backlash (X,Y steps)"), S("txtBacklash"), S("txtBacklash"));
    // One line that reads as a sentence: "Command after [n] cycles [command]".
    f.label(7, 0, S("Command after"));
    // Two boxes and a word have to share one grid cell, so they get a small widget with a row
    // layout of their own, and the boxes are created and bound by hand.
    auto *after = new QWidget(f.widget());
    auto *afterRow = new QHBoxLayout(after);
    afterRow->setContentsMargins(0, 0, 0, 0);
    auto *count = new QLineEdit(after);
    auto *command = new QLineEdit(after);
    count->setObjectName(S("txtCommandAfterCycles"));
    command->setObjectName(S("txtCyclesCommand"));
    // The object name doubles as the binding key, so both names must be set before this loop.
    for (QLineEdit *box : { count, command })
        m_binder->bind(box, box->objectName());
    afterRow->addWidget(count, 1);
    afterRow->addWidget(new QLabel(S("cycles"), after));
    afterRow->addWidget(command, 3);
    f.grid()->addWidget(after, 7, 1);
    f.list(8, 0, S("Tool Mode"), S("cboToolMode"), S("cboToolMode"), { S("Off"), S("Full"), S("Hybrid") });
    f.text(9, 0, S("Axis"), S("txtAxis"), S("txtAxis"));
    // Each pair holds the key, which is also the object name, and then the caption. The doubled
    // ampersand in one caption shows as a single one; alone it would mark a shortcut letter.
    const char *const checks[][2] = { { "chkRotaryCW", "Rotary Clockwise" }, { "chkAutoRun", "AutoRun after Download" },
        { "chkHome", "Home after each job" }, { "chkOrigin", "Goto origin on start job" },
        { "chkZaxis", "Z Axis Enable" }, { "chkFlipY", "Split Axis Machine" },
        { "chkOutline", "Enable Outline Function" }, { "chkFill", "Enable Edit Fill Values" },
        { "chkPumpCal", "Enable Pump Calibration " }, { "chkDetailedHistory", "Enable Detailed History" },
        { "chkDisableKB", "Disable Keyboard Moves" }, { "chkInvertZ", "Invert Z Axis" }, { "chkG540", "G540" },
        { "chkLaser", "Enable Laser" }, { "chkInvertOutputs", "Invert Outputs" }, { "chkILoop", "Infinite Loop Mode" },
        { "chkTip", "Enable Register Tip" }, { "chkJTR", "Enable R Axis J&&T" },
        { "chkEnableProduction", "Enable Production" }, { "chkZFeedPct", "Enable Z Feed %" },
        { "chkQuantity", "Force Qty" } };
    int i = 0;
    for (const auto &c : checks) {
        // The first eleven boxes go down column 1 and the rest down column 2. Index 10
        // (chkDisableKB) lands in row 10 of column 1, and index 11 (chkInvertZ) starts column 2 at
        // row 0.
        f.check(i < 11 ? i : i - 11, i < 11 ? 1 : 2, S(c[1]), S(c[0]), S(c[0]));
        ++i;
    }
    return f.widget();
}

QWidget *frmSetup::toolChangeFrame()
{
    SetupFrame f(*m_binder, this, S("fraToolChange"), S("Tool Change"));
    f.check(0, 0, S("Set Tool #1 on Start Job"), S("chkSetToolOne"), S("chkSetToolOne"));
    // The headings are ordinary cells in row 0 and the table's own headers are hidden. That makes
    // the row number equal to the tool number, which the binding keys depend on.
    grid = new QTableWidget(ToolRows, 3, f.widget());
    grid->setObjectName(S("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    const char *const headings[] = { "Tool #", "Load", "Unload" };
    const int widths[] = { 700, 3200, 3200 };
    for (int c = 0; c < 3; ++c) {
        auto *heading = new QTableWidgetItem(S(headings[c]));
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setBackground(palette().button());
        grid->setItem(0, c, heading);
        grid->setColumnWidth(c, px(this, widths[c]));
    }
    for (int t = 1; t <= LastTool; ++t) {
        auto *number = new QTableWidgetItem(QString::number(t));
        // Without the editable flag the tool number cannot be changed in the table itself.
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(t, 0, number);
        // Only Load and Unload are bound; the tool number is fixed text. The Unload cell of tool 5
        // has the key grid(5,2).
        for (int c = 1; c <= UnloadColumn; ++c)
            m_binder->bindCell(grid, t, c, QStringLiteral("grid(%1,%2)").arg(t).arg(c));
    }
    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.upDown = false;
    config.hideOnScroll = true;
    // Enter goes from Load to Unload and on to the next tool's Load; Up and Down go from tool to
    // tool, Up from the first tool into the heading row (which closes the editor). The key of a
    // move that leaves the cell as it is goes on to the grid.
    config.move = [](int key, GridCellEditor::Position from) -> std::optional<GridCellEditor::Position> {
        GridCellEditor::Position to = from;
        // From (5, 1) Enter goes to (5, 2) and from there to (6, 1). At (32, 2) neither branch
        // applies, so the target stays equal to the start and the function returns nothing.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (from.column < UnloadColumn)
                to.column = from.column + 1;
            else if (from.row < LastTool)
                to = { from.row + 1, 1 };
        } else if (key == Qt::Key_Up) {
            if (from.row > 0)
                to.row = from.row - 1;
        } else if (key == Qt::Key_Down) {
            if (from.row < LastTool)
                to.row = from.row + 1;
        }
        if (to == from)
            return std::nullopt;
        return to;
    };
    m_gridEditor = new GridCellEditor(grid, config, this);
    // The same settings serve all cells, which is why the row and column are ignored.
    m_gridEditor->setCellEditor([](int, int) {
        GridCellEditor::Cell cell;
        cell.selectAll = true;
        return cell;
    });
    // Requests to open a cell go through gridClick(), which may move the current cell instead of
    // opening the editor.
    m_gridEditor->setOpenHandler([this] { gridClick(); });
    m_gridEditor->matchToGrid();
    // A longer cell shows its first 38 characters; the cell keeps it whole until typed into.
    m_gridEditor->textBox()->setMaxLength(38);
    grid->setMinimumSize(px(this, 700 + 3200 + 3200) + 24, 360);
    f.grid()->addWidget(grid, 1, 0, 1, 2);
    return f.widget();
}

// Keeps the editor off the heading row and the tool numbers. From (0, 2) the current cell moves to
// (1, 2), and from (7, 0) to (7, 1); both times the editor is hidden and this call does not open
// it. The row is tested first, so the corner cell (0, 0) leads to (1, 0), where column 0 has yet
// to be left.
void frmSetup::gridClick()
{
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row == 0) {
        m_gridEditor->hide();
        if (grid->rowCount() >= 2)
            grid->setCurrentCell(1, column);
        return;
    }
    if (column == 0) {
        m_gridEditor->hide();
        grid->setCurrentCell(row, 1);
        return;
    }
    m_gridEditor->open();
}

QWidget *frmSetup::visionFrame()
{
    SetupFrame f(*m_binder, this, S("fraVision"), S("Vision Settings"));
    f.check(0, 0, S("Enable Vision"), S("chkVision"), S("chkVision"));
    // The text given at creation is replaced at once by the caption for the unit setting.
    f.label(1, 1, S("pixels/"), S("labPixDist1"))->setText(m_units.pixels);
    f.text(2, 0, S("X Resolution"), S("txtVResX"), S("txtVResX"));
    f.text(3, 0, S("Y Resolution"), S("txtVResY"), S("txtVResY"));
    f.text(4, 0, S("Error"), S("txtVError"), S("txtVError"));
    f.label(4, 2, S("pixels"));
    f.label(5, 1, m_units.dist, S("labDist6"));
    f.field(6, 0, S("txtVCameraX"), S("txtVCameraX"));
    f.field(7, 0, S("txtVCameraY"), S("txtVCameraY"));
    f.text(8, 0, S("Offset X2"), S("txtVCameraX2"), S("txtVCameraX2"));
    f.text(9, 0, S("Offset Y2"), S("txtVCameraY2"), S("txtVCameraY2"));
    f.field(1, 2, S("txtCameraPixX"), S("txtCameraPixX"));
    f.field(2, 2, S("txtCameraPixY"), S("txtCameraPixY"));
    QList<QRadioButton *> search;
    const char *const options[][2]
        = { { "optV1", "1 x 1 Search" }, { "optV3", "3 x 3 Search" }, { "optV5", "5 x 5 Search" } };
    // The search buttons are placed directly in the grid, in rows 3 to 5 from column 4 and two
    // columns wide, which fits them between the fields above and below. As in the queue frame,
    // they form one value under one key.
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(S(options[i][1]), f.widget());
        option->setObjectName(S(options[i][0]));
        f.grid()->addWidget(option, 3 + i, 4, 1, 2);
        search << option;
    }
    m_binder->bind(search, S("optV"));
    f.field(6, 2, S("txtVOverlap"), S("txtVOverlap"));
    f.field(7, 2, S("txtVDelay"), S("txtVDelay"));
    f.check(8, 2, S("Use camera as master"), S("chkVMaster"), S("chkVMaster"));
    f.list(9, 2, S("Port"), S("cboVisionPort"), S("cboVisionPort"),
        { S("NONE"), S("COM2"), S("COM3"), S("COM4"), S("NETWORK") });
    f.text(10, 2, S("IP Address"), S("txtVisionIP"), S("txtVisionIP"));
    f.check(11, 2, S("Skip on fault"), S("chkSkipFault"), S("chkSkipFault"));
    f.check(12, 2, S("Enable TeachCam"), S("chkTeachCam"), S("chkTeachCam"));
    f.text(10, 0, S("Before Vision"), S("txtBeforeVision"), S("txtBeforeVision"));
    f.text(11, 0, S("After Vision"), S("txtAfterVision"), S("txtAfterVision"));
    return f.widget();
}

QWidget *frmSetup::rotaryValveFrame()
{
    SetupFrame f(*m_binder, this, S("fraRotaryValve"), S("Rotary Valve"));
    f.check(0, 0, S("Enable Rotary Valve"), S("chkRVenabled"), S("chkRVenabled"));
    f.field(1, 0, S("txtRVrate"), S("txtRVrate"));
    f.label(1, 2, m_units.steps, S("labStepDist"));
    f.label(2, 0, S("Adv/Ret Speed (see Speeds tab, R Axis)"));
    f.text(3, 0, S("Advance"), S("txtRVpush"), S("txtRVpush"));
    f.label(3, 2, S("steps"));
    f.text(4, 0, S("Retract"), S("txtRVsnuff"), S("txtRVsnuff"));
    f.label(4, 2, S("steps"));
    f.text(5, 0, S("Home Travel"), S("txtRVtravel"), S("txtRVtravel"));
    f.label(5, 2, S("steps"));
    f.check(6, 0, S("Enable Limits"), S("chkRVlimits"), S("chkRVlimits"));
    f.check(7, 0, S("Invert Limit"), S("chkRVInvertLimit"), S("chkRVInvertLimit"));
    f.check(8, 0, S("Analog Rotary Output"), S("chkAnalogRotary"), S("chkAnalogRotary"));
    f.check(9, 0, S("Reverse Direction"), S("chkRVReverse"), S("chkRVReverse"));
    f.check(10, 0, S("Abort On Limit"), S("chkRVAbortOnLimit"), S("chkRVAbortOnLimit"));
    // From here on each row pairs a check box with the value that goes with it: the reload box,
    // the low percentage and the message.
    f.check(11, 0, S("Enable Reload"), S("chkRVEnableReload"), S("chkRVEnableReload"));
    f.text(11, 1, {}, S("txtRVReload"), S("txtRVReload"));
    f.check(12, 0, S("Level Sensing"), S("chkLevelSensing"), S("chkLevelSensing"));
    f.field(12, 1, S("txtLowPct"), S("txtLowPct"));
    f.check(13, 0, S("Low Level Nag"), S("chkLevelNag"), S("chkLevelNag"));
    f.text(13, 1, S("Message"), S("txtNagMessage"), S("txtNagMessage"));
    return f.widget();
}

// Returns the Commands frame and stores the Function Keys frame in *lists, which must not be null.
// Neither is on a page yet; the caller adds both.
QWidget *frmSetup::functionKeyFrames(QWidget **lists)
{
    SetupFrame commands(*m_binder, this, S("fraKeyCommands"), S("Commands"));
    auto *area = new QWidget(commands.widget());
    commands.grid()->addWidget(area, 0, 0);
    // The boxes are placed by pixel position in a plain widget without a layout. Such a widget has
    // no size of its own to offer, so its minimum size is set by hand after the loop.
    const int pitch = px(this, 540);
    const int labelWidth = px(this, 1100);
    const int boxWidth = px(this, 3600);
    for (int i = 0; i < 10; ++i) {
        // The captions count from F3 while the names and keys count from 0: txtPress(0) stands
        // beside "F3 Press" and txtRelease(9) beside "F12 Release".
        const int n = i + 3;
        const int y = i * pitch;
        int x = 0;
        for (const bool press : { true, false }) {
            const QString word = press ? S("Press") : S("Release");
            auto *label = new QLabel(QStringLiteral("F%1 %2").arg(n).arg(word), area);
            label->setObjectName(QStringLiteral("lab%1(%2)").arg(word).arg(i));
            label->setGeometry(x, y + 2, labelWidth, pitch - 12);
            x += labelWidth;
            auto *box = new QLineEdit(area);
            box->setObjectName(QStringLiteral("txt%1(%2)").arg(word).arg(i));
            box->setGeometry(x, y, boxWidth, pitch - 10);
            m_binder->bind(box, box->objectName());
            x += boxWidth + px(this, 200);
        }
    }
    // Two pairs of label and box with one gap between them. The gap that the inner loop also adds
    // after the second box is not counted.
    area->setMinimumSize(2 * (labelWidth + boxWidth) + px(this, 200), 10 * pitch);

    SetupFrame keys(*m_binder, this, S("fraKeys2"), S("Function Keys"));
    auto *keyArea = new QWidget(keys.widget());
    keys.grid()->addWidget(keyArea, 0, 0);
    // Four columns of lists, F3 to F5, F6 to F8, F9 to F11 and F12 alone, each row 300 twips
    // below the one above. The captions and lists are as wide as this face needs for "F12" and
    // the longest function name, and the columns follow from those widths.
    const int rowPitch = px(this, 300);
    QLabel *labels[10];
    QComboBox *keyLists[10];
    // Both widths grow to the widest item found in the first loop. No list gets its final place
    // there, because an early column would be laid out before a wider entry had been measured.
    int keyLabelWidth = 0;
    int listWidth = px(this, 1300);
    for (int i = 0; i < 10; ++i) {
        labels[i] = new QLabel(QStringLiteral("F%1").arg(i + 3), keyArea);
        labels[i]->setObjectName(QStringLiteral("labFKey(%1)").arg(i));
        keyLists[i] = new QComboBox(keyArea);
        keyLists[i]->setObjectName(QStringLiteral("cmbFKey(%1)").arg(i));
        // Filled before it is measured, so that the width found below allows for the function
        // names.
        modMain::FillFunctionMenu(keyLists[i]);
        keyLists[i]->resize(listWidth, rowPitch - 1);
        keyLabelWidth = std::max(keyLabelWidth, Placement::neededWidth(labels[i]));
        listWidth = std::max(listWidth, Placement::neededWidth(keyLists[i]));
        m_binder->bind(keyLists[i], keyLists[i]->objectName());
    }
    const int gap = px(this, 60);
    const int columnPitch = keyLabelWidth + gap + listWidth + px(this, 160);
    // For i = 4, which is F7, the column is 4 / 3 = 1 and the row 4 % 3 = 1. For i = 9, F12, the
    // column is 3 and the row 0.
    for (int i = 0; i < 10; ++i) {
        const int column = i < 9 ? i / 3 : 3;
        const int row = i < 9 ? i % 3 : 0;
        labels[i]->setGeometry(column * columnPitch, row * rowPitch + 2, keyLabelWidth, rowPitch - 2);
        keyLists[i]->setGeometry(column * columnPitch + keyLabelWidth + gap, row * rowPitch, listWidth, rowPitch - 1);
    }
    // columnPitch includes the space after a column. The fourth column needs none, so its width is
    // added without it.
    keyArea->setMinimumSize(3 * columnPitch + keyLabelWidth + gap + listWidth, 3 * rowPitch);
    *lists = keys.widget();
    return commands.widget();
}

QWidget *frmSetup::gpioFrame()
{
    SetupFrame f(*m_binder, this, S("fraGPIO"), S("GPIO"));
    f.label(0, 0, S("Vortex Processor Only"));
    auto *area = new QWidget(f.widget());
    f.grid()->addWidget(area, 1, 0);
    int y = 0;
    // The label shows 100 + i and the key uses i alone, so cmbGPIO(5) belongs to IO #105.
    for (int i = 0; i < 16; ++i) {
        auto *label = new QLabel(QStringLiteral("IO #%1").arg(100 + i), area);
        label->setObjectName(QStringLiteral("labGPIO(%1)").arg(i));
        auto *list = new QComboBox(area);
        list->setObjectName(QStringLiteral("cmbGPIO(%1)").arg(i));
        list->addItems({ S("Input"), S("Output") });
        list->setCurrentIndex(0);
        // The row height comes from the list itself, so the rows follow the font and style. y adds
        // these heights up and ends as the full height needed for the minimum size.
        const int h = list->sizeHint().height();
        label->setGeometry(0, y + 3, px(this, 900), h - 3);
        list->setGeometry(px(this, 900), y, px(this, 1200), h);
        m_binder->bind(list, list->objectName());
        y += h + px(this, 10);
    }
    area->setMinimumSize(px(this, 2200), y);
    return f.widget();
}

void frmSetup::cmdPrint_Click()
{
    // The printer of a print under way must outlive it.
    if (printing())
        return;
    // This destroys the printer of the previous print, which is why a running print has to be
    // ruled out first. If the user cancels the choice, no print starts and the new printer stays
    // unused until the next call.
    m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!PrintChoice::choose(*m_ownPrinter, this, QStringLiteral("Setup")))
        return;
    printTo(*m_ownPrinter);
}

void frmSetup::setPrintInterval(int ms)
{
    tmrPrint->setInterval(ms);
}

// The timer is the only record of a print under way; no separate flag has to be kept in step with
// it.
bool frmSetup::printing() const
{
    return tmrPrint->isActive();
}

// Starts the print and returns; the pages follow from tmrPrint_Timer(). The printer is kept by
// address, so the caller must keep it alive until printFinished(). A call during a running print
// is ignored.
void frmSetup::printTo(QPrinter &printer)
{
    if (tmrPrint->isActive())
        return;
    m_printer = &printer;
    // Set before the painter begins, so that the first page already has this orientation.
    printer.setPageOrientation(QPageLayout::Landscape);
    printReturnTab = selectedTab();
    // At this point no tab has changed and the timer is not running, so only the pointer has to be
    // cleared. printFinished() is not emitted for a print that never began.
    if (!m_painter.begin(&printer)) {
        m_shell.prompts().message(S("The printer could not be started."));
        m_printer = nullptr;
        return;
    }
    // The timer runs from here on, so tab 1 and every later tab shows without the warning.
    tmrPrint->start();
    showTab(1);
    // Lets tab 1 be painted before the first tick captures the window.
    QCoreApplication::processEvents();
}

// Prints the current tab first and then selects the next one, so the new tab has a whole interval
// to be painted. A window with 17 tabs takes 17 ticks and prints 17 pages, with 16 calls to
// newPage().
void frmSetup::tmrPrint_Timer()
{
    // Each tick prints the tab that the previous tick selected, once it has been painted.
    const QPixmap picture = modPrintUtils::CaptureForm(this);
    if (!modPrintUtils::PrintPictureFitPage(m_painter, picture)) {
        stopPrinting(S("The setup could not be printed."));
        return;
    }
    // The last tab ends the print before newPage() is reached, so no blank page follows. The
    // signal goes out last, when printing() is already false and a listener can start another
    // print.
    if (selectedTab() == TabStrip1->count()) {
        m_painter.end();
        m_printer->setPageOrientation(QPageLayout::Portrait);
        // Must come before the timer stops: if the user started from the Advanced tab, going back
        // to it would otherwise bring up the warning.
        showTab(printReturnTab);
        tmrPrint->stop();
        m_printer = nullptr;
        emit printFinished();
        return;
    }
    showTab(selectedTab() + 1);
    if (!m_printer->newPage())
        stopPrinting(S("The printer could not start a new page."));
}

// Ends a print that failed part way. printFinished() is emitted here too, so the signal says only
// that the print is over and not that it succeeded.
void frmSetup::stopPrinting(const QString &why)
{
    m_shell.prompts().message(why);
    if (m_painter.isActive())
        m_painter.end();
    // As at the normal end, the user's tab comes back while the timer is still active, which holds
    // back the Advanced warning.
    showTab(printReturnTab);
    tmrPrint->stop();
    m_printer = nullptr;
    emit printFinished();
}
