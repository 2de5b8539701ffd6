/*
 * Edits the program's options through a list of controls that runs parallel to the table
 * Options::fields(): entry i of m_controls shows and reads field i. The constructor builds the
 * controls from that table, keeps named pointers to those that need their own handling, and then
 * loads the stored values. Saving collects the texts in table order, has Options check and write
 * them, and emits applied() when that succeeded. The network machine list stands outside the
 * table, and adding or deleting a machine goes to Options at once, without waiting for OK or
 * Apply.
 */
#include "mainwindow/ui/frmoptions.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/ui/fieldwidgets.h"
#include "mainwindow/options.h"
#include "mainwindow/ui/frmaddmachine.h"
#include "remote/remotemachines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the one image sizer that all option dialogs share. It is created on first use and stays
// empty until setImageSizer fills it, which cmdImport_Click tests for.
frmOptions::ImageSizer &installedSizer()
{
    static frmOptions::ImageSizer sizer;
    return sizer;
}

} // namespace

// The sizer is looked up at each press of Import, so a new one also takes effect in a dialog that
// is already open.
void frmOptions::setImageSizer(ImageSizer sizer)
{
    installedSizer() = std::move(sizer);
}

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));

    auto *layout = new QVBoxLayout(this);
    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    picOptions0 = new QWidget(tbsOptions);
    picOptions0->setObjectName(QStringLiteral("picOptions0"));
    tbsOptions->addTab(picOptions0, QStringLiteral("Options"));
    layout->addWidget(tbsOptions);

    auto *grid = new QGridLayout(picOptions0);
    // Has to run before the connections and LoadOptions below: it creates cmdImport, cmdAdd,
    // cmdDelete and cmbBackground and fills m_controls.
    buildRows(grid, layout);

    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Enter in a field must not press one of these buttons, so none of them may become the default
    // by itself.
    for (QPushButton *b : { cmdOK, cmdCancel, cmdApply })
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    // The activated signal comes only from a choice by the operator. Texts set by LoadOptions or
    // cmdImport_Click therefore do not replace the image position and size with those of the
    // picture.
    connect(cmbBackground, &QComboBox::activated, this, [this] { LoadImagePlacement(); });

    LoadOptions();
    SetUnitCaptions();
}

