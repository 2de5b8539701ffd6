/*
 * Adapts the preview widget and the property grid to the pane interfaces the editor works through,
 * for the most part by forwarding calls. InstallEditorPanes() builds both panes, hands them to the
 * editor and connects the grid's signals, so a value committed in the grid leads to
 * editor.Refresh(), which redraws the picture and fills the grid again. The panes hold their
 * widgets by plain pointer and leave deleting them to the editor, while PreviewPane owns the
 * sources its widget draws from.
 */
#include "textjob/ui/editorpanes.h"

#include "symbols/symbolcache.h"
#include "textjob/gcodesource.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/jobpreviewwidget.h"
#include "textjob/ui/propertygrid.h"

#include <QPushButton>
#include <QTableWidget>

struct PreviewPane::Sources
{
    explicit Sources(Prompts &prompts)
        : preview(prompts, gcode, symbols)
    { }
    CachedGcodeReader gcode;
    SymbolCache symbols;
    // preview is built from gcode and symbols, so it must stay declared after them; members are
    // made in this order and destroyed in reverse.
    JobPreview preview;
};

PreviewPane::PreviewPane(TextJob &job, Prompts &prompts)
    : m_sources(std::make_unique<Sources>(prompts))
    , m_widget(new JobPreviewWidget(m_sources->preview))
{
    m_widget->setObjectName(QStringLiteral("jobPreview"));
    // The editor watches the mouse and picks itself.
    m_widget->setClickPicks(false);
    m_widget->setMouseTracking(true);
    m_widget->setJob(&job);
}

// The widget belongs to the editor (it deletes it when the pane is replaced or the window closes).
PreviewPane::~PreviewPane() = default;

QWidget *PreviewPane::widget()
{
    return m_widget;
}

JobPreview &PreviewPane::preview()
{
    return m_sources->preview;
}

void PreviewPane::SetPreviewExtents()
{
    m_sources->preview.SetPreviewExtents(QSizeF(m_widget->size()));
}

void PreviewPane::RedrawJobPreview()
{
    m_widget->redraw();
}

void PreviewPane::setView(const PreviewView &view)
{
    m_sources->preview.setView(view);
}

void PreviewPane::PickNearestObject(double x, double y, bool toggle)
{
    m_widget->pick(QPointF(x, y), toggle);
}

QPointF PreviewPane::toJobUnits(QPointF pixel) const
{
    return m_sources->preview.toJob(pixel);
}

std::optional<double> PreviewPane::indexFixtureFlat() const
{
    const JobPreview &p = m_sources->preview;
    // Empty unless the view shows a fixture and that fixture is of the Index type, so callers can
    // use has_value() as the test for one.
    if (!p.view().fixture || p.PreviewFixture().FixtureType != FixtureRecord::Index)
        return std::nullopt;
    return double(p.PreviewFixture().Flat);
}

GridPane::GridPane(TextJob &job, Prompts &prompts)
    : m_grid(new PropertyGrid(prompts))
{
    m_grid->setObjectName(QStringLiteral("propertyGrid"));
    m_grid->setJob(&job);
}

QWidget *GridPane::widget()
{
    return m_grid;
}

void GridPane::FillPropertyGrid()
{
    m_grid->FillPropertyGrid();
}

void GridPane::ClearPropertyEditor()
{
    m_grid->ClearPropertyEditor();
}

void GridPane::closeValueEditor()
{
    m_grid->hideEditors();
}

void GridPane::openFirstRowEditor()
{
    if (m_grid->rows().isEmpty())
        return;
    m_grid->setCurrentRow(0);
    m_grid->ShowPropertyEditor();
}

void GridPane::openCurrentRowEditor()
{
    m_grid->ShowPropertyEditor();
}

void GridPane::setIndexFixtureShown(bool shown)
{
    m_grid->setIndexFixtureShown(shown);
}

void GridPane::SetPositionFromClick(float x, float y, qint16 side)
{
    m_grid->SetPositionFromClick(x, y, side);
}

bool GridPane::typedNumbersMayBeWritten()
{
    return m_grid->typedNumbersMayBeWritten();
}

void InstallEditorPanes(frmEdit &editor, TextJob &job, Prompts &prompts)
{
    auto preview = std::make_unique<PreviewPane>(job, prompts);
    auto grid = std::make_unique<GridPane>(job, prompts);
    // Taken before the moves, since grid is empty once the editor owns the pane.
    PropertyGrid *g = &grid->grid();
    editor.setPreview(std::move(preview));
    editor.setPropertyGrid(std::move(grid));
    // The editor is the context object, so the connection ends with it and the captured reference
    // is not used afterwards.
    QObject::connect(g, &PropertyGrid::linesChanged, &editor, [&editor] { editor.Refresh(); });
    // The grid knows which rows name a file; the editor, which of those files it can open.
    QObject::connect(
        g, &PropertyGrid::openFileVisibleChanged, &editor, [&editor](bool) { editor.updateOpenFileButton(); });
}
