#pragma once

#include "core/transfers.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;
class QPushButton;
class QRadioButton;

// "Select File to Upload": the controller file picker. It lists the names of the latest
// controller listing (Temp/tmp.lst), sorted, and hands the names the operator picks back in
// the caller's strUploadFile (joined by blanks; the main window keeps one for callers that
// read it) and, whole,
// in pickedNames(); viewer says how a picked G-code job is to be shown. Every new picker
// starts from its defaults: a caller changes caption, button text, options or entries
// before showing it modally.
class frmUploadFiles : public QDialog
{
    Q_OBJECT
public:
    // Loads the list at once; strUploadFile is set to "" and viewer is written on confirm.
    frmUploadFiles(QString &strUploadFile, qint16 &viewer, QWidget *parent = nullptr);

    // A picker set up as picker says, shown modally over parent: the names picked.
    static QStringList pick(
        const TransferScreens::Picker &picker, QString &strUploadFile, qint16 &viewer, QWidget *parent);

    // Removes every entry for which keep is false.
    void removeEntries(const std::function<bool(const QString &)> &keep);
    // The entries in list order.
    QStringList entries() const;
    // Leaves no entry selected nor current.
    void selectNothing();
    // Shows or hides the three viewer options.
    void showViewerOptions(bool on);
    // The names picked on confirm, in list order; empty after cancel.
    QStringList pickedNames() const { return m_picked; }

    QListWidget *List1;
    QRadioButton *optToolViewer;
    QRadioButton *optEditor;
    QRadioButton *optNone;
    QPushButton *cmdUpload;
    QPushButton *cmdCancel;

protected:
    // Centred on the screen, not on the window that opened it.
    void showEvent(QShowEvent *event) override;

private:
    void loadList();
    void confirm();

    QString &m_strUploadFile;
    qint16 &m_viewer;
    QStringList m_picked;
};
