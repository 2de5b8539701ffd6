/*
 * The window that shows the detailed history and saves, prints, copies or deletes it. load() reads
 * the file named by filename into txtHistory, so filename has to be set before the call. From then
 * on the text box is the source: saving, printing and copying take its current text, including
 * whatever the operator has typed there, and convert it through the History functions. Deleting
 * acts on the controller's file alone and leaves the text in the window.
 */
#include "history/ui/frmdetail.h"

#include "core/filedialogs.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/text8.h"
#include "core/transfers.h"
#include "core/ui/printchoice.h"
#include "core/ui/shell.h"
#include "core/wholefile.h"
#include "history/history.h"
#include "history/ui/frmhistory.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>

FrmDetail::FrmDetail(Shell &shell, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FrmDetail"));
    setWindowTitle(QStringLiteral("Detailed History"));
    // Closing destroys the window, so it has to be created with new, and a pointer to it must not
    // be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label and the text box need the same font, or the heads would not stand over their
    // columns.
    Label1->setFont(HistoryPrint::historyFont());
    Label1->setText(History::detailHeaderLine());
    layout->addWidget(Label1);

    txtHistory = new QPlainTextEdit(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setFont(HistoryPrint::historyFont());
    // A wrapped line would break the columns, so long lines scroll sideways.
    txtHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtHistory, 1);
    // The header line stands over the columns of the text, which starts inside the box's
    // frame and document margin.
    Label1->setContentsMargins(txtHistory->frameWidth() + int(txtHistory->document()->documentMargin()), 0, 0, 0);

    auto *buttons = new QGridLayout;
    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdSaveAsText = button(QStringLiteral("Save As &Text"), "cmdSaveAsText");
    cmdSaveAsCSV = button(QStringLiteral("Save As &CSV"), "cmdSaveAsCSV");
    cmdDelete = button(QStringLiteral("&Delete from Machine"), "cmdDelete");
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint");
    cmdCopy = button(QStringLiteral("Copy to Clip&board"), "cmdCopy");
    cmdClose = button(QStringLiteral("&Close"), "cmdClose");
    // The order of this list is the order of the buttons from left to right, all in row 0 of the
    // grid.
    const QList<QPushButton *> all { cmdSaveAsText, cmdSaveAsCSV, cmdDelete, cmdPrint, cmdCopy, cmdClose };
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all.at(i), 0, i);
    layout->addLayout(buttons);

    // Passing this as the context ends the connection when the window is destroyed.
    connect(cmdSaveAsText, &QPushButton::clicked, this, [this] { cmdSaveAsText_Click(); });
    connect(cmdSaveAsCSV, &QPushButton::clicked, this, [this] { cmdSaveAsCSV_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 420);
}

FrmDetail::~FrmDetail() = default;

void FrmDetail::load()
{
    m_header = History::detailHeaderText();
    Label1->setText(History::detailHeaderLine());
    // A file that cannot be read gives a message, and the text box keeps what it held before.
    const Result<QString> text = History::detailViewText(filename);
    if (!text) {
        m_shell.prompts().message(text.error());
        return;
    }
    txtHistory->setPlainText(*text);
}

namespace {

// Asks for a file and writes the form of the history there, whole or not at all.
void saveAs(
    Prompts &prompts, const QString &defaultExt, const QString &filter, const std::function<QByteArray()> &bytes)
{
    // The dialog comes first and an empty path means it was cancelled. bytes is a function so that
    // the text is converted only once there is a file to write it to.
    const QString path = modMain::SaveFileDialog(false, QString(), defaultExt, filter, false);
    if (path.isEmpty())
        return;
    const Status written = WriteWholeFile(path, bytes());
    if (!written)
        prompts.message(written.error());
}

} // namespace

void FrmDetail::cmdSaveAsText_Click()
{
    // The lambda reads the text box when saveAs() calls it, after the dialog has closed. It
    // captures this, which is fine because saveAs() does not keep it beyond the call.
    saveAs(m_shell.prompts(), QStringLiteral("txt"), QStringLiteral("Text Files|*.txt|All Files|*.*"),
        [this] { return History::detailText(txtHistory->toPlainText()); });
}

void FrmDetail::cmdSaveAsCSV_Click()
{
    // The CSV form stops at the first empty line of the text box, so an empty line typed there
    // cuts the file short, unlike in Save As Text.
    saveAs(m_shell.prompts(), QStringLiteral("csv"), QStringLiteral("CSV Files|*.CSV|All Files|*.*"),
        [this] { return History::detailCsv(txtHistory->toPlainText()); });
}

void FrmDetail::cmdDelete_Click()
{
    TransferScreens &screens = m_shell.transferScreens();
    screens.showWait(QStringLiteral("Deleting DETAIL.TXT"));
    const bool deleted = History::deleteDetail(m_shell.link());
    // The wait window is closed whether or not the deletion worked, and before the message
    // appears.
    screens.closeWait();
    // A failed deletion has been reported by the link; claiming success would mislead.
    if (deleted)
        m_shell.prompts().message(QStringLiteral("Delete Complete"));
}

bool FrmDetail::printTo(QPrinter &printer)
{
    // Printing is kept apart from choosing the printer, so it also works with a printer that was
    // set up elsewhere. The result tells whether printOrTell() succeeded.
    return HistoryPrint::printOrTell(printer, History::detailPrintLines(txtHistory->toPlainText()));
}

void FrmDetail::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // Nothing is printed when the choice is cancelled. The printer is handed to choose() first so
    // that the settings made there apply to the printout.
    if (PrintChoice::choose(printer, this, QStringLiteral("History")))
        printTo(printer);
}

void FrmDetail::cmdCopy_Click()
{
    // The copy starts with the header line, which is not part of the text box, so the pasted
    // columns keep their heads.
    HistoryPrint::copyToClipboard(History::detailCopyText(txtHistory->toPlainText()));
}
