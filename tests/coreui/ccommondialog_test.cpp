// The real Qt file dialog behind cCommonDialog and QtPrompts, driven offscreen: what it lists,
// the signals it raises, the question before replacing a file, and the place for a pane.
#include "core/filedialogs.h"
#include "core/ui/ccommondialog.h"
#include "core/ui/qtprompts.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs step inside the dialog's own event loop once it is up; whatever happens, the dialog
// is closed afterwards so that a failing test cannot hang.
void whileOpen(cCommonDialog &cD, std::function<void(QFileDialog *)> step)
{
    // Call this before ShowOpen or ShowSave: the dialog is handed out only through InitDialog,
    // which is raised while they run. The single-shot connection keeps step from running again if
    // the same cD opens another dialog.
    QObject::connect(
        &cD, &cCommonDialog::InitDialog, &cD,
        [step](QFileDialog *dlg) {
            // The zero timer moves step out of the signal handler and into the dialog's running
            // event loop. With dlg as its context the timer dies with the dialog, and the guarded
            // pointer notices if the dialog goes while the code waits or step runs.
            QPointer<QFileDialog> guard(dlg);
            QTimer::singleShot(0, dlg, [guard, step] {
                if (!guard)
                    return;
                (void)QTest::qWaitForWindowExposed(guard);
                step(guard);
                // A failing ASSERT_ inside step leaves only step, so this line is still reached
                // and closes the dialog. After an accepted choice the dialog is no longer visible,
                // and the reject is left out so that it cannot undo the result.
                if (guard && guard->isVisible())
                    guard->reject();
            });
        },
        Qt::SingleShotConnection);
}

// The names the list view shows now.
QStringList listed(QFileDialog *dlg)
{
    // listView, like buttonBox, fileNameEdit and fileTypeCombo below, is an object name inside
    // Qt's own file dialog. A native dialog has no such widgets to find.
    auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
    QStringList out;
    if (!view || !view->model())
        return out;
    // The model holds a tree of folders; the rows of the folder on show lie under the view's root
    // index.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        out << view->model()->index(r, 0, root).data().toString();
    return out;
}

// Polls while events keep being handled, so the names found by the worker thread can reach the
// view. It returns as soon as the name is there, and false when the time is up.
bool waitForListing(QFileDialog *dlg, const QString &name)
{
    // A guard against a hang only: the listing comes from a worker thread, slow on a busy machine.
    return QTest::qWaitFor([&] { return listed(dlg).contains(name); }, 30000);
}

// The Open or Save button, as the operator presses it.
void pressAccept(QFileDialog *dlg)
{
    // The button is found by its role, since its label differs between Open and Save. click()
    // returns only after the dialog has dealt with it, including any message box it put up, so an
    // answer to such a box must be queued beforehand.
    auto *box = dlg->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            b->click();
}

