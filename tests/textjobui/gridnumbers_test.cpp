// A number typed into the property grid that is no number: read leniently while it is typed,
// refused when the operator leaves the cell, presses Enter, saves or downloads. The lines go
// back to their last good value and nothing is written or sent from such a text.
#include "textjob/ui/editorpanes.h"

#include "core/ui/gridcelleditor.h"
#include "core/ui/qtprompts.h"
#include "propertygridcells.h"
#include "support/fakeshell.h"
#include "support/screenshot.h"
#include "textjob/jobline.h"
#include "textjob/lockimagelist.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/frmlockimage.h"
#include "textjob/ui/propertygrid.h"
#include "transfers/transfertest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Leave { Enter, Down, OtherCell, Save, SaveAs, Download };

struct GridCase
{
    const char *label;
    const char *typed;
    Leave leave;
    const char *refusal; // "" when the typed value is taken
    const char *kept; // the row's value afterwards
};

void PrintTo(const GridCase &c, std::ostream *os)
{
    *os << c.label << " \"" << c.typed << "\" leave " << int(c.leave);
}

QString partLine()
{
    JobObject o;
    o.Type = JobNormal;
    o.XPos = 1;
    o.YPos = 2;
    o.Height = 0.125f;
    o.Depth = 0.01f;
    o.Tool = 1;
    o.Font = QStringLiteral("FONT1.fnt");
    o.Text = QStringLiteral("A1");
    return FormatJobLine(o, QStringLiteral("0.000")).value();
}

class GridNumbersBase : public TransferTest
{
protected:
    FakeShell shell { link, screens, prompts, clock };
    TextJob job { prompts };
    std::unique_ptr<frmEdit> editor;

    // PART.TJB open in the editor, its one line selected, the window active; messages go to
    // shown.
    void openPart(Prompts &shown)
    {
        home.write("FONT1.fnt", "\r\n");
        home.write("PART.TJB", WriteTjb(QString(), { partLine() }));
        editor = std::make_unique<frmEdit>(shell, job);
        InstallEditorPanes(*editor, job, shown);
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->resize(1200, 800);
        editor->show();
        editor->FillJobFileList(QStringLiteral("PART.TJB"));
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        job.selection().ToggleLineSelection(0, false);
        editor->Refresh();
    }
    PropertyGrid &grid() { return dynamic_cast<GridPane *>(editor->propertyGrid())->grid(); }
    int rowOf(const QString &label) { return GridCells::row(grid(), label); }
    QString cell(const QString &label) { return GridCells::value(grid(), label); }
    void clickCell(const QString &label) { GridCells::click(grid(), label); }
    static void key(Qt::Key k) { GridCells::key(k); }
    static void keys(const QString &text) { GridCells::keys(text); }
};

class GridNumbersLook : public GridNumbersBase
{
};

class GridNumbers : public GridNumbersBase, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(GridNumbers, ATypedTextThatIsNoNumberIsRefusedWhenTheCellIsLeft)
{
    const GridCase &c = GetParam();
    const QString label = QString::fromUtf8(c.label);
    openPart(prompts);
    if (HasFatalFailure())
        return;
    const QByteArray file = WriteTjb(QString(), { partLine() });
    const QStringList lines = job.strJobLines();
    ASSERT_FALSE(job.bJobChanged());
    const QString before = cell(label);

    clickCell(label);
    QLineEdit *box = grid().cellEditor()->textBox();
    ASSERT_EQ(box, QApplication::focusWidget()) << "the cell's text box has the focus";
    key(Qt::Key_End);
    for (int i = int(box->text().size()); i > 0; --i)
        key(Qt::Key_Backspace);
    keys(QString::fromUtf8(c.typed));
    ASSERT_EQ(QString::fromUtf8(c.typed), box->text());
    prompts.clear();

    QString name;
    switch (c.leave) {
    case Leave::Enter:
        key(Qt::Key_Return);
        break;
    case Leave::Down:
        key(Qt::Key_Down);
        break;
    case Leave::OtherCell:
        clickCell(QStringLiteral("Text"));
        break;
    case Leave::Save: // File > Save, from the menu: the text box keeps the focus
        EXPECT_EQ(!*c.refusal, editor->SaveTjbFile(name));
        break;
    case Leave::SaveAs: // File > Save As: the name is asked for only after the check
        EXPECT_EQ(QString(), editor->GetTjbSaveName());
        break;
    case Leave::Download:
        QTest::mouseClick(editor->cmdDownload, Qt::LeftButton);
        break;
    }
    QCoreApplication::processEvents(); // a refusal's message follows the focus to where it went

