// Production > Select in the fully wired main window: the product picked in the selection
// window opens its G-code job in a new graphic editor, or its text job in the text-job editor
// with its fixture and the selection in status-bar panel 2.
#include "transfertest.h"

#include "core/ui/editorregistry.h"
#include "core/ui/frmselect.h"
#include "gcode/ui/frmgraphicedit.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/jobeditorhost.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "mainwindow/ui/mainwiring.h"
#include "production/ui/frmproduction.h"
#include "textjob/ui/frmedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Drives Production > Select and Production > Manage through the main window's own menu actions,
// over a production file written afresh for every test. Each row below stands for one case, such
// as a missing fixture, a missing job or a job path that leaves the folder. pick() queues the
// operator's answer first, then the test triggers the action, and the queued answer closes the
// selection window so that the trigger can return. The outcome is read from the open graphic
// editors, the text-job editor, the Fixture setting with its menu check mark, and status-bar panel
// 2.
const QByteArray Products = "\"WIDGET\",\"SCAN-W\",\"PART7.job\",\"\",\"\",\"\",\"\",\"\"\r\n"
                            "\"LABEL\",\"SCAN-L\",\"LABEL.TJB\",\"BASE.FIX\",\"LINK\",\"\",\"\",\"\"\r\n"
                            "\"BARE\",\"SCAN-B\",\"LABEL.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
                            "\"ELSEWHERE\",\"\",\"OTHER.TJB\",\"BASE.FIX\",\"\",\"\",\"\",\"\"\r\n"
                            "\"DOTTED\",\"\",\"A.B.JOB\",\"\",\"\",\"\",\"\",\"\"\r\n"
                            "\"NOJOB\",\"\",\"\",\"BASE.FIX\",\"\",\"\",\"\",\"\"\r\n"
                            "\"ESCAPE\",\"\",\"../x.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n";

class ProductionSelect : public TransferTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the files and settings, and the window last, so that
        // its construction and load() already find the production file and the job list in place.
        TransferTest::SetUp();
        home.write("label.tjb", "");
        home.write("PART7.job", "G01 X1 Y1\r\n");
        home.write("BASE.FIX", "");
        home.write("LINE.prd", Products);
        setSetting("ProductionFile", home.file("LINE.prd"));
        setSetting("EnableProduction", "1");
        main = std::make_unique<frmMain>(false);
        connectMainWindow(*main);
        main->load();
        showFirstWindows(*main);
        main->show();
        host = main->findChild<JobEditorHost *>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use host and
        // its active editor without checking them again.
        ASSERT_NE(nullptr, host);
        ASSERT_NE(nullptr, host->activeEditor());
    }
    void TearDown() override
    {
        // graphicEditors() returns a list of its own, so deleting an editor does not disturb the
        // loop. An editor left alive would be counted by the next test, because the search covers
        // the whole process.
        for (frmGraphicEdit *e : graphicEditors())
            delete e;
        main.reset();
    }

    // Picks name in the selection window as soon as it is shown ("" cancels it).
    void pick(const QString &name)
    {
        // Emptied here, so the names a test reads afterwards come from the window this call
        // answered.
        offered.clear();
        // The zero timer fires once an event loop runs, which is the selection window's own while
        // trigger() waits. pick() therefore has to be called before the trigger. The name is
        // captured by value because the lambda outlives this call.
        QTimer::singleShot(0, main.get(), [this, name] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *select = qobject_cast<frmSelect *>(w);
                if (!select || !select->isVisible())
                    continue;
                // The names are copied before any button is clicked, while the window and its list
                // certainly still exist.
                for (int i = 0; i < select->List1->count(); ++i)
                    offered << select->List1->item(i)->text();
                if (name.isEmpty()) {
                    select->cmdCancel->click();
                    return;
                }
                // A name that is not in the list highlights nothing, yet Select is still clicked.
                // That is how a test reaches the case of no highlighted line.
                const QList<QListWidgetItem *> items = select->List1->findItems(name, Qt::MatchExactly);
                if (!items.isEmpty())
                    select->List1->setCurrentItem(items.first());
                select->cmdSelect->click();
            }
        });
    }
    // Searches all widgets of the application rather than the children of main, so an editor is
    // found whatever its parent is. The list is built anew on each call.
    static QList<frmGraphicEdit *> graphicEditors()
    {
        QList<frmGraphicEdit *> found;
        for (QWidget *w : QApplication::allWidgets()) {
            if (auto *e = qobject_cast<frmGraphicEdit *>(w))
                found << e;
        }
        return found;
    }
    QString panel2() const { return main->sbStatusBar->panelText(2); }

    std::unique_ptr<frmMain> main;
    // Borrowed from main's object tree, so it dangles once TearDown resets main.
    JobEditorHost *host = nullptr;
    QStringList offered;
};

