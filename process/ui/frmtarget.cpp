#include "process/ui/frmtarget.h"

#include "core/settings.h"
#include "core/ui/shell.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

frmTarget::frmTarget(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::target(), ProcessDocuments::target(shell.prompts()), parent)
{
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    auto *row = new QHBoxLayout;
    auto frame = [&](const char *caption, const char *program, const char *x, const char *y) {
        auto *box = new QGroupBox(QString::fromLatin1(caption), this);
        auto *grid = new QGridLayout(box);
        auto add = [&](int r, const char *label, const char *name, bool unit) {
            grid->addWidget(new QLabel(QString::fromLatin1(label), box), r, 0);
            auto *edit = new QLineEdit(box);
            edit->setObjectName(QLatin1String(name));
            grid->addWidget(edit, r, 1);
            if (unit)
                grid->addWidget(new QLabel(units, box), r, 2);
            return edit;
        };
        QLineEdit *p = add(0, "Program #", program, false);
        QLineEdit *ex = add(1, "X", x, true);
        QLineEdit *ey = add(2, "Y", y, true);
        row->addWidget(box);
        return std::make_tuple(p, ex, ey);
    };
    std::tie(txtProgram1, txtFid1x, txtFid1y) = frame("Fiducial #1", "txtProgram1", "txtFid1x", "txtFid1y");
    std::tie(txtProgram2, txtFid2x, txtFid2y) = frame("Fiducial #2", "txtProgram2", "txtFid2x", "txtFid2y");
    body()->addLayout(row);
    m_boxes = { txtFid1x, txtFid1y, txtFid2x, txtFid2y, txtProgram1, txtProgram2 };
    for (int i = 0; i < m_boxes.size(); ++i) {
        connect(m_boxes[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (filling())
                return;
            fields()[i] = text;
            edited();
        });
    }
    start();
}

void frmTarget::showContent()
{
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(fields().value(i));
}
