// The editor with its real panes: the job preview and the property grid working together.
#include "textjob/ui/editorpanes.h"

#include "fakeshell.h"
#include "propertygridcells.h"
#include "support/temphome.h"
#include "textjob/jobline.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/jobpreviewwidget.h"
#include "textjob/ui/propertygrid.h"

#include "core/settings.h"
#include "core/ui/gridcelleditor.h"
#include "textjob/ui/frmreorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class EditorPanes : public ::testing::Test
{
protected:
    TempHome home;
    FakeShell shell;
    TextJob job;
    std::unique_ptr<frmEdit> editor;

    void open()
    {
        editor = std::make_unique<frmEdit>(shell, job);
        InstallEditorPanes(*editor, job, shell.prompts());
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->resize(1200, 800);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        editor->Refresh();
    }
    PreviewPane &pane() { return dynamic_cast<PreviewPane &>(editor->preview()); }
    PropertyGrid &grid() { return dynamic_cast<GridPane *>(editor->propertyGrid())->grid(); }
    QString cell(const QString &label) { return GridCells::value(grid(), label); }
    // The window as the operator has it: active, so keys go to the focused control.
    void activate()
    {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    int rowOf(const QString &label) { return GridCells::row(grid(), label); }
    // A click on the value cell of a row, which opens its editor.
    void clickCell(const QString &label) { GridCells::click(grid(), label); }
    static void key(Qt::Key k) { GridCells::key(k); }
    static void keys(const QString &text) { GridCells::keys(text); }
    void click(QPointF jobPoint, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *w = editor->preview().widget();
        const QPointF at = pane().preview().toPixel(jobPoint);
        QMouseEvent event(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(w, &event);
    }
};

QString moveLine(float x, float y)
{
    JobObject o;
    o.Type = JobMove;
    o.XPos = x;
    o.YPos = y;
    return FormatJobLine(o, QStringLiteral("0.000")).value();
}

TEST_F(EditorPanes, APickFillsTheGridAndACommitRedrawsThePreview)
{
    job.setLines({ moveLine(1, 1), moveLine(3, 2) });
    job.setUnchanged();
    open();
    ASSERT_NE(nullptr, dynamic_cast<JobPreviewWidget *>(editor->preview().widget()));

    struct Case
    {
        QPointF at;
        int selected;
        double x;
    };
    const Case cases[] = {
        { { 3, 2 }, 1, 3 },
        { { 1, 1 }, 0, 1 },
        { { 2.9, 2.2 }, 1, 3 },
    };
    for (const Case &c : cases) {
        click(c.at);
        EXPECT_EQ(c.selected, job.selection().GetSelectedLine()) << c.at.x();
        EXPECT_DOUBLE_EQ(c.x, cell(QStringLiteral("X pos")).toDouble()) << "the pick fills the grid";
        EXPECT_EQ(c.selected, editor->cmbLine->currentIndex());
    }

    // A Ctrl pick adds the other line.
    click({ 1, 1 }, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("1,0"), job.selection().strSelectedLines());

    click({ 3, 2 });
    ASSERT_EQ(QStringLiteral("1"), job.selection().strSelectedLines());
    const int before = pane().preview().redraws();
    const QImage picture = pane().picture().picture();
    QTableWidget *t = grid().grid();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == QLatin1String("X pos"))
            t->setCurrentCell(r, 1);
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, QStringLiteral("5"));
    EXPECT_FLOAT_EQ(5.0f, job.GetJobObject(1).XPos) << "the grid commits into the job";
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_GT(pane().preview().redraws(), before) << "the commit redraws the preview";
    EXPECT_NE(picture, pane().picture().picture()) << "the moved line is drawn at its new place";
    EXPECT_DOUBLE_EQ(5, cell(QStringLiteral("X pos")).toDouble());
    EXPECT_EQ(QStringLiteral("1"), job.selection().strSelectedLines());
}

