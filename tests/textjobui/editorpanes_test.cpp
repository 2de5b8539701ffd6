// The editor with its real panes: the job preview and the property grid working together.
#include "textjob/ui/editorpanes.h"

#include "fakeshell.h"
#include "process/fixturefile.h"
#include "propertygridcells.h"
#include "support/temphome.h"
#include "textjob/jobline.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/jobpreviewwidget.h"
#include "textjob/ui/propertygrid.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "core/ui/gridcelleditor.h"
#include "textjob/ui/frmreorder.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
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
    void click(QPointF jobPoint, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *w = editor->preview().widget();
        const QPointF at = pane().preview().toPixel(jobPoint);
        QMouseEvent event(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(w, &event);
    }
    // The picture of rasterObject(), as the preview draws it.
    void writeRasterPicture()
    {
        ASSERT_TRUE(QDir().mkpath(home.file("Temp")));
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(Qt::black);
        ASSERT_TRUE(picture.save(home.file("Temp/R.BMP"), "BMP"));
    }
    // The current row's label, and whether the open editor (if any) lies over that row.
    QString currentLabel() { return grid().grid()->item(grid().currentRow(), 0)->text(); }
    bool editorOverCurrentRow()
    {
        const QWidget *shown = grid().cellEditor()->visibleEditor();
        QTableWidget *t = grid().grid();
        return shown && shown->geometry().intersects(t->visualRect(t->model()->index(t->currentRow(), 1)));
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
    activate();
    clickCell(QStringLiteral("X pos"));
    key(Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Backspace);
    keys(QStringLiteral("5"));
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

JobObject rasterObject()
{
    JobObject o;
    o.Type = JobRaster;
    o.XPos = 1;
    o.YPos = 1;
    o.Width = 2;
    o.Height = 1;
    o.Text = QStringLiteral("R.ras");
    o.KeepRatio = 0;
    return o;
}

// Whatever way the focus came back to the grid itself (a choice in a list, the preview's
// move question answered No, Delete on the row), Enter, a letter that begins no entry and
// Delete leave the line as it was and show nothing: no key is typed into a cell.
TEST_F(EditorPanes, KeysReachingTheGridLeaveTheLineAsItWas)
{
    home.write("FONT1.fnt", "\r\n");
    home.write("FONT2.fnt", "\r\n");
    writeRasterPicture();
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("PromptMove"), QStringLiteral("1"));
    enum class Path { ListChoice, RightClickNo, Delete };
    const std::pair<Path, const char *> paths[] = { { Path::ListChoice, "after a list choice" },
        { Path::RightClickNo, "after a right click answered No" }, { Path::Delete, "after Delete on the row" } };
    const std::pair<const char *, JobObject> rows[] = { { "Type", textObject(0, 1) }, { "Style", textObject(0, 1) },
        { "Justify", textObject(0, 1) }, { "Location", textObject(3, 0) }, { "Keep Ratio", rasterObject() },
        { "Font", textObject(0, 1) }, { "Text", textObject(0, 1) } };
    const std::pair<Qt::Key, const char *> keysSent[]
        = { { Qt::Key_Return, "Enter" }, { Qt::Key_X, "x" }, { Qt::Key_Delete, "Delete" } };
    for (const auto &[path, pathName] : paths) {
        for (const auto &[label, object] : rows) {
            for (const auto &[k, keyName] : keysSent) {
                const std::string why = std::string(pathName) + ", row " + label + ", key " + keyName;
                job.setLines({ FormatJobLine(object, QStringLiteral("0.000")).value() });
                job.setUnchanged();
                if (!editor)
                    open();
                activate();
                job.selection().ToggleLineSelection(0, false);
                editor->Refresh();
                switch (path) {
                case Path::ListChoice: {
                    // A choice by its first letter in the list of another row (the font, or for
                    // a raster its Keep Ratio), then the row of the case made current.
                    const bool raster = object.Type == JobRaster;
                    clickCell(QLatin1String(raster ? "Keep Ratio" : "Font"));
                    ASSERT_EQ(grid().cellEditor()->list(), QApplication::focusWidget()) << why;
                    keys(QLatin1String(raster ? "Y" : "F")); // Keep Ratio Yes, FONT2
                    ASSERT_TRUE(job.bJobChanged()) << why << ": the choice is made";
                    grid().setCurrentRow(rowOf(QLatin1String(label)));
                    break;
                }
                case Path::RightClickNo:
                case Path::Delete:
                    clickCell(QLatin1String(label));
                    shell.scripted().answer(Prompts::Answer::No);
                    click({ 3, 3 }, {}, Qt::RightButton);
                    ASSERT_EQ(1, shell.scripted().messages().size()) << why << ": the move is asked";
                    if (path == Path::Delete)
                        key(Qt::Key_Delete);
                    break;
                }
                ASSERT_EQ(grid().grid(), QApplication::focusWidget()) << why;
                ASSERT_EQ(QString::fromLatin1(label), currentLabel()) << why;
                const QStringList saved = job.strJobLines();
                const QString shown = cell(QLatin1String(label));
                shell.scripted().clear();
                key(k);
                EXPECT_EQ(saved, job.strJobLines()) << why;
                EXPECT_EQ(shown, cell(QLatin1String(label))) << why;
                EXPECT_TRUE(shell.scripted().messages().isEmpty())
                    << why << ": " << shell.scripted().messages().join('|').toStdString();
            }
        }
    }

    // Several lines of differing heights: Enter on their common Height row leaves both.
    JobObject high = textObject(0, 0);
    high.Height = 0.5f;
    job.setLines({ FormatJobLine(textObject(0, 0), QStringLiteral("0.000")).value(),
        FormatJobLine(high, QStringLiteral("0.000")).value() });
    job.selection().ToggleLineSelection(0, false);
    job.selection().ToggleLineSelection(1, true);
    editor->Refresh();
    clickCell(QStringLiteral("Height"));
    shell.scripted().answer(Prompts::Answer::No);
    click({ 3, 3 }, {}, Qt::RightButton);
    ASSERT_EQ(grid().grid(), QApplication::focusWidget());
    ASSERT_EQ(QStringLiteral("Height"), currentLabel());
    key(Qt::Key_Return);
    EXPECT_FLOAT_EQ(0.25f, job.GetJobObject(0).Height);
    EXPECT_FLOAT_EQ(0.5f, job.GetJobObject(1).Height);
}

// Up and Down move the current row by one, from the first, a middle and the last row, with
// the keys going where the operator's go.
TEST_F(EditorPanes, UpAndDownMoveOneRow)
{
    home.write("FONT1.fnt", "\r\n");
    const QString line = FormatJobLine(textObject(0, 0), QStringLiteral("0.000")).value();
    job.setLines({ line });
    open();
    activate();
    const int last = grid().grid()->rowCount() - 1;
    ASSERT_GT(last, 4);
    const struct
    {
        const char *start;
        int row;
    } starts[] = { { "first", 0 }, { "middle", last / 2 }, { "last", last } };
    for (const auto &start : starts) {
        for (const Qt::Key k : { Qt::Key_Up, Qt::Key_Down }) {
            const std::string why = std::string(start.start) + (k == Qt::Key_Up ? ", Up" : ", Down");
            editor->Refresh();
            clickCell(grid().grid()->item(start.row, 0)->text());
            ASSERT_EQ(start.row, grid().currentRow()) << why;
            key(k);
            const int expected = qBound(0, start.row + (k == Qt::Key_Up ? -1 : 1), last);
            EXPECT_EQ(expected, grid().currentRow()) << why;
            EXPECT_TRUE(editorOverCurrentRow()) << why << ": the row's editor is open";
            EXPECT_EQ(grid().cellEditor()->visibleEditor(), QApplication::focusWidget()) << why;
            EXPECT_EQ(QStringList { line }, job.strJobLines()) << why << ": a move changes no value";
        }
    }
}

// A commit that changes the object's type while the text box is open puts another property
// under the box: it reopens on that row's own value, so the next key changes that row alone.
TEST_F(EditorPanes, TheTextBoxOverARowOfAnotherPropertyShowsThatProperty)
{
    JobObject graphic;
    graphic.Type = JobGraphic;
    graphic.XPos = 1.5f;
    graphic.YPos = 2;
    graphic.Text = QStringLiteral("L.JOB");
    home.write("L.JOB", "G00X0Y0\r\n");
    job.setLines({ FormatJobLine(graphic, QStringLiteral("0.000")).value() });
    open();
    activate();
    clickCell(QStringLiteral("X pos"));
    const int row = grid().currentRow();
    ASSERT_EQ(grid().cellEditor()->textBox(), QApplication::focusWidget());
    // The line has become another type under the open box when the X pos box commits.
    JobObject normal = graphic;
    normal.Type = JobNormal;
    job.setLine(0, FormatJobLine(normal, QStringLiteral("0.000")).value());
    grid().cellEditor()->textBox()->selectAll();
    keys(QStringLiteral("2"));
    ASSERT_EQ(JobNormal, job.GetJobObject(0).Type);
    EXPECT_FLOAT_EQ(2, job.GetJobObject(0).XPos) << "the typed key went into X pos";

    ASSERT_EQ(row, grid().currentRow());
    const QString label = currentLabel();
    ASSERT_NE(QStringLiteral("X pos"), label) << "another property is under the box now";
    ASSERT_EQ(QStringLiteral("Height"), label);
    QLineEdit *box = grid().cellEditor()->textBox();
    ASSERT_EQ(box, QApplication::focusWidget());
    EXPECT_TRUE(editorOverCurrentRow());
    EXPECT_EQ(cell(label), box->text()) << "the box holds the row's own value";

    const QStringList before = job.strJobLines();
    box->selectAll();
    keys(QStringLiteral("7"));
    EXPECT_EQ(QStringLiteral("7.000"), cell(label));
    EXPECT_FLOAT_EQ(7, job.GetJobObject(0).Height);
    EXPECT_FLOAT_EQ(2, job.GetJobObject(0).XPos) << "X pos keeps its value";
    EXPECT_EQ(ParseJobLine(before.first()).Font, job.GetJobObject(0).Font);
}

// Steps made with F1 to F5 are values of their own: a text typed after them that is no number
// goes back to the last step, not to the value before the steps.
TEST_F(EditorPanes, ARefusedTextGoesBackToTheLastStep)
{
    JobObject move;
    move.Type = JobMove;
    move.XPos = 4.2f;
    job.setLines({ FormatJobLine(move, QStringLiteral("0.000")).value() });
    open();
    activate();
    clickCell(QStringLiteral("X pos"));
    QLineEdit *box = grid().cellEditor()->textBox();
    ASSERT_EQ(QStringLiteral("4.200"), box->text());
    key(Qt::Key_F3);
    ASSERT_EQ(QStringLiteral("4.300"), box->text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(QStringLiteral("3.300"), box->text());
    box->selectAll();
    keys(QStringLiteral("abc"));
    shell.scripted().clear();
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(3.3f, job.GetJobObject(0).XPos);
    EXPECT_EQ(QStringLiteral("3.300"), cell(QStringLiteral("X pos")));
    EXPECT_EQ(1, shell.scripted().messages().size()) << "the refusal is said once";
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

    // With no fixture chosen any more there is no side either, and no offsets of one.
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Fixture"), QString());
    editor->Refresh();
    EXPECT_EQ(-1, rowOf(QStringLiteral("Side")));
    EXPECT_NE(FixtureRecord::Index, pane().preview().PreviewFixture().FixtureType);
    EXPECT_FALSE(pane().indexFixtureFlat().has_value());

    // Without the switch there is no side.
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Fixture"), QStringLiteral("I.FIX"));
    editor->setViewSwitches([] { return PreviewView { true, true, true, true, false }; });
    editor->Refresh();
    EXPECT_EQ(-1, rowOf(QStringLiteral("Side")));
}

// "&Open File" shows for an object whose file has an editor, also after a commit, and never for
// a raster, whose picture has none.
TEST_F(EditorPanes, OpenFileShowsOnlyForFilesWithAnEditor)
{
    JobObject graphic;
    graphic.Type = JobGraphic;
    graphic.Text = QStringLiteral("L.JOB");
    home.write("L.JOB", "G00X0Y0\r\n");
    writeRasterPicture();
    const std::pair<JobObject, bool> cases[] = { { graphic, true }, { rasterObject(), false } };
    for (const auto &[object, shown] : cases) {
        job.setLines({ FormatJobLine(object, QStringLiteral("0.000")).value() });
        if (!editor)
            open();
        activate();
        job.selection().ToggleLineSelection(0, false);
        editor->Refresh();
        EXPECT_EQ(shown, editor->cmdOpenFile->isVisible()) << object.Type;
        clickCell(QStringLiteral("X pos"));
        grid().cellEditor()->textBox()->selectAll();
        keys(QStringLiteral("2"));
        ASSERT_FLOAT_EQ(2, job.GetJobObject(0).XPos);
        EXPECT_EQ(shown, editor->cmdOpenFile->isVisible()) << object.Type << " after a commit";
    }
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
