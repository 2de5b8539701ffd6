#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Shell;

// Gathers what support needs to look into a problem: the operator's contact details and
// description, the file with the problem and the controller's configuration files, in the
// folder Diagnostics, and hands them to the operator's mail program.
class frmDiag : public QDialog
{
    Q_OBJECT
public:
    explicit frmDiag(Shell &shell, QWidget *parent = nullptr);
    ~frmDiag() override;

    // Lets the operator pick controller files from names (modal over owner); the picked names
    // joined by blanks, or "" when cancelled. The controller file picker (frmUploadFiles) unless
    // another picker is installed (tests).
    using FilePicker = std::function<QString(QWidget *owner, const QStringList &names)>;
    static void setFilePicker(FilePicker picker);
    static QString pickFiles(QWidget *owner, const QStringList &names);

    void cmdSelect_Click();
    void cmdSend_Click();

    QLineEdit *txtCompanyName;
    QLineEdit *txtName;
    QLineEdit *txtPhone;
    QPlainTextEdit *txtProblem;
    QPushButton *cmdSelect;
    QLineEdit *txtFile;
    QPushButton *cmdSend;
    QPushButton *cmdCancel;

private:
    Shell &m_shell;
};
