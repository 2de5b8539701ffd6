#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// "Add Network Machine": writes name = address to section Machines when "&Add" is pressed.
class frmAddMachine : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddMachine(QWidget *parent = nullptr);

    void cmdAdd_Click();

    // The machine just added; "" until "&Add" succeeded.
    QString newMachine;
    QString newIP;

    QLineEdit *txtMachine;
    QLineEdit *txtIP;
    QPushButton *cmdAdd;
    QPushButton *cmdCancel;
};
