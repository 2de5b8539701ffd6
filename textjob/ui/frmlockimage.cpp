/*
 * Edits the binding of one background picture, with its position and size, to one job. The
 * constructor fills the boxes from the job's entry in the LockImageList, or from the general
 * background settings when the job has none. Choosing a picture loads the placement known for it,
 * and Import copies a picture into the installation folder and refreshes the choices. OK and
 * Unlock both end in finish, which hands the entry to the list and closes the dialog once the list
 * reports success; nothing is stored before that.
 */
#include "textjob/ui/frmlockimage.h"

#include "core/filefilter.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/typednumber.h"
#include "core/wholefile.h"
#include "textjob/lockimagelist.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace SK = SettingKeys;

QString lockSetting(const char *key, const char *fallback)
{
    return modMain::ReadSetting(
        QString::fromLatin1(SK::Settings), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

} // namespace

frmLockImage::frmLockImage(LockImageList &list, Prompts &prompts, const QString &job, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_list(list)
    , m_prompts(prompts)
    , m_job(job)
{
    setObjectName(QStringLiteral("frmLockImage"));
    setWindowTitle(QStringLiteral("Lock Image to Job"));
    auto *grid = new QGridLayout(this);
    Label8 = new QLabel(QStringLiteral("Background Image"), this);
    cmbBackground = new QComboBox(this);
    cmbBackground->setObjectName(QStringLiteral("cmbBackground"));
    cmbBackground->setEditable(true);
    // Typed text stays in the edit field and is not added as an item, so the drop-down keeps
    // showing the files found in the folder.
    cmbBackground->setInsertPolicy(QComboBox::NoInsert);
    cmbBackground->setMinimumWidth(220);
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(cmbBackground, 0, 1);
    grid->addWidget(cmdImport, 0, 2);
    // Pointers to the member pointers let one loop create the four label and field pairs and
    // assign them to the members. The three arrays must keep the same order, since index i picks
    // the label, the field and its object name for grid row i + 1.
    QLabel **labels[4] = { &labImageX, &labImageY, &labImageWidth, &labImageHeight };
    QLineEdit **fields[4] = { &txtImageX, &txtImageY, &txtImageWidth, &txtImageHeight };
    const char *names[4] = { "txtImageX", "txtImageY", "txtImageWidth", "txtImageHeight" };
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(this);
        *fields[i] = new QLineEdit(this);
        (*fields[i])->setObjectName(QString::fromLatin1(names[i]));
        grid->addWidget(*labels[i], i + 1, 0);
        grid->addWidget(*fields[i], i + 1, 1);
    }
    auto *buttons = new QHBoxLayout;
    cmdUnlock = new QPushButton(QStringLiteral("&Unlock"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdUnlock->setObjectName(QStringLiteral("cmdUnlock"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdUnlock);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // The activated signal comes from the user's choice, not from setEditText. The values filled
    // in below are therefore not overwritten by LoadImagePlacement.
    connect(cmbBackground, &QComboBox::activated, this, [this] { LoadImagePlacement(); });
    connect(cmdImport, &QPushButton::clicked, this, &frmLockImage::cmdImport_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLockImage::cmdOk_Click);
    connect(cmdUnlock, &QPushButton::clicked, this, &frmLockImage::cmdUnlock_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    FillImageList();
    LockImageEntry e;
    e.job = m_job;
    // The entry goes in with just the job's name set; when the job is found, the picture and
    // placement are read back from the same entry.
    if (m_list.FindLockedImage(e)) {
        cmbBackground->setEditText(e.image);
        txtImageX->setText(Numbers::general(e.x));
        txtImageY->setText(Numbers::general(e.y));
        txtImageWidth->setText(Numbers::general(e.width));
        txtImageHeight->setText(Numbers::general(e.height));
    } else {
        cmbBackground->setEditText(lockSetting(SK::BackgroundImage, ""));
        txtImageX->setText(lockSetting(SK::BackgroundImageX, "0"));
        txtImageY->setText(lockSetting(SK::BackgroundImageY, "0"));
        txtImageWidth->setText(lockSetting(SK::BackgroundImageWidth, "2"));
        txtImageHeight->setText(lockSetting(SK::BackgroundImageHeight, "2"));
    }
    SetUnitCaptions();
    // The size is fixed last because the hint depends on the caption texts, which include the
    // unit.
    setFixedSize(sizeHint());
}

// Rebuilds the choices from the picture files in the installation folder, sorted without regard to
// case. Clearing and refilling the box changes its edit text, so the text is saved first and put
// back at the end, even if it names no listed file. The blank first item lets the operator choose
// no picture.
void frmLockImage::FillImageList()
{
    const QString typed = cmbBackground->currentText();
    QStringList names = QDir(InstallFolder::path()).entryList(FileFilter::picturePatterns(), QDir::Files);
    names.sort(Qt::CaseInsensitive);
    cmbBackground->clear();
    cmbBackground->addItem(QString());
    cmbBackground->addItems(names);
    cmbBackground->setEditText(typed);
}

// The unit appears in the captions only; the numbers in the boxes are not converted here.
void frmLockImage::SetUnitCaptions()
{
    const QString u = lockSetting(SK::Units, "in");
    labImageX->setText(QStringLiteral("Image X pos (%1)").arg(u));
    labImageY->setText(QStringLiteral("Image Y pos (%1)").arg(u));
    labImageWidth->setText(QStringLiteral("Image Width (%1)").arg(u));
    labImageHeight->setText(QStringLiteral("Image Height (%1)").arg(u));
}

void frmLockImage::LoadImagePlacement()
{
    const QString picture = cmbBackground->currentText();
    // The blank item leaves the placement boxes as they are.
    if (picture.isEmpty())
        return;
    const QStringList p = LockImageFile::placementOf(picture);
    // value() gives an empty string for an index past the end, so a shorter list is no error: with
    // two entries, X and Y are filled and the width and height boxes become empty.
    txtImageX->setText(p.value(0));
    txtImageY->setText(p.value(1));
    txtImageWidth->setText(p.value(2));
    txtImageHeight->setText(p.value(3));
}

void frmLockImage::cmdImport_Click()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Open File");
    request.filter = FileFilter::pictureFilter(QStringLiteral("Image Files"));
    request.owner = this;
    const QString chosen = m_prompts.openFile(request);
    if (chosen.isEmpty())
        return;
    const QString name = modMain::FileNamePart(chosen);
    const QString target = QDir(InstallFolder::path()).filePath(name);
    // Canonical paths resolve links and relative parts, so a picture picked from the installation
    // folder itself is recognised and not written onto itself. A target that does not exist yet
    // has an empty canonical path, which differs from the chosen file's, and the copy goes ahead.
    if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        const Result<QByteArray> bytes = ReadWholeFile(chosen);
        // A read error is turned into a failed Status, so one branch reports both reading and
        // writing. After a failure the choices and the edit text stay unchanged.
        const Status written = bytes ? WriteWholeFile(target, *bytes) : Status::failure(bytes.error());
        if (!written) {
            m_prompts.message(written.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return;
        }
    }
    FillImageList();
    // The refill restores the earlier text, so the imported name is set after it. This does not
    // emit activated, and the placement boxes keep their numbers.
    cmbBackground->setEditText(name);
}

// Shared end of OK and Unlock. For an unlock the entry carries just the job's name and the boxes
// are not read, so a bad number in one of them does not prevent it.
void frmLockImage::finish(bool remove)
{
    LockImageEntry e;
    e.job = m_job;
    if (!remove) {
        e.image = cmbBackground->currentText();
        // Each box must hold a number: the list would keep 0 for any other text.
        const struct
        {
            QLineEdit *box;
            const char *field;
            float *value;
        } boxes[] = { { txtImageX, "Image X pos", &e.x }, { txtImageY, "Image Y pos", &e.y },
            { txtImageWidth, "Image Width", &e.width }, { txtImageHeight, "Image Height", &e.height } };
        // Each row ties a box to the entry's field it fills. The first box that fails is reported
        // under its name, focused and selected, and the method returns before the list is touched,
        // so a partly filled entry is never stored.
        for (const auto &b : boxes) {
            const Result<float> typed = TypedNumber::value(QLatin1String(b.field), b.box->text(), false);
            if (!typed) {
                m_prompts.message(typed.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
                b.box->setFocus(Qt::OtherFocusReason);
                b.box->selectAll();
                return;
            }
            *b.value = *typed;
        }
    }
    // If the update fails, the dialog stays open with the typed values, so the operator can try
    // again or cancel.
    const Status stored = m_list.UpdateLockedImage(e, remove);
    if (!stored) {
        m_prompts.message(QStringLiteral("LockImages.txt was not changed: ") + stored.error(), Prompts::Buttons::Ok,
            Prompts::Icon::Warning);
        return;
    }
    accept();
}

void frmLockImage::cmdOk_Click()
{
    finish(false);
}

void frmLockImage::cmdUnlock_Click()
{
    finish(true);
}
