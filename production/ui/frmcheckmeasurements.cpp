/*
 * Shows the recorded runs of a job beside the measurements of the chosen run, and prints or clears
 * them. load() must run after sFileName is set: it gets the tolerance, builds m_check from the
 * local files and fills the history list from m_entries. From then on a list row is an index into
 * m_entries, and a change of row leads through ShowRun() to the right-hand side. Printing takes
 * its data from what the window shows at that moment, not from the files.
 */
#include "production/ui/frmcheckmeasurements.h"

#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/textutil.h"
#include "core/ui/printchoice.h"
#include "core/ui/shell.h"
#include "production/measurementexchange.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The colours the entries carry, as the platform writes them: red in the lowest byte.
constexpr int White = 0xFFFFFF;
constexpr int Red = 0x0000FF;

QColor fromPlatform(int value)
{
    // Red, 0x0000FF, has 255 in the lowest byte and so becomes QColor(255, 0, 0). Passing the
    // number to QColor directly would swap red and blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void addColoured(QListWidget *list, const QString &text, bool red)
{
    // Giving the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(text, list);
    const int colour = red ? Red : White;
    // The colour is kept as data as well as painted, so that measureLines() can later tell red
    // lines from the others.
    item->setData(Qt::UserRole, colour);
    item->setBackground(fromPlatform(colour));
    item->setForeground(colour == 0 ? Qt::white : Qt::black);
}

QFont fixedFont(qreal points)
{
    QFont font(QStringLiteral("Courier New"));
    // The hint and the fixed pitch guide the choice of a substitute when Courier New is not
    // installed, so the columns still line up.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

// The printer's first font whose name begins with "Courier", else the fixed-pitch one the
// system offers.
QFont printFont()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        if (family.startsWith(QLatin1String("Courier")))
            return QFont(family, 12);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    return font;
}

QString printLines(QPrinter &printer, const Measurements::Printout &printout)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer could not be started");
    QFont font = printFont();
    // The height is in pixels at the printer's resolution, the same unit as the font metrics
    // below, which are made for the printer and not the screen.
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = 0;
    auto print = [&](const QString &line, bool bold) {
        font.setBold(bold);
        painter.setFont(font);
        const QFontMetrics metrics(font, &printer);
        // A new page starts when the whole line no longer fits. The test for y > 0 keeps a line
        // taller than the page from pushing out an empty page first.
        if (y + metrics.height() > pageHeight && y > 0) {
            if (!printer.newPage())
                return false;
            y = 0;
        }
        // drawText() expects the baseline, while y is the top of the line, hence the added ascent.
        // Long lines are not wrapped.
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
        return true;
    };
    // The title is bold and followed by a blank line. Once a page change fails, the && chain here
    // and in the loop skips all further lines, so the error is returned without more drawing.
    bool ok = print(printout.title, true) && print(QString(), false);
    for (const QString &line : printout.body)
        ok = ok && print(line, false);
    painter.end();
    return ok ? QString() : QStringLiteral("The printer could not start a new page");
}

} // namespace

frmCheckMeasurements::frmCheckMeasurements(Shell &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("frmCheckMeasurements"));
    setWindowTitle(QStringLiteral("Check Measurements"));
    setModal(false);

    lstHistory = new QListWidget(this);
    lstHistory->setObjectName(QStringLiteral("lstHistory"));
    labTolerance = new QLabel(QStringLiteral("Tolerance:"), this);
    labTolerance->setObjectName(QStringLiteral("labTolerance"));
    txtData = new QLineEdit(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    lstMeasure = new QListWidget(this);
    lstMeasure->setObjectName(QStringLiteral("lstMeasure"));
    lstMeasure->setFont(fixedFont(8.25));
    lstMeasure->setUniformItemSizes(true);
    lstHistory->setUniformItemSizes(true);
    cmdClearHistory = new QPushButton(QStringLiteral("&Clear History"), this);
    cmdClearHistory->setObjectName(QStringLiteral("cmdClearHistory"));
    cmdPrint = new QPushButton(QStringLiteral("&Print Selected"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the text field
    // could then press Clear History.
    cmdClearHistory->setAutoDefault(false);
    cmdPrint->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("History"), this));
    left->addWidget(lstHistory, 1);
    left->addWidget(labTolerance);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Run Data"), this));
    right->addWidget(txtData);
    right->addWidget(new QLabel(QStringLiteral("Mesurements"), this));
    right->addWidget(lstMeasure, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClearHistory);
    buttons->addWidget(cmdPrint);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    const QFontMetrics metrics(lstMeasure->font());
    // Makes room for 48 characters of the list's fixed-pitch font, so this must follow setFont().
    lstMeasure->setMinimumWidth(metrics.horizontalAdvance(QString(48, QLatin1Char('0'))));
    resize(720, 360);

    // Mouse and keyboard both change the current row, so this one signal covers either way of
    // choosing a run.
    connect(lstHistory, &QListWidget::currentRowChanged, this, &frmCheckMeasurements::ShowRun);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCheckMeasurements::cmdPrint_Click);
    connect(cmdClearHistory, &QPushButton::clicked, this, &frmCheckMeasurements::cmdClearHistory_Click);
}