// Setting the text here chooses a file by name, without the listing having to be ready.
QLineEdit *nameBox(QFileDialog *dlg)
{
    return dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Answers the next message box that comes up over dlg with button, and keeps its text; nothing
// once dlg has gone.
void answerNextMessageBox(QFileDialog *dlg, QMessageBox::StandardButton button, QString *text)
{
    // Queue this right before the press that raises the question. The press blocks in the message
    // box's own event loop, and there the timer fires. It looks once: if the active modal widget
    // is no message box, such as the file dialog itself, nothing is answered. The box must offer
    // the given button, and text must outlive the call.
    QTimer::singleShot(0, dlg, [button, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, which ends the box.
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// Each test starts with a folder holding one job in lower case, one in capitals, and a text file
// that a job filter must leave out.
class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home.write(QStringLiteral("part.job"), "G00X1Y1\r\n");
        home.write(QStringLiteral("PLATE.JOB"), "G00X2Y2\r\n");
        home.write(QStringLiteral("notes.txt"), "x\r\n");
    }

    TempHome home;
};

} // namespace

TEST_F(CommonDialogTest, UpperCaseFilterListsLowerCaseJobsAndReportsTheSelection)
{
    cCommonDialog cD;
    // The pattern is in capitals and part.job is not, so listing both jobs shows that the filter
    // ignores case.
    cD.Filter = QStringLiteral("Job Files|*.JOB");
    cD.InitDir = home.path();
    cD.flags = cCommonDialog::FileMustExist;
    QSignalSpy init(&cD, &cCommonDialog::InitDialog);
    QSignalSpy changed(&cD, &cCommonDialog::FileChange);
    QSignalSpy closed(&cD, &cCommonDialog::DialogClose);
    QStringList shown;
    QString pathWhenChanged;
    // The path is taken inside the signal because GetDialogFilePath() answers only while the
    // dialog is up; after ShowOpen it is empty.
    QObject::connect(&cD, &cCommonDialog::FileChange, &cD, [&] { pathWhenChanged = cD.GetDialogFilePath(); });

    whileOpen(cD, [&](QFileDialog *dlg) {
        ASSERT_TRUE(waitForListing(dlg, QStringLiteral("part.job"))) << listed(dlg).join(',').toStdString();
        // Copied now, as the view is gone by the time the names are checked.
        shown = listed(dlg);
        auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
        const QModelIndex root = view->rootIndex();
        QModelIndex part;
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            if (view->model()->index(r, 0, root).data().toString() == QLatin1String("part.job"))
                part = view->model()->index(r, 0, root);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view around it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(part).center());
        ASSERT_FALSE(changed.isEmpty()) << "selecting a file raises FileChange";
        pressAccept(dlg);
    });

    ASSERT_TRUE(cD.ShowOpen());
    EXPECT_TRUE(shown.contains(QStringLiteral("part.job")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PLATE.JOB")));
    EXPECT_FALSE(shown.contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(1, init.size());
    EXPECT_EQ(1, closed.size());
    EXPECT_EQ(home.file(QStringLiteral("part.job")), pathWhenChanged);
    EXPECT_EQ(home.file(QStringLiteral("part.job")), cD.filename);
    EXPECT_EQ(QString(), cD.GetDialogFilePath()) << "nothing is selected once the dialog is gone";
}

TEST_F(CommonDialogTest, CancelGivesNoNameAndStillClosesOnce)
{
    cCommonDialog cD;
    // A name is proposed beforehand, so the empty filename after the cancel shows that it was
    // cleared and cannot pass for a choice.
    cD.filename = QStringLiteral("part.job");
    cD.Filter = QStringLiteral("Job Files|*.job");
    cD.InitDir = home.path();
    QSignalSpy closed(&cD, &cCommonDialog::DialogClose);
    whileOpen(cD, [](QFileDialog *dlg) { dlg->reject(); });
    EXPECT_FALSE(cD.ShowOpen());
    EXPECT_EQ(QString(), cD.filename);
    EXPECT_EQ(0, cD.flags);
    EXPECT_EQ(1, closed.size());
}

TEST_F(CommonDialogTest, SaveAsksBeforeReplacingAFileAndAddsTheDefaultExtension)
{
    cCommonDialog cD;
    cD.Filter = QStringLiteral("Job Files|*.job");
    cD.DefaultExt = QStringLiteral("job");
    cD.InitDir = home.path();
    QString question;
    bool stayedOpenAfterNo = false;
    whileOpen(cD, [&](QFileDialog *dlg) {
        // Typed without an extension: the default one makes it part.job, which exists. The
        // question naming part.job shows that the extension is added before the check for an
        // existing file.
        nameBox(dlg)->setText(QStringLiteral("part"));
        answerNextMessageBox(dlg, QMessageBox::No, &question);
        pressAccept(dlg);
        // Noted between the two presses, because the Yes that follows closes the dialog.
        stayedOpenAfterNo = dlg->isVisible();
        answerNextMessageBox(dlg, QMessageBox::Yes, nullptr);
        pressAccept(dlg);
    });
    ASSERT_TRUE(cD.ShowSave());
    EXPECT_TRUE(question.contains(QStringLiteral("part.job"))) << question.toStdString();
    EXPECT_TRUE(stayedOpenAfterNo) << "No keeps the existing file and the dialog";
    EXPECT_EQ(home.file(QStringLiteral("part.job")), cD.filename);
}

TEST_F(CommonDialogTest, SaveOfANewNameAsksNothing)
{
    cCommonDialog cD;
    cD.Filter = QStringLiteral("Job Files|*.job");
    cD.DefaultExt = QStringLiteral("job");
    cD.InitDir = home.path();
    bool asked = false;
    whileOpen(cD, [&](QFileDialog *dlg) {
        nameBox(dlg)->setText(QStringLiteral("fresh"));
        // Unlike answerNextMessageBox this records whether a box came up at all. An unexpected one
        // is closed at once, since pressAccept would otherwise never return.
        QTimer::singleShot(0, dlg, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                box->reject();
            }
        });
        pressAccept(dlg);
    });
    ASSERT_TRUE(cD.ShowSave());
    EXPECT_FALSE(asked);
    EXPECT_EQ(home.file(QStringLiteral("fresh.job")), cD.filename);
}

TEST_F(CommonDialogTest, OpenRefusesAMissingFile)
{
    cCommonDialog cD;
    cD.Filter = QStringLiteral("Job Files|*.job");
    cD.InitDir = home.path();
    cD.flags = cCommonDialog::FileMustExist;
    bool stayedOpen = false;
    whileOpen(cD, [&](QFileDialog *dlg) {
        nameBox(dlg)->setText(QStringLiteral("missing.job"));
        answerNextMessageBox(dlg, QMessageBox::Ok, nullptr);
        pressAccept(dlg);
        // By now the message about the missing file has been answered, so a visible dialog means
        // that the name was refused.
        stayedOpen = dlg->isVisible();
    });
    // The dialog was still open when the step ended, so whileOpen rejected it and no file is
    // returned.
    EXPECT_FALSE(cD.ShowOpen());
    EXPECT_TRUE(stayedOpen);
}

TEST_F(CommonDialogTest, ReportsAnotherFolderAndAnotherType)
{
    home.write(QStringLiteral("Sub/inner.job"), "G00X0Y0\r\n");
    cCommonDialog cD;
    cD.Filter = QStringLiteral("Job Files|*.job|All Files|*.*");
    cD.InitDir = home.path();
    QSignalSpy folder(&cD, &cCommonDialog::FolderChange);
    QSignalSpy type(&cD, &cCommonDialog::TypeChange);
    whileOpen(cD, [&](QFileDialog *dlg) {
        ASSERT_TRUE(waitForListing(dlg, QStringLiteral("Sub")));
        auto *types = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        types->setFocus();
        // A key press raises the combo box's activated signals as the operator's choice does;
        // setCurrentIndex() would not.
        QTest::keyClick(types, Qt::Key_Down);
        // The first filter hides notes.txt, so its appearance shows that the new type is in force
        // before the rows are searched for Sub.
        ASSERT_TRUE(waitForListing(dlg, QStringLiteral("notes.txt"))) << "All Files lists every file";
        auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
            const QModelIndex i = view->model()->index(r, 0, root);
            if (i.data().toString() == QLatin1String("Sub")) {
                // The position is worked out once, before the clicks: the double click enters the
                // folder and changes what the view shows.
                const QPoint at = view->visualRect(i).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            }
        }
        ASSERT_TRUE(waitForListing(dlg, QStringLiteral("inner.job")));
    });
    // The result does not matter here; the dialog is closed by whileOpen and only the signals are
    // checked.
    cD.ShowOpen();
    // One key press, one TypeChange: setting the first filter while the dialog opens must not
    // raise another.
    EXPECT_EQ(1, type.size());
    EXPECT_GE(folder.size(), 1);
}

