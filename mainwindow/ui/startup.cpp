#include "mainwindow/ui/startup.h"

#include "core/closeserver.h"
#include "core/filedialogs.h"
#include "core/settings.h"
#include "core/ui/placement.h"
#include "gcode/ui/frmpreview.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/startsettings.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmsplash.h"
#include "mainwindow/ui/mainwiring.h"
#include "mainwindow/ui/programicon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

namespace {
// How long the splash window stands before anything else happens.
constexpr unsigned long SplashMs = 5000;
// The longest wait for the window system to put the splash on the screen.
constexpr qint64 SplashMapMs = 2000;
} // namespace

StartUp::StartUp() = default;

StartUp::~StartUp()
{
    Prompts::install(nullptr);
}

bool StartUp::prepare(const QStringList &arguments)
{
    if (!m_instance.tryLock(QStringLiteral("Torvane")))
        return false;
    Prompts::install(&m_prompts);
    // Every open and save dialog gets the job preview; the callers say whether it is used.
    m_prompts.setFileDialogCompanion(frmPreview::companion());
    m_developer = false;
    modMain::ImportRegistrySettings();
    if (StartSettings::isDeveloperSwitch(arguments))
        m_developer = true;
    if (StartSettings::perUserDeveloperSwitch())
        m_developer = true;
    // The open and save dialogs start program files in the developer folder.
    modMain::SetDialogDeveloperMode(m_developer);
    StartSettings::fillColourDefaults();
    return true;
}

frmMain *StartUp::createMainWindow()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Placement::install(*app);
    m_main = std::make_unique<frmMain>(m_developer);
    connectMainWindow(*m_main);
    m_prompts.setMainWindow(m_main.get());
    m_main->load();
    showFirstWindows(*m_main);
    return m_main.get();
}

int StartUp::run(const QStringList &arguments)
{
    if (!prepare(arguments))
        return 0;
    QApplication::setWindowIcon(ProgramIcon::icon());

    std::unique_ptr<frmSplash> splash;
    if (!m_developer) {
        splash = std::make_unique<frmSplash>();
        splash->show();
        // A window manager maps the window some time after show(); it is painted once it is
        // on the screen, and only then does the pause begin, so the screen is never empty.
        QElapsedTimer mapping;
        mapping.start();
        while (!(splash->windowHandle() && splash->windowHandle()->isExposed()) && mapping.elapsed() < SplashMapMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        splash->repaint();
        QCoreApplication::processEvents();
        QThread::msleep(SplashMs);
    }

    frmMain *main = createMainWindow();
    splash.reset();

    // Other programs of the installation may close this one by its title.
    // The designed caption: a maximised child adds its own title to the one shown.
    m_closeServer = std::make_unique<CloseServer>(ProgramInfo::mainCaption());
    QObject::connect(m_closeServer.get(), &CloseServer::closeRequested, main, &QWidget::close);
    m_closeServer->listen();

    QObject::connect(main, &frmMain::unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    main->show();
    const int code = QApplication::exec();
    m_closeServer.reset();
    m_prompts.setMainWindow(nullptr);
    m_main.reset();
    return code;
}
