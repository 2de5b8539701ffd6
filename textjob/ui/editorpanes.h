#pragma once

#include "textjob/ui/jobeditorpanes.h"

#include <memory>

class frmEdit;
class JobPreview;
class JobPreviewWidget;
class PropertyGrid;
class Prompts;
class TextJob;

// The editor's real panes: the job preview (G-code, stroke text, panels, symbols, pictures)
// and the property grid. A pick on the preview selects the line, and the editor's refresh
// fills the grid from it; a commit in the grid redraws the preview through the editor.
void InstallEditorPanes(frmEdit &editor, TextJob &job, Prompts &prompts);

// The pane over JobPreviewWidget; it owns the preview and the caches it draws from.
class PreviewPane : public JobPreviewPane
{
public:
    PreviewPane(TextJob &job, Prompts &prompts);
    ~PreviewPane() override;

    QWidget *widget() override;
    void SetPreviewExtents() override;
    void RedrawJobPreview() override;
    void setView(const PreviewView &view) override;
    void PickNearestObject(double x, double y, bool toggle) override;
    QPointF toJobUnits(QPointF pixel) const override;
    std::optional<double> indexFixtureFlat() const override;

    JobPreview &preview();
    JobPreviewWidget &picture() { return *m_widget; }

private:
    struct Sources;
    std::unique_ptr<Sources> m_sources;
    JobPreviewWidget *m_widget;
};

// The pane over PropertyGrid.
class GridPane : public PropertyGridPane
{
public:
    GridPane(TextJob &job, Prompts &prompts);

    QWidget *widget() override;
    void FillPropertyGrid() override;
    void ClearPropertyEditor() override;
    void closeValueEditor() override;
    void openFirstRowEditor() override;
    void openCurrentRowEditor() override;
    void setIndexFixtureShown(bool shown) override;
    void SetPositionFromClick(float x, float y, qint16 side) override;
    bool typedNumbersMayBeWritten() override;

    PropertyGrid &grid() { return *m_grid; }

private:
    PropertyGrid *m_grid;
};