TEST(CommonDialogCentre, CentresOverTheAreaUnlessItEndsBeforeTheOrigin)
{
    struct Case
    {
        QRect dialog;
        QRect area;
        bool moved;
        // The position expected in p; for a dialog that is not moved, the value p had before the
        // call.
        QPoint topLeft;
    };
    // The position is the area's origin plus half the difference in size: 100 + (600 - 400) / 2 =
    // 200 in the third case. In the fourth, -10 + (51 - 100) / 2 is -10 - 24 = -34, where rounding
    // down would give -35. The last area runs from -200 for 200 pixels and so ends exactly at the
    // origin, which still counts as not reaching the screen.
    const Case cases[] = {
        { QRect(0, 0, 200, 100), QRect(0, 0, 1000, 800), true, QPoint(400, 350) },
        { QRect(5, 5, 50, 50), QRect(0, 0, 101, 101), true, QPoint(25, 25) },
        { QRect(0, 0, 400, 300), QRect(100, 50, 600, 500), true, QPoint(200, 150) },
        // Half of a negative difference is truncated toward zero.
        { QRect(0, 0, 100, 100), QRect(-10, 0, 51, 100), true, QPoint(-34, 0) },
        // A minimised owner sits at or before the screen origin.
        { QRect(7, 9, 100, 100), QRect(-32000, -32000, 160, 24), false, QPoint(-1, -1) },
        { QRect(7, 9, 100, 100), QRect(-200, 0, 200, 300), false, QPoint(-1, -1) },
    };
    for (const Case &c : cases) {
        // The mark -1, -1 shows whether the function left p alone when it returns false.
        QPoint p(-1, -1);
        EXPECT_EQ(c.moved, cCommonDialog::centredPosition(c.dialog, c.area, p));
        EXPECT_EQ(c.topLeft, p);
    }
}

