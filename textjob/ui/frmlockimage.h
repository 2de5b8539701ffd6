#pragma once

#include <QDialog>
#include <QString>

class LockImageList;
class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Lock Image to Job": binds the open job to a background picture of the installation folder
// with its place and size on the job, changes that binding, or removes it. The job is the
// editor's list entry (a saved job).
class frmLockImage : public QDialog
{
    Q_OBJECT
public:
    frmLockImage(LockImageList &list, Prompts &prompts, const QString &job, QWidget *parent = nullptr);

    // The pictures of the installation folder, after an empty entry, sorted.
    void FillImageList();
    // The placement the settings propose for the picked picture.
    void LoadImagePlacement();
    void cmdImport_Click();
    void cmdOk_Click();
    void cmdUnlock_Click();

    QLabel *Label8;
    QComboBox *cmbBackground;
    QPushButton *cmdImport;
    QLabel *labImageX, *labImageY, *labImageWidth, *labImageHeight;
    QLineEdit *txtImageX, *txtImageY, *txtImageWidth, *txtImageHeight;
    QPushButton *cmdUnlock, *cmdOK, *cmdCancel;

private:
    void SetUnitCaptions();
    // Stores the change; on failure says why and keeps the dialog open.
    void finish(bool remove);

    LockImageList &m_list;
    Prompts &m_prompts;
    QString m_job;
};
