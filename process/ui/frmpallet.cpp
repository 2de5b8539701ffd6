/*
 * Edits a pallet as either a standard grid or a custom list of points, with one record behind both
 * views. Field rows are built from PalletFile's table, and a typed text goes back into the record
 * at its table index. Loading runs through showContent, which sets the type first because
 * typeLayout and drawfixture both read the Custom button. Changes to the type or the points go
 * through the document and are followed by a redraw.
 */
#include "process/ui/frmpallet.h"

#include "core/prompts.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/ui/frmoffset.h"
#include "core/ui/shell.h"
#include "process/ui/fieldrows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// showContent and drawfixture use the widgets made here, so start() is called only after all of
// them exist and the signals are connected.
frmPallet::frmPallet(Shell &shell, QWidget *parent)
    : PointListWindow(
        shell, ConfigKinds::pallet(), PointDocuments::pallet(shell.prompts()), QStringLiteral("ShowPath"), parent)
{
    // The type is the table's first field, shown as two option buttons with the point count.
    auto *typeRow = new QWidget(this);
    auto *types = new QHBoxLayout(typeRow);
    types->setContentsMargins(0, 0, 0, 0);
    optStandard = new QRadioButton(QStringLiteral("Standard"), typeRow);
    optStandard->setObjectName(QStringLiteral("optStandard"));
    optCustom = new QRadioButton(QStringLiteral("Custom"), typeRow);
    optCustom->setObjectName(QStringLiteral("optCustom"));
    types->addWidget(optStandard);
    types->addWidget(optCustom);
    types->addWidget(lblCustom);
    types->addStretch();
    // The callback supplies a ready-made widget for the type field; nullptr for the other indexes
    // leaves their controls to FieldRows.
    m_rows = new FieldRows(PalletFile::table(), this,
        [typeRow](int index) -> QWidget * { return index == PalletFile::CustomField ? typeRow : nullptr; });
    body()->addWidget(m_rows->release(PalletFile::CustomField));

    const FieldTable &table = PalletFile::table();
    // Boxes are looked up by their names in the field table, so a renamed table entry needs the
    // same change here.
    auto field = [this](const char *name) { return m_rows->control<QLineEdit>(name); };
    txtBefore = field("txtBefore");
    txtAfter = field("txtAfter");
    txtBeforePos = field("txtBeforePos");
    txtAfterPos = field("txtAfterPos");
    txtRows = field("txtRows");
    txtRowDist = field("txtRowDist");
    txtCols = field("txtCols");
    txtColDist = field("txtColDist");
    txtXOffset = field("txtXOffset");
    txtYOffset = field("txtYOffset");
    txtSkipInput = field("txtSkipInput");
    txtSkipPos = field("txtSkipPos");
    txtSkipPos->setToolTip(QStringLiteral("Skip Positions should be entered as 1,1;2,2;3,3"));
    txtCurRow = field("txtCurRow");
    txtCurCol = field("txtCurCol");
    txtCurrentPos = field("txtCurrentPos");

    fraStandard = m_rows->frame(QStringLiteral("Standard"));
    body()->addWidget(fraStandard, 1);

    fraCustom = new QGroupBox(QStringLiteral("Custom"), this);
    auto *custom = new QVBoxLayout(fraCustom);
    custom->addWidget(pic, 1);
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(new QLabel(QStringLiteral("First Position"), fraCustom));
    customRow->addWidget(txtFirstPos = box(fraCustom, "txtFirstPos"));
    txtFirstPos->setReadOnly(true);
    // The current position sits beside the path picture, away from the standard fields, so it gets
    // its own label here with the wording still taken from the table.
    customRow->addWidget(new QLabel(table.at(table.indexOf(QStringLiteral("txtCurrentPos"))).label, fraCustom));
    customRow->addWidget(m_rows->release(table.indexOf(QStringLiteral("txtCurrentPos"))));
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    cmdOffsetPath = button(fraCustom, "cmdOffsetPath", "&Offset Path");
    custom->addLayout(buttonRow({ cmdImport, cmdManualPath, cmdOffsetPath, cmdUndo, cmdCancelPath }));
    body()->addWidget(fraCustom, 1);

    body()->addWidget(m_rows->frame(QStringLiteral("Commands")));

    // Every field the operator changes is an edit to keep: closing asks before it is lost.
    m_rows->edited = [this](int index, const QString &typed) {
        if (filling())
            return;
        doc().edit([&](FieldsAndPoints &p) { p.values[index] = typed; });
    };
    // clicked comes from the operator and not from setChecked, so showContent can set the type
    // without running chooseType.
    for (QRadioButton *o : { optStandard, optCustom })
        connect(o, &QRadioButton::clicked, this, [this] { chooseType(); });
    connect(cmdOffsetPath, &QPushButton::clicked, this, [this] { askOffset(); });
    m_lockedInPath << cmdOffsetPath << optStandard << optCustom;

    setWindowTitle(QStringLiteral("Pallet"));
    ManualPathMode(false);
    start();
}

void frmPallet::askOffset()
{
    frmOffset dialog(this);
    dialog.OffsetType = 1;
    dialog.exec();
    // Closing the dialog without its OK flag leaves the path as it was.
    if (dialog.bOffsetOk)
        offsetPath(dialog.strOffsetX, dialog.strOffsetY);
}

void frmPallet::offsetPath(const QString &dx, const QString &dy)
{
    // The moved points come back as a new list, so when an offset is refused the record still
    // holds the old ones.
    const Result<QStringList> moved = PointPaths::offsetPoints(pallet().Points, dx, dy, modMain::GetUnitsFormat());
    if (!moved) {
        shell().prompts().message(moved.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    // Moved positions are an edit to keep: closing asks before they are lost.
    doc().setPoints(*moved);
    drawfixture();
}

void frmPallet::showContent()
{
    const QStringList &values = pallet().values;
    (PalletFile::holdsPoints(values) ? optCustom : optStandard)->setChecked(true);
    m_rows->show(values);
    // drawfixture writes the first position only if the path has one; without this clearing, the
    // text of the previously loaded file would stay.
    txtFirstPos->clear();
    lblCustom->clear();
    typeLayout();
    drawfixture();
}

void frmPallet::chooseType()
{
    if (filling())
        return;
    doc().edit([&](FieldsAndPoints &p) {
        // The type is kept as text like the other fields. Points are not touched, so switching to
        // Standard and back keeps the custom path.
        p.values[PalletFile::CustomField] = FieldText::fromBoolean(optCustom->isChecked());
    });
    typeLayout();
    drawfixture();
}

void frmPallet::typeLayout()
{
    const bool custom = optCustom->isChecked();
    fraStandard->setVisible(!custom);
    fraCustom->setVisible(custom);
}

void frmPallet::drawfixture()
{
    // The picture belongs to the custom frame, which is hidden for a standard pallet, so there is
    // nothing to draw.
    if (!optCustom->isChecked())
        return;
    const PointPaths::DrawResult r = drawPoints();
    if (r.firstPosition)
        txtFirstPos->setText(*r.firstPosition);
}
