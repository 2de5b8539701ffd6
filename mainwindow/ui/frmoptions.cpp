#include "mainwindow/ui/frmoptions.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "mainwindow/options.h"
#include "mainwindow/ui/frmaddmachine.h"
#include "remote/remotemachines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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

frmOptions::ImageSizer &installedSizer()
{
    static frmOptions::ImageSizer sizer;
    return sizer;
}

} // namespace

void frmOptions::setImageSizer(ImageSizer sizer)
{
    installedSizer() = std::move(sizer);
}

frmOptions::frmOptions(QWidget *parent) : QDialog(parent)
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
    auto edit = [this](const char *name) {
        auto *box = new QLineEdit(picOptions0);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    auto combo = [this](const char *name, bool editable) {
        auto *box = new QComboBox(picOptions0);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    auto check = [](QWidget *parent, const QString &text, const char *name) {
        auto *box = new QCheckBox(text, parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    int unitIndex = 0;
    auto unitRow = [&](int row, int column, QLineEdit *box) {
        auto *label = new QLabel(picOptions0);
        unitLabels[unitIndex++] = label;
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
    };
    auto plainRow = [&](int row, int column, const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, picOptions0);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        return label;
    };

    // Left column: the preview's extents and picture.
    txtEditorLeft = edit("txtEditorLeft");
    txtEditorTop = edit("txtEditorTop");
    txtEditorWidth = edit("txtEditorWidth");
    txtEditorHeight = edit("txtEditorHeight");
    txtGridSpacing = edit("txtGridSpacing");
    txtImageX = edit("txtImageX");
    txtImageY = edit("txtImageY");
    txtImageWidth = edit("txtImageWidth");
    txtImageHeight = edit("txtImageHeight");
    txtReflen = edit("txtReflen");
    unitRow(0, 0, txtEditorLeft);
    unitRow(1, 0, txtEditorTop);
    unitRow(2, 0, txtEditorWidth);
    unitRow(3, 0, txtEditorHeight);
    unitRow(4, 0, txtGridSpacing);
    unitRow(7, 0, txtImageX);
    unitRow(8, 0, txtImageY);
    unitRow(9, 0, txtImageWidth);
    unitRow(10, 0, txtImageHeight);
    unitRow(11, 0, txtReflen);

    txtLineWidth = edit("txtLineWidth");
    plainRow(5, 0, QStringLiteral("Line Width (Pixels)"), txtLineWidth);
    cmbBackground = combo("cmbBackground", true);
    cmdImport = new QPushButton(QStringLiteral("&Import"), picOptions0);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    auto *backgroundRow = new QWidget(picOptions0);
    auto *backgroundLayout = new QHBoxLayout(backgroundRow);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    backgroundLayout->addWidget(cmbBackground, 1);
    backgroundLayout->addWidget(cmdImport);
    plainRow(6, 0, QStringLiteral("Background Image"), backgroundRow);

    // Middle column: colours, fixture, units.
    const char *colourCaptions[6] = {"Draw Color", "Selected Item Color", "Tool Path Color",
                                     "Grid Color", "Background Color", "Reference Color"};
    for (int i = 0; i < 6; ++i) {
        auto *swatch = new QPushButton(picOptions0);
        swatch->setObjectName(QStringLiteral("picColor%1").arg(i));
        swatch->setFixedSize(40, 20);
        swatch->setFlat(true);
        swatch->setAutoFillBackground(true);
        picColor[i] = swatch;
        grid->addWidget(new QLabel(QString::fromLatin1(colourCaptions[i]), picOptions0), i, 2);
        grid->addWidget(swatch, i, 3, Qt::AlignLeft);
        connect(swatch, &QPushButton::clicked, this, [this, i] { picColor_Click(i); });
    }
    cmbFixture = combo("cmbFixture", true);
    plainRow(6, 2, QStringLiteral("Fixture"), cmbFixture);
    txtUnits = edit("txtUnits");
    txtUnits->setMaxLength(2);
    plainRow(7, 2, QStringLiteral("Units"), txtUnits);
    txtUnitsFormat = edit("txtUnitsFormat");
    plainRow(8, 2, QStringLiteral("Units Format"), txtUnitsFormat);
    txtDefaultTextSize = edit("txtDefaultTextSize");
    plainRow(9, 2, QStringLiteral("Default Text Size"), txtDefaultTextSize);
    cmbProduction = combo("cmbProduction", true);
    labProduction = plainRow(10, 2, QStringLiteral("Production File"), cmbProduction);
    labProduction->setObjectName(QStringLiteral("labProduction"));

    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnMinimumWidth(3, 150);
    cmbBackground->setMinimumWidth(100);

    // Right column: the connection and the switches.
    auto *port = new QGroupBox(QStringLiteral("Com Port"), picOptions0);
    port->setObjectName(QStringLiteral("fraComPort"));
    auto *portLayout = new QVBoxLayout(port);
    auto *group = new QButtonGroup(this);
    const char *portCaptions[5] = {"COM1", "COM2", "COM3", "COM4", "Network"};
    for (int i = 0; i < 5; ++i) {
        optComPort[i] = new QRadioButton(QString::fromLatin1(portCaptions[i]), port);
        optComPort[i]->setObjectName(QStringLiteral("optComPort%1").arg(i));
        group->addButton(optComPort[i], i);
        portLayout->addWidget(optComPort[i]);
    }
    cmbNetwork = new QComboBox(port);
    cmbNetwork->setObjectName(QStringLiteral("cmbNetwork"));
    portLayout->addWidget(cmbNetwork);
    cmdAdd = new QPushButton(QStringLiteral("Add Network Machine"), port);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("Delete Network Machine"), port);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    portLayout->addWidget(cmdAdd);
    portLayout->addWidget(cmdDelete);
    grid->addWidget(port, 0, 4, 6, 1);

    chkUseImageSize = check(picOptions0, QStringLiteral("Use Image Size for Editor Size"), "chkUseImageSize");
    chkDontDownloadImages = check(picOptions0, QStringLiteral("Don't upload/download Images"), "chkDontDownloadImages");
    chkEnableProduction = check(picOptions0, QStringLiteral("Enable Production"), "chkEnableProduction");
    chkDownloadAsTJB = check(picOptions0, QStringLiteral("Enable Print Mode"), "chkDownloadAsTJB");
    chkZarnFonts = check(picOptions0, QStringLiteral("Enable Zarn Fonts"), "chkZarnFonts");
    grid->addWidget(chkUseImageSize, 6, 4);
    grid->addWidget(chkDontDownloadImages, 7, 4);
    grid->addWidget(chkEnableProduction, 8, 4);
    grid->addWidget(chkDownloadAsTJB, 9, 4);
    grid->addWidget(chkZarnFonts, 10, 4);

    // Below the page.
    chkPromptMove = check(this, QStringLiteral("Prompt to move item"), "chkPromptMove");
    layout->addWidget(chkPromptMove);

    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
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
    connect(cmbBackground, &QComboBox::activated, this, [this] { LoadImagePlacement(); });

    LoadOptions();
    SetUnitCaptions();
}

void frmOptions::fillCombo(QComboBox *combo, const QStringList &items, const QString &text)
{
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

void frmOptions::setColour(int index, const QColor &colour)
{
    m_colours[index] = colour;
    picColor[index]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(colour.name()));
}

void frmOptions::LoadOptions()
{
    const Options::Values v = Options::LoadOptions();
    txtEditorLeft->setText(v.editorLeft);
    txtEditorTop->setText(v.editorTop);
    txtEditorWidth->setText(v.editorWidth);
    txtEditorHeight->setText(v.editorHeight);
    txtGridSpacing->setText(v.gridSpacing);
    for (int i = 0; i < 6; ++i)
        setColour(i, v.colours[i]);
    fillCombo(cmbBackground, Options::FillImageList(), v.backgroundImage);
    fillCombo(cmbFixture, Options::fixtureList(), v.fixture);
    txtImageX->setText(v.imageX);
    txtImageY->setText(v.imageY);
    txtImageWidth->setText(v.imageWidth);
    txtImageHeight->setText(v.imageHeight);
    txtLineWidth->setText(v.lineWidth);

    // A stored port without a button of its own selects none.
    auto *group = optComPort[0]->group();
    group->setExclusive(false);
    for (QRadioButton *b : optComPort)
        b->setChecked(false);
    group->setExclusive(true);
    if (v.comPort >= 1 && v.comPort <= 5)
        optComPort[v.comPort - 1]->setChecked(true);

    txtUnits->setText(v.units);
    txtUnitsFormat->setText(v.unitsFormat);
    txtDefaultTextSize->setText(v.defaultTextSize);
    chkPromptMove->setChecked(v.promptMove);
    chkUseImageSize->setChecked(v.useImageSize);
    chkDontDownloadImages->setChecked(v.dontDownloadImages);
    chkEnableProduction->setChecked(v.enableProduction);
    fillCombo(cmbProduction, Options::productionList(), v.productionFile);
    chkDownloadAsTJB->setChecked(v.downloadAsTJB);
    txtReflen->setText(v.referenceLength);
    chkZarnFonts->setChecked(v.zarnFonts);
    FillMachineList();
}

bool frmOptions::SaveOptions()
{
    Options::Values v;
    v.editorLeft = txtEditorLeft->text();
    v.editorTop = txtEditorTop->text();
    v.editorWidth = txtEditorWidth->text();
    v.editorHeight = txtEditorHeight->text();
    v.gridSpacing = txtGridSpacing->text();
    v.colours = m_colours;
    v.backgroundImage = cmbBackground->currentText();
    v.imageX = txtImageX->text();
    v.imageY = txtImageY->text();
    v.imageWidth = txtImageWidth->text();
    v.imageHeight = txtImageHeight->text();
    v.lineWidth = txtLineWidth->text();
    v.fixture = cmbFixture->currentText();
    v.comPort = 5;
    for (int i = 0; i < 4; ++i) {
        if (optComPort[i]->isChecked()) {
            v.comPort = i + 1;
            break;
        }
    }
    v.units = txtUnits->text();
    v.unitsFormat = txtUnitsFormat->text();
    v.defaultTextSize = txtDefaultTextSize->text();
    v.referenceLength = txtReflen->text();
    v.promptMove = chkPromptMove->isChecked();
    v.useImageSize = chkUseImageSize->isChecked();
    v.dontDownloadImages = chkDontDownloadImages->isChecked();
    v.enableProduction = chkEnableProduction->isChecked();
    v.productionFile = cmbProduction->currentText();
    v.downloadAsTJB = chkDownloadAsTJB->isChecked();
    v.zarnFonts = chkZarnFonts->isChecked();

    for (const QString &message : Options::checkEditorSize(v))
        Prompts::current().message(message);
    txtEditorHeight->setText(v.editorHeight);
    txtEditorWidth->setText(v.editorWidth);

    const QString why = Options::refusal(v);
    if (!why.isEmpty()) {
        Prompts::current().message(why);
        return false;
    }
    if (!Options::SaveOptions(v)) {
        // The dialog stays open with what was typed, rather than closing as if it had saved.
        Prompts::current().message(QStringLiteral("The options could not be written to the settings file"));
        return false;
    }
    if (cmbNetwork->currentIndex() >= 0)
        RemoteMachines::pickMachine(cmbNetwork->currentText());
    emit applied();
    return true;
}

void frmOptions::SetUnitCaptions()
{
    const QStringList captions = Options::unitCaptions();
    for (int i = 0; i < int(unitLabels.size()); ++i)
        unitLabels[i]->setText(captions.value(i));
}

void frmOptions::FillImageList()
{
    fillCombo(cmbBackground, Options::FillImageList(), QString());
}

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
    cmbNetwork->setCurrentIndex(list.selected);
}

