#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// "Edit VP": asks for the value of a VP line. Enter anywhere acts as OK.
//   const QString v = frmVP::ask(editor, current);   // "" means change nothing
class frmVP : public QDialog
{
    Q_OBJECT
public:
    explicit frmVP(QWidget *parent = nullptr);

    // The value in and out. Set before showing; after closing it holds the typed text when the
    // dialog was left with OK, else "".
    QString strVPValue;

    // Shows the dialog modally over owner and returns strVPValue.
    static QString ask(QWidget *owner, const QString &value);

    QLineEdit *txtValue;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void cmdOK_Click();

    bool m_ok = false;
};