void frmCheckMeasurements::load()
{
    Prompts &prompts = m_shell.prompts();
    // The tolerance comes first because the check is built with it; when there is none, the empty
    // optional is passed on.
    const std::optional<double> tolerance
        = MeasurementExchange(m_shell.link(), m_shell.transferScreens(), prompts).GetTolerance();
    const QString units = modMain::GetUnitsFormat();
    m_check.emplace(Measurements::MeasurementCheck::fromFolder(InstallFolder::path(), sFileName, tolerance));
    labTolerance->setText(m_check->toleranceText(units));
    setWindowTitle(m_check->caption());

    // Clearing and filling the list can change its current row and would call ShowRun() while
    // m_entries and the list do not match. The block lasts until load() returns.
    const QSignalBlocker block(lstHistory);
    lstHistory->clear();
    lstMeasure->clear();
    txtData->clear();
    m_entries.clear();
    // Leaves the lists and m_entries empty, so ShowRun() and selectedPrintout() find no valid row
    // afterwards.
    if (!m_check->historyStatus()) {
        prompts.show(m_check->historyStatus().error());
        return;
    }
    // Problems with single files are reported, but the entries that could be read are still
    // listed.
    for (const QString &problem : m_check->fileProblems())
        prompts.show(problem);
    m_entries = m_check->entries();
    for (const Measurements::RunEntry &entry : std::as_const(m_entries))
        addColoured(lstHistory, entry.text(), entry.red());
    if (m_entries.isEmpty()) {
        prompts.show(QStringLiteral("No runs are recorded in ") + m_check->historyName());
        return;
    }
    lstHistory->setCurrentRow(0);
    // Called directly because the signal of setCurrentRow() is blocked here.
    ShowRun(0);
}

void frmCheckMeasurements::ShowRun(int row)
{
    // The list reports row -1 when it has no current item, and m_check is empty until load() has
    // run.
    if (!m_check || row < 0 || row >= m_entries.size())
        return;
    const Measurements::ShownRun shown = m_check->ShowRun(m_entries.at(row).label, modMain::GetUnitsFormat());
    lstMeasure->clear();
    for (const Measurements::ListLine &line : shown.lines)
        addColoured(lstMeasure, line.text, line.red);
    txtData->setText(shown.data);
}

QList<Measurements::ListLine> frmCheckMeasurements::measureLines() const
{
    QList<Measurements::ListLine> lines;
    for (int i = 0; i < lstMeasure->count(); ++i) {
        const QListWidgetItem *item = lstMeasure->item(i);
        // Rebuilds the lines from the list items, red again where addColoured() stored Red.
        lines << Measurements::ListLine { item->text(), item->data(Qt::UserRole).toInt() == Red };
    }
    return lines;
}

std::optional<Measurements::Printout> frmCheckMeasurements::selectedPrintout() const
{
    const int row = lstHistory->currentRow();
    if (!m_check || row < 0 || row >= m_entries.size())
        return std::nullopt;
    // The run data is read from the text field, which can be edited, so changes typed there reach
    // the printout.
    return m_check->printout(m_entries.at(row), txtData->text(), measureLines());
}

bool frmCheckMeasurements::printTo(QPrinter &printer)
{
    const std::optional<Measurements::Printout> printout = selectedPrintout();
    if (!printout) {
        m_shell.prompts().show(QStringLiteral("No run is selected."));
        return false;
    }
    // An empty string means success; any other text is the message for the operator.
    const QString error = printLines(printer, *printout);
    if (!error.isEmpty())
        m_shell.prompts().show(error);
    return error.isEmpty();
}

void frmCheckMeasurements::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // Nothing is printed when the choice returns false. The result of printTo() is not needed, as
    // it reports its own failures.
    if (PrintChoice::choose(printer, this, QStringLiteral("Measurements")))
        printTo(printer);
}

void frmCheckMeasurements::cmdClearHistory_Click()
{
    // No, or a controller that kept its history, leaves the window showing it.
    if (MeasurementExchange(m_shell.link(), m_shell.transferScreens(), m_shell.prompts()).clearHistory(sFileName))
        close();
}
