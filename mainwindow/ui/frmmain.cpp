#include "mainwindow/ui/frmmain.h"

#include "core/clock.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transport.h"
#include "core/twips.h"
#include "core/ui/frmwait.h"
#include "core/ui/placement.h"
#include "history/ui/historymenus.h"
#include "mainwindow/dataservercontrol.h"
#include "mainwindow/mainwindowsettings.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/ui/frmabout.h"
#include "mainwindow/ui/graphicmenus.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "mainwindow/ui/programicon.h"
#include "mainwindow/ui/transfermenus.h"
#include "remote/ui/frmremotewindows.h"
#include "textjob/ui/frmedit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace MWS = MainWindowSettings;

frmMain::frmMain(bool developer, QWidget *parent)
    : QMainWindow(parent)
    , m_developer(developer)
    , m_link(std::make_unique<ControllerLink>())
    , m_wait(std::make_unique<frmWait>())
    , m_transferScreens(std::make_unique<MainTransferScreens>(*this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ProgramIcon::icon());
    setWindowTitle(ProgramInfo::mainCaption());

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(Qt::white);
    setCentralWidget(mdiArea);

    buildMenus(menuBar(), this);
    sbStatusBar = new MainStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(sbStatusBar);

    m_dataServer = new DataServerControl(this);
    m_link->setWaitWindow(m_wait.get());
    connect(m_link.get(), &ControllerLink::sendProgress, m_wait.get(), &frmWait::showProgress);
    connect(m_link.get(), &ControllerLink::receiveProgress, m_wait.get(), &frmWait::showReceived);
    ControllerLink::install(m_link.get());

    connectCommands();

    // The designed placement, for values the settings do not give.
    applyMinimumSize();
    placeAt({ static_cast<long long>(MWS::DesignedLeft), static_cast<long long>(MWS::DesignedTop),
        static_cast<long long>(MWS::DesignedWidth), static_cast<long long>(MWS::DesignedHeight) });
}

frmMain::~frmMain()
{
    // Windows of their own that the main window owns go first, while what they tell it on
    // leaving (a refresh of the views) still finds a whole main window.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            delete child;
    }
    if (ControllerLink::current() == m_link.get())
        ControllerLink::install(nullptr);
}

TransferScreens &frmMain::transferScreens()
{
    return *m_transferScreens;
}

Prompts &frmMain::prompts()
{
    return Prompts::current();
}

Clock &frmMain::clock()
{
    return Clock::current();
}

void frmMain::addChild(QWidget *window)
{
    QMdiSubWindow *sub = mdiArea->addSubWindow(window);
    sub->show();
    makeRoomFor(sub);
    // Centred in the area, not cascaded from its corner; a window larger than the area keeps
    // its title bar in it. A second window of the same kind comes up below and to the right of
    // the first, not over it.
    const QRect area = mdiArea->viewport()->rect();
    QList<QPoint> taken;
    for (const QMdiSubWindow *other : mdiArea->subWindowList()) {
        if (other != sub && other->isVisible() && other->widget()
            && other->widget()->metaObject() == window->metaObject())
            taken << other->pos();
    }
    sub->move(Placement::cascaded(Placement::centred(sub->size(), area, area), taken, Placement::cascadeStep(sub), area)
                  .topLeft());
}

void frmMain::makeRoomFor(QMdiSubWindow *sub)
{
    // The main window grows, as far as the screen allows, until the document area holds the
    // child whole: an editor's buttons never lie below the status bar.
    const QSize missing = sub->size() - mdiArea->viewport()->size();
    if ((missing.width() > 0 || missing.height() > 0) && !isMaximized() && !isFullScreen()) {
        const QRect grown = frameGeometry().adjusted(0, 0, std::max(0, missing.width()), std::max(0, missing.height()));
        const QRect target = Placement::fitted(grown, Placement::availableArea(this));
        resize(target.size() - (frameGeometry().size() - size()));
        move(target.topLeft());
    }
    // What the screen cannot hold, the child gives up as far as its own least size lets it.
    const QSize room = mdiArea->viewport()->size();
    if (sub->width() > room.width() || sub->height() > room.height())
        sub->resize(sub->size().boundedTo(room).expandedTo(sub->minimumSizeHint()));
}

