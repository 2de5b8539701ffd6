// The configuration editors' menu items and their registration for the text-job editor.
#include "core/kindspec.h"
#include "core/ui/editorregistry.h"
#include "core/ui/namedfilewindow.h"
#include "gcode/ui/frmgraphicedit.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "process/fillfile.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/targetfile.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmpressure.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/ui/frmfontedit.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Starts each test with a wired, loaded and visible main window in a temporary installation
// folder. The tests trigger menu items or open files through the editor registry, then look at the
// windows in the MDI area.
class ConfigMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMain>(false);
        connectMainWindow(*main);
        // Wired a second time, so every test here also holds for a window whose menus were
        // connected twice.
        connectMainWindow(*main);
        main->load();
        main->show();
    }
    template <typename W> QList<W *> windows() const
    {
        QList<W *> out;
        for (QMdiSubWindow *sub : main->mdiArea->subWindowList()) {
            // Each MDI frame holds the editor as its inner widget. Frames with another type of
            // editor are passed over, so the result counts one type only.
            if (auto *w = qobject_cast<W *>(sub->widget()))
                out << w;
        }
        return out;
    }

    TempHome home;
    ScriptedPrompts prompts;
    // Declared last and so destroyed first, while the folder and the prompts its windows use still
    // exist.
    std::unique_ptr<frmMain> main;
};

TEST_F(ConfigMenus, ItemsAreEnabledAndShowOneDefaultWindowEach)
{
    for (QAction *item : { main->mnuPressureModify, main->mnuFillEditPumps, main->mnuCapModify, main->mnuScaleModify })
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    main->mnuPressureModify->trigger();
    main->mnuPressureModify->trigger();
    EXPECT_EQ(1, windows<frmPressure>().size()) << "a second click brings the open window forward";
    main->mnuFillEditPumps->trigger();
    ASSERT_EQ(1, windows<frmPumps>().size());

    windows<frmPressure>().first()->cmdCancel->click();
    // The closed window is deleted by a posted event, which has to be delivered here because the
    // test does not return to an event loop in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows<frmPressure>().isEmpty()) << "Exit closes the window and its frame";
    main->mnuPressureModify->trigger();
    EXPECT_EQ(1, windows<frmPressure>().size()) << "and the menu makes it anew";
}

TEST_F(ConfigMenus, TheTextJobEditorOpensAProfileInAWindowOfItsOwn)
{
    // The name on disk is Job.PRE and the one asked for is job.pre, so the box has to show the
    // spelling on disk. The 30 on the first line comes back as maxTime.
    home.write("Job.PRE", "30\r\n\r\n\r\n\r\n\r\n\r\n0,5\r\n30,5\r\n");
    for (FileKind kind : { FileKind::Pressure, FileKind::Cap, FileKind::Scale })
        EXPECT_TRUE(main->editors().has(kind));
    main->mnuPressureModify->trigger();
    QWidget *opened = main->editors().open(*main, FileKind::Pressure, QStringLiteral("job.pre"));
    auto *window = qobject_cast<frmPressure *>(opened);
    ASSERT_NE(nullptr, window);
    // The window from the menu stays as it was; the registry opens the file in a second one
    // instead of loading it into the first.
    EXPECT_EQ(2, windows<frmPressure>().size());
    EXPECT_EQ("Job.PRE", window->cmbFile->currentText());
    EXPECT_EQ("30", window->profile().maxTime);
}

TEST_F(ConfigMenus, ASecondEditorOfTheSameKindComesUpBesideTheFirstAndWhole)
{
    home.write("Job.PRE", "30\r\n\r\n\r\n\r\n\r\n\r\n0,5\r\n30,5\r\n");
    main->mnuPressureModify->trigger();
    main->editors().open(*main, FileKind::Pressure, QStringLiteral("job.pre"));
    // Both editors are open and neither has been moved by the test, so these are the places the
    // program gave them.
    const QList<QMdiSubWindow *> subs = main->mdiArea->subWindowList();
    ASSERT_EQ(2, subs.size());
    EXPECT_NE(subs.at(0)->pos(), subs.at(1)->pos()) << "not one exactly over the other";
    const QRect area = main->mdiArea->viewport()->rect();
    for (const QMdiSubWindow *sub : subs)
        EXPECT_TRUE(area.contains(sub->geometry())) << "the main window made room for the whole editor";
}

