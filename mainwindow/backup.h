#pragma once

#include <QString>

class ControllerLink;
class TransferScreens;

// The Backup menu: the controller's file store as a whole. Program files of the controller
// (extensions COM, EXE, SYS, BIN; CONFIG.SYS apart) stay out of backup and restore. Each
// command reports for itself.
class ControllerBackup
{
public:
    ControllerBackup(ControllerLink &link, TransferScreens &screens, bool developer);

    // Copies every controller file but program files into a folder the operator chooses.
    void backupController();
    // Sends every ordinary file of a chosen folder but program files (and executable files),
    // stopping at a failure.
    void restoreController();
    // Fetches picked controller files (never COM or EXE) into the installation folder.
    void uploadFiles();
    // Sends local files chosen in "Download File(s)" under their own names.
    void downloadFiles();
    // Deletes picked controller files once the operator said Yes to a question naming them
    // (No is its default); the picker opens with nothing selected. Outside developer mode only
    // jobs, process files and DETAIL.TXT are offered.
    void deleteFiles();
    // Opens "ftp://" and the controller's address when the machine is on the network.
    void openFtp();

    // The folder offered first for backup and restore: Backup in the installation folder.
    static QString defaultBackupFolder();

private:
    // Asks for the folder; "" when cancelled.
    QString chooseFolder(const QString &caption);
    bool listAll();
    bool confirmDelete(const QStringList &names);

    ControllerLink &m_link;
    TransferScreens &m_screens;
    bool m_developer;
};
