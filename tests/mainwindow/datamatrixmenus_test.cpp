// Data Matrix > New, Edit and Decode, and the editor in the registry.
#include "core/installfolder.h"
#include "core/ui/editorregistry.h"
#include "decoder/ui/frmdecode.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/ui/frmdm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Gathers the visible top-level windows of type W. A window that was closed but still exists is
// left out, so the counts in the tests are of windows on screen. The pointers are borrowed: Qt or
// the program keeps ownership.
template <typename W> QList<W *> shown()
{
    QList<W *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<W *>(w); v && v->isVisible())
            out << v;
    return out;
}

class DataMatrixMenu : public ::testing::Test
{
protected:
    // By the time this body runs, home, prompts and main are already built, but main is not
    // loaded. The files go into home first, then the window loads, then connectMainWindow attaches
    // the commands that the tests trigger.
    DataMatrixMenu()
    {
        // The generator beside the program, as installed.
        QFile::copy(TestPaths::install("/Gemlar"), home.file("Gemlar"));
        // Four value lines and five blank ones come first. The text from the tenth line up to
        // @ENDDM@ is what inputText() must return, here "one".
        home.write("ONE.DM", "10x10\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\none@ENDDM@");
        home.write("TWO.DM", "12x12\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\ntwo@ENDDM@");
        main.load();
        connectMainWindow(main);
    }
    // The editor and decode windows are top-level windows of their own. Any left open would be
    // counted by shown() in the next test.
    ~DataMatrixMenu() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDM *>(w) || qobject_cast<frmDecode *>(w))
                w->close();
    }

    // Declaration order matters: home is built before main and destroyed after it, so the folder
    // is there for the window's whole life.
    TempHome home;
    ScriptedPrompts prompts;
    frmMain main { false };
};

} // namespace

TEST_F(DataMatrixMenu, NewAndEditShareOneWindowThatTakesEachNewFile)
{
    main.mnuDataMatrixNew->trigger();
    ASSERT_EQ(shown<frmDM>().size(), 1);
    // Kept so that later steps can compare pointers and prove that the same window is reused, not
    // replaced by a similar one.
    frmDM *editor = shown<frmDM>().first();
    EXPECT_EQ(editor->windowTitle(), "Edit Data Matrix");

    // The answer has to be queued before the trigger, because the dialog is asked for and answered
    // inside it.
    prompts.chooseFile(home.file("ONE.DM"));
    main.mnuDataMatrixEdit->trigger();
    const auto &asked = prompts.shown().last();
    EXPECT_EQ(asked.request.filter, "Data Matrix Files|*.dm|All Files|*.*");
    EXPECT_EQ(asked.request.defaultExt, "dm");
    // Comparing the whole list checks two things at once: no second editor appeared, and the one
    // shown is still the first.
    ASSERT_EQ(shown<frmDM>(), QList<frmDM *> { editor });
    EXPECT_EQ(editor->fileName(), home.file("ONE.DM"));
    EXPECT_EQ(editor->inputText(), "one");

    // New over an open file empties the window: its saves can no longer reach ONE.DM.
    main.mnuDataMatrixNew->trigger();
    EXPECT_EQ(shown<frmDM>(), QList<frmDM *> { editor });
    EXPECT_TRUE(editor->fileName().isEmpty());
    EXPECT_TRUE(editor->inputText().isEmpty());

    // Cancel in the open dialog changes nothing.
    main.mnuDataMatrixEdit->trigger();
    EXPECT_TRUE(editor->fileName().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

TEST_F(DataMatrixMenu, TheRegistryOpensANewEditorForEachFile)
{
    ASSERT_TRUE(main.editors().has(FileKind::DataMatrix));
    // Unlike the menu, which reuses its window, each call on the registry must give a separate
    // editor, so ONE.DM and TWO.DM can be open side by side.
    QWidget *a = main.editors().open(main, FileKind::DataMatrix, home.file("ONE.DM"));
    QWidget *b = main.editors().open(main, FileKind::DataMatrix, home.file("TWO.DM"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(qobject_cast<frmDM *>(b)->inputText(), "two");
    EXPECT_EQ(shown<frmDM>().size(), 2);
    // "<NEW>" stands in the place of a path and gives an editor with no file name.
    QWidget *fresh = main.editors().open(main, FileKind::DataMatrix, "<NEW>");
    EXPECT_TRUE(qobject_cast<frmDM *>(fresh)->fileName().isEmpty());
}

TEST_F(DataMatrixMenu, DecodeIsOfferedWhereTheDecoderIsInstalledAndOpensOneWindow)
{
    // The fixture's installation has no decoder.
    EXPECT_FALSE(main.mnuDataMatrixDecode->isVisible());

    // The window in the fixture has already loaded without the decoder, so the copy is followed by
    // a second main window whose load can find it.
    ASSERT_TRUE(QFile::copy(TestPaths::install("/Orlidex"), home.file("Orlidex")));
    frmMain withDecoder { false };
    withDecoder.load();
    connectMainWindow(withDecoder);
    EXPECT_TRUE(withDecoder.mnuDataMatrixDecode->isVisible());
    withDecoder.mnuDataMatrixDecode->trigger();
    // The second trigger must reuse the window from the first, so the count below stays at one.
    withDecoder.mnuDataMatrixDecode->trigger();
    ASSERT_EQ(shown<frmDecode>().size(), 1);
    EXPECT_EQ(shown<frmDecode>().first()->windowTitle(), "Data Matrix Decode");
}