void frmOptions::buildRows(QGridLayout *grid, QVBoxLayout *below)
{
    // Where each option's control stands: the caption left of it (a length's caption carries
    // the unit, filled in by SetUnitCaptions), a swatch right of its caption, a frame or a
    // check box alone, or below the page.
    enum How { Length, Captioned, Swatch, Alone, Below };
    // One row of the layout. Length, Captioned and Swatch take two grid columns, the caption in
    // column and the control in the next one; Below ignores row and column.
    struct Place
    {
        // Must be the control name of a field in Options::fields(), since its index there picks
        // the widget out of m_controls.
        const char *control;
        int row;
        int column;
        How how;
        // Used by Alone only. The port frame's 6 covers rows 0 to 5, so the check boxes under it
        // start in row 6.
        int rowSpan = 1;
    };
    // The lengths in the order of Options::unitCaptions().
    static const Place places[] = {
        { "txtEditorLeft", 0, 0, Length },
        { "txtEditorTop", 1, 0, Length },
        { "txtEditorWidth", 2, 0, Length },
        { "txtEditorHeight", 3, 0, Length },
        { "txtGridSpacing", 4, 0, Length },
        { "txtImageX", 7, 0, Length },
        { "txtImageY", 8, 0, Length },
        { "txtImageWidth", 9, 0, Length },
        { "txtImageHeight", 10, 0, Length },
        { "txtReflen", 11, 0, Length },
        { "txtLineWidth", 5, 0, Captioned },
        { "cmbBackground", 6, 0, Captioned },
        { "picColor0", 0, 2, Swatch },
        { "picColor1", 1, 2, Swatch },
        { "picColor2", 2, 2, Swatch },
        { "picColor3", 3, 2, Swatch },
        { "picColor4", 4, 2, Swatch },
        { "picColor5", 5, 2, Swatch },
        { "cmbFixture", 6, 2, Captioned },
        { "txtUnits", 7, 2, Captioned },
        { "txtUnitsFormat", 8, 2, Captioned },
        { "txtDefaultTextSize", 9, 2, Captioned },
        { "cmbProduction", 10, 2, Captioned },
        { "optComPort", 0, 4, Alone, 6 },
        { "chkUseImageSize", 6, 4, Alone },
        { "chkDontDownloadImages", 7, 4, Alone },
        { "chkEnableProduction", 8, 4, Alone },
        { "chkDownloadAsTJB", 9, 4, Alone },
        { "chkZarnFonts", 10, 4, Alone },
        { "chkPromptMove", 0, 0, Below },
    };

    const FieldTable &table = Options::fields();
    m_controls.clear();
    // The controls are made in table order, not in the order of places, because loading and saving
    // pair them with the fields by index. The check box chkPromptMove belongs to the dialog
    // itself, as it stands below the page.
    for (const Field &field : table.fields())
        m_controls << FieldWidgets::create(field, field.control == QLatin1String("chkPromptMove") ? this : picOptions0);

    // Counts the Length rows alone, so their order in places decides which caption each label
    // gets: txtEditorLeft has 0, txtGridSpacing 4, txtImageX 5 and txtReflen 9. A row added or
    // moved there needs the same change in the captions, and unitLabels needs room for it.
    int unitIndex = 0;
    for (const Place &place : places) {
        const int i = table.indexOf(QLatin1String(place.control));
        QWidget *control = m_controls.at(i);
        // What goes into the grid; it differs from control only where a row holds more than the
        // control itself. The caption's buddy remains the control, so that a shortcut reaches the
        // field and not its wrapper.
        QWidget *shown = control;
        if (control == m_controls.at(table.indexOf(QStringLiteral("cmbBackground")))) {
            // The picture's list and its Import button share the row.
            cmdImport = new QPushButton(QStringLiteral("&Import"), picOptions0);
            cmdImport->setObjectName(QStringLiteral("cmdImport"));
            shown = new QWidget(picOptions0);
            auto *row = new QHBoxLayout(shown);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(control, 1);
            row->addWidget(cmdImport);
        }
        switch (place.how) {
        case Length: {
            auto *label = new QLabel(picOptions0);
            unitLabels[unitIndex++] = label;
            label->setBuddy(control);
            grid->addWidget(label, place.row, place.column);
            grid->addWidget(shown, place.row, place.column + 1);
            break;
        }
        case Captioned: {
            auto *label = new QLabel(table.at(i).label, picOptions0);
            label->setBuddy(control);
            if (table.at(i).control == QLatin1String("cmbProduction")) {
                labProduction = label;
                labProduction->setObjectName(QStringLiteral("labProduction"));
            }
            grid->addWidget(label, place.row, place.column);
            grid->addWidget(shown, place.row, place.column + 1);
            break;
        }
        case Swatch:
            grid->addWidget(new QLabel(table.at(i).label, picOptions0), place.row, place.column);
            // Left alignment keeps the colour button at its own width instead of stretching it
            // across the cell.
            grid->addWidget(shown, place.row, place.column + 1, Qt::AlignLeft);
            break;
        case Alone:
            grid->addWidget(shown, place.row, place.column, place.rowSpan, 1);
            break;
        case Below:
            below->addWidget(shown);
            break;
        }
    }

    // Finds a control by its field name. The casts below give null if FieldWidgets made another
    // kind of widget, so the type of each named pointer has to agree with its field in the table.
    auto control = [&](const char *name) { return m_controls.at(table.indexOf(QLatin1String(name))); };
    txtEditorLeft = qobject_cast<QLineEdit *>(control("txtEditorLeft"));
    txtEditorTop = qobject_cast<QLineEdit *>(control("txtEditorTop"));
    txtEditorWidth = qobject_cast<QLineEdit *>(control("txtEditorWidth"));
    txtEditorHeight = qobject_cast<QLineEdit *>(control("txtEditorHeight"));
    txtGridSpacing = qobject_cast<QLineEdit *>(control("txtGridSpacing"));
    txtLineWidth = qobject_cast<QLineEdit *>(control("txtLineWidth"));
    cmbBackground = qobject_cast<QComboBox *>(control("cmbBackground"));
    txtImageX = qobject_cast<QLineEdit *>(control("txtImageX"));
    txtImageY = qobject_cast<QLineEdit *>(control("txtImageY"));
    txtImageWidth = qobject_cast<QLineEdit *>(control("txtImageWidth"));
    txtImageHeight = qobject_cast<QLineEdit *>(control("txtImageHeight"));
    cmbFixture = qobject_cast<QComboBox *>(control("cmbFixture"));
    txtUnits = qobject_cast<QLineEdit *>(control("txtUnits"));
    txtUnitsFormat = qobject_cast<QLineEdit *>(control("txtUnitsFormat"));
    txtDefaultTextSize = qobject_cast<QLineEdit *>(control("txtDefaultTextSize"));
    txtReflen = qobject_cast<QLineEdit *>(control("txtReflen"));
    cmbProduction = qobject_cast<QComboBox *>(control("cmbProduction"));
    chkPromptMove = qobject_cast<QCheckBox *>(control("chkPromptMove"));
    chkUseImageSize = qobject_cast<QCheckBox *>(control("chkUseImageSize"));
    chkDontDownloadImages = qobject_cast<QCheckBox *>(control("chkDontDownloadImages"));
    chkEnableProduction = qobject_cast<QCheckBox *>(control("chkEnableProduction"));
    chkDownloadAsTJB = qobject_cast<QCheckBox *>(control("chkDownloadAsTJB"));
    chkZarnFonts = qobject_cast<QCheckBox *>(control("chkZarnFonts"));
    for (int c = 0; c < 6; ++c) {
        // The colour keys double as control names, and c is the position in ColourKeys that
        // colour() and setColour() expect. It is captured by value so that each button reports its
        // own number.
        picColor[c] = qobject_cast<QPushButton *>(control(SettingKeys::ColourKeys[c]));
        connect(picColor[c], &QPushButton::clicked, this, [this, c] { picColor_Click(c); });
    }

    // The frame of the port buttons also holds the machine list and its two buttons.
    auto *port = qobject_cast<QGroupBox *>(control("optComPort"));
    port->setObjectName(QStringLiteral("fraComPort"));
    // The five port buttons are looked up by the object names optComPort0 to optComPort4, which
    // must already be set on the frame's children.
    for (int b = 0; b < 5; ++b)
        optComPort[b] = port->findChild<QRadioButton *>(QStringLiteral("optComPort%1").arg(b));
    // The machine list is not in m_controls, so FieldWidgets neither fills nor reads it;
    // FillMachineList and SaveOptions do so by hand.
    cmbNetwork = new QComboBox(port);
    cmbNetwork->setObjectName(QStringLiteral("cmbNetwork"));
    cmdAdd = new QPushButton(QStringLiteral("Add Network Machine"), port);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("Delete Network Machine"), port);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    port->layout()->addWidget(cmbNetwork);
    port->layout()->addWidget(cmdAdd);
    port->layout()->addWidget(cmdDelete);

    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnMinimumWidth(3, 150);
    cmbBackground->setMinimumWidth(100);
}