// After every change of the current object, the open value editor shows that object's value,
// so the next key changes only the object now current.
TEST_F(EditorPanes, TheOpenEditorFollowsTheCurrentObject)
{
    struct Case
    {
        const char *action;
        std::function<void()> run;
        int current; // the line current afterwards, in the job as it is then
        QList<float> xs; // every line's X pos afterwards
    };
    const Case cases[] = {
        { "pick on the preview",
            [this] {
                click({ 1, 1 });
            },
            0, { 1.0005f, 3, 5 } },
        { "Delete Line", [this] { QTest::mouseClick(editor->cmdDeleteLine, Qt::LeftButton); }, 1, { 1, 5.0005f } },
        { "Reorder",
            [this] {
                // The dialog opens on the first line, which becomes the current object.
                QTimer::singleShot(0, [] {
                    auto *dialog = qobject_cast<frmReorder *>(QApplication::activeModalWidget());
                    ASSERT_NE(nullptr, dialog);
                    QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
                });
                QTest::mouseClick(editor->cmdReorder, Qt::LeftButton);
            },
            0, { 1.0005f, 3, 5 } },
    };
    for (const Case &c : cases) {
        job.setLines({ moveLine(1, 1), moveLine(3, 2), moveLine(5, 3) });
        job.setUnchanged();
        if (!editor)
            open();
        activate();
        emit editor->cmbLine->activated(1);
        clickCell(QStringLiteral("X pos"));
        ASSERT_EQ(QStringLiteral("3.000"), grid().cellEditor()->textBox()->text()) << c.action;

        c.run();
        // Back in the editor window (after the dialog, the window manager activates it again).
        activate();
        EXPECT_EQ(QString::number(c.current), job.selection().strSelectedLines()) << c.action;
        key(Qt::Key_End);
        keys(QStringLiteral("5"));
        ASSERT_EQ(c.xs.size(), job.iJobLineCount()) << c.action;
        for (int i = 0; i < c.xs.size(); ++i)
            EXPECT_FLOAT_EQ(c.xs[i], job.GetJobObject(i).XPos) << c.action << ", line " << i;
    }
}

JobObject textObject(qint32 style, qint32 justify)
{
    JobObject o;
    o.Type = JobNormal;
    o.XPos = 1;
    o.YPos = 1;
    o.Height = 0.25f;
    o.Font = QStringLiteral("FONT1.fnt");
    o.Text = QStringLiteral("ABC");
    o.Style = style;
    o.Justify = justify;
    o.Angle = style == 1 ? 90 : 0;
    o.Radius = style == 1 ? 1 : 0;
    return o;
}

// Enter and Escape belong to the list or text box that has the focus: neither reaches the grid,
// where it would be typed into the cell (a line break that turns every label into code 0).
TEST_F(EditorPanes, EnterAndEscapeInTheValueEditorsLeaveTheLineAsItWas)
{
    home.write("FONT1.fnt", "\r\n");
    home.write("FONT2.fnt", "\r\n");
    struct Case
    {
        const char *label;
        qint32 style;
        qint32 justify;
        QString typed; // typed into a text box before the key
        Qt::Key key;
    };
    const Case cases[] = {
        { "Type", 0, 1, {}, Qt::Key_Return },
        { "Type", 0, 1, {}, Qt::Key_Escape },
        { "Style", 1, 0, {}, Qt::Key_Return },
        { "Style", 1, 0, {}, Qt::Key_Enter },
        { "Style", 1, 0, {}, Qt::Key_Escape },
        { "Justify", 0, 1, {}, Qt::Key_Return },
        { "Justify", 0, 1, {}, Qt::Key_Escape },
        { "Font", 0, 0, {}, Qt::Key_Return },
        { "Font", 0, 0, {}, Qt::Key_Escape },
        { "Text", 0, 0, {}, Qt::Key_Return },
        { "Text", 0, 0, {}, Qt::Key_Escape },
        { "Text", 0, 0, QStringLiteral("XY"), Qt::Key_Escape },
        { "X pos", 0, 0, {}, Qt::Key_Return },
        { "X pos", 0, 0, QStringLiteral("7"), Qt::Key_Escape },
    };
    for (const Case &c : cases) {
        const QString why = QStringLiteral("%1, %2 typed, key %3").arg(c.label, c.typed).arg(c.key);
        const QString line = FormatJobLine(textObject(c.style, c.justify), QStringLiteral("0.000")).value();
        job.setLines({ line });
        job.setUnchanged();
        if (!editor)
            open();
        activate();
        editor->Refresh();
        shell.scripted().clear();
        clickCell(QString::fromLatin1(c.label));
        ASSERT_NE(nullptr, grid().cellEditor()->visibleEditor()) << why.toStdString();
        if (!c.typed.isEmpty())
            keys(c.typed);
        key(c.key);
        EXPECT_EQ(QStringList { line }, job.strJobLines()) << why.toStdString();
        if (c.typed.isEmpty()) {
            EXPECT_FALSE(job.bJobChanged()) << why.toStdString();
        }
        EXPECT_TRUE(shell.scripted().messages().isEmpty())
            << why.toStdString() << ": " << shell.scripted().messages().join('|').toStdString();
    }
}

