/*
 * Shows and edits a target file's fields in rows built from its field table. FieldRows makes the
 * boxes, the constructor looks them up by name, and typed text goes through the edited callback
 * into the document's string list at the row's index. In the other direction showContent passes
 * the whole list to the rows.
 */
#include "process/ui/frmtarget.h"

#include "core/settings.h"
#include "core/ui/shell.h"
#include "process/ui/fieldrows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

frmTarget::frmTarget(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::target(), ProcessDocuments::target(shell.prompts()), parent)
    , m_rows(new FieldRows(TargetFile::table(), this))
{
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    const FieldTable &table = m_rows->table();
    for (int i = 0; i < table.size(); ++i) {
        // Only number fields carry the unit, "in" when the setting is absent.
        if (table.at(i).kind == FieldKind::Number)
            m_rows->addUnit(i, units);
    }
    auto *row = new QHBoxLayout;
    for (QGroupBox *frame : m_rows->frames())
        row->addWidget(frame);
    body()->addLayout(row);
    txtFid1x = m_rows->control<QLineEdit>("txtFid1x");
    txtFid1y = m_rows->control<QLineEdit>("txtFid1y");
    txtFid2x = m_rows->control<QLineEdit>("txtFid2x");
    txtFid2y = m_rows->control<QLineEdit>("txtFid2y");
    txtProgram1 = m_rows->control<QLineEdit>("txtProgram1");
    txtProgram2 = m_rows->control<QLineEdit>("txtProgram2");
    m_rows->edited = [this](int index, const QString &typed) {
        // Filling the boxes from the document must not write back as an edit.
        if (filling())
            return;
        doc().edit([&](QStringList &f) { f[index] = typed; });
    };
    start();
}

void frmTarget::showContent()
{
    m_rows->show(fields());
}