void frmOptions::fillCombo(QComboBox *combo, const QStringList &items, const QString &text)
{
    combo->clear();
    combo->addItems(items);
    // Comes last because filling an emptied list makes its first entry current; the given text
    // then replaces that entry's. Qt applies it to editable boxes only.
    combo->setEditText(text);
}

// Reads the colour from the control and not from the settings, so a colour chosen but not yet
// saved is returned. The index runs from 0 to 5.
QColor frmOptions::colour(int index) const
{
    const int i = Options::fields().indexOf(QString::fromLatin1(SettingKeys::ColourKeys[index]));
    return FieldTable::colour(FieldWidgets::typed(m_controls.at(i), Options::fields().at(i)));
}

// Changes the control alone; the colour reaches the settings with the next SaveOptions.
void frmOptions::setColour(int index, const QColor &colour)
{
    const int i = Options::fields().indexOf(QString::fromLatin1(SettingKeys::ColourKeys[index]));
    FieldWidgets::show(m_controls.at(i), Options::fields().at(i), FieldTable::colourText(colour));
}

void frmOptions::LoadOptions()
{
    const QStringList values = Options::LoadOptions();
    // The lists are filled before the values are shown, since fillCombo clears the box and would
    // wipe out a value already in it.
    fillCombo(cmbBackground, Options::FillImageList(), QString());
    fillCombo(cmbFixture, Options::fixtureList(), QString());
    fillCombo(cmbProduction, Options::productionList(), QString());
    for (int i = 0; i < m_controls.size(); ++i)
        FieldWidgets::show(m_controls.at(i), Options::fields().at(i), values.at(i));
    FillMachineList();
}

