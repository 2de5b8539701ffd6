#include "mainwindow/ui/graphicmenus.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/ui/editorregistry.h"
#include "gcode/ui/frmgraphic.h"
#include "mainwindow/ui/frmmain.h"

#include <QDir>

namespace {

const QString JobFilter = QStringLiteral("Job Files|*.job|All Files|*.*");

void showToolViewer(frmMain &main, const QString &path)
{
    auto *viewer = new frmGraphic(Prompts::current(), &main);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->filename = path;
    QObject::connect(viewer, &frmGraphic::editToolFile, viewer,
        [] { Prompts::current().show(QStringLiteral("The editor of TOL files is not available yet.")); });
    viewer->load();
    viewer->show();
}

} // namespace

void connectGraphicMenus(frmMain &main)
{
    MainMenus::connectItem(main.mnuGraphicView, &main, [&main] {
        const QString path = modMain::OpenFileDialog(true, QString(), QStringLiteral("job"), JobFilter, false);
        // Each View opens a viewer of its own, so several jobs can be compared.
        if (!path.isEmpty())
            showToolViewer(main, path);
        QDir::setCurrent(InstallFolder::path());
    });
}