void frmMain::connectCommands()
{
    connectItem(mnuFileExit, this, [this] { close(); });

    for (int i = 0; i < 5; ++i) {
        QAction *item = viewSwitch(i);
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this, item] { viewSwitchChosen(item); });
    }
    connectItem(mnuViewRefresh, this, [this] { mnuViewRefresh_Click(); });

    // The server starts minimised: the status bar says what became of each command.
    connectItem(mnuDataServerStart, this, [this] {
        sbStatusBar->showMessage(
            m_dataServer->start() ? QStringLiteral("Data server started") : QStringLiteral("Data server not started"));
    });
    connectItem(mnuDataServerStop, this, [this] {
        sbStatusBar->showMessage(
            m_dataServer->stop() ? QStringLiteral("Data server stopped") : QStringLiteral("Data server not stopped"));
    });
    connect(m_dataServer, &DataServerControl::refreshed, this, [this](bool started) {
        sbStatusBar->showMessage(
            started ? QStringLiteral("Data server restarted") : QStringLiteral("Data server not restarted"));
    });
    connectItem(mnuDataServerRefresh, this, [this] { mnuDataServerRefresh_Click(); });

    connectItem(mnuHelpAbout, this, [this] { showAbout(); });

    connect(sbStatusBar, &MainStatusBar::panelClicked, this, &frmMain::statusPanelClicked);

    connectSubsystemMenus();
}

void frmMain::connectSubsystemMenus()
{
    // Each subsystem wires its own items; this is the one place that joins them.
    connectTransferMenus(*this);
    RemoteWindows::connectRemoteMenus(*this, { mnuRemote, mnuRemoteDiag });
    connectHistoryMenus(*this, { mnuViewHistory, mnuViewDetailedHistory, mnuHelpSendDiagnostics });
    connectGraphicMenus(*this);
}

double frmMain::dpiX() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double frmMain::dpiY() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

void frmMain::applyMinimumSize()
{
    // In its normal state the window never gets narrower than 15000 or lower than 8000 twips;
    // Qt leaves maximised and minimised windows to the window system, as intended.
    setMinimumSize(Twips::toPixels(MWS::MinimumWidth, dpiX()), Twips::toPixels(MWS::MinimumHeight, dpiY()));
    sbStatusBar->setFixedPanelWidth(Twips::toPixels(1440, dpiX()));
}

void frmMain::load()
{
    // Every step goes on whatever the one before it met.
    QDir::setCurrent(InstallFolder::path());
    MWS::prepareTempFolder();

    mnuSetupRebootMachine->setVisible(m_developer);
    mnuSetupAutoTest->setVisible(m_developer);
    mnuGraphicOpenLastJob->setVisible(m_developer);

    mnuViewRefresh_Click();
    applyPlacement();
    UpdateTitleAndMenus();
    m_link->setAbort(false);

    for (int i = 0; i < 5; ++i) {
        if (const auto on = MWS::readViewSwitch(MWS::viewSwitchKeys().at(i)))
            viewSwitch(i)->setChecked(*on);
    }
}

void frmMain::applyPlacement()
{
    applyMinimumSize();
    const MWS::Placement stored = MWS::readPlacement();
    TwipsPlacement twips = placementTwips();
    // Values far off any screen are held to a range the pixel arithmetic can carry.
    const auto whole = [](double v) { return static_cast<long long>(std::llround(std::clamp(v, -1e9, 1e9))); };
    if (stored.left)
        twips.left = whole(*stored.left);
    if (stored.top)
        twips.top = whole(*stored.top);
    if (stored.width)
        twips.width = whole(*stored.width);
    if (stored.height)
        twips.height = whole(*stored.height);
    placeAt(twips);
}

