// The editor with its real panes: the job preview and the property grid working together.
#include "textjob/ui/editorpanes.h"

#include "fakeshell.h"
#include "support/temphome.h"
#include "textjob/jobline.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/jobpreviewwidget.h"
#include "textjob/ui/propertygrid.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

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
    QString cell(const QString &label)
    {
        QTableWidget *t = grid().grid();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == label)
                return t->item(r, 1)->text();
        return QStringLiteral("<no row %1>").arg(label);
    }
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
    job.setChanged(false);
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

} // namespace