// Whether any pixel near p (pixels) differs from the background colour.
bool inked(const QImage &image, QPointF p, QRgb background)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint q(qRound(p.x()) + dx, qRound(p.y()) + dy);
            if (image.rect().contains(q) && image.pixel(q) != background)
                return true;
        }
    return false;
}

// The main window's View switches reach the preview at every redraw: each one off changes what
// is drawn, and Fixture off leaves out the fixture's outline and the clone copies.
TEST_F(EditorPanes, EachViewSwitchChangesThePreview)
{
    for (const auto &[key, value] : { std::pair { "EditorWidth", "6" }, { "EditorHeight", "4" },
             { "GridSpacing", "0.7" }, { "ReferenceLength", "0.2" }, { "BackgroundImage", "back.bmp" },
             { "BackgroundImageX", "4" }, { "BackgroundImageY", "2.5" }, { "BackgroundImageWidth", "1.5" },
             { "BackgroundImageHeight", "1" }, { "Fixture", "C.FIX" } })
        modMain::WriteSetting(QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromLatin1(value));
    QImage back(8, 8, QImage::Format_RGB32);
    back.fill(qRgb(20, 40, 160));
    ASSERT_TRUE(back.save(home.file("back.bmp"), "BMP"));
    // A clone fixture of two cells 1.5 apart, and a short stroke at (1, 1).
    home.write("C.FIX", "0\r\n1\r\n1\r\n1\r\n2\r\n1.5\r\n");
    home.write("L.JOB", "G00X0Y0\r\nG01X0.5Y0\r\n");
    JobObject graphic;
    graphic.Type = JobGraphic;
    graphic.XPos = 1;
    graphic.YPos = 1;
    graphic.Text = QStringLiteral("L.JOB");
    job.setLines({ FormatJobLine(graphic, QStringLiteral("0.000")).value(), moveLine(3, 3) });
    job.setUnchanged();
    PreviewView view;
    open();
    editor->setViewSwitches([&view] { return view; });
    const auto drawn = [&] {
        editor->Refresh();
        return pane().picture().picture();
    };
    const QImage all = drawn();

    const std::pair<const char *, bool PreviewView::*> switches[] = { { "Tool Path", &PreviewView::toolPath },
        { "Grid Lines", &PreviewView::gridLines }, { "Reference Marks", &PreviewView::referenceMarks },
        { "Background Image", &PreviewView::backgroundImage }, { "Fixture", &PreviewView::fixture } };
    for (const auto &[name, member] : switches) {
        view = PreviewView();
        view.*member = false;
        EXPECT_NE(all, drawn()) << name << " off changes the picture";
    }

    // Only the fixture on, then off.
    view = PreviewView { false, false, false, false, true };
    const QImage fixtureOn = drawn();
    view.fixture = false;
    const QImage fixtureOff = drawn();
    const JobPreview &p = pane().preview();
    const QRgb area = fixtureOff.pixel(p.toPixel(QPointF(5.5, 3.8)).toPoint());
    const QPointF outline = p.toPixel(QPointF(1.5, 0.5));
    const QPointF replica = p.toPixel(QPointF(2.75, 1));
    const QPointF own = p.toPixel(QPointF(1.25, 1));
    EXPECT_TRUE(inked(fixtureOn, outline, area)) << "the outline between the cells";
    EXPECT_TRUE(inked(fixtureOn, replica, area)) << "the stroke's copy in the second cell";
    EXPECT_FALSE(inked(fixtureOff, outline, area)) << "no outline with Fixture off";
    EXPECT_FALSE(inked(fixtureOff, replica, area)) << "no clone copy with Fixture off";
    EXPECT_TRUE(inked(fixtureOff, own, area)) << "the stroke itself stays";
}

