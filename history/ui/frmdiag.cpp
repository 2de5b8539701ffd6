/*
 * Collects a problem report and the controller files that go with it into one folder and hands the
 * result to the mail program. A file is first chosen from a fresh controller listing, filtered to
 * the names DiagPackage accepts. Sending then works in a fixed order: empty the folder, write
 * problem.txt, fetch the controller files beside it, and build the mail from that folder. A report
 * that cannot be made or written stops the sending with the dialog still open. The picker is held
 * once for the whole program, so replacing it affects every dialog.
 */
#include "history/ui/frmdiag.h"

#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/transfers.h"
#include "core/ui/frmuploadfiles.h"
#include "core/ui/shell.h"
#include "core/wholefile.h"
#include "history/diagpackage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the replacement picker in a function-local static, which is built on first use and so is
// ready however early setFilePicker() is called. It starts as an empty std::function, which tests
// as false and makes pickFiles() use listPicker().
frmDiag::FilePicker &installedPicker()
{
    static frmDiag::FilePicker picker;
    return picker;
}

// The controller file picker over the latest listing, offering only the given names and
// without its display options.
QString listPicker(QWidget *owner, const QStringList &names)
{
    // The picker gets this string by reference, and it is read only after exec() reports Accepted.
    // A cancelled picker gives an empty string, which cmdSelect_Click() takes as no choice.
    QString picked;
    qint16 viewer = 0;
    frmUploadFiles picker(picked, viewer, owner);
    picker.removeEntries([&names](const QString &name) { return names.contains(name); });
    picker.showViewerOptions(false);
    if (picker.exec() != QDialog::Accepted)
        return QString();
    return picked;
}

} // namespace

// Builds the whole form in code. The child widgets belong to the dialog, so the public pointers to
// them are valid only while the dialog lives.
frmDiag::frmDiag(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("frmDiag"));
    setWindowTitle(QStringLiteral("Send Diagnostics Info To Halvoren"));
    // Closing also deletes the dialog, so it must be created with new and no pointer to it may be
    // used once it has closed. This covers the Cancel button as well as the close() that ends
    // cmdSend_Click().
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *intro
        = new QLabel(QStringLiteral("This function will allow you to send diagnostics information to Torvane"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    // Gives each line edit its member's name as object name, so that it can be found by name among
    // the dialog's children.
    auto line = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    txtCompanyName = line("txtCompanyName");
    txtName = line("txtName");
    txtPhone = line("txtPhone");
    txtProblem = new QPlainTextEdit(this);
    txtProblem->setObjectName(QStringLiteral("txtProblem"));
    form->addRow(QStringLiteral("Company Name"), txtCompanyName);
    form->addRow(QStringLiteral("Your Name"), txtName);
    form->addRow(QStringLiteral("Phone Number"), txtPhone);
    form->addRow(QStringLiteral("Description of Problem"), txtProblem);
    layout->addLayout(form);

    layout->addWidget(new QLabel(QStringLiteral("Select the file that you are having a problem with:"), this));
    auto *fileRow = new QHBoxLayout;
    cmdSelect = new QPushButton(QStringLiteral("&Select File"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    txtFile = line("txtFile");
    // The operator cannot type here, so the name comes from the picker through setText(), which a
    // read-only box still accepts.
    txtFile->setReadOnly(true);
    txtFile->setStyleSheet(QStringLiteral("background-color: #d4d0c8;"));
    fileRow->addWidget(cmdSelect);
    fileRow->addWidget(txtFile, 1);
    layout->addLayout(fileRow);

    auto *buttons = new QHBoxLayout;
    // A doubled ampersand shows as one; the single one before U marks the shortcut key.
    cmdSend = new QPushButton(QStringLiteral("&Upload && Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // Takes the larger of hint and minimum for width and height separately: a hint of 430 by 450
    // gives 460 by 450.
    setFixedSize(sizeHint().expandedTo(QSize(460, 420)));
}

frmDiag::~frmDiag() = default;

// Passing an empty function brings the built-in picker back.
void frmDiag::setFilePicker(FilePicker picker)
{
    installedPicker() = std::move(picker);
}

QString frmDiag::pickFiles(QWidget *owner, const QStringList &names)
{
    return installedPicker() ? installedPicker()(owner, names) : listPicker(owner, names);
}

// Fetches a new listing each time, so the names offered are those the controller reports now.
void frmDiag::cmdSelect_Click()
{
    TransferScreens &screens = m_shell.transferScreens();
    screens.showWait(QStringLiteral("Uploading files from machine"));
    const QString listing = ControllerLink::ControllerFileList();
    const bool listed = m_shell.link().UploadFile(QStringLiteral("ZX9100FILES *.*"), listing);
    // Closed before the result is tested, so the wait window goes away after a failed listing too.
    screens.closeWait();
    if (!listed)
        return;
    QStringList names;
    for (const QString &name : DiagPackage::readListing(listing))
        if (DiagPackage::isPickable(name))
            names << name;
    // When the picker is cancelled, the file chosen earlier stays in the box.
    const QString picked = pickFiles(this, names);
    if (!picked.isEmpty())
        txtFile->setText(picked);
}

// Both early returns leave the entries in place for another try, while a mail that fails ends with
// a message and then closes the dialog like a sent one.
void frmDiag::cmdSend_Click()
{
    const QString folder = DiagPackage::folder();
    // Done before anything is written, so files of an earlier package cannot end up in this one.
    DiagPackage::emptyFolder(folder);
    // The replaced text goes back into the boxes, so the report and the mail subject, which both
    // read them, show the same names.
    txtCompanyName->setText(DiagPackage::orUnknown(txtCompanyName->text()));
    txtName->setText(DiagPackage::orUnknown(txtName->text()));

    const Result<QByteArray> report = DiagPackage::problemReport(
        txtCompanyName->text(), txtName->text(), txtPhone->text(), txtFile->text(), txtProblem->toPlainText());
    if (!report) {
        m_shell.prompts().message(QStringLiteral("Send-") + report.error());
        return;
    }
    // The file name is appended directly, so folder has to end with a separator.
    const Status written = WriteWholeFile(folder + QStringLiteral("problem.txt"), *report);
    if (!written) {
        m_shell.prompts().message(QStringLiteral("Send-") + written.error());
        return;
    }

    {
        // The block ends the fetcher's life before the mail is made. Its two callbacks refer to
        // the shell's transfer screens, which must outlive it.
        DiagPackage::Fetcher fetcher(m_shell.link());
        TransferScreens &screens = m_shell.transferScreens();
        fetcher.showWait = [&screens](const QString &action) { screens.showWait(action); };
        fetcher.closeWait = [&screens] { screens.closeWait(); };
        fetcher.UploadDiagFiles(folder, txtFile->text());
    }

    const QString address = modMain::ReadSetting(
        QString::fromLatin1(SettingKeys::Settings), QString::fromLatin1(SettingKeys::SupportAddress), QString());
    const QString subject = DiagPackage::subject(txtName->text(), txtCompanyName->text());
    if (!DiagPackage::sendMail(subject, txtProblem->toPlainText(), DiagPackage::packageFiles(folder), address))
        m_shell.prompts().message(DiagPackage::fallbackMessage(folder, address));
    close();
}