// Centred on a window that reaches above the screen (a tall owner), the dialog still keeps its
// title bar on the screen.
TEST_F(CommonDialogTest, CentredOnAnOwnerAboveTheScreenItStaysOnTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // Only the lowest 100 of the owner's 1600 rows are on the screen. Its middle lies 700 above
    // the top edge, so plain centring would put the dialog out of sight.
    owner.setGeometry(available.x() + 100, available.y() - 1500, 400, 1600);
    cCommonDialog cD;
    cD.InitDir = home.path();
    cD.DialogTitle = QStringLiteral("Open File");
    QRect frame;
    QObject::connect(&cD, &cCommonDialog::InitDialog, &cD, [&](QFileDialog *dlg) {
        cD.CentreDialog(&owner);
        // The frame is read one turn of the event loop later, after the move. dlg is captured by
        // value because the handler's parameter is gone by then, while the other captures are
        // locals of the test that outlive ShowOpen.
        QTimer::singleShot(0, dlg, [&, dlg] {
            // frameGeometry() includes the title bar, which geometry() leaves out.
            frame = dlg->frameGeometry();
            dlg->reject();
        });
    });
    EXPECT_FALSE(cD.ShowOpen());
    // Still the invalid default rectangle if the handler never ran.
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// QtPrompts with a companion, as the program runs it: the companion puts its pane into the
// dialog, lives only as long as the dialog, and the file functions restore the folder.
TEST_F(CommonDialogTest, CompanionPutsAPaneIntoTheDialogForOneDialogOnly)
{
    QtPrompts prompts;
    Prompts::install(&prompts);
    QPointer<QObject> companion;
    bool previewAsked = false;
    bool paneInDialog = false;
    prompts.setFileDialogCompanion([&](cCommonDialog &cD, const Prompts::FileRequest &request, QWidget *) {
        auto obj = std::make_unique<QObject>();
        // The guarded pointer only watches: ownership goes out with the returned obj, and the
        // pointer turns null when the companion is deleted.
        companion = obj.get();
        previewAsked = request.preview && request.startInPreview;
        // With the companion as context the connection ends with it. It is made before the one in
        // whileOpen, so the pane is in place when the step looks for it.
        QObject::connect(&cD, &cCommonDialog::InitDialog, obj.get(), [&cD](QFileDialog *) {
            auto *pane = new QLabel(QStringLiteral("preview"));
            pane->setObjectName(QStringLiteral("pane"));
            cD.setPreviewPane(pane);
        });
        whileOpen(cD, [&](QFileDialog *dlg) {
            auto *pane = dlg->findChild<QLabel *>(QStringLiteral("pane"));
            paneInDialog = pane && pane->isVisible() && dlg->isAncestorOf(pane);
            dlg->reject();
        });
        return obj;
    });
    // The current folder is moved away first, so ending up in home.path() can only be the work of
    // OpenFileDialog.
    QDir::setCurrent(QDir::tempPath());
    EXPECT_EQ(QString(),
        modMain::OpenFileDialog(true, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job"), true));
    // Taken out before prompts, a local of this test, is destroyed. The same holds in the next
    // test.
    Prompts::install(nullptr);
    EXPECT_TRUE(previewAsked);
    EXPECT_TRUE(paneInDialog);
    EXPECT_TRUE(companion.isNull()) << "the companion goes with its dialog";
    // canonicalPath() resolves symbolic links, which could give one folder two different paths.
    EXPECT_EQ(QDir(home.path()).canonicalPath(), QDir::current().canonicalPath());
}

TEST_F(CommonDialogTest, MultipleOpenThroughTheRealDialogGivesFolderAndNames)
{
    QtPrompts prompts;
    Prompts::install(&prompts);
    // The companion serves only as a way to reach the cCommonDialog that is made inside
    // MultiOpenDialog; the empty pointer returned means that there is no object to keep.
    prompts.setFileDialogCompanion([&](cCommonDialog &cD, const Prompts::FileRequest &, QWidget *) {
        whileOpen(cD, [&](QFileDialog *dlg) {
            waitForListing(dlg, QStringLiteral("part.job"));
            // Qt's file dialog reads several names from its name box when each is in quotes.
            nameBox(dlg)->setText(QStringLiteral("\"PLATE.JOB\" \"part.job\""));
            pressAccept(dlg);
        });
        return std::unique_ptr<QObject>();
    });
    QString dir;
    QStringList files;
    const QString raw = modMain::MultiOpenDialog(QStringLiteral("job"), QStringLiteral("Job Files|*.job"), dir, files);
    Prompts::install(nullptr);
    EXPECT_FALSE(raw.isEmpty());
    EXPECT_EQ(QDir(home.path()).canonicalPath(), QDir(dir).canonicalPath());
    // The names come without their folder, which is returned in dir. The extra parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((QStringList { QStringLiteral("PLATE.JOB"), QStringLiteral("part.job") }), files);
}
