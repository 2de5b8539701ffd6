/*
 * Shows the controller's history in a fixed-pitch window and provides the printing and clipboard
 * helpers that go with it. The menu functions fetch the data first, give the window its file name,
 * and then call load(), which depends on that name. Printing and copying start from the text in
 * the box rather than from the file, and the History functions turn that text into lines or
 * clipboard text. Print errors travel as strings, where an empty one means success.
 */
#include "history/ui/frmhistory.h"
#include "core/textfile.h"
#include "core/ui/printchoice.h"

#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/ui/shell.h"
#include "history/history.h"
#include "history/ui/frmdetail.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace HistoryPrint {

// The columns line up only when all characters are equally wide, so the style hint and fixed pitch
// ask for a similar font where Courier New is not installed.
QFont historyFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(8.25);
    return font;
}

// Draws one list entry per line without wrapping. The page is changed just before a line that
// needs it, so a list that exactly fills a page leaves no blank one behind.
QString printLines(QPrinter &printer, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer could not be started");
    QFont font = historyFont();
    painter.setFont(font);
    // Measured for the printer, not the screen: 8.25 points are 11 pixels at 96 dots per inch but
    // 137.5 at 1200. Screen metrics would put the printed lines on top of each other.
    const QFontMetrics metrics(painter.font(), &printer);
    // At least 1, so y moves on with every line.
    const int lineHeight = qMax(1, metrics.lineSpacing());
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // drawText() takes y as the baseline, so the first line starts one ascent below the top edge.
    int y = metrics.ascent();
    for (const QString &line : lines) {
        // With an ascent of 120, a line height of 150 and a page height of 1000, baselines run
        // 120, 270 and so on to 870. The next would be 1020, so the seventh line opens a new page
        // at 120.
        if (y > pageHeight) {
            if (!printer.newPage()) {
                painter.end();
                return QStringLiteral("The printer could not start a new page");
            }
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    painter.end();
    return QString();
}

QString printOnDefaultPrinter(const QStringList &lines)
{
    QPrinter printer(QPrinter::HighResolution);
    return printLines(printer, lines);
}

// Tells the operator itself, so callers need not report the failure again.
bool printOrTell(QPrinter &printer, const QStringList &lines)
{
    const QString error = printLines(printer, lines);
    if (!error.isEmpty())
        Prompts::current().message(error);
    return error.isEmpty();
}

void copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace HistoryPrint

frmHistory::frmHistory(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));

    auto *layout = new QVBoxLayout(this);
    auto *heads = new QHBoxLayout;
    const QFont font = HistoryPrint::historyFont();
    const QFontMetrics metrics(font);
    // The labels stand over the columns the header line gives: Date 1, Time 10, Job 16,
    // Count 28, Run Time 34.
    const QList<QPair<QString, int>> columns { { QStringLiteral("Date"), 9 }, { QStringLiteral("Time"), 6 },
        { QStringLiteral("Job"), 12 }, { QStringLiteral("Count"), 6 }, { QStringLiteral("Run Time"), 8 } };
    // Without spacing the label widths add up to the column positions: 1 + 9 = 10 for Time, + 6 =
    // 16 for Job, + 12 = 28 for Count and + 6 = 34 for Run Time.
    heads->setSpacing(0);
    heads->setContentsMargins(6, 0, 0, 0);
    for (const auto &[text, width] : columns) {
        auto *label = new QLabel(text, this);
        label->setFont(font);
        // Measures a run of zeros as long as the column; in a fixed-pitch font any other
        // characters would give the same width.
        label->setFixedWidth(metrics.horizontalAdvance(QString(width, QLatin1Char('0'))));
        heads->addWidget(label);
    }
    heads->addStretch();
    layout->addLayout(heads);

    txtHistory = new QPlainTextEdit(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setFont(font);
    txtHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(txtHistory);

    auto *buttons = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCopy = new QPushButton(QStringLiteral("Copy to Clip&board"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // Room for 60 characters plus 60 pixels for what surrounds the text: at 7 pixels a character
    // the window is 480 wide.
    setFixedSize(metrics.horizontalAdvance(QString(60, QLatin1Char('0'))) + 60, 360);
    // Must follow setFixedSize(), because rect() has to have its final size for the centring to be
    // right.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// On an error the box keeps what it held, and the caller is not told, so mnuViewHistory_Click()
// still opens the window.
void frmHistory::load()
{
    const Result<QString> text = History::historyViewText(filename);
    if (!text) {
        Prompts::current().message(text.error());
        return;
    }
    txtHistory->setPlainText(*text);
}

bool frmHistory::printTo(QPrinter &printer)
{
    return HistoryPrint::printOrTell(printer, History::historyPrintLines(txtHistory->toPlainText()));
}

// Nothing is printed when the print choice returns false.
void frmHistory::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (PrintChoice::choose(printer, this, QStringLiteral("History")))
        printTo(printer);
}

void frmHistory::cmdCopy_Click()
{
    HistoryPrint::copyToClipboard(History::historyCopyText(txtHistory->toPlainText()));
}

void mnuViewHistory_Click(Shell &shell)
{
    if (!History::fetchHistory(shell.link()))
        return;
    // Lives on the stack and is gone when exec() returns, so this window must not be given
    // Qt::WA_DeleteOnClose.
    frmHistory window(shell.mainWidget());
    window.filename = History::historyPath();
    window.load();
    window.exec();
}

// Only a finished fetch goes on to a window. Failed returns without a message from here, while
// NotAvailable explains itself.
FrmDetail *mnuViewDetailedHistory_Click(Shell &shell)
{
    switch (History::fetchDetail(shell.link())) {
    case History::DetailFetch::Failed:
        return nullptr;
    case History::DetailFetch::NotAvailable:
        shell.prompts().message(History::noDetailMessage());
        return nullptr;
    case History::DetailFetch::Fetched:
        break;
    }
    // Created with new because it stays open after this function returns; the main widget is its
    // parent, so the caller must not delete it.
    auto *window = new FrmDetail(shell, shell.mainWidget());
    window->filename = History::detailPath();
    window->load();
    window->show();
    return window;
}
