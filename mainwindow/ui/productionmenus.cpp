/*
 * Turns the operator's choice of a product into an opened job, and ties the production editor to
 * its menu item and to the editor registry. A selection runs from the production file's path,
 * through the list of product names, to ProductionSelection::choose, whose action decides between
 * stopping, warning, opening a G-code job through the registry and loading a text job into the
 * active editor. The selection dialog hands the name back through the main window's strSelect, so
 * that string has to be emptied before the dialog runs and tested after it.
 */
#include "mainwindow/ui/productionmenus.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/ui/editorregistry.h"
#include "core/ui/frmselect.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/jobeditorhost.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "production/productionfile.h"
#include "production/productionselection.h"
#include "production/ui/frmproduction.h"
#include "textjob/ui/frmedit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>

#include <memory>

namespace {

namespace SK = SettingKeys;

// The text job named by the product, loaded into the active text-job editor with its fixture.
void loadTextJob(frmMain &main, const ProductionSelection::Choice &choice)
{
    auto *host = main.findChild<JobEditorHost *>();
    frmEdit *editor = host ? host->activeEditor() : nullptr;
    // With no host or no active text-job editor the choice ends here without a message, and the
    // status panel keeps its text.
    if (!editor)
        return;
    if (!editor->listsJob(choice.found.job))
        return;
    // The job on screen is replaced: its edits are not dropped without a word.
    if (!editor->promptSave())
        return;
    // A product without a fixture unchecks the item and still writes the empty name, so the
    // fixture of the product chosen before does not stay in the setting.
    main.mnuViewFixture->setChecked(!choice.found.fixture.isEmpty());
    modMain::WriteSetting(SK::Settings, SK::Fixture, choice.found.fixture);
    editor->openListedJob(choice.found.job);
    editor->UpdateLockImageButton();
    editor->Refresh();
    // Set last: each early return above leaves the panel describing the earlier selection, which
    // is still the one on screen.
    main.sbStatusBar->setPanelText(2, ProductionSelection::panelText(choice.product, choice.found));
}

} // namespace

void mnuProductionSelect_Click(frmMain &main)
{
    QString path = modMain::ReadSetting(SK::Settings, SK::ProductionFile, SK::Default::ProductionFile);
    if (path.isEmpty()) {
        // A path picked here is not written to the setting, so the next selection asks again if
        // the setting still reads empty.
        path = modMain::OpenFileDialog(false, QString(), QStringLiteral("prd"), ProductionFile::filter(), false);
        // A file dialog can move the process's current folder. It is put back before the test for
        // an empty path, so that a cancelled dialog is covered as well.
        QDir::setCurrent(InstallFolder::path());
        if (path.isEmpty())
            return;
    }
    Prompts &prompts = main.prompts();
    const QStringList names = modProduction::ListProducts(prompts, path);
    if (names.isEmpty()) {
        prompts.show(ProductionSelection::noProductsText());
        return;
    }
    {
        frmSelect select(&main.strSelect, &main);
        select.List1->clear();
        select.List1->addItems(names);
        // A name left from an earlier selection would pass the empty tests below as a new choice,
        // even after Cancel.
        main.strSelect.clear();
        // Select without a highlighted line chose nothing; Cancel says nothing.
        if (select.exec() == QDialog::Accepted && main.strSelect.isEmpty()) {
            prompts.show(QStringLiteral("No product was highlighted, so none was selected."));
            return;
        }
    }
    if (main.strSelect.isEmpty())
        return;
    const ProductionSelection::Choice choice = ProductionSelection::choose(prompts, path, main.strSelect);
    switch (choice.action) {
    case ProductionSelection::Choice::Action::Nothing:
        return;
    case ProductionSelection::Choice::Action::Refused:
        prompts.message(choice.why, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    case ProductionSelection::Choice::Action::OpenGcodeJob:
        main.editors().open(main, FileKind::GcodeJob, InstallFolder::filePath(choice.found.job));
        return;
    case ProductionSelection::Choice::Action::LoadTextJob:
        loadTextJob(main, choice);
        return;
    }
}

void connectProductionMenus(frmMain &main)
{
    // Connected once, however often the main window's wiring runs.
    static const QString marker = QStringLiteral("productionMenus");
    if (main.findChild<QObject *>(marker, Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&main))->setObjectName(marker);
    frmMain *m = &main;
    MainMenus::connectItem(main.mnuProductionSelect, m, [m] { mnuProductionSelect_Click(*m); });
    // One editor: brought forward while it is open, made anew once it was closed; a file given
    // is opened in it once its edits may go.
    auto open = std::make_shared<QPointer<frmProduction>>();
    // The registry row and the menu item hold copies of one function, and both copies share the
    // QPointer through the shared_ptr. Closing the window deletes it, which sets the QPointer to
    // null, so the next call builds a new window instead of touching a dead one.
    const EditorRow production { FileKind::Production, main.mnuProductionManage,
        [m, open](Shell &, const QString &path) -> QWidget * {
            if (!*open) {
                *open = new frmProduction(*m, m);
                (*open)->setAttribute(Qt::WA_DeleteOnClose);
            }
            frmProduction *window = *open;
            window->show();
            window->raise();
            window->activateWindow();
            if (!path.isEmpty())
                window->openFile(path);
            return window;
        } };
    MainMenus::connectItem(main.mnuProductionManage, m, [m, open = production.open] { open(*m, QString()); });
    registerEditorRow(main.editors(), production);
}
