// Every editor kind against every way its changed work could be replaced or closed: the save
// question is asked (Yes, No, Cancel), Cancel keeps the window and the edits, a failed or
// cancelled save keeps them, and a failed Upload leaves them where they were.
#include "core/files.h"
#include "core/settings.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmfill.h"
#include "production/ui/frmproduction.h"
#include "support/dmshell.h"
#include "support/simulatedcontroller.h"
#include "support/testpaths.h"
#include "symbols/fonteditor.h"
#include "symbols/ui/frmdm.h"
#include "symbols/ui/frmfontedit.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One editor window as the test drives it. Each opens on a saved file A (B beside it), except
// for a cancelled name, where it opens on a new, unnamed one.
class Editor
{
public:
    virtual ~Editor() = default;
    // The editor object keeps ownership; the test closes the window through this reference and
    // then asks whether it is still visible.
    virtual QWidget &window() = 0;
    // An edit the kind counts as a change.
    virtual void edit() = 0;
    // The edit is still shown, and still marked as not saved.
    virtual bool keepsEdit() = 0;
    // The ways of replacing or closing the work; false where the kind has none.
    virtual bool exit() = 0;
    // Like the other ways, it runs against answers queued beforehand. Its result tells only
    // whether the kind has this way, not whether the work was replaced.
    virtual bool open() = 0;
    virtual bool newFile() = 0;
    virtual bool upload() = 0;
    // Makes the next save of the file shown fail.
    virtual void breakSave() = 0;
};

struct Fixture;
using MakeEditor = std::unique_ptr<Editor> (*)(Fixture &f, bool named);

// Bundles references to the running test's own objects, so it must not outlive the test body. Each
// editor keeps a reference to it in turn, which is why the test declares the fixture before the
// editor: locals are destroyed in reverse order.
struct Fixture
{
    TempHome &home;
    ScriptedPrompts &prompts;
    DmShell &shell;
    ControllerSimulator &sim;
    // Points the link at the simulator, for kinds that open on the controller's file.
    std::function<void()> useController;

    // A folder in place of the file: every write there fails.
    void blockFile(const QString &name) const
    {
        // A folder cannot be made where a file of that name stands, so the file goes first. For a
        // name not yet in use, such as X.TBL, the remove fails and its result is ignored.
        QFile::remove(home.file(name));
        QDir(home.path()).mkpath(name);
    }
};

// --- the kinds ----------------------------------------------------------------------------

class FillEditor : public Editor
{
public:
    FillEditor(Fixture &f, bool named)
        : f(f)
        , w(f.shell)
    {
        // Saves a fresh document twice, so that both names exist for pick(), then opens A by name.
        // Without a name none of this runs, and the first save has to ask for one.
        if (named) {
            for (const char *name : { "B.FIL", "A.FIL" }) {
                w.openOn(QStringLiteral("<NEW>"));
                // The name has to be waiting before the click, because the click runs the whole
                // save, dialog included, before it returns.
                f.prompts.chooseFile(f.home.file(name));
                w.cmdSave->click();
            }
            w.openOn(QStringLiteral("A.FIL"));
        }
        w.show();
        f.prompts.clear();
    }
    QWidget &window() override { return w; }
    void edit() override { QTest::keyClicks(w.txtQuantity, QStringLiteral("7")); }
    // Both halves are needed: the flag alone would miss a box that was refilled, and the digit
    // alone would miss a document wrongly marked as saved.
    bool keepsEdit() override { return w.document().changed() && w.txtQuantity->text().contains(QLatin1Char('7')); }
    bool exit() override
    {
        w.cmdCancel->click();
        return true;
    }
    bool open() override { return pick(QStringLiteral("B.FIL")); }
    bool newFile() override { return pick(QStringLiteral("<NEW>")); }
    bool upload() override
    {
        w.cmdUpload->click();
        return true;
    }
    // A value the file cannot hold: "Advance: Overflow".
    void breakSave() override { w.txtAdvance->setText(QStringLiteral("40000")); }

private:
    bool pick(const QString &name)
    {
        const int at = w.cmbFile->findText(name);
        EXPECT_GE(at, 0);
        // Qt emits activated only for a choice made by the user, so it is raised by hand here; the
        // current index of the box is left as it was.
        emit w.cmbFile->activated(at);
        return true;
    }
    Fixture &f;
    frmFill w;
};

