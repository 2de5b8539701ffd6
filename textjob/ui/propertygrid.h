#pragma once

#include "core/result.h"
#include "textjob/propertyrows.h"

#include <QWidget>

#include <memory>
#include <optional>

class GridCellEditor;
class Prompts;
class QTableWidget;
class TextJob;

// The property grid of the text-job editor: one row per property of the selected job line, or
// the rows common to several selected lines, each value edited in place through a text box, a
// list or the job picker laid over its cell, and committed into the job at every change.
//
// The editor window hosts it: it hands over the open job (whose selection the grid edits),
// refills the grid after it has changed the job or the selection, and redraws its preview when
// the grid reports changed lines. The grid refills itself after its own commits.
class PropertyGrid : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyGrid(Prompts &prompts, QWidget *parent = nullptr);
    ~PropertyGrid() override;

    // The open job and its selection; nullptr shows nothing. The grid is not refilled here.
    void setJob(TextJob *job);
    TextJob *job() const { return m_job; }
    // The preview shows an Index fixture with View > Fixture checked: every object has "Side".
    void setIndexFixtureShown(bool shown) { m_indexFixture = shown; }
    // Where the lists and the commit find files and tables (the installation folder by default).
    void setSources(std::shared_ptr<const PropertySources> sources);
    // Set by the host while it redraws: the grid neither opens editors nor commits meanwhile.
    void setRedrawing(bool redrawing) { m_redrawing = redrawing; }

    // Rebuilds the rows from the job's selection, keeping the current row when it still exists
    // (else row 0). An open text box stays over its row.
    void FillPropertyGrid();
    // Opens the editor of the current row (the grid's click).
    void ShowPropertyEditor();
    // Empties the grid and hides the editors and the Open File button (a job is loaded or the
    // window closes; the host empties its own line list and comment box).
    void ClearPropertyEditor();
    // Steps the number in the text box (F1 to F5) on the rows that take a step.
    void NudgeProperty(double step);
    // Writes the grid into the selected lines; false when nothing was written.
    bool CommitProperty(bool fromList);
    // Before the job is saved or sent: false when a number cell still holds what was typed and
    // is no number (its lines were written from it leniently while typing). The lines go back
    // to their last good value, the message names the property, and the open text box gets
    // the focus with its text selected.
    bool typedNumbersMayBeWritten();
    // Moves the selected objects to a point clicked on the preview (and fixture side).
    void SetPositionFromClick(float x, float y, qint16 side);
    // Hides any open editor (the host's line list was used or the preview right-clicked).
    void hideEditors();

    int currentRow() const;
    void setCurrentRow(int row);
    // The rows as the grid shows them.
    QList<PropertyRow> rows() const;
    // A row names a file or table entry: the host shows its "&Open File" button.
    bool openFileVisible() const { return m_openFile; }

    QTableWidget *grid() const { return m_grid; }
    GridCellEditor *cellEditor() const { return m_editor; }

signals:
    // A commit rewrote lines of the job: the host redraws its preview.
    void linesChanged();
    void openFileVisibleChanged(bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PropertyContext context() const;
    void setOpenFile(bool visible);
    void layoutColumns();
    void showRows(const QList<PropertyRow> &rows);
    void afterCommit(bool written, const Status &status);
    // What an open editor edits: the selected lines as they stand and the current row.
    QString editedPlace() const;
    // The property of the current row; nullptr when none is current.
    const PropertySpec *currentProperty() const;
    // The selected lines of the job that exist, with their indices.
    QList<QPair<int, QString>> selectedLines() const;
    // The operator left the edited cell (or pressed Enter, or is saving): the edit ends, and a
    // typed text that is no number is refused; false when one was. The message comes later when
    // deferred (the focus is on its way elsewhere).
    bool refuseTypedText(bool deferMessage);

    Prompts &m_prompts;
    TextJob *m_job = nullptr;
    std::shared_ptr<const PropertySources> m_sources;
    QTableWidget *m_grid;
    GridCellEditor *m_editor;
    bool m_indexFixture = false;
    bool m_redrawing = false;
    bool m_showingEditor = false;
    // Set while the grid's own commit runs: the refill it causes changes what the open editor
    // edits and is no reason to reload it.
    bool m_committing = false;
    QString m_editedPlace;
    // The property the open editor was opened on.
    const PropertySpec *m_openedProperty = nullptr;
    // The property of each row, in the grid's order.
    QList<const PropertySpec *> m_properties;
    bool m_openFile = false;
    // The edit of one cell, from its first commit to the operator leaving it: the selected
    // lines as they were before it or after its last step with F1 to F5 (and whether the job
    // was changed then), and, while the cell's text is no number its field can take (read
    // leniently while typing), the refusal and the lines as the last commit wrote them. Leaving
    // the cell so puts the lines back to that value.
    struct CellEdit
    {
        const PropertySpec *property = nullptr;
        QList<QPair<int, QString>> before;
        bool changedBefore = false;
        std::optional<Status> refusal;
        QList<QPair<int, QString>> written;
    };
    std::optional<CellEdit> m_cellEdit;
    // Set while F1 to F5 step the open text box's number.
    bool m_stepping = false;
    // A refusal's message is on its way.
    bool m_messagePending = false;
};
