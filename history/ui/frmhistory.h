#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class Shell;

// The controller's short history (the reply to "ZX9100HISTORY") under its column heads.
class frmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit frmHistory(QWidget *parent = nullptr);

    // The file to show; set before load().
    QString filename;
    // Reads filename into the box, each line followed by a line break; an error shows its
    // description.
    void load();

    // The header line, a line break and the box's text, as one print job.
    void cmdPrint_Click();
    bool printTo(QPrinter &printer);
    void cmdCopy_Click();

    QPlainTextEdit *txtHistory;
    QPushButton *cmdPrint;
    QPushButton *cmdCopy;
    QPushButton *cmdClose;
};

// View > History: fetches the short history and shows it modally over owner.
void mnuViewHistory_Click(Shell &shell);
// View > Detailed History: fetches DETAIL.TXT and shows it in a new FrmDetail (not modal).
// Returns the window, or null when nothing was shown.
class FrmDetail;
FrmDetail *mnuViewDetailedHistory_Click(Shell &shell);

namespace HistoryPrint {
// The fixed-pitch font of the history windows.
QFont historyFont();
// Prints lines on printer, a new page whenever one is full; "" when done, else why not.
QString printLines(QPrinter &printer, const QStringList &lines);
// The default printer, as the print commands use it.
QString printOnDefaultPrinter(const QStringList &lines);
// printLines, with a message when it fails; true when printed.
bool printOrTell(QPrinter &printer, const QStringList &lines);
// Puts text on the clipboard in place of whatever it held.
void copyToClipboard(const QString &text);
} // namespace HistoryPrint