// A kind declared as data reaches its editor through the registry, from its declaration alone.
struct DeclaredKind
{
    const char *name;
    // Held as a function, so the declaration is asked for when the test runs and not when the
    // table of parameters is built.
    const KindSpec &(*spec)();
};

// GoogleTest finds this by argument type and shows the name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const DeclaredKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class DeclaredKinds : public ConfigMenus, public ::testing::WithParamInterface<DeclaredKind>
{
};

TEST_P(DeclaredKinds, OpenAFileOfTheirKindInAWindowOfItsOwn)
{
    const KindSpec &spec = GetParam().spec();
    const QString name = QStringLiteral("JOB.") + spec.info().extension.toUpper();
    // The file is made by the kind's own writer from its default values, so the test needs no
    // sample file and a new kind needs no more than a row in the list below.
    const Result<QByteArray> bytes = spec.write(spec.defaults());
    ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
    home.write(name, *bytes);
    ASSERT_TRUE(main->editors().has(spec.kind));

    // Written in upper case and opened in lower case, so the lookup has to ignore case while the
    // box still shows the name on disk.
    auto *window = qobject_cast<NamedFileWindow *>(main->editors().open(*main, spec.kind, name.toLower()));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(name, window->cmbFile->currentText()) << "opened on the file, found without regard to case";
    // Loading fills the controls, and that must not count as an edit.
    EXPECT_FALSE(window->document().changed());
    auto *fresh = qobject_cast<NamedFileWindow *>(main->editors().open(*main, spec.kind, QStringLiteral("<NEW>")));
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(QStringLiteral("<NEW>"), fresh->cmbFile->currentText());
    EXPECT_EQ(2, main->mdiArea->subWindowList().size()) << "each in a window of its own";
}

// The name of each row ends the name of its test, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Process, DeclaredKinds,
    ::testing::Values(DeclaredKind { "Fill", &FillFile::kind }, DeclaredKind { "Target", &TargetFile::kind },
        DeclaredKind { "Fixture", &FixtureFile::kind }, DeclaredKind { "Pallet", &PalletFile::kind }),
    [](const ::testing::TestParamInfo<DeclaredKind> &info) { return std::string(info.param.name); });

// The tool table, G-code job, Data Matrix, font and raster editors are declared in the same
// shape as rows of their own: a file of the kind opens through the registry in its editor, and
// "<NEW>" opens a new file, never one of that name. A modal editor is looked at while it runs,
// then closed. (The tool table fetches its table from the controller when it opens: its row is
// in tests/mainwindow/graphicmenus_editor_test.cpp.)
struct DeclaredEditor
{
    const char *name;
    FileKind kind;
    // The name the file is written under; the text returned by shows has to contain it.
    const char *file;
    QByteArray (*bytes)();
    // True when open() returns only after the window has closed, so its text has to be collected
    // while it is still running.
    bool modal;
    // The outside program the editor runs when it opens, copied into the installation folder.
    const char *program;
    // What the window shows of the file it is on.
    QString (*shows)(QWidget &window);
};

void PrintTo(const DeclaredEditor &editor, std::ostream *os)
{
    *os << editor.name;
}

QString caption(QWidget &window)
{
    return window.windowTitle();
}

QString fontFile(QWidget &window)
{
    // Any other type of window gives an empty text, which fails the check for the file name
    // instead of crashing.
    auto *editor = qobject_cast<frmFontEdit *>(&window);
    return editor ? editor->txtJob->text() : QString();
}

