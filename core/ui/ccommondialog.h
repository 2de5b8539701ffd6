#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QFileDialog;
class QPoint;
class QRect;
class QWidget;

// The values of one open or save dialog, the two show operations and what happens in the
// running dialog as signals. The dialog is Qt's own (never the platform's native one), so
// that a companion can put a pane into it and follow the selection.
class cCommonDialog : public QObject
{
    Q_OBJECT
public:
    enum Flag {
        FileMustExist = 0x1, // open: a typed name of a missing file is refused
        AllowMultiSelect = 0x2, // open: several files at once
    };

    explicit cCommonDialog(QObject *parent = nullptr);
    ~cCommonDialog() override;

    // In: the name put into the file-name box. Out: the chosen path, the raw selection text
    // of a multiple selection (modMain::MultiSelectionText), or "" on Cancel.
    QString filename;
    // "Description|pattern;pattern|Description|pattern"; patterns match without regard to case.
    QString Filter;
    int FilterIndex = 1; // 1-based type shown first
    int flags = 0; // Flag bits
    QString DefaultExt; // added to a typed name without extension
    QString DialogTitle;
    QWidget *hWnd = nullptr; // owner window; none centres the dialog on the screen
    QString InitDir; // folder shown first

    // Modal; true when the operator chose, false on Cancel (filename "" and flags 0 then).
    // Saving over an existing file is always asked first.
    bool ShowOpen();
    bool ShowSave();

    // The running dialog, nullptr outside ShowOpen and ShowSave.
    QFileDialog *dialog() const { return m_dialog; }
    // The path selected in the running dialog now ("" when none).
    QString GetDialogFilePath() const;
    // Moves the running dialog to the centre of centreTo, or of the screen's work area when
    // that is nullptr. An area that ends at or before the screen origin leaves it alone.
    void CentreDialog(QWidget *centreTo);
    // Puts a pane below the dialog's own controls, across its whole width (nullptr takes the
    // current one out again). The pane becomes the dialog's child; take it back on DialogClose,
    // or it goes with the dialog.
    void setPreviewPane(QWidget *pane);
    QWidget *previewPane() const { return m_pane; }

    // Where a dialog of that rectangle goes when it is centred over area; false (topLeft left
    // alone) when the area's right or bottom edge is at 0 or less, as for a minimised owner.
    static bool centredPosition(const QRect &dialog, const QRect &area, QPoint &topLeft);

signals:
    // hDlg is the running dialog. InitDialog comes once before it is first shown; FileChange
    // each time the selection changes; DialogClose once, after it closed, before the show
    // operation returns.
    void InitDialog(QFileDialog *hDlg);
    void FileChange(QFileDialog *hDlg);
    void FolderChange(QFileDialog *hDlg);
    void TypeChange(QFileDialog *hDlg);
    void DialogClose();

private:
    bool show(bool save);

    QFileDialog *m_dialog = nullptr;
    QPointer<QWidget> m_pane;
    QString m_current;
};