// The cap and scale tables: the controller's table, edited entry by entry; Save asks where.
class TableEditor : public Editor
{
public:
    TableEditor(Fixture &f, frmEntryTable *(*make)(Shell &, QWidget *), const char *file, const char *table,
        const char *valueBox)
        : f(f)
    {
        // The table must lie on the simulator, and the link must point there, before make() builds
        // the window, because entry A is looked up straight afterwards.
        f.sim.putFile(QLatin1String(file), table);
        f.useController();
        w.reset(make(f.shell, nullptr));
        box = w->findChild<QLineEdit *>(QLatin1String(valueBox));
        const int at = w->cmbEntries->findText(QStringLiteral("A"));
        // Position 0 fails as well as -1 (not found): A is expected behind at least one other
        // entry.
        EXPECT_GT(at, 0) << "the controller's table holds A";
        w->cmbEntries->setCurrentIndex(at);
        // setCurrentIndex() does not emit activated, so the window learns of the choice through
        // this line.
        emit w->cmbEntries->activated(at);
        w->show();
        w->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus check in edit() depends on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        f.prompts.clear();
    }
    QWidget &window() override { return *w; }
    void edit() override
    {
        box->setFocus();
        // A failed ASSERT leaves only edit(); the test itself then stops at its own check that the
        // edit counted.
        ASSERT_EQ(box, QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    }
    bool keepsEdit() override { return w->document().changed() && box->text().contains(QLatin1Char('7')); }
    bool exit() override
    {
        w->cmdCancel->click();
        return true;
    }
    bool open() override
    {
        w->cmdLoad->click();
        return true;
    }
    // False makes the test skip this step for the kind.
    bool newFile() override { return false; }
    bool upload() override
    {
        w->cmdUpload->click();
        return true;
    }
    // Save asks where; the place picked cannot be written.
    void breakSave() override
    {
        f.blockFile(QStringLiteral("X.TBL"));
        // Prepared after the test's last prompts.clear(), so the name is still waiting when Save
        // asks for it.
        f.prompts.chooseFile(f.home.file(QStringLiteral("X.TBL")));
    }

private:
    Fixture &f;
    std::unique_ptr<frmEntryTable> w;
    // Belongs to the window w and is found by object name, since the cap and scale windows differ
    // in the box that is edited.
    QLineEdit *box = nullptr;
};

// The flag has no use here: the table comes from the simulator in either case, and a save asks for
// the place anyway. It is taken so that the function fits MakeEditor.
std::unique_ptr<Editor> makeCaps(Fixture &f, bool)
{
    return std::make_unique<TableEditor>(f, &newCapWindow, "Default.cap", "A,5,1,1,1,1\r\n", "txtTorque");
}

std::unique_ptr<Editor> makeScales(Fixture &f, bool)
{
    return std::make_unique<TableEditor>(f, &newScaleWindow, "Default.sca", "A,1,2,3,ok,no,0\r\n", "txtWeight");
}

class TextJobEditor : public Editor
{
public:
    TextJobEditor(Fixture &f, bool named)
        : f(f)
    {
        // Written before frmEdit is built, so that its file list can offer both names to pick().
        if (named) {
            f.home.write("A.TJB", "COMMENT,a\r\n0,1,1\r\n");
            f.home.write("B.TJB", "COMMENT,b\r\n0,2,2\r\n");
        }
        w = std::make_unique<frmEdit>(f.shell, job);
        // The unique_ptr owns the window; if closing deleted it as well, the pointer would dangle
        // and the object would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        if (named)
            pick(QStringLiteral("A.TJB"));
        f.prompts.clear();
    }
    QWidget &window() override { return *w; }
    void edit() override { w->cmdNewLine->click(); }
    bool keepsEdit() override { return job.bJobChanged() && job.iJobLineCount() == lines(); }
    bool exit() override { return false; }
    bool open() override { return pick(QStringLiteral("B.TJB")); }
    bool newFile() override { return pick(QStringLiteral("<NEW>")); }
    bool upload() override
    {
        w->cmdUpload->click();
        return true;
    }
    void breakSave() override { f.blockFile(QStringLiteral("A.TJB")); }

private:
    // The line added by edit() makes 1 + 1 = 2 in a named job and 0 + 1 = 1 in a new one. B.TJB
    // can mark the named case because breakSave() turns only A.TJB into a folder.
    int lines() const { return f.home.exists(QStringLiteral("B.TJB")) ? 2 : 1; }
    bool pick(const QString &name)
    {
        const int at = w->cmbFile->findText(name);
        EXPECT_GE(at, 0);
        // The index moves first and the signal follows, the order Qt keeps for a real choice.
        w->cmbFile->setCurrentIndex(at);
        emit w->cmbFile->activated(at);
        return true;
    }
    Fixture &f;
    // Declared before w so that it is destroyed after it: the window works on this job, and
    // keepsEdit() reads the window's changes from it.
    TextJob job;
    std::unique_ptr<frmEdit> w;
};

class ProductionEditor : public Editor
{
public:
    ProductionEditor(Fixture &f, bool named)
        : f(f)
        , w(f.shell)
    {
        // The window is a member and not a heap object, so it must not delete itself on close.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.LoadProductionFile(QString());
        if (named) {
            // A comes last, so that the window is left on A.PRD; B.PRD holds the document as it
            // was before the edit.
            for (const char *name : { "B.PRD", "A.PRD" }) {
                f.prompts.chooseFile(f.home.file(name));
                w.cmdSaveAs->click();
            }
        }
        w.show();
        f.prompts.clear();
    }
    QWidget &window() override { return w; }
    void edit() override { w.cmdAdd->click(); }
    // B.PRD was saved before edit() added its row, so a window that had switched to it would not
    // show the added row.
    bool keepsEdit() override { return w.changed() && w.grid->model()->rowCount() == 2; }
    bool exit() override
    {
        w.cmdCancel->click();
        return true;
    }
    bool open() override
    {
        // The name is prepared although Cancel should keep the dialog from coming up: if the
        // question were passed over, B would really load and keepsEdit() would fail.
        f.prompts.chooseFile(f.home.file(QStringLiteral("B.PRD")));
        w.cmdLoad->click();
        return true;
    }
    bool newFile() override { return false; }
    bool upload() override
    {
        w.cmdUpload->click();
        return true;
    }
    // The save dialog of Yes is answered with a place where writing fails.
    void breakSave() override
    {
        f.blockFile(QStringLiteral("C.PRD"));
        f.prompts.chooseFile(f.home.file(QStringLiteral("C.PRD")));
    }

private:
    Fixture &f;
    frmProduction w;
};

class DataMatrixEditor : public Editor
{
public:
    DataMatrixEditor(Fixture &f, bool named)
        : f(f)
    {
        // Ignores the program path it is handed and runs the test installation's Gemlar with the
        // same arguments.
        const ProgramRunner gemlar = [](const QString &, const QStringList &arguments) {
            return modMain::RunAndWait(TestPaths::install("/Gemlar"), arguments, true);
        };
        if (named) {
            // The inputs AAA and BBB hold no Z, so the letter that keepsEdit() looks for can come
            // only from edit().
            f.home.write("A.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nAAA@ENDDM@");
            f.home.write("B.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nBBB@ENDDM@");
        }
        w = std::make_unique<frmDM>(f.shell, gemlar);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Form_Load(named ? f.home.file(QStringLiteral("A.DM")) : QString());
        w->show();
        f.prompts.clear();
    }
    QWidget &window() override { return *w; }
    void edit() override { QTest::keyClicks(w->txtInput, QStringLiteral("Z")); }
    bool keepsEdit() override { return w->changed() && w->inputText().contains(QLatin1Char('Z')); }
    bool exit() override
    {
        w->cmdCancel->click();
        return true;
    }
    // Data Matrix > Edit and > New with the editor open.
    bool open() override
    {
        w->openFile(f.home.file(QStringLiteral("B.DM")));
        return true;
    }
    bool newFile() override
    {
        w->openFile(QString());
        return true;
    }
    bool upload() override
    {
        w->cmdUpload->click();
        return true;
    }
    // No dialog answer is prepared: the document already has a name, so the write goes to that
    // path and meets the folder.
    void breakSave() override { f.blockFile(QStringLiteral("A.DM")); }

private:
    Fixture &f;
    std::unique_ptr<frmDM> w;
};

class FontEditorWindow : public Editor
{
public:
    FontEditorWindow(Fixture &f, bool named)
        : f(f)
        , w(f.prompts)
    {
        w.load();
        if (named) {
            for (const char *name : { "B.FNT", "A.FNT" }) {
                f.prompts.chooseFile(f.home.file(name));
                w.cmdSaveAs->click();
            }
        }
        w.show();
        f.prompts.clear();
    }
    QWidget &window() override { return w; }
    void edit() override
    {
        w.editor().next();
        w.editor().press(0.5, 0.5, {});
        w.editor().press(0.6, 0.6, {});
    }
    // The editor's own flag stands for the edit; the test's check right after edit() proves that
    // the two presses set it.
    bool keepsEdit() override { return w.editor().changed(); }
    bool exit() override { return false; }
    bool open() override
    {
        f.prompts.chooseFile(f.home.file(QStringLiteral("B.FNT")));
        w.cmdOpen->click();
        return true;
    }
    bool newFile() override { return false; }
    bool upload() override { return false; }
    void breakSave() override
    {
        f.blockFile(QStringLiteral("C.FNT"));
        f.prompts.chooseFile(f.home.file(QStringLiteral("C.FNT")));
    }

private:
    Fixture &f;
    frmFontEdit w;
};

// Wraps a constructor in a plain function, because MakeEditor is a function pointer and C++ cannot
// take the address of a constructor.
template <typename T> std::unique_ptr<Editor> make(Fixture &f, bool named)
{
    return std::make_unique<T>(f, named);
}

// The name becomes part of the generated test names, so it must be unique among the kinds and made
// of letters, digits and underscores.
struct Kind
{
    const char *name;
    MakeEditor make;
};

enum class Step { CloseBox, Exit, Open, New, FailedUpload, FailedSave, CancelledName };

const char *stepName(Step s)
{
    // Indexed by the value of the enum, so both lists must keep the same order: Step::Open is 2
    // and finds "Open". A new step also needs a case in the test and a place in the instantiation.
    static const char *names[] = { "CloseBox", "Exit", "Open", "New", "FailedUpload", "FailedSave", "CancelledName" };
    return names[int(s)];
}

class UnsavedWork : public SimulatedController, public ::testing::WithParamInterface<std::tuple<Kind, Step>>
{
protected:
    // link, prompts and clock are inherited, so they exist before shell is built and outlast it.
    UnsavedWork()
        : shell(link, prompts, clock)
    { }
    DmShell shell;
};

// Makes one edit, tries one way to lose it, and then applies the same checks whatever the step
// was. Each answer is queued before the attempt, because the question is put and answered inside
// the call that raises it.
TEST_P(UnsavedWork, TheEditsStayUnlessTheOperatorLetsThemGo)
{
    const auto [kind, step] = GetParam();
    Fixture f { home, prompts, shell, sim, [this] { useTcp(); } };
    std::unique_ptr<Editor> editor = kind.make(f, step != Step::CancelledName);
    editor->edit();
    ASSERT_TRUE(editor->keepsEdit()) << "the edit counts as a change";
    // Clears anything the edit itself brought up, so that the first message seen below belongs to
    // the attempt.
    prompts.clear();

    bool applies = true;
    switch (step) {
    case Step::CloseBox:
        prompts.answer(Prompts::Answer::Cancel);
        // close() returns false when the window refuses the close event, which is what Cancel has
        // to bring about.
        EXPECT_FALSE(editor->window().close());
        break;
    case Step::Exit:
        prompts.answer(Prompts::Answer::Cancel);
        applies = editor->exit();
        break;
    case Step::Open:
        prompts.answer(Prompts::Answer::Cancel);
        applies = editor->open();
        break;
    case Step::New:
        prompts.answer(Prompts::Answer::Cancel);
        applies = editor->newFile();
        break;
    // The link is broken only now, after the setup, because the table kinds need a working
    // controller to open at all.
    case Step::FailedUpload:
        // No: the operator lets the edits go for what the controller holds, which never comes.
        useDeadPort();
        prompts.answer(Prompts::Answer::No);
        applies = editor->upload();
        break;
    case Step::FailedSave:
        // Has to come after prompts.clear(), which would otherwise drop the file name that some
        // kinds prepare here.
        editor->breakSave();
        prompts.answer(Prompts::Answer::Yes);
        EXPECT_FALSE(editor->window().close());
        break;
    case Step::CancelledName:
        // Yes, and the save dialog is cancelled (no name prepared).
        prompts.answer(Prompts::Answer::Yes);
        EXPECT_FALSE(editor->window().close());
        break;
    }
    // Leaves before the checks below, since a kind without this way has asked nothing and its
    // message list is empty.
    if (!applies)
        GTEST_SKIP() << kind.name << " has no " << stepName(step);

    const QStringList messages = prompts.messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith("Do you want to save")) << messages.first().toStdString();
    EXPECT_EQ(Prompts::Buttons::YesNoCancel, prompts.shown().first().buttons);
    EXPECT_TRUE(editor->window().isVisible()) << "the window stays";
    EXPECT_TRUE(editor->keepsEdit()) << messages.join(" | ").toStdString();
    // The question is the first message, so at least one more is needed for the failure to have
    // been reported.
    if (step == Step::FailedUpload || step == Step::FailedSave) {
        EXPECT_GE(messages.size(), 2) << "the failure is said";
    }
    if (step == Step::CancelledName) {
        // Exactly one: none would mean that Yes went on without a name, and two that the cancelled
        // dialog came up again.
        const auto saves = std::count_if(prompts.shown().begin(), prompts.shown().end(),
            [](const ScriptedPrompts::Shown &s) { return s.kind == "save"; });
        EXPECT_EQ(1, saves) << "Yes asks where to save";
    }
}

const Kind kinds[] = {
    { "Fill", &make<FillEditor> },
    { "TextJob", &make<TextJobEditor> },
    { "Production", &make<ProductionEditor> },
    { "DataMatrix", &make<DataMatrixEditor> },
    { "Font", &make<FontEditorWindow> },
    { "CapTable", &makeCaps },
    { "ScaleTable", &makeScales },
};

// Seven kinds by seven steps give 49 tests with names such as Fill_CloseBox; seven of them skip
// because the kind lacks the way.
INSTANTIATE_TEST_SUITE_P(Editors, UnsavedWork,
    ::testing::Combine(::testing::ValuesIn(kinds),
        ::testing::Values(Step::CloseBox, Step::Exit, Step::Open, Step::New, Step::FailedUpload, Step::FailedSave,
            Step::CancelledName)),
    [](const ::testing::TestParamInfo<std::tuple<Kind, Step>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + stepName(std::get<1>(info.param));
    });

} // namespace
