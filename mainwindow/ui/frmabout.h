#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About Torvane": title, version, build date (the executable's last change) and copyright,
// with a button that starts the desktop's system-information program.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Starts the system-information program, or says that there is none.
    void StartSysInfo();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDate;
    QLabel *lblCopyright;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
};
