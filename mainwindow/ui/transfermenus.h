#pragma once

#include "core/transfers.h"

#include <QString>

class frmMain;

// The transfer screens of the main window: its wait window, the picker frmUploadFiles owned
// by it (filling strUploadFile and viewer) and the desktop's address handler.
class MainTransferScreens : public TransferScreens
{
public:
    explicit MainTransferScreens(frmMain &main) : m_main(main) {}

    void showWait(const QString &action) override;
    void closeWait() override;
    QStringList pickControllerFiles(const Picker &picker) override;
    bool openUrl(const QUrl &url) override;

private:
    frmMain &m_main;
};

// Connects and enables the main window's per-type Download and Upload items, the Backup
// menu, the Setup menu's controller commands and Graphic > Run G-Code. The Modify items stay
// as they are until their editors exist.
void connectTransferMenus(frmMain &main);