TEST_F(ProductionSelect, OffersTheNamesInFileOrder)
{
    // Cancelling still records the names first. All seven rows are offered, including NOJOB, whose
    // job field is empty.
    pick("");
    main->mnuProductionSelect->trigger();
    EXPECT_EQ(QStringList({ "WIDGET", "LABEL", "BARE", "ELSEWHERE", "DOTTED", "NOJOB", "ESCAPE" }), offered);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(panel2().isEmpty());
}

// Select with no line highlighted loads nothing and says so; Cancel says nothing.
TEST_F(ProductionSelect, SelectWithoutAHighlightedLineSaysWhy)
{
    pick("NO SUCH PRODUCT");
    main->mnuProductionSelect->trigger();
    EXPECT_EQ(QStringList { "No product was highlighted, so none was selected." }, prompts.messages());
    EXPECT_TRUE(graphicEditors().isEmpty());
    EXPECT_TRUE(panel2().isEmpty());
}

TEST_F(ProductionSelect, AGcodeJobOpensANewGraphicEditorEachTime)
{
    // Also when the text-job editor is not the active window.
    host->mnuFileClose_Click();
    // Confirms the starting point: without an active text-job editor, the G-code job has to open
    // by itself.
    ASSERT_EQ(nullptr, host->activeEditor());
    pick("WIDGET");
    main->mnuProductionSelect->trigger();
    // Fatal, because first() below needs an element.
    ASSERT_EQ(1, graphicEditors().size());
    // Both paths are made absolute, so two spellings of the same location compare equal.
    EXPECT_EQ(QFileInfo(home.file("PART7.job")).absoluteFilePath(),
        QFileInfo(graphicEditors().first()->path()).absoluteFilePath());
    // The same product again gives a second editor; the one already open is not reused.
    pick("WIDGET");
    main->mnuProductionSelect->trigger();
    EXPECT_EQ(2, graphicEditors().size());
    EXPECT_TRUE(panel2().isEmpty()) << "a G-code job leaves the status bar alone";
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ProductionSelect, ATextJobLoadsWithItsFixtureAndShowsTheProduct)
{
    // Cleared beforehand, so the check mark seen below can come from nothing but the selection.
    main->mnuViewFixture->setChecked(false);
    pick("LABEL");
    main->mnuProductionSelect->trigger();
    // The file was written as label.tjb while the product row says LABEL.TJB. The combo box keeps
    // the spelling on disk, and the status bar shows the one from the row.
    EXPECT_EQ("label.tjb", host->activeEditor()->cmbFile->currentText()) << "the list entry matched without case";
    EXPECT_TRUE(main->mnuViewFixture->isChecked());
    // The fallback "unset" tells a key that was not written from one written as empty, which
    // matters for BARE below.
    EXPECT_EQ("BASE.FIX", modMain::ReadSetting("Settings", "Fixture", "unset"));
    EXPECT_EQ("PRODUCTION LABEL  |  SCAN-L  |  LABEL.TJB  |  BASE.FIX", panel2());

    pick("BARE");
    main->mnuProductionSelect->trigger();
    // LABEL has just switched the fixture view on, so an empty fixture field must actively switch
    // it off again.
    EXPECT_FALSE(main->mnuViewFixture->isChecked());
    EXPECT_EQ("", modMain::ReadSetting("Settings", "Fixture", "unset")) << "an empty fixture is written too";
    // The empty fixture keeps its separator, so the text ends in the bar and two blanks.
    EXPECT_EQ("PRODUCTION BARE  |  SCAN-B  |  LABEL.TJB  |  ", panel2());
    EXPECT_TRUE(graphicEditors().isEmpty());
}

