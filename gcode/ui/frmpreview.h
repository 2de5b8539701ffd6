#pragma once

#include "core/ui/qtprompts.h"
#include "gcode/plotscale.h"
#include "gcode/toolpathplot.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <memory>

class PlotRecording;
class PlotView;
class QCheckBox;
class QFileDialog;
class QRadioButton;
class QWidget;
class JobTextView;
class cCommonDialog;

// The job preview beside the program's open and save dialogs: a pane put below the dialog's
// own controls that shows the selected G-code job as a drawing or as its text. One is made for
// every dialog (so each starts from its defaults) and follows the dialog through cD's signals;
// it does its work only when the caller asked for the preview, and never shows a message.
class frmPreview : public QObject
{
    Q_OBJECT
public:
    // The loading: colours read, the picture cleared, the pane built, both switches off.
    explicit frmPreview(cCommonDialog &cD, QObject *parent = nullptr);
    ~frmPreview() override;

    // What the program registers with QtPrompts::setFileDialogCompanion.
    static QtPrompts::Companion companion();

    QWidget *OwnerForm = nullptr; // the dialog is centred over it, or over the screen
    bool bPreview = false; // the pane is used in this dialog
    bool bStartInPreviewMode = false; // "Preview Files" checked at the first layout

    // Sizes the dialog and places the pane for the state of "Preview Files", then shows the
    // drawing or the text.
    void ArrangePane();
    // Reads the file whole and shows it; "" clears the pane. A file that cannot be read leaves
    // the pane as it was. A small job is shown before this returns; a larger one is read,
    // walked and laid out on another thread while the dialog goes on, and shown once it is
    // through, unless another file was asked for meanwhile (that stops its work).
    void PreviewFile(const QString &path);
    // Jobs of at least this many bytes are read on another thread.
    qint64 loadAsideFrom = 256 * 1024;

    const PlotScale &scale() const { return m_scale; }
    const Extents &extents() const { return m_extents; }
    const QByteArray &text() const { return m_text; }

    QWidget *fraPreview;
    QCheckBox *chkPreview;
    QRadioButton *optGraphic;
    QRadioButton *optGCode;
    QCheckBox *chkMoves;
    PlotView *picPreview;
    JobTextView *txtGCode;

signals:
    // The file last asked for is shown (or, unreadable, left the pane as it was).
    void previewShown();

private:
    struct Load;
    // What a load found, put on the pane when it is still the one asked for last.
    void showLoad(const std::shared_ptr<Load> &load);
    void InitDialog(QFileDialog *hDlg);
    void FileChange(QFileDialog *hDlg);
    void DialogClose();
    void chkPreviewClicked();
    // Draws the stored job at the scale: the walk a measuring pass recorded, or a walk of its own.
    void drawStored(PlotRecording *measured = nullptr);
    void placeChildren();
    int twips(int t) const;

    cCommonDialog &m_cD;
    QPointer<QFileDialog> m_dialog;
    QSize m_first; // the dialog's size when it started; every layout works from it
    bool m_firstLayout = true;
    QByteArray m_text;
    // The number of the last preview asked for; a load whose number is older stops.
    std::shared_ptr<std::atomic<quint64>> m_asked = std::make_shared<std::atomic<quint64>>(0);
    PlotStyle m_style;
    PlotScale m_scale;
    Extents m_extents;
};