// With an Index fixture shown, every object has a "Side" row, and a right click on side n
// writes side n with the position within that side.
TEST_F(EditorPanes, IndexFixtureSideRowAndRightClick)
{
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Fixture"), QStringLiteral("I.FIX"));
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("PromptMove"), QStringLiteral("0"));
    // Four sides, each 0.5 long.
    home.write("I.FIX", "2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n4\r\n0.5\r\n");
    job.setLines({ moveLine(1, 0.25f) });
    job.setUnchanged();
    open();
    EXPECT_EQ(QStringLiteral("1."), cell(QStringLiteral("Side")));

    QWidget *w = editor->preview().widget();
    const QPointF at = pane().preview().toPixel(QPointF(2, 1.3));
    QMouseEvent right(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(w, &right);
    EXPECT_EQ(3, job.GetJobObject(0).Side);
    EXPECT_NEAR(0.3, job.GetJobObject(0).YPos, 0.01);
    EXPECT_NEAR(2, job.GetJobObject(0).XPos, 0.01);
    EXPECT_EQ(QStringLiteral("3."), cell(QStringLiteral("Side")));

    // Without the switch there is no side.
    editor->setViewSwitches([] { return PreviewView { true, true, true, true, false }; });
    editor->Refresh();
    EXPECT_EQ(-1, rowOf(QStringLiteral("Side")));
}

// A choice from a list of the grid is committed while the list still has the focus, and the
// focus goes back to the grid: nothing else is entered on the way, least of all the job list
// with its save question.
TEST_F(EditorPanes, AListChoiceInAChangedJobIsCommittedWithoutAQuestion)
{
    home.write("FONT1.fnt", "\r\n");
    home.write("A.TJB", WriteTjb(QString(), { FormatJobLine(textObject(0, 0), QStringLiteral("0.000")).value() }));
    open();
    editor->FillJobFileList(QStringLiteral("A.TJB"));
    activate();
    clickCell(QStringLiteral("X pos"));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    keys(QStringLiteral("5"));
    ASSERT_TRUE(job.bJobChanged());
    shell.scripted().clear();

    clickCell(QStringLiteral("Style"));
    ASSERT_EQ(grid().cellEditor()->list(), QApplication::focusWidget());
    keys(QStringLiteral("A")); // the first entry beginning with A: ArcText
    EXPECT_TRUE(shell.scripted().messages().isEmpty()) << shell.scripted().messages().join('|').toStdString();
    EXPECT_EQ(1, job.GetJobObject(0).Style) << "the choice is in the job";
    EXPECT_FLOAT_EQ(1.005f, job.GetJobObject(0).XPos) << "and so is the earlier edit";
    EXPECT_TRUE(job.bJobChanged());
    EXPECT_EQ(grid().grid(), QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("A.TJB"), editor->cmbFile->currentText());

    // An ArcText has an Angle row with a text box; hiding it again leaves the focus with the grid.
    clickCell(QStringLiteral("Angle"));
    ASSERT_EQ(grid().cellEditor()->textBox(), QApplication::focusWidget());
    grid().hideEditors();
    EXPECT_EQ(grid().grid(), QApplication::focusWidget());
    EXPECT_TRUE(shell.scripted().messages().isEmpty());
}

// Entering the job list asks nothing and keeps the edits changed; picking another job asks once
// before its edits go, and Yes saves them.
TEST_F(EditorPanes, EnteringTheJobListAsksNothingAndAPickAsksOnce)
{
    home.write("FONT1.fnt", "\r\n");
    home.write("A.TJB", WriteTjb(QString(), { moveLine(1, 1) }));
    home.write("B.TJB", WriteTjb(QString(), { moveLine(2, 2) }));
    open();
    editor->FillJobFileList(QStringLiteral("A.TJB"));
    activate();
    clickCell(QStringLiteral("X pos"));
    key(Qt::Key_End);
    keys(QStringLiteral("5"));
    ASSERT_TRUE(job.bJobChanged());

    shell.scripted().clear();
    editor->cmbFile->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(shell.scripted().messages().isEmpty());
    EXPECT_TRUE(job.bJobChanged()) << "the edit is still in memory, and still unsaved";
    // The operator leaves the list without a pick, back to the grid.
    clickCell(QStringLiteral("Y pos"));
    EXPECT_TRUE(job.bJobChanged());

    // Picking a job asks; Yes saves the edit.
    shell.scripted().answer(Prompts::Answer::Yes);
    editor->cmbFile->setFocus(Qt::MouseFocusReason);
    const int b = editor->cmbFile->findText(QStringLiteral("B.TJB"));
    editor->cmbFile->setCurrentIndex(b);
    emit editor->cmbFile->activated(b);
    EXPECT_EQ(QStringList { "Do you want to save this job?" }, shell.scripted().messages());
    EXPECT_FLOAT_EQ(1.0005f, ParseJobLine(ReadTjb(home.read("A.TJB")).lines.value(0)).XPos);
    EXPECT_EQ(QStringLiteral("B.TJB"), editor->cmbFile->currentText());
}

} // namespace