void frmOptions::cmdOK_Click()
{
    if (SaveOptions())
        accept();
}

void frmOptions::cmdApply_Click()
{
    SaveOptions();
    SetUnitCaptions();
}

void frmOptions::picColor_Click(int index)
{
    const std::optional<QColor> chosen = Prompts::current().colour(m_colours.at(index), QString());
    // Cancel gives no colour; black is a colour like any other.
    if (chosen && chosen->isValid())
        setColour(index, *chosen);
}

void frmOptions::cmdImport_Click()
{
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
    const std::optional<SizedImage> sized = installedSizer()(this, path, &error);
    if (!error.isEmpty()) {
        failed(error);
        return;
    }
    if (!sized)
        return;
    FillImageList();
    cmbBackground->setEditText(sized->newname);
    txtImageX->setText(QStringLiteral("0"));
    txtImageY->setText(QStringLiteral("0"));
    txtImageWidth->setText(Numbers::general(sized->newwidth));
    txtImageHeight->setText(Numbers::general(sized->newheight));
}

void frmOptions::cmdAdd_Click()
{
    newMachine.clear();
    newIP.clear();
    frmAddMachine dialog(this);
    dialog.exec();
    newMachine = dialog.newMachine;
    newIP = dialog.newIP;
    if (!newMachine.isEmpty())
        Options::chooseMachine(newMachine, newIP);
    FillMachineList();
}

void frmOptions::cmdDelete_Click()
{
    if (cmbNetwork->currentIndex() < 0)
        return;
    Options::deleteMachine(RemoteMachines::machineName(cmbNetwork->currentText()));
    FillMachineList();
}
