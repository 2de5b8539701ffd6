#pragma once

#include "gcode/toolviewdrawing.h"

#include <QList>
#include <QString>
#include <QWidget>

class PlotView;
class Prompts;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The tool viewer: one G-code job drawn with each tool's moves in a colour of its own, sixteen
// swatches to pick one tool, and a switch for the tool-up moves. Read-only; every redraw reads
// the file afresh. The opener sets filename, calls load() and shows the window.
class frmGraphic : public QWidget
{
    Q_OBJECT
public:
    explicit frmGraphic(Prompts &prompts, QWidget *parent = nullptr);

    // Full path of the job file.
    QString filename;

    // The window's loading: tool 1 picked, the settings read, the caption set, and the job
    // drawn, fitted and drawn again. The caption is not changed by a later filename.
    void load();

    // Clears the picture and draws the file with the current scale; nothing for an empty path.
    // A failure is shown in a message box with its description alone.
    void DrawFile(const QString &path);
    // Fits the scale to the extents of the last drawing.
    void SetScale();

    qint16 iSelectedTool() const { return m_selectedTool; }
    const ToolViewDrawing &drawing() const { return m_drawing; }
    const PlotView *picture() const { return pic; }

    QCheckBox *chkPenup;
    QCheckBox *chkShowAllTools;
    QFrame *fraColors;
    QList<QFrame *> picColor;
    QList<QLabel *> labTool;
    QPushButton *cmdEditTools;

signals:
    // "Edit Tool File": the opener shows the tool table editor.
    void editToolFile();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int twipsX(int twips) const;
    int twipsY(int twips) const;
    void buildSwatches();
    void layoutWindow();
    void redraw();
    // Draws the file on the picture with the current switches, fitted first or not.
    Status paint(const QString &path, bool fitted);

    Prompts &m_prompts;
    PlotView *pic;
    ToolViewDrawing m_drawing;
    qint16 m_selectedTool = 1;
    bool m_loaded = false;
};