TEST_F(ProductionSelect, WhatCannotBeOpenedChangesNothing)
{
    // Check mark, setting and panel all start with values that no product row would produce, so
    // any write by a failed selection shows up.
    main->mnuViewFixture->setChecked(true);
    setSetting("Fixture", "KEEP.FIX");
    main->sbStatusBar->setPanelText(2, "EARLIER");
    // Not in the editor's list; A.B.JOB's extension is B.JOB, so it is a text job, not a G-code
    // job; no job at all; the selection cancelled.
    for (const QString &name : QStringList { "ELSEWHERE", "DOTTED", "NOJOB", "" }) {
        pick(name);
        main->mnuProductionSelect->trigger();
        EXPECT_TRUE(main->mnuViewFixture->isChecked()) << name.toStdString();
        EXPECT_EQ("KEEP.FIX", modMain::ReadSetting("Settings", "Fixture")) << name.toStdString();
        EXPECT_EQ("EARLIER", panel2()) << name.toStdString();
    }
    EXPECT_TRUE(graphicEditors().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ProductionSelect, AJobOutsideTheInstallationFolderIsRefused)
{
    // The job field of this row is ../x.TJB, which climbs out of the installation folder. The
    // message quotes both the product and the name as written in the file.
    pick("ESCAPE");
    main->mnuProductionSelect->trigger();
    EXPECT_EQ(
        QStringList { "Product \"ESCAPE\" names \"../x.TJB\", which is not a plain file name; it is not opened." },
        prompts.messages());
    EXPECT_TRUE(panel2().isEmpty());
}

TEST_F(ProductionSelect, WithoutAProductionFileTheDialogAsksAndCancelDoesNothing)
{
    setSetting("ProductionFile", "");
    // An empty path stands for cancelling the file dialog.
    prompts.chooseFile(QString());
    main->mnuProductionSelect->trigger();
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A file chosen there is used this once and not stored.
    prompts.chooseFile(home.file("LINE.prd"));
    pick("LABEL");
    main->mnuProductionSelect->trigger();
    // Seven names show that the file chosen in the dialog was read, although the setting stayed
    // empty.
    EXPECT_EQ(7, offered.size());
    EXPECT_EQ("", modMain::ReadSetting("Settings", "ProductionFile", "unset"));
}

TEST_F(ProductionSelect, AFileWithoutProductsSaysSo)
{
    home.write("EMPTY.prd", "");
    // An empty file and a missing one give the same message. No pick() is queued, so a selection
    // window opening here would have nothing to answer it.
    for (const QString &file : { home.file("EMPTY.prd"), home.file("MISSING.prd") }) {
        // Cleared in each round, so the comparison sees the message for this file alone.
        prompts.clear();
        setSetting("ProductionFile", file);
        main->mnuProductionSelect->trigger();
        EXPECT_EQ(QStringList { "There are no jobs in  this production file!" }, prompts.messages());
    }
}

TEST_F(ProductionSelect, AClickOnStatusPanelTwoSelects)
{
    pick("LABEL");
    // The signal is emitted directly in place of a mouse click. The selection runs to its end
    // inside the emit, so the panel can be read on the next line.
    emit main->sbStatusBar->panelClicked(2);
    EXPECT_EQ("PRODUCTION LABEL  |  SCAN-L  |  LABEL.TJB  |  BASE.FIX", panel2());
}

} // namespace

namespace {

TEST_F(ProductionSelect, ManageShowsOneEditorWithoutWaiting)
{
    // Neither trigger needs a queued answer, because the window is not modal. The second call has
    // to find the first window again.
    main->mnuProductionManage->trigger();
    main->mnuProductionManage->trigger();
    const QList<frmProduction *> editors = main->findChildren<frmProduction *>();
    ASSERT_EQ(1, editors.size());
    EXPECT_TRUE(editors.first()->isVisible());
    EXPECT_FALSE(editors.first()->isModal());
    EXPECT_EQ(QString("Product Setup - ") + home.file("LINE.prd"), editors.first()->windowTitle());
    // One row more than the seven products in the file.
    EXPECT_EQ(8, editors.first()->grid->model()->rowCount());
}

} // namespace

namespace {

// The editor registry opens a production file in the one Manage Production window, as Open
// Production File does: the edits shown are not dropped without the save question.
TEST_F(ProductionSelect, TheRegistryOpensAProductionFileInTheOneEditor)
{
    // A single product, so its count cannot be mistaken for the seven from LINE.prd.
    home.write("OTHER.prd", "\"ONLY\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    main->mnuProductionManage->trigger();
    const QList<frmProduction *> shown = main->findChildren<frmProduction *>();
    ASSERT_EQ(1, shown.size());
    frmProduction *editor = shown.first();
    // Adding a row marks the editor as changed, which is the condition for the save question.
    QTest::mouseClick(editor->cmdAdd, Qt::LeftButton);
    ASSERT_TRUE(editor->changed());

    // The answer is scripted before open() because the question is asked inside that call. open()
    // returns the same editor even when the question is cancelled.
    prompts.answer(Prompts::Answer::Cancel);
    EXPECT_EQ(editor, main->editors().open(*main, FileKind::Production, home.file("OTHER.prd")));
    EXPECT_EQ(QStringList { "Do you want to save this production file?" }, prompts.messages());
    EXPECT_EQ(8, editor->products().size()) << "Cancel keeps the products and the added row";

    // Drops the first question, so the list below shows that the second open() asked once more.
    prompts.clear();
    prompts.answer(Prompts::Answer::No);
    EXPECT_EQ(editor, main->editors().open(*main, FileKind::Production, home.file("OTHER.prd")));
    EXPECT_EQ(QStringList { "Do you want to save this production file?" }, prompts.messages());
    ASSERT_EQ(1, editor->products().size());
    EXPECT_EQ("ONLY", editor->products().first().name);
    EXPECT_EQ(QString("Product Setup - ") + home.file("OTHER.prd"), editor->windowTitle());
    // Both calls went to the existing window, so there is still one.
    EXPECT_EQ(1, main->findChildren<frmProduction *>().size());
}

} // namespace
