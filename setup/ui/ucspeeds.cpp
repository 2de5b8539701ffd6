/*
 * Lays out a grid of speed boxes, six axis rows by low, high and acceleration columns, with
 * headings taken from the unit captions. Row 0 and column 0 hold labels, so the boxes start at row
 * 1, column 1. Both loops create their boxes through one lambda, which names a box, places it and
 * binds it to its field.
 */
#include "setup/ui/ucspeeds.h"

#include "setup/setupeditor.h"
#include "setup/ui/setupbinder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ucSpeeds::ucSpeeds(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucSpeeds1"));
    const QString p = QStringLiteral("ucSpeeds1.");
    SetupFrame page(binder, this);
    page.grid()->setContentsMargins(0, 0, 0, 0);
    page.label(0, 1, units.low, QStringLiteral("labLow2"));
    page.label(0, 2, units.high, QStringLiteral("labHigh2"));
    page.label(0, 3, units.accel, QStringLiteral("labAccel2"));
    const char *const rows[] = { "X/Y", "Z", "Feed", "R", "S", "T" };
    for (int r = 0; r < 6; ++r)
        page.label(r + 1, 0, QString::fromLatin1(rows[r]));
    const auto box = [&](int row, int column, const QString &name, const QString &property) {
        auto *b = new QLineEdit(this);
        b->setObjectName(name);
        page.grid()->addWidget(b, row, column);
        binder.bind(b, p + property);
    };
    // The X/Y, Z and Feed boxes are numbered down each column.
    for (int i = 0; i < 9; ++i) {
        // For example, i = 4 gives row 2, column 2: "txtSpeeds(4)" is the high speed of Z.
        const QString name = QStringLiteral("txtSpeeds(%1)").arg(i);
        box(i % 3 + 1, i / 3 + 1, name, QStringLiteral("g_") + name);
    }
    // The "Low" controls have properties spelled "low", so these keys cannot be made by putting
    // "g_" before the control name as above.
    const struct
    {
        const char *control;
        const char *property;
    } rst[3][3] = {
        { { "txtRLow", "g_txtRlow" }, { "txtRHigh", "g_txtRHigh" }, { "txtRAccel", "g_txtRAccel" } },
        { { "txtSLow", "g_txtSlow" }, { "txtSHigh", "g_txtSHigh" }, { "txtSAccel", "g_txtSAccel" } },
        { { "txtTLow", "g_txtTlow" }, { "txtTHigh", "g_txtTHigh" }, { "txtTAccel", "g_txtTAccel" } },
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            box(r + 4, c + 1, QString::fromLatin1(rst[r][c].control), QString::fromLatin1(rst[r][c].property));
}
