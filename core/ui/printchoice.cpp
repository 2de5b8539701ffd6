#include "core/ui/printchoice.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintChoice {

namespace {

// Built on first use, so that setChooser works even during static initialisation.
Chooser &standIn()
{
    static Chooser chooser;
    return chooser;
}

} // namespace

bool choose(QPrinter &printer, QWidget *owner, const QString &documentName)
{
    const QString name = documentName.isEmpty() ? QStringLiteral("Torvane") : documentName;
    printer.setDocName(name);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
    }
    // An empty std::function tests false and falls through to the dialog.
    if (standIn())
        return standIn()(printer);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // Print to file is always offered: a PDF when no printer is at hand.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

void setChooser(Chooser chooser)
{
    standIn() = std::move(chooser);
}

} // namespace PrintChoice