QByteArray job()
{
    return "G00X0Y0\r\nG01X1Y0\r\n";
}

QByteArray symbol()
{
    return "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nLOT 7@ENDDM@";
}

QByteArray font()
{
    QFile f(TestPaths::install("/FONT1.fnt"));
    // A file that cannot be opened gives no bytes, and the test stops at its check for empty
    // contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray picture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Looks at the modal window that runs while it is alive, then closes it.
class ModalLook
{
public:
    // The timer is due at once but fires only when an event loop runs, which for a modal editor is
    // the loop inside open(). With no modal dialog up it does nothing. It fires once, so one
    // object closes one window at most.
    explicit ModalLook(QString (*shows)(QWidget &))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this, shows] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // Read before reject(), as the caller may delete the dialog as soon as its loop
                // ends.
                shown = shows(*dialog);
                dialog->reject();
            }
        });
        m_timer.start(0);
    }
    QString shown;

private:
    // As a member it takes its connection with it when the object goes, so the callback cannot run
    // later with a dangling this.
    QTimer m_timer;
};

class DeclaredEditors : public ConfigMenus, public ::testing::WithParamInterface<DeclaredEditor>
{
protected:
    // Runs before the main window is destroyed. Without a parent these windows would not go with
    // it and would still be there for the next test.
    void TearDown() override
    {
        // The job editor's windows have no parent.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmGraphicEdit *>(w))
                delete w;
    }
};

TEST_P(DeclaredEditors, OpenAFileOfTheirKindAndANewOneThroughTheRegistry)
{
    const DeclaredEditor &row = GetParam();
    const QByteArray bytes = row.bytes();
    ASSERT_FALSE(bytes.isEmpty());
    home.write(row.file, bytes);
    if (row.program) {
        // mid(1) drops the leading slash, so /Gemlar is copied to Gemlar in the folder. The copy
        // keeps the file's permissions, which an outside program needs in order to run.
        ASSERT_TRUE(QFile::copy(TestPaths::install(row.program), home.file(QString::fromLatin1(row.program).mid(1))));
    }
    ASSERT_TRUE(main->editors().has(row.kind));
    {
        ModalLook look(row.shows);
        QWidget *window = main->editors().open(*main, row.kind, home.file(row.file));
        // A modal editor has already closed when open() returns, so its text comes from the look;
        // any other is asked directly. A missing window gives an empty text and fails the next
        // check.
        const QString shown = row.modal ? look.shown : window ? row.shows(*window) : QString();
        EXPECT_TRUE(shown.contains(QLatin1String(row.file))) << shown.toStdString();
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    {
        ModalLook look(row.shows);
        // The look is needed here too, since the new raster window is modal and would otherwise
        // block the test.
        main->editors().open(*main, row.kind, QStringLiteral("<NEW>"));
    }
    EXPECT_FALSE(home.exists("<NEW>")) << "a new file is never named \"<NEW>\"";
    EXPECT_EQ(home.read(row.file), bytes) << "opening changed nothing";
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

// Raster is the only modal row and DataMatrix the only one with an outside program. The font
// editor is recognised by its file box, the others by their window title.
INSTANTIATE_TEST_SUITE_P(Editors, DeclaredEditors,
    ::testing::Values(DeclaredEditor { "GcodeJob", FileKind::GcodeJob, "LOGO.JOB", job, false, nullptr, caption },
        DeclaredEditor { "DataMatrix", FileKind::DataMatrix, "LOT.DM", symbol, false, "/Gemlar", caption },
        DeclaredEditor { "Font", FileKind::Font, "ROMAN.fnt", font, false, nullptr, fontFile },
        DeclaredEditor { "Raster", FileKind::Raster, "logo.png", picture, true, nullptr, caption }),
    [](const ::testing::TestParamInfo<DeclaredEditor> &info) { return std::string(info.param.name); });

} // namespace
