/*
 * Lays out a page of machine settings and ties each input control to its field; all the work
 * happens in the constructor. The SetupFrame objects are short-lived helpers: each makes a group
 * box under the page, adds captioned controls and passes them to the binder, while the box itself
 * lives on as a child widget. From then on values travel through the binder by key, so the page
 * keeps no pointers and has no slots. The filled group boxes are put into the page's layout last.
 */
#include "setup/ui/ucadvanced.h"

#include "setup/setupeditor.h"
#include "setup/ui/setupbinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Each key bound here is this prefix plus a field name, so the X bed size is reached as
// "ucAdvanced1.g_txtMachineX". The dot belongs to the prefix; the page's object name is the same
// text without it.
const QString AdvancedPrefix = QStringLiteral("ucAdvanced1.");
}

// The unit captions become label texts here and the reference is not kept, so nothing in this
// class relabels the page if the units change later.
ucAdvanced::ucAdvanced(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucAdvanced1"));
    auto *page = new QGridLayout(this);
    page->setContentsMargins(0, 0, 0, 0);

    // The second argument of text() is a column pair, not a grid column: pair 0 uses columns 0 and
    // 1, pair 1 uses columns 2 and 3. R, on row 0 of pair 1, therefore stands to the right of X/Y.
    SetupFrame res(binder, this, QStringLiteral("fraResolution"), QStringLiteral("Resolution"));
    res.text(0, 0, QStringLiteral("X/Y"), QStringLiteral("txtSettings(0)"), AdvancedPrefix + "g_txtSettings(0)");
    res.text(1, 0, QStringLiteral("Z"), QStringLiteral("txtSettings(1)"), AdvancedPrefix + "g_txtSettings(1)");
    res.text(2, 0, QStringLiteral("Rotary"), QStringLiteral("txtRotaryRes"), AdvancedPrefix + "g_txtRotaryRes");
    res.text(0, 1, QStringLiteral("R"), QStringLiteral("txtRResolution"), AdvancedPrefix + "g_txtRResolution");
    res.text(1, 1, QStringLiteral("S"), QStringLiteral("txtSResolution"), AdvancedPrefix + "g_txtSResolution");
    res.text(2, 1, QStringLiteral("T"), QStringLiteral("txtTResolution"), AdvancedPrefix + "g_txtTResolution");

    SetupFrame bed(binder, this, QStringLiteral("fraMachineBed"), QStringLiteral("Machine Bed"));
    // label() counts single grid columns, unlike text(). Columns 1 and 3 are the box columns of
    // pairs 0 and 1, so each unit caption heads a column of boxes, and the axes start on row 1 to
    // leave row 0 free.
    bed.label(0, 1, units.dist, QStringLiteral("labDist1"));
    bed.label(0, 3, units.dist, QStringLiteral("labDist2"));
    bed.text(1, 0, QStringLiteral("X Axis"), QStringLiteral("txtMachineX"), AdvancedPrefix + "g_txtMachineX");
    bed.text(2, 0, QStringLiteral("Y Axis"), QStringLiteral("txtMachineY"), AdvancedPrefix + "g_txtMachineY");
    bed.text(3, 0, QStringLiteral("Z Axis"), QStringLiteral("txtMachineZ"), AdvancedPrefix + "g_txtMachineZ");
    bed.text(1, 1, QStringLiteral("R Axis"), QStringLiteral("txtMachineR"), AdvancedPrefix + "g_txtMachineR");
    bed.text(2, 1, QStringLiteral("S Axis"), QStringLiteral("txtMachineS"), AdvancedPrefix + "g_txtMachineS");
    bed.text(3, 1, QStringLiteral("T Axis"), QStringLiteral("txtMachineT"), AdvancedPrefix + "g_txtMachineT");
    bed.check(4, 0, QStringLiteral("Enable Soft Limits"), QStringLiteral("chkSoftLimits"),
        AdvancedPrefix + "g_chkSoftLimits");

    SetupFrame z(binder, this, QStringLiteral("fraZAxis"), QStringLiteral("Z Axis"));
    // The box fills column 1, so its unit goes into column 2, straight after it.
    z.field(0, 0, QStringLiteral("txtZero"), AdvancedPrefix + "g_txtZero");
    z.label(0, 2, units.dist, QStringLiteral("labDist3"));
    z.field(1, 0, QStringLiteral("txtClearance"), AdvancedPrefix + "g_txtClearance");
    z.label(1, 2, units.dist, QStringLiteral("labDist4"));

    SetupFrame home(binder, this, QStringLiteral("fraHoming"), QStringLiteral("Homing"));
    home.label(0, 1, units.dist, QStringLiteral("labDist5"));
    home.label(0, 3, QStringLiteral("Steps"));
    home.text(1, 0, QStringLiteral("X Offset"), QStringLiteral("txtHomeOffsetX"), AdvancedPrefix + "g_txtHomeOffsetX");
    home.text(2, 0, QStringLiteral("S Offset"), QStringLiteral("txtHomeOffsetS"), AdvancedPrefix + "g_txtHomeOffsetS");
    home.text(3, 0, QStringLiteral("T Offset"), QStringLiteral("txtHomeOffsetT"), AdvancedPrefix + "g_txtHomeOffsetT");
    home.text(1, 1, QStringLiteral("R Offset"), QStringLiteral("txtHomeOffsetR"), AdvancedPrefix + "g_txtHomeOffsetR");
    // The key has no "chk" although the control's name has. The two names are passed separately,
    // and the key must be spelt as the field is, not derived from the control; chkLineNo with
    // g_LineNo is another such pair.
    home.check(
        2, 1, QStringLiteral("Rotary Home R"), QStringLiteral("chkRotaryHomeR"), AdvancedPrefix + "g_RotaryHomeR");

    // Two columns of controls share this grid's rows: pair 0 holds text boxes on rows 0 to 7, pair
    // 1 mixed controls on rows 0 to 8. Both sides share each row's height, so a row moved on one
    // side has to be checked against the other.
    SetupFrame other(binder, this, QStringLiteral("fraOther"), QStringLiteral("Other"));
    other.field(0, 0, QStringLiteral("txtSettings(3)"), AdvancedPrefix + "g_txtSettings(3)");
    other.field(1, 0, QStringLiteral("txtSettings(4)"), AdvancedPrefix + "g_txtSettings(4)");
    other.field(2, 0, QStringLiteral("txtZOrigin"), AdvancedPrefix + "g_txtZOrigin");
    other.field(3, 0, QStringLiteral("txtDirDelay"), AdvancedPrefix + "g_txtDirDelay");
    other.field(4, 0, QStringLiteral("txtStepWidth"), AdvancedPrefix + "g_txtStepWidth");
    other.field(5, 0, QStringLiteral("txtArcSegment"), AdvancedPrefix + "g_txtArcSegment");
    other.text(6, 0, QStringLiteral("Units"), QStringLiteral("txtUnits"), AdvancedPrefix + "g_txtUnits");
    other.text(
        7, 0, QStringLiteral("Units Format"), QStringLiteral("txtUnitsFormat"), AdvancedPrefix + "g_txtUnitsFormat");
    // The check boxes of the right column carry their box right of the caption.
    for (QCheckBox *box :
        { other.check(0, 1, QStringLiteral("Enable Line #"), QStringLiteral("chkLineNo"), AdvancedPrefix + "g_LineNo"),
            other.check(1, 1, QStringLiteral("No Diag Limits Z"), QStringLiteral("chkNoDiagLimitsZ"),
                AdvancedPrefix + "g_NoDiagLimitsZ"),
            other.check(7, 1, QStringLiteral("Enable Pendant"), QStringLiteral("chkPendant"),
                AdvancedPrefix + "g_chkPendant") })
        box->setLayoutDirection(Qt::RightToLeft);
    // The caption has a row of its own above the list, so list() gets no label text. Max Cap
    // Voltage and its box on rows 5 and 6 are arranged the same way.
    other.label(2, 2, QStringLiteral("Analog V Out"));
    other.list(3, 1, {}, QStringLiteral("cboAnalog"), AdvancedPrefix + "g_cboAnalog",
        { QStringLiteral("PCM-3712"), QStringLiteral("TS-9700") });
    other.text(4, 1, QStringLiteral("Voltage 0 -"), QStringLiteral("txtVoltage"), AdvancedPrefix + "g_txtVoltage");
    other.label(5, 2, QStringLiteral("Max Cap Voltage"));
    other.text(6, 1, {}, QStringLiteral("txtMaxCap"), AdvancedPrefix + "g_txtMaxCap");
    other.list(8, 1, QStringLiteral("Port"), QStringLiteral("cboPendantPort"), AdvancedPrefix + "g_cboPendantPort",
        { QStringLiteral("NONE"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4") });

    SetupFrame speeds(binder, this, QStringLiteral("fraAdvSpeeds"), QStringLiteral("Speeds"));
    speeds.label(0, 1, units.low, QStringLiteral("labLow"));
    speeds.label(0, 2, units.high, QStringLiteral("labHigh"));
    speeds.label(0, 3, units.accel, QStringLiteral("labAccel"));
    // Each of these rows has three boxes for one caption, which the label and box pairs of text()
    // cannot give, so the boxes are made, named and bound by hand.
    const char *const rows[] = { "X/Y/S/T Jog", "Z Jog", "X/Y/S/T Home", "Z Home" };
    for (int r = 0; r < 4; ++r) {
        speeds.label(r + 1, 0, QString::fromLatin1(rows[r]));
        for (int c = 0; c < 3; ++c) {
            // Boxes are numbered row by row, three to a row: Z Home is r = 3, so its last box, c =
            // 2, is 3 * 3 + 2 = 11, or txtAspeed(11), in grid row 4 and column 3. Reordering
            // rows[] would put captions beside the wrong fields.
            const QString name = QStringLiteral("txtAspeed(%1)").arg(3 * r + c);
            auto *box = new QLineEdit(speeds.widget());
            box->setObjectName(name);
            speeds.grid()->addWidget(box, r + 1, c + 1);
            binder.bind(box, AdvancedPrefix + "g_" + name);
        }
    }
    speeds.label(5, 0, QStringLiteral("R Home"));
    // Control and field names can differ in case here, as txtRhigh and g_txtRHigh do. Keys are
    // matched by exact text, so the key cannot be made by putting "g_" before the control's name
    // as in the loop above.
    const struct
    {
        const char *control;
        const char *property;
    } rHome[] = { { "txtRlow", "g_txtRlow" }, { "txtRhigh", "g_txtRHigh" }, { "txtRaccel", "g_txtRAccel" } };
    for (int c = 0; c < 3; ++c) {
        auto *box = new QLineEdit(speeds.widget());
        box->setObjectName(QString::fromLatin1(rHome[c].control));
        speeds.grid()->addWidget(box, 5, c + 1);
        binder.bind(box, AdvancedPrefix + QString::fromLatin1(rHome[c].property));
    }
    QCheckBox *trapezoid = speeds.check(6, 1, QStringLiteral("Trapezoid Accel"), QStringLiteral("chkTrapezoidAccel"),
        AdvancedPrefix + "g_TrapezoidAccel");
    trapezoid->setLayoutDirection(Qt::RightToLeft);

    SetupFrame cal(binder, this, QStringLiteral("fraSpeedCalibration"), QStringLiteral("Speed Calibration"));
    cal.field(0, 0, QStringLiteral("txtDELAYSHOW"), AdvancedPrefix + "g_txtDELAYSHOW");
    cal.field(1, 0, QStringLiteral("txtDELAY"), AdvancedPrefix + "g_txtDELAY");
    cal.field(0, 1, QStringLiteral("txtLINEDELAY"), AdvancedPrefix + "g_txtLINEDELAY");
    cal.field(1, 1, QStringLiteral("txt4DDELAY"), AdvancedPrefix + "g_txt4DDELAY");
    cal.field(0, 2, QStringLiteral("txtARCDELAY"), AdvancedPrefix + "g_txtARCDELAY");
    cal.field(1, 2, QStringLiteral("txtMILLISEC"), AdvancedPrefix + "g_txtMILLISEC");

    // The frames are already children of the page; the layouts only take over their position and
    // size. The stretch at the foot of each column absorbs spare height, so the shorter column
    // keeps its frames together at the top.
    auto *left = new QVBoxLayout;
    for (QWidget *w : { res.widget(), bed.widget(), z.widget(), home.widget() })
        left->addWidget(w);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(other.widget());
    right->addWidget(speeds.widget());
    right->addStretch();
    page->addLayout(left, 0, 0);
    page->addLayout(right, 0, 1);
    // Spans both columns, which gives the three column pairs of this frame the full width of the
    // page.
    page->addWidget(cal.widget(), 1, 0, 1, 2);
}
