#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class Shell;

// The controller's detailed history (DETAIL.TXT): shown under its header line, saved as text
// or CSV, printed, copied, and deleted on the controller.
class FrmDetail : public QWidget
{
    Q_OBJECT
public:
    explicit FrmDetail(Shell &shell, QWidget *parent = nullptr);
    ~FrmDetail() override;

    // The file to show; set before load().
    QString filename;
    void load();

    // The header line followed by a line break, kept from load() on.
    QString headerText() const { return m_header; }

    void cmdSaveAsText_Click();
    void cmdSaveAsCSV_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    bool printTo(QPrinter &printer);
    void cmdCopy_Click();

    QLabel *Label1;
    QPlainTextEdit *txtHistory;
    QPushButton *cmdSaveAsText;
    QPushButton *cmdSaveAsCSV;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;
    QPushButton *cmdCopy;
    QPushButton *cmdClose;

private:
    QString m_header;
    Shell &m_shell;
};
