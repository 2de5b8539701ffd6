/*
 * Shows one SecurityRecord, held by m_editor, in a window of check boxes, a list and text fields.
 * showRecord() copies the record into the controls, and takeControls() copies the controls back as
 * soon as one of them changes. The m_showing flag keeps the first from setting off the second. The
 * Upload, Download, Load and Save handlers hold m_guard while they run, leave the work to the
 * editor and then show the record again.
 */
#include "setup/ui/frmsecurity.h"

#include "core/twips.h"
#include "core/ui/machinefilebuttons.h"
#include "core/ui/shell.h"
#include "setup/ui/formtext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using SetupForms::checkNumber;
using SetupForms::checkState;
using SetupForms::S;

namespace {

// The keypad keys in mask order: the caption of each box and the key it stands for.
const char *const KeyCaptions[16] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "", "", "", "", "", "" };
const char *const KeyNames[16] = { "SCROLL ▲", "SCROLL ▼", "GO TO ORIGIN", "HOME", "◀", "▶", "▲", "▼", "START", "STOP",
    "ENTER", "ESC", "F1", "F2", "UP", "DN" };

} // namespace

frmSecurity::frmSecurity(Shell &shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(shell.prompts(), shell.link(), shell.transferScreens())
{
    setObjectName(S("frmSecurity"));
    setAttribute(Qt::WA_DeleteOnClose);
    const int dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return Twips::toPixels(twips, dpi); };

    auto *keypad = new QGroupBox(S("Keypad"), this);
    auto *keys = new QGridLayout(keypad);
    QFont big = font();
    big.setPointSizeF(13.5);
    for (int k = 0; k < 16; ++k) {
        auto *name = new QLabel(S(KeyNames[k]), keypad);
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Raised);
        name->setAlignment(Qt::AlignCenter);
        auto *box = new QCheckBox(S(KeyCaptions[k]), keypad);
        box->setObjectName(QStringLiteral("chkKeypad(%1)").arg(k));
        box->setLayoutDirection(Qt::RightToLeft); // the caption on the left of its box
        box->setFont(big);
        connect(box, &QCheckBox::toggled, this, [this] { takeControls(); });
        chkKeypad << box;
        // Keys 0 to 7 fill the left pair of columns and 8 to 15 the right pair. Key 10 (ENTER)
        // goes to row 10 % 8 = 2, with its name in column 2 and its box in column 3.
        const int column = k < 8 ? 0 : 2;
        keys->addWidget(name, k % 8, column);
        keys->addWidget(box, k % 8, column + 1);
    }

    auto *menu = new QGroupBox(S("Menu"), this);
    auto *menuLayout = new QVBoxLayout(menu);
    List1 = new QListWidget(menu);
    List1->setObjectName(S("List1"));
    for (const QString &f : SecurityFile::functionNames()) {
        // An item's row is its index in FunctionAllowed, so the list must keep the order of
        // functionNames() and stay unsorted.
        auto *item = new QListWidgetItem(f, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Connected after the fill: checking the items emits itemChanged, and takeControls() would
    // then read text boxes that do not exist yet.
    connect(List1, &QListWidget::itemChanged, this, [this] { takeControls(); });
    menuLayout->addWidget(List1);

    // The box starts as a child of the window and moves into its group when it is added to that
    // group's layout.
    const auto text = [this](const char *name, int length) {
        auto *t = new QLineEdit(this);
        t->setObjectName(S(name));
        t->setMaxLength(length);
        connect(t, &QLineEdit::textChanged, this, [this] { takeControls(); });
        return t;
    };
    auto *password = new QGroupBox(S("Password"), this);
    auto *passwordLayout = new QVBoxLayout(password);
    txtPassword = text("txtPassword", SecurityRecord::PasswordLength);
    txtPassword->setEchoMode(QLineEdit::Password);
    passwordLayout->addWidget(txtPassword);

    auto *start = new QGroupBox(S("Start Options"), this);
    auto *startLayout = new QFormLayout(start);
    chkEnableStart = new QCheckBox(S("Enable Start Job"), start);
    chkEnableStart->setObjectName(S("chkEnableStart"));
    // stateChanged and not toggled, because a step between partly checked and checked leaves
    // isChecked() true and emits no toggled.
    connect(chkEnableStart, &QCheckBox::stateChanged, this, [this] { takeControls(); });
    txtJobName = text("txtJobName", SecurityRecord::NameLength);
    txtFixtureName = text("txtFixtureName", SecurityRecord::NameLength);
    startLayout->addRow(chkEnableStart);
    startLayout->addRow(S("Job Name"), txtJobName);
    startLayout->addRow(S("Fixture Name"), txtFixtureName);

    auto *filters = new QGroupBox(S("Filters"), this);
    auto *filterLayout = new QFormLayout(filters);
    txtJobFilter = text("txtJobFilter", SecurityRecord::NameLength);
    txtFixtureFilter = text("txtFixtureFilter", SecurityRecord::NameLength);
    filterLayout->addRow(S("Job Filter"), txtJobFilter);
    filterLayout->addRow(S("Fixture Filter"), txtFixtureFilter);

    auto *buttons = new QVBoxLayout;
    const MachineFileButtons files(ConfigKinds::security(), this);
    for (QPushButton *b : { files.cmdDownload, files.cmdUpload, files.cmdLoad, files.cmdSaveAs, files.cmdCancel })
        buttons->addWidget(b);
    connect(files.cmdDownload, &QPushButton::clicked, this, &frmSecurity::cmdDownload_Click);
    connect(files.cmdUpload, &QPushButton::clicked, this, &frmSecurity::cmdUpload_Click);
    connect(files.cmdLoad, &QPushButton::clicked, this, &frmSecurity::cmdLoad_Click);
    connect(files.cmdSaveAs, &QPushButton::clicked, this, &frmSecurity::cmdSaveAs_Click);
    connect(files.cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    m_saveGuard = new SaveGuard(this, shell.prompts(), m_editor.document(), [this] { return cmdSaveAs_Click(); });
    buttons->addStretch(1);

    auto *right = new QGridLayout;
    right->addWidget(menu, 0, 0, 1, 2);
    right->addWidget(password, 1, 0);
    right->addWidget(start, 2, 0);
    right->addWidget(filters, 3, 0);
    right->addLayout(buttons, 1, 1, 3, 1);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(keypad);
    outer->addLayout(right, 1);

    // Set once the controls exist, since showRecord() writes to all of them.
    m_editor.setChanged([this] { showRecord(); });
    showRecord();
    setFixedSize(px(9570), px(7575));
}

// Asks no save question, unlike cmdUpload_Click(), so it belongs before the user's first edit.
void frmSecurity::load()
{
    const auto running = m_guard.run();
    m_editor.Upload(true);
    showRecord();
}

// The setters below emit change signals. Without m_showing, the first key box to flip would run
// takeControls() and write the old password, still in its box, over the new one in the record.
void frmSecurity::showRecord()
{
    m_showing = true;
    const SecurityRecord &r = m_editor.record();
    setWindowTitle(m_editor.caption());
    // The AlwaysKey box is checked whatever the record says and cannot be cleared, so the next
    // takeControls() writes true for it.
    for (int k = 0; k < SecurityRecord::Keys; ++k)
        chkKeypad[k]->setChecked(r.KeyAllowed[k] || k == SecurityRecord::AlwaysKey);
    chkKeypad[SecurityRecord::AlwaysKey]->setEnabled(false);
    for (int f = 0; f < SecurityRecord::Functions; ++f)
        List1->item(f)->setCheckState(r.FunctionAllowed[f] ? Qt::Checked : Qt::Unchecked);
    txtPassword->setText(r.Password);
    // The third state is offered only while the record holds 2. Setting the flag on each fill
    // turns it off again when a record with another value follows.
    chkEnableStart->setTristate(r.EnableStart == 2);
    chkEnableStart->setCheckState(checkState(r.EnableStart));
    txtJobName->setText(r.JobName);
    txtFixtureName->setText(r.FixtureName);
    txtJobFilter->setText(r.JobFilter);
    txtFixtureFilter->setText(r.FixtureFilter);
    m_showing = false;
}

// Reads all the controls on each change, so one handler serves them all and the record matches the
// window afterwards.
void frmSecurity::takeControls()
{
    if (m_showing)
        return;
    m_editor.edit([this](SecurityRecord &r) {
        for (int k = 0; k < SecurityRecord::Keys; ++k)
            r.KeyAllowed[k] = chkKeypad[k]->isChecked();
        for (int f = 0; f < SecurityRecord::Functions; ++f)
            r.FunctionAllowed[f] = List1->item(f)->checkState() == Qt::Checked;
        r.Password = txtPassword->text();
        r.EnableStart = checkNumber(chkEnableStart->checkState());
        r.JobName = txtJobName->text();
        r.FixtureName = txtFixtureName->text();
        r.JobFilter = txtJobFilter->text();
        r.FixtureFilter = txtFixtureFilter->text();
    });
}

void frmSecurity::cmdUpload_Click()
{
    // Held to the end of the function, so both the save question and the transfer fall under the
    // guard.
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Upload();
    showRecord();
}

void frmSecurity::cmdDownload_Click()
{
    const auto running = m_guard.run();
    m_editor.Download();
    showRecord();
}

void frmSecurity::cmdLoad_Click()
{
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Open();
    showRecord();
}

// The result is taken from the save alone. The record is shown again after a failed save too,
// which also brings the title up to date with the editor's caption.
bool frmSecurity::cmdSaveAs_Click()
{
    const auto running = m_guard.run();
    const bool saved = m_editor.Save().ok();
    showRecord();
    return saved;
}
