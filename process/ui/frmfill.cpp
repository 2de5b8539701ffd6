#include "process/ui/frmfill.h"

#include "core/settings.h"
#include "core/ui/shell.h"
#include "process/ui/fieldrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The pump is the table's first field; the list of pumps is the window's own control.
constexpr int PumpField = 0;

} // namespace

frmFill::frmFill(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::fill(), ProcessDocuments::fill(shell.prompts()), parent)
{
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    cmbPumps = new QComboBox(this);
    cmbPumps->setObjectName(FillFile::table().at(PumpField).control);
    m_rows = new FieldRows(
        FillFile::table(), this, [this](int index) -> QWidget * { return index == PumpField ? cmbPumps : nullptr; });
    txtQuantity = m_rows->control<QLineEdit>("txtQuantity");
    txtRate = m_rows->control<QLineEdit>("txtRate");
    txtStartingDepth = m_rows->control<QLineEdit>("txtStartingDepth");
    txtEndingDepth = m_rows->control<QLineEdit>("txtEndingDepth");
    txtAdvance = m_rows->control<QLineEdit>("txtAdvance");
    txtRetract = m_rows->control<QLineEdit>("txtRetract");
    txtBefore = m_rows->control<QLineEdit>("txtBefore");
    txtAfter = m_rows->control<QLineEdit>("txtAfter");
    txtPumpNumbers = m_rows->control<QLineEdit>("txtPumpNumbers");
    chkWait = m_rows->control<QCheckBox>("chkWait");
    chkWait->setLayoutDirection(Qt::RightToLeft);
    // Units after the numbers: the pump's own for the amounts, the machine's for the depths.
    const FieldTable &table = m_rows->table();
    const int quantity = table.indexOf(QStringLiteral("txtQuantity"));
    const int rate = table.indexOf(QStringLiteral("txtRate"));
    lblQuantity = m_rows->addUnit(quantity, QString());
    lblQuantity->setObjectName(QStringLiteral("lblQuantity"));
    lblRate = m_rows->addUnit(rate, QString());
    lblRate->setObjectName(QStringLiteral("lblRate"));
    for (int i = 0; i < table.size(); ++i) {
        if (i == quantity || i == rate)
            continue;
        if (table.at(i).kind == FieldKind::Number)
            m_rows->addUnit(i, units);
        else if (table.at(i).kind == FieldKind::Integer)
            m_rows->addUnit(i, QStringLiteral("steps"));
    }
    body()->addLayout(m_rows->rows());
    for (QGroupBox *frame : m_rows->frames())
        body()->addWidget(frame);
    body()->addStretch();

    // Every control counts as an edit, the commands too: an edited command is not lost without
    // the save question.
    m_rows->edited = [this](int index, const QString &typed) {
        if (filling())
            return;
        doc().edit([&](QStringList &f) { f[index] = typed; });
    };
    connect(cmbPumps, &QComboBox::activated, this, [this](int index) {
        if (filling() || index < 0 || index >= m_choices.entries.size())
            return;
        m_choices.selected = index;
        doc().edit([&](QStringList &f) { f[PumpField] = m_choices.entries[index].name; });
        showPumpUnits();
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
        doc().edit([&](QStringList &f) {
            f[PumpField] = m_choices.selected >= 0 ? m_choices.entries[m_choices.selected].name : QString();
        });
    } else {
        LoadPumpList(fields()[PumpField]);
    }
    m_rows->show(fields());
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