void frmMain::placeAt(const TwipsPlacement &given)
{
    // The normal window keeps its minimum size, counted in twips like the stored values.
    TwipsPlacement twips = given;
    twips.width = std::max<long long>(twips.width, static_cast<long long>(MWS::MinimumWidth));
    twips.height = std::max<long long>(twips.height, static_cast<long long>(MWS::MinimumHeight));
    QRect pixels(Twips::toPixels(twips.left, dpiX()), Twips::toPixels(twips.top, dpiY()),
        Twips::toPixels(twips.width, dpiX()), Twips::toPixels(twips.height, dpiY()));
    const QRect kept = MWS::keptOnScreen(pixels, screen() ? screen()->availableGeometry() : QRect());
    if (kept != pixels) {
        pixels = kept;
        twips = { Twips::fromPixels(kept.left(), dpiX()), Twips::fromPixels(kept.top(), dpiY()),
            Twips::fromPixels(kept.width(), dpiX()), Twips::fromPixels(kept.height(), dpiY()) };
    }
    move(pixels.topLeft());
    resize(pixels.size());
    m_appliedTwips = twips;
    m_appliedPixels = QRect(pos(), size());
}

frmMain::TwipsPlacement frmMain::placementTwips() const
{
    const QPoint p = pos();
    const QSize s = size();
    const QRect &a = m_appliedPixels;
    return { p.x() == a.x() ? m_appliedTwips.left : Twips::fromPixels(p.x(), dpiX()),
        p.y() == a.y() ? m_appliedTwips.top : Twips::fromPixels(p.y(), dpiY()),
        s.width() == a.width() ? m_appliedTwips.width : Twips::fromPixels(s.width(), dpiX()),
        s.height() == a.height() ? m_appliedTwips.height : Twips::fromPixels(s.height(), dpiY()) };
}

void frmMain::UpdateTitleAndMenus()
{
    setWindowTitle(ProgramInfo::mainCaption());
    mnuProduction->menuAction()->setVisible(MWS::productionEnabled());
}

void frmMain::mnuViewRefresh_Click()
{
    mnuProduction->menuAction()->setVisible(MWS::productionEnabled());
    if (const QMdiSubWindow *active = mdiArea->activeSubWindow()) {
        QWidget *child = active->widget();
        if (auto *editor = qobject_cast<frmEdit *>(child))
            editor->Refresh();
    }
    sbStatusBar->setPanelText(3, MWS::connectionText());
}

void frmMain::mnuDataServerRefresh_Click()
{
    m_dataServer->refresh();
}

void frmMain::viewSwitchChosen(QAction *item)
{
    // The action has already inverted its check mark.
    mnuViewRefresh_Click();
    if (item == mnuViewBackgroundImage)
        emit backgroundImageSwitched(item->isChecked());
}

void frmMain::statusPanelClicked(int panel)
{
    if (panel == 2) {
        if (MWS::productionEnabled())
            mnuProductionSelect->trigger();
    } else if (panel == 3) {
        mnuViewOptions->trigger();
    }
}

void frmMain::showAbout()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::closeOtherWindows()
{
    m_wait->closeWait();
    const QList<QMdiSubWindow *> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
    // Windows opened without an owner in the MDI area, newest first as far as Qt tells.
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w))
            others.prepend(w);
    }
    for (const QPointer<QWidget> &w : others) {
        if (w)
            w->close();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // The child windows are asked first: one that refuses (a changed job whose save was
    // cancelled) keeps the program open, so no edit is lost on the way out.
    const QList<QMdiSubWindow *> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->close()) {
            event->ignore();
            return;
        }
    }
    // So are the editors in windows of their own (the job editor, the Data Matrix editor), and
    // a window whose command still runs puts the exit off.
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w))
            others.prepend(w);
    }
    for (const QPointer<QWidget> &w : std::as_const(others)) {
        if (w && w->isVisible() && !w->close()) {
            event->ignore();
            return;
        }
    }
    m_unloading = true;

    // Every wait of the controller link for a reply ends at its next pass.
    m_link->setAbort(true);
    if (m_link->serialPort().isOpen())
        m_link->serialPort().close();

    closeOtherWindows();

    if (!isMinimized()) {
        const TwipsPlacement p = placementTwips();
        MWS::writePlacement(p.left, p.top, p.width, p.height);
    }
    for (int i = 0; i < 5; ++i)
        MWS::writeViewSwitch(MWS::viewSwitchKeys().at(i), viewSwitch(i)->isChecked());
    MWS::emptyTempFolder();

    event->accept();
    emit unloaded();
}