bool frmOptions::SaveOptions()
{
    // Collected in table order, the order in which LoadOptions receives its values and in which
    // checked.stored is read below.
    QStringList typed;
    for (int i = 0; i < m_controls.size(); ++i)
        typed << FieldWidgets::typed(m_controls.at(i), Options::fields().at(i));
    // Messages only inform, and saving goes on after them. A refusal ends it before
    // Options::SaveOptions is called.
    const Options::Checked checked = Options::checkOptions(typed);
    for (const QString &message : checked.messages)
        Prompts::current().message(message);
    // The editor's height and width are put back as the check left them, even when a refusal
    // follows, so that the operator sees the values that count. The other boxes keep what was
    // typed.
    for (QLineEdit *box : { txtEditorHeight, txtEditorWidth }) {
        const int i = Options::fields().indexOf(box->objectName());
        box->setText(checked.stored.at(i));
    }
    if (!checked.refusal.isEmpty()) {
        Prompts::current().message(checked.refusal);
        return false;
    }
    // With no machine selected an empty name is passed on.
    const QString machine = cmbNetwork->currentIndex() >= 0 ? cmbNetwork->currentText() : QString();
    if (!Options::SaveOptions(checked.stored, machine)) {
        // The dialog stays open with what was typed, rather than closing as if it had saved.
        Prompts::current().message(QStringLiteral("The options could not be written to the settings file"));
        return false;
    }
    // Sent after the write, so a listener that reads the settings again finds the new values.
    emit applied();
    return true;
}

void frmOptions::SetUnitCaptions()
{
    // A long unit text would widen the dialog past the screen: the caption is cut to the
    // width of a long ordinary one, and the whole caption stays in its tool tip.
    const QStringList captions = Options::unitCaptions();
    for (int i = 0; i < int(unitLabels.size()); ++i) {
        QLabel *label = unitLabels[i];
        // Measured in the label's own font, so the limit grows and shrinks with the text.
        const QFontMetrics metrics = label->fontMetrics();
        const int widest = metrics.horizontalAdvance(QStringLiteral("Reference Length (inch)"));
        // A list shorter than the labels gives an empty caption here instead of an invalid access.
        const QString caption = captions.value(i);
        const QString shown = metrics.elidedText(caption, Qt::ElideRight, widest);
        label->setText(shown);
        // A caption that fits clears the tool tip, because a longer unit text shown earlier may
        // have left one.
        label->setToolTip(shown == caption ? QString() : caption);
    }
}

// Also empties the box's text, so a caller that wants a picture shown sets its name afterwards.
void frmOptions::FillImageList()
{
    fillCombo(cmbBackground, Options::FillImageList(), QString());
}