    if (!*c.refusal) {
        EXPECT_EQ(QString::fromUtf8(c.kept), cell(label));
        EXPECT_TRUE(prompts.messages().filter(QStringLiteral("must be")).isEmpty())
            << prompts.messages().join('|').toStdString();
        return;
    }
    EXPECT_EQ(QStringList { QString::fromUtf8(c.refusal) }, prompts.messages()) << "one message naming the row";
    EXPECT_EQ(lines, job.strJobLines()) << "the line is back at its last good value";
    EXPECT_FALSE(job.bJobChanged()) << "and as unchanged as it was";
    EXPECT_EQ(before, cell(label));
    EXPECT_EQ(QString::fromUtf8(c.kept), cell(label));
    EXPECT_EQ(file, home.read("PART.TJB")) << "nothing was written";
    EXPECT_TRUE(std::none_of(prompts.shown().cbegin(), prompts.shown().cend(), [](const ScriptedPrompts::Shown &s) {
        return s.kind == QLatin1String("save");
    })) << "no name is asked for";
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(QStringList { kSentinel }, commands()) << "nothing reaches the controller";
    if (c.leave == Leave::Enter || c.leave == Leave::Save) {
        EXPECT_EQ(box, QApplication::focusWidget()) << "the refused box keeps the focus";
        EXPECT_EQ(box->text(), box->selectedText()) << "with its text selected";
        EXPECT_EQ(before, box->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, GridNumbers,
    ::testing::Values(GridCase { "X pos", "abc", Leave::Enter, "X pos must be a number; \"abc\" is not.", "1.000" },
        GridCase { "Y pos", "-", Leave::Down, "Y pos must be a number; \"-\" is not.", "2.000" },
        GridCase { "Height", "1.2.3", Leave::OtherCell, "Height must be a number; \"1.2.3\" is not.", "0.125" },
        GridCase { "Depth", "0.02Mx", Leave::Enter, "Depth must be a number; \"0.02Mx\" is not.", "0.010" },
        GridCase { "Tool #", "40000", Leave::Down,
            "Tool # must be a whole number from -32768 to 32767; \"40000\" is not.", "1" },
        GridCase { "X pos", "", Leave::Save, "X pos must be a number; the box is empty.", "1.000" },
        GridCase { "Y pos", "x", Leave::SaveAs, "Y pos must be a number; \"x\" is not.", "2.000" },
        GridCase { "X pos", "12abc", Leave::Download, "X pos must be a number; \"12abc\" is not.", "1.000" },
        // Numbers go in as typed, "-" on the way to "-5" included.
        GridCase { "X pos", "-5", Leave::Enter, "", "-5.000" },
        GridCase { "Depth", "M0.005", Leave::Down, "", "0.000M0.005" }));

// For a screenshot (run under shot with --gtest_also_run_disabled_tests and
// TORVANE_SHOW_SECONDS): the editor after "abc" and Enter in X pos, with the message shown.
TEST_F(GridNumbersLook, DISABLED_ShowARefusal)
{
    QtPrompts shown;
    openPart(shown);
    clickCell(QStringLiteral("X pos"));
    QLineEdit *box = grid().cellEditor()->textBox();
    box->selectAll();
    keys(QStringLiteral("abc"));
    key(Qt::Key_Return);
    showForScreenshot(editor.get());
}

// The same for "Lock Image to Job": a box holding no number is named and the dialog stays.
TEST_F(GridNumbersLook, DISABLED_ShowALockImageRefusal)
{
    home.write("A.bmp", "x");
    QtPrompts shown;
    LockImageList list(shown);
    frmLockImage dlg(list, shown, QStringLiteral("PART.TJB"));
    dlg.show();
    dlg.txtImageWidth->setText(QStringLiteral("2 in"));
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.cmdOK->click(); });
    showForScreenshot(&dlg);
}

} // namespace
