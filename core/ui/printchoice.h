#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Every Print asks here where to print: the print dialog, which offers the installed printers
// and always a PDF file. With no printer installed the PDF file is chosen when the dialog
// opens, so that Print still works.
namespace PrintChoice {

// Shows the print dialog for printer, owned by owner; false on Cancel. documentName names
// the suggested PDF file ("<documentName>.pdf" in the home folder).
bool choose(QPrinter &printer, QWidget *owner, const QString &documentName);

// Tests stand in for the dialog: chooser gets the printer as the dialog would and answers
// for the operator. An empty chooser restores the dialog.
using Chooser = std::function<bool(QPrinter &printer)>;
void setChooser(Chooser chooser);

} // namespace PrintChoice
