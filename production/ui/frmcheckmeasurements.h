#pragma once

#include "production/measurements.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class Shell;

// "Check Measurements": the run history of a probing job, each run passed or failed against
// the machine's probe tolerance, the measurements of the chosen run with their differences
// from the reference points, its printout, and Clear History. Shown modeless; it reads the
// local copies that Graphic > Check Measurements fetched.
class frmCheckMeasurements : public QDialog
{
    Q_OBJECT
public:
    explicit frmCheckMeasurements(Shell &shell, QWidget *parent = nullptr);

    // The job's name, "<base>.JOB"; set before load().
    QString sFileName;
    // Fetches the tolerance, then reads the files and fills the lists, the first run shown.
    void load();

    // Shows the run of the history entry at row.
    void ShowRun(int row);
    // What Print Selected prints now; none when no run is selected.
    std::optional<Measurements::Printout> selectedPrintout() const;
    // Prints the selected run; false, after telling the operator, when it could not.
    bool printTo(QPrinter &printer);

    void cmdPrint_Click();
    void cmdClearHistory_Click();

    QListWidget *lstHistory;
    QLabel *labTolerance;
    QLineEdit *txtData;
    QListWidget *lstMeasure;
    QPushButton *cmdClearHistory;
    QPushButton *cmdPrint;

private:
    QList<Measurements::ListLine> measureLines() const;

    Shell &m_shell;
    std::optional<Measurements::MeasurementCheck> m_check;
    QList<Measurements::RunEntry> m_entries;
};
