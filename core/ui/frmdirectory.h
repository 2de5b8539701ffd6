#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

// "Select Folder": the operator picks a folder in a folder tree, and may make a new one
// inside the folder shown. The caller sets initialDirectory (and the caption), shows the
// window modally and reads selectedPath afterwards: the folder on OK, "" otherwise.
class frmDirectory : public QDialog
{
    Q_OBJECT
public:
    explicit frmDirectory(QWidget *parent = nullptr);

    QString initialDirectory;
    QString selectedPath;

    // The folder the tree shows as current.
    QString currentFolder() const;
    // Moves the tree to folder; a folder that cannot be read is reported and the tree goes
    // back to initialDirectory. False when it did not move to folder.
    bool setCurrentFolder(const QString &folder);

    QTreeView *Dir1;
    QLabel *lblPath; // the current folder's path, written out
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdNewFolder;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void newFolder();
    void ok();
    void folderChosen();
    // Scrolls the tree so that the current folder shows (the model fills in as it reads).
    void showCurrent();

    QFileSystemModel *m_model;
    bool m_loaded = false;
    bool m_moving = false;
};
