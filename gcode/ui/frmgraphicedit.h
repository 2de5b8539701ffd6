#pragma once

#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"
#include "gcode/checkpointfile.h"
#include "gcode/graphicedit.h"
#include "gcode/jobdocument.h"
#include "gcode/plotscale.h"
#include "gcode/segmentindex.h"
#include "gcode/toolpathplot.h"
#include "gcode/ui/graphiceditcontrols.h"
#include "gcode/ui/graphiceditservices.h"
#include "gcode/ui/jobpicture.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPrinter;
class QTimer;
class Shell;

// The G-code job editor: the job's text on the right and its drawing on the left, kept in
// step; edits from the drawing, undo by checkpoints, jog-and-teach receiving, play, offset,
// optimise and print. The job's text, its name and its undo history are held by one
// JobDocument, which the text box shows and the drawing edits change. The opener calls open()
// or openJogAndTeach() and shows the window.
class frmGraphicEdit : public QWidget, public GraphicEditControls
{
    Q_OBJECT
public:
    frmGraphicEdit(Shell &shell, GraphicEditServices services = {}, QWidget *parent = nullptr);
    ~frmGraphicEdit() override;

    // The editor on the job at path (a path with no file yet is a new job, made there).
    void open(const QString &path);
    // The jog-and-teach viewer: it receives a taught job from the controller.
    void openJogAndTeach();
    bool jogAndTeach() const { return m_jogAndTeach; }
    // The job's path; "" for a taught job that has no name yet.
    QString path() const;
    const JobDocument &job() const { return m_job; }
    qint32 current() const { return m_model.current; }

    // The job read again from its file, as at start-up, for a file replaced under the editor.
    void reload();
    // The text differs from the job's file as last read or saved.
    bool holdsChanges() const { return m_job.changed(); }
    void LoadFile();
    // Writes the text (CR LF added only when it does not end with one); false after reporting.
    // Over a file the editor neither loaded nor wrote it asks first (No keeps that file).
    bool SaveFile();
    // Walks the job and paints it; with paint false the walk only measures (extents, status).
    void DrawFile(bool paint = true);
    void SetScale();
    // SetScale, and a drawing asked for when that changed the scale.
    void rescale();
    void RequestRedraw() { m_redraw = true; }

    QByteArray GetGcodeLine(qint32 n);
    void SetGcodeLine(qint32 n, const QByteArray &text);
    // Makes line n current: coloured red, shown in txtLine, drawn selected at the next pass.
    // caretPos > 0 puts the caret there (a position of the text); keepView keeps the text
    // where it is.
    void SetCurrentLine(qint32 n, int caretPos = 0, bool keepView = true);
    void SetLastLine();

    void Checkpoint();
    // Esc and Ctrl+R: the recorded text before or after the one shown.
    void Undo();
    void Redo();

    // The job's text as bytes, as the editor holds it.
    const QByteArray &jobText() const { return m_job.bytes(); }
    // Replaces the whole text (the job changes only in the part that differs).
    void setJobText(const QByteArray &text);

    // Button and key commands.
    void cmdSave_Click() { SaveFile(); }
    void cmdSaveAs_Click();
    void cmdDownload_Click();
    void cmdOffsetFile_Click();
    void cmdOptimize_Click();
    void cmdPrint_Click();
    bool printTo(QPrinter &printer);
    void cmdPlay_Click();
    void cmdStop_Click();
    void cmdToolView_Click();
    void keyCommand(int key, Qt::KeyboardModifiers modifiers);
    // A press on the drawing at a point of the job, with the button (1, 2, 4) and shift bits.
    void picMouseDown(int button, int shift, EditPoint at);
    // The optimiser's start-point handshake.
    bool bSelectStartPoint = false;
    bool bUseEndpoints = false;
    EditPoint optimiseStart;

    // Jog and teach: one receive tick (the timer calls it every 100 ms).
    void Timer1_Timer();
    // The draw timer's tick (every 200 ms).
    void drawTimer_Timer();

    GraphicEditModel &model() { return m_model; }
    const CheckpointFile &history() const { return m_job.history(); }
    const ToolpathPlot &plot() const { return m_plot; }
    const PlotScale &scale() const { return m_scale; }
    PlotView *picture() const { return pic; }
    bool playing() const { return m_playing; }
    bool redrawPending() const { return m_redraw; }
    QTimer *receiveTimer() const { return Timer1; }

    double splitFraction = 0.67;

signals:
    void startPointChosen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's loading (also run again after an optimisation).
    void startUp();
    void connectControls();
    void layoutWindow();
    // A whole drawing pass, the view fitted to what it visited, and a redraw at that scale.
    void fitToJob();
    void restoreCheckpoint(CheckpointFile::Direction direction);
    void caretMoved();
    void textKeyReleased(int key);
    void pick(EditPoint at);
    void afterEdit(bool changed);
    JobPicture::Switches switches() const;
    void zoomChosen(int index);
    void scrolled();
    void closeLinks();

    Shell &m_shell;
    GraphicEditServices m_services;
    JobDocument m_job; // the one holder of the job: text, name and history
    GraphicEditModel m_model;
    ToolpathPlot m_plot;
    PlotScale m_scale;
    QTimer *drawTimer;
    QTimer *Timer1;
    float m_zoom = 0;
    bool m_redraw = false;
    bool m_redrawResize = false;
    bool m_drawing = false;
    bool m_playing = false;
    bool m_textChanged = false; // typed since the drawing was last fitted to the job
    bool m_started = false;
    bool m_jogAndTeach = false;
    PickState *m_pick = nullptr;
    SegmentIndex m_pickIndex; // the end points of the last whole walk, for picks
    EditPoint m_lastPoint; // where the last drawing pass ended
    // Play, the optimiser's selection and the download let events run: a close waits for them.
    CommandGuard m_guard { this };
    // Cancel, the close box and the main window's exit ask before a changed job is dropped.
    SaveGuard *m_saveGuard = nullptr;
};
