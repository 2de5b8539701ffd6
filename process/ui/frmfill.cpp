#include "process/ui/frmfill.h"

#include "core/settings.h"
#include "core/ui/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

enum Field { Pump, Volume, Rate, StartDepth, EndDepth, Advance, Retract, Before, After, PumpNumbers, Wait };

} // namespace

frmFill::frmFill(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::fill(), ProcessDocuments::fill(shell.prompts()), parent)
{
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    auto *grid = new QGridLayout;
    int r = 0;
    auto label = [&](const QString &text, const char *name = nullptr) {
        auto *l = new QLabel(text, this);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    auto box = [&](const char *caption, const char *name, QLabel *unit) {
        grid->addWidget(label(QString::fromLatin1(caption)), r, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        grid->addWidget(edit, r, 1);
        if (unit)
            grid->addWidget(unit, r, 2);
        ++r;
        return edit;
    };
    grid->addWidget(label(QStringLiteral("Pump")), r, 0);
    cmbPumps = new QComboBox(this);
    cmbPumps->setObjectName(QStringLiteral("cmbPumps"));
    grid->addWidget(cmbPumps, r++, 1);
    lblQuantity = label(QString(), "lblQuantity");
    lblRate = label(QString(), "lblRate");
    txtQuantity = box("Volume", "txtQuantity", lblQuantity);
    txtRate = box("Rate", "txtRate", lblRate);
    txtEndingDepth = box("Ending Depth", "txtEndingDepth", label(units, "labdist2"));
    txtStartingDepth = box("Starting Depth", "txtStartingDepth", label(units, "labDist1"));
    txtAdvance = box("Advance", "txtAdvance", label(QStringLiteral("steps")));
    txtRetract = box("Retract", "txtRetract", label(QStringLiteral("steps")));
    txtBefore = box("Before Fill Cmd", "txtBefore", nullptr);
    txtAfter = box("After Fill Cmd", "txtAfter", nullptr);
    grid->setColumnStretch(1, 1);
    body()->addLayout(grid);

    auto *rs232 = new QGroupBox(QStringLiteral("RS-232 Pumps"), this);
    auto *rsGrid = new QGridLayout(rs232);
    rsGrid->addWidget(new QLabel(QStringLiteral("Pump Numbers"), rs232), 0, 0);
    txtPumpNumbers = new QLineEdit(rs232);
    txtPumpNumbers->setObjectName(QStringLiteral("txtPumpNumbers"));
    rsGrid->addWidget(txtPumpNumbers, 0, 1);
    chkWait = new QCheckBox(QStringLiteral("Wait For Completion"), rs232);
    chkWait->setObjectName(QStringLiteral("chkWait"));
    chkWait->setLayoutDirection(Qt::RightToLeft);
    rsGrid->addWidget(chkWait, 1, 0, 1, 2, Qt::AlignLeft);
    body()->addWidget(rs232);
    body()->addStretch();

    m_boxes = { nullptr, txtQuantity, txtRate, txtStartingDepth, txtEndingDepth, txtAdvance, txtRetract, txtBefore,
        txtAfter, txtPumpNumbers };
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (!m_boxes[i])
            continue;
        // Every box counts as an edit, the commands too: an edited command is not lost without
        // the save question.
        connect(m_boxes[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (filling())
                return;
            fields()[i] = text;
            edited();
        });
    }
    connect(chkWait, &QCheckBox::toggled, this, [this](bool on) {
        if (filling())
            return;
        fields()[Wait] = on ? QStringLiteral("1") : QStringLiteral("0");
        edited();
    });
    connect(cmbPumps, &QComboBox::activated, this, [this](int index) {
        if (filling() || index < 0 || index >= m_choices.entries.size())
            return;
        m_choices.selected = index;
        fields()[Pump] = m_choices.entries[index].name;
        showPumpUnits();
        edited();
    });

    LoadPumpList(QString());
    start();
}

void frmFill::LoadPumpList(const QString &pumpName)
{
    m_pumps = PumpTable::ReadNameTextList(QString::fromLatin1(PumpTable::FileName)).value;
    m_choices = FillFile::pumpChoices(m_pumps, pumpName);
    const QSignalBlocker block(cmbPumps);
    cmbPumps->clear();
    for (const FillFile::PumpChoice &c : std::as_const(m_choices.entries))
        cmbPumps->addItem(c.label());
    cmbPumps->setCurrentIndex(m_choices.selected);
    showPumpUnits();
}

void frmFill::showPumpUnits()
{
    QString unit;
    if (m_choices.selected >= 0) {
        const int index = m_choices.entries[m_choices.selected].pumpIndex;
        if (index >= 0)
            unit = m_pumps[index].UnitName;
    }
    lblQuantity->setText(unit);
    lblRate->setText(unit.isEmpty() ? QString() : unit + QStringLiteral(" / Second"));
}

void frmFill::showContent()
{
    if (document().isNew()) {
        // A new fill keeps the pump the list shows.
        fields()[Pump] = m_choices.selected >= 0 ? m_choices.entries[m_choices.selected].name : QString();
    } else {
        LoadPumpList(fields()[Pump]);
    }
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i])
            m_boxes[i]->setText(fields().value(i));
    }
    chkWait->setChecked(fields().value(Wait) != QLatin1String("0"));
}

void frmFill::upload()
{
    // The window starts again on what was fetched: the fill shown may be saved first.
    if (!editor().PromptSaveChanges())
        return;
    // Nothing arrived: the fill shown and its edits stay.
    if (UploadFiles(m_shell, editor().kind().controllerPattern) == 0)
        return;
    // The window starts again on "<NEW>" with the pump table read anew.
    LoadPumpList(QString());
    editor().open();
}