// Fills the four image boxes with the chosen picture's left, top, width and height, in that order.
// An empty result leaves them as they are, and nothing is saved here.
void frmOptions::LoadImagePlacement()
{
    const QStringList placement = Options::LoadImagePlacement(cmbBackground->currentText());
    if (placement.isEmpty())
        return;
    txtImageX->setText(placement.value(0));
    txtImageY->setText(placement.value(1));
    txtImageWidth->setText(placement.value(2));
    txtImageHeight->setText(placement.value(3));
}

void frmOptions::FillMachineList()
{
    const RemoteMachines::MachineList list = RemoteMachines::FillMachineList();
    cmbNetwork->clear();
    cmbNetwork->addItems(list.entries);
    // An index of -1 leaves no machine selected, a state that SaveOptions and cmdDelete_Click both
    // test for.
    cmbNetwork->setCurrentIndex(list.selected);
}

void frmOptions::cmdOK_Click()
{
    // After a refusal or a failed write the dialog stays open for correction.
    if (SaveOptions())
        accept();
}

void frmOptions::cmdApply_Click()
{
    SaveOptions();
    // Runs after the save so that the captions are fetched once the new values are stored. It also
    // runs after a failed save, when it does no harm to the typed values.
    SetUnitCaptions();
}

void frmOptions::picColor_Click(int index)
{
    // The chooser starts from the colour the button shows now, saved or not.
    const std::optional<QColor> chosen = Prompts::current().colour(colour(index), QString());
    // Cancel gives no colour; black is a colour like any other.
    if (chosen && chosen->isValid())
        setColour(index, *chosen);
}

void frmOptions::cmdImport_Click()
{
    // Each failure goes back to the installation folder, which frmMain::load made the current one,
    // before its message is shown.
    auto failed = [this](const QString &error) {
        QDir::setCurrent(InstallFolder::path());
        Prompts::current().message(error);
    };
    const QString path = modMain::OpenFileDialog(false, QString(), QString(), Options::imageFilter(), false);
    if (path.isEmpty())
        return;
    if (!installedSizer()) {
        failed(QStringLiteral("The Background Image Sizer is not available"));
        return;
    }
    QString error;
    // There are three outcomes: an error text is reported, no result without an error ends the
    // import silently, and a result is taken over below.
    const std::optional<SizedImage> sized = installedSizer()(this, path, &error);
    if (!error.isEmpty()) {
        failed(error);
        return;
    }
    if (!sized)
        return;
    // The list is read again first, as this clears the text that the next line sets. The picture
    // then starts at 0, 0 with the size the sizer returned; these values stand only in the boxes
    // until the options are saved.
    FillImageList();
    cmbBackground->setEditText(sized->newname);
    txtImageX->setText(QStringLiteral("0"));
    txtImageY->setText(QStringLiteral("0"));
    txtImageWidth->setText(Numbers::general(sized->newwidth));
    txtImageHeight->setText(Numbers::general(sized->newheight));
}

void frmOptions::cmdAdd_Click()
{
    // Cleared first so that no earlier machine remains; after a cancel both stay empty and no
    // machine is chosen.
    newMachine.clear();
    newIP.clear();
    frmAddMachine dialog(this);
    dialog.exec();
    newMachine = dialog.newMachine;
    newIP = dialog.newIP;
    if (!newMachine.isEmpty())
        Options::chooseMachine(newMachine, newIP);
    // Follows chooseMachine so that the list is read with the new choice already made. After a
    // cancel it simply reloads the list.
    FillMachineList();
}

void frmOptions::cmdDelete_Click()
{
    if (cmbNetwork->currentIndex() < 0)
        return;
    // The list's text is turned into a machine name first, as an entry need not be the bare name.
    Options::deleteMachine(RemoteMachines::machineName(cmbNetwork->currentText()));
    FillMachineList();
}
