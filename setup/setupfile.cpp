#include "setup/setupfile.h"

#include "core/numbers.h"
#include "core/textutil.h"

namespace SetupFile {

namespace {

struct Layout
{
    FieldTable table;
    QList<Line> lines;
    QHash<QString, int> index;
};

struct OptionChoice
{
    QString control; // the option button, e.g. "optV3"
    QString fileText; // what the line holds when it is chosen, e.g. "9"
};

const QString Adv = QStringLiteral("ucAdvanced1.");
const QString Spd = QStringLiteral("ucSpeeds1.");
const QString Cmd = QStringLiteral("ucCommands1.");
const QString Cal = QStringLiteral("ucCalibrateTool1.");
const QString Edge = QStringLiteral("ucEdgeFinder1.");
const QString Marker = QStringLiteral("ucMarkerProbe1.");

constexpr int CommandLength = 500; // the command boxes of the setup window and its pages
constexpr int FunctionNames = 23; // the controller's function menu

QString indexed(const QString &name, int i)
{
    return QStringLiteral("%1(%2)").arg(name).arg(i);
}

// Column k of tool t (1 to 32) of the calibration table.
QString calibration(int tool, int column)
{
    static const char *const names[]
        = { "g_txtCalibrateTools", "g_txtToolX", "g_txtToolY", "g_txtToolHeight", "g_txtToolBefore", "g_txtToolAfter" };
    return indexed(Cal + QLatin1String(names[column]), tool - 1);
}

// Column 1 (Load) or 2 (Unload) of tool t of the tool-change grid.
QString toolChange(int tool, int column)
{
    return QStringLiteral("grid(%1,%2)").arg(tool).arg(column);
}

using Def = std::optional<QString>;

class Builder
{
public:
    QList<Field> fields;
    QHash<QString, int> index;
    std::map<int, QString> fixedLines;

    void text(int n, const QString &key, Def def = {}, int maxLength = 0, const QString &initial = {})
    {
        Field f = make(key, FieldKind::Text);
        f.maxLength = maxLength;
        f.readDefault = def;
        f.defaultValue = initial;
        single(n, LineForm::Text, f);
    }
    void check(int n, const QString &key, Def def = {}, LineForm form = LineForm::Plain, const QString &initial = "0")
    {
        Field f = make(key, FieldKind::Check);
        f.readDefault = def;
        f.defaultValue = initial;
        single(n, form, f);
    }
    void list(int n, const QString &key, int items, Def def = {}, LineForm form = LineForm::Plain)
    {
        Field f = make(key, FieldKind::List);
        f.maximum = items - 1;
        f.readDefault = def;
        f.defaultValue = QStringLiteral("0"); // lists stand at their first item
        single(n, form, f);
    }
    void functionList(int n, const QString &key, bool fiveReadsAsFour)
    {
        list(n, key, FunctionNames);
        if (fiveReadsAsFour)
            fields[index.value(key)].readRule = ReadRule::FiveAsFour;
    }
    void markNonZeroAsOne(const QString &key) { fields[index.value(key)].readRule = ReadRule::NonZeroAsOne; }
    void fixed(int n, const QString &text) { fixedLines[n] = text; }
    void option(int n, const QString &key, const QList<OptionChoice> &options, int other, int initial, Def def = {})
    {
        Field f = make(key, FieldKind::Option);
        for (const OptionChoice &o : options) {
            f.choices << o.fileText;
            f.choiceLabels << o.control;
        }
        f.asButtons = true;
        f.otherChoice = other;
        f.defaultValue = QString::number(initial);
        f.readDefault = def;
        single(n, LineForm::Option, f);
    }
    void program(int n, int p)
    {
        const struct
        {
            const char *name;
            FieldKind kind;
        } parts[] = { { "g_cmbProgram", FieldKind::List }, { "g_txtP1", FieldKind::Text },
            { "g_txtP2", FieldKind::Text }, { "g_chkP3", FieldKind::Check }, { "g_txtP4", FieldKind::Text },
            { "g_txtP5", FieldKind::Text }, { "g_chkP6", FieldKind::Check }, { "g_txtP7", FieldKind::Text } };
        int part = 0;
        for (const auto &spec : parts) {
            Field f = make(indexed(Edge + QLatin1String(spec.name), p), spec.kind);
            if (spec.kind == FieldKind::List)
                f.maximum = 5;
            f.form = spec.kind == FieldKind::Text ? LineForm::Text : LineForm::Plain;
            f.part = part++;
            f.line = n;
            ensure(f);
        }
    }
    // Lines 259 to 270: the calibration fields of tools 1 and 2, which lines 273 to 284 carry.
    void reserved(int n, const QString &key)
    {
        Field f = make(key, FieldKind::Text);
        f.reservedLine = n;
        ensure(f);
        fixedLines[n] = QStringLiteral(" ");
    }

private:
    static Field make(const QString &key, FieldKind kind)
    {
        Field f;
        f.key = key;
        f.kind = kind;
        if (kind == FieldKind::Check) {
            f.minimum = 0;
            f.maximum = 2;
        } else if (kind == FieldKind::List) {
            f.minimum = -1;
        }
        if (kind != FieldKind::Text)
            f.defaultValue = QStringLiteral("0");
        return f;
    }
    int ensure(const Field &f)
    {
        const auto found = index.constFind(f.key);
        if (found != index.constEnd()) {
            Field &known = fields[*found];
            const int line = known.line;
            const int reservedLine = known.reservedLine;
            known = f;
            if (f.line == 0)
                known.line = line;
            if (f.reservedLine == 0)
                known.reservedLine = reservedLine;
            return *found;
        }
        index.insert(f.key, int(fields.size()));
        fields.append(f);
        return int(fields.size() - 1);
    }
    void single(int n, LineForm form, Field f)
    {
        f.line = n;
        f.form = form;
        ensure(f);
    }
};

Layout build()
{
    Builder b;
    b.text(1, Adv + "g_txtSettings(0)");
    b.text(2, Adv + "g_txtSettings(1)");
    b.text(3, "txtSettings(2)");
    b.text(4, Adv + "g_txtSettings(3)");
    b.text(5, Adv + "g_txtSettings(4)");
    for (int i = 0; i <= 8; ++i)
        b.text(6 + i, indexed(Spd + "g_txtSpeeds", i));
    for (int i = 0; i <= 5; ++i)
        b.text(15 + i, indexed(Cmd + "g_txtCommand", i), {}, CommandLength);
    b.check(21, "chkAutoRun");
    b.check(22, "chkHome");
    b.check(23, "chkOrigin");
    b.fixed(24, "1");
    b.check(25, "chkZaxis");
    b.fixed(26, "");
    b.text(27, "txtCoord");
    b.text(28, Adv + "g_txtDirDelay");
    b.text(29, Adv + "g_txtStepWidth");
    b.text(30, Adv + "g_txtRotaryRes");
    b.check(31, "chkRotaryCW");
    b.text(32, Adv + "g_txtMachineX");
    b.text(33, Adv + "g_txtMachineY");
    b.text(34, "txtSpeedFactor");
    b.check(35, Adv + "g_chkSoftLimits");
    b.text(36, Adv + "g_txtHomeOffsetX");
    b.check(37, "chkFlipY");
    b.text(38, Adv + "g_txtZero");
    b.text(39, Adv + "g_txtClearance");
    b.text(40, "txtAutoOutput");
    b.list(41, "cboToolMode", 3);
    b.text(42, Adv + "g_txtZOrigin");
    b.text(43, "txtSpindle");
    b.check(44, "chkNoHome(2)");
    b.text(45, Cmd + "g_txtAbortJob", {}, CommandLength);
    b.check(46, "chkLaser");
    b.text(47, "txtLoopCount");
    b.functionList(48, Cmd + "g_cmbFun1", true);
    b.functionList(49, Cmd + "g_cmbFun2", true);
    b.text(50, Cmd + "g_txtFun1", {}, CommandLength);
    b.text(51, Cmd + "g_txtFun2", {}, CommandLength);
    b.check(52, "chkVision");
    b.text(53, "txtVResX");
    b.text(54, "txtVResY");
    b.text(55, "txtVError");
    b.text(56, "txtVCameraX");
    b.text(57, "txtVCameraY");
    b.check(58, "chkInvertOutputs");
    b.check(59, "chkBarcode");
    b.check(60, "chkBarcodeAutorun");
    b.check(61, "chkInvertZ");
    b.text(62, Cmd + "g_txtArrayStart", {}, CommandLength);
    b.text(63, Cmd + "g_txtArrayEnd", {}, CommandLength);
    b.option(64, "optV", { { "optV1", "1" }, { "optV3", "9" }, { "optV5", "25" } }, 0, 0, "0");
    b.text(65, "txtVOverlap", "0");
    b.check(66, "chkRVenabled");
    b.text(67, "txtRVrate");
    b.fixed(68, "0");
    b.text(69, "txtRVpush");
    b.text(70, "txtRVsnuff");
    b.check(71, "chkRVlimits");
    b.text(72, "txtRVtravel");
    b.check(73, "chkRVReverse");
    // Reads 1 until a setup chooses manual calibration: neither option is chosen at first.
    b.check(74, Cal + "g_chkAutoCal", {}, LineForm::Plain, "1");
    b.markNonZeroAsOne(Cal + "g_chkAutoCal");
    b.text(75, Cal + "g_txtCalX");
    b.text(76, Cal + "g_txtCalY");
    b.text(77, Cal + "g_txtProbeThick");
    b.check(78, Cal + "g_chkEnableCalibrate");
    b.text(79, Adv + "g_txtRResolution", "1000");
    b.text(80, Spd + "g_txtRlow", "0");
    b.text(81, Spd + "g_txtRHigh", "1");
    b.text(82, Spd + "g_txtRAccel", "100");
    b.check(83, "chkNoHome(3)", "1");
    b.text(84, Adv + "g_txtUnits", "in", 2);
    b.text(85, Adv + "g_txtUnitsFormat", "0.000");
    const char *const aspeed[]
        = { ".010", "3.5", "20", ".004", "2.5", "20", ".500", "3.5", "20", ".500", "1.75", "20" };
    for (int i = 0; i <= 11; ++i)
        b.text(86 + i, indexed(Adv + "g_txtAspeed", i), QString::fromLatin1(aspeed[i]));
    b.text(98, Adv + "g_txtMachineZ", "8");
    b.text(99, Cmd + "g_txtFun1Release", {}, CommandLength);
    b.text(100, Cmd + "g_txtFun2Release", {}, CommandLength);
    b.text(101, "txtEarlyShutoff");
    for (int t = 1; t <= 16; ++t)
        b.text(101 + t, toolChange(t, 1));
    for (int t = 1; t <= 16; ++t)
        b.text(117 + t, toolChange(t, 2));
    for (int i = 0; i <= 3; ++i) {
        b.text(134 + 2 * i, indexed("txtLoadRunInput", i));
        b.text(135 + 2 * i, indexed("txtLoadRunFile", i));
    }
    b.check(142, "chkOutline");
    b.check(143, "chkSetToolOne", "1", LineForm::Plain, "1");
    b.check(144, "chkTip");
    b.option(145, Cal + "g_optCalibrate",
        { { Cal + "g_optZModifiers", "0" }, { Cal + "g_optXYZ", "1" }, { Cal + "g_optXYZModifiers", "2" } }, 2, 2);
    b.text(146, Cal + "g_txtSensorHeight");
    b.text(147, Cal + "g_txtSensorDist");
    b.check(148, "chkFill");
    b.text(149, Adv + "g_txtHomeOffsetR", "0");
    b.check(150, "chkRVInvertLimit");
    b.text(151, Cmd + "g_txtBeforeHome", {}, CommandLength);
    b.check(152, Adv + "g_chkPendant", "0");
    b.list(153, Adv + "g_cboPendantPort", 4, "0", LineForm::Print);
    b.list(154, "cboVisionPort", 5, "0", LineForm::Print);
    b.fixed(155, "0");
    b.fixed(156, "");
    b.fixed(157, "");
    b.text(158, "txtDataIp");
    b.check(159, "chkILoop");
    b.check(160, "chkNoHome(0)");
    b.check(161, "chkNoHome(1)");
    b.check(162, "chkBarcodeVarText");
    b.check(163, "chkPumpCal");
    b.text(164, Adv + "g_txtSResolution", "1000");
    b.text(165, Adv + "g_txtTResolution", "1000");
    b.text(166, Spd + "g_txtSlow", "0");
    b.text(167, Spd + "g_txtSHigh", "1");
    b.text(168, Spd + "g_txtSAccel", "100");
    b.text(169, Spd + "g_txtTlow", "0");
    b.text(170, Spd + "g_txtTHigh", "1");
    b.text(171, Spd + "g_txtTAccel", "100");
    b.check(172, "chkNoHome(4)", "1");
    b.check(173, "chkNoHome(5)", "1");
    b.text(174, Adv + "g_txtMachineS", "0");
    b.text(175, Adv + "g_txtMachineT", "0");
    b.text(176, Adv + "g_txtHomeOffsetS", "0");
    b.text(177, Adv + "g_txtHomeOffsetT", "0");
    b.text(178, "txtCameraPixX");
    b.text(179, "txtCameraPixY");
    b.check(180, "chkSkipFault");
    b.check(181, "chkTeachCam");
    b.text(182, "txtParkCommand");
    b.text(183, "txtIdleTime");
    b.text(184, "txtIdleCommand");
    b.text(185, "txtSafetyPosition");
    b.check(186, "chkAnalogRotary");
    b.text(187, "txtVersion");
    b.text(188, "txtDate");
    b.text(189, "txtMemory");
    b.text(190, "txtInfo");
    b.check(191, "chkRepeatVarText", "0");
    for (int i = 0; i <= 5; ++i) {
        b.text(192 + 3 * i, indexed("txtPress", i), {}, CommandLength);
        b.text(193 + 3 * i, indexed("txtRelease", i), {}, CommandLength);
        b.functionList(194 + 3 * i, indexed("cmbFKey", i), false);
    }
    b.text(210, "txtNetSetup");
    b.text(211, "txtIP");
    b.text(212, "txtGateway");
    b.text(213, "txtMask");
    b.text(214, "txtAxis", "XYZ");
    b.check(215, Adv + "g_LineNo", "0", LineForm::Print);
    b.text(216, "txtBeforeVision");
    b.text(217, "txtAfterVision");
    b.text(218, Adv + "g_txtRlow", "0");
    b.text(219, Adv + "g_txtRHigh", "1");
    b.text(220, Adv + "g_txtRAccel", "100");
    b.text(221, "txtZTrackHigh");
    b.text(222, "txtZTrackLow");
    b.check(223, Adv + "g_RotaryHomeR", {}, LineForm::Print);
    b.text(224, Adv + "g_txtMachineR", "8");
    b.check(225, "chkJTR");
    b.text(226, "txtXppi");
    b.text(227, "txtYppi");
    b.text(228, "txtZppi");
    b.text(229, "txtRppi");
    b.check(230, "chkEnableUnlock");
    b.text(231, "txtUnlock");
    b.text(232, "txtLock");
    b.text(233, "txtCommandAfterCycles");
    b.text(234, "txtCyclesCommand");
    b.check(235, "chkJoyX");
    b.check(236, "chkJoyY");
    b.check(237, "chkJoyZ");
    b.check(238, "chkJoyR");
    b.check(239, "chkForceScan");
    b.text(240, "txtAlphaConversion");
    b.check(241, Adv + "g_NoDiagLimitsZ", {}, LineForm::Print);
    b.text(242, Cal + "g_txtCalibrateInput");
    b.text(243, Cmd + "g_txtGuardInput");
    b.check(244, Cmd + "g_chkGuardHigh");
    b.text(245, Cmd + "g_txtPause");
    b.text(246, Cmd + "g_txtResume");
    b.list(247, Adv + "g_cboAnalog", 2, {}, LineForm::Print);
    b.text(248, Adv + "g_txtVoltage", {}, 5, "10");
    b.check(249, "chkEnableProduction");
    b.text(250, Adv + "g_txtMaxCap", {}, 5);
    b.check(251, "chkDetailedHistory");
    b.list(252, "cboPumpType", 2, {}, LineForm::Print);
    b.text(253, "txtPumpCommand");
    b.text(254, "txtVCameraX2");
    b.text(255, "txtVCameraY2");
    b.check(256, Cal + "g_chkNormalCalibrateInput");
    b.text(257, Cal + "g_txtBeforeCalibrate", {}, 128);
    b.text(258, Cal + "g_txtAfterCalibrate", {}, 128);
    for (int t = 1; t <= 2; ++t) {
        for (int k = 0; k <= 5; ++k)
            b.reserved(259 + 6 * (t - 1) + k, calibration(t, k));
    }
    b.check(271, "chkVMaster");
    b.text(272, "txtVisionIP");
    for (int t = 1; t <= 16; ++t) {
        for (int k = 0; k <= 5; ++k)
            b.text(273 + 6 * (t - 1) + k, calibration(t, k));
    }
    b.check(369, Cal + "g_chkCalTool1Zero", {}, LineForm::Plain, "1");
    b.text(370, "txtProbeInput");
    b.check(371, "chkProbeHigh");
    b.text(372, "txtProbeTravel");
    b.text(ProbeToleranceLine, "txtProbeTolerance");
    b.text(374, "txtProbeSpeed");
    b.check(375, "chkZFeedPct");
    b.text(376, Adv + "g_txtDELAYSHOW");
    b.text(377, Adv + "g_txtDELAY");
    b.text(378, Adv + "g_txtLINEDELAY");
    b.text(379, Adv + "g_txt4DDELAY");
    b.text(380, Adv + "g_txtARCDELAY");
    b.check(381, "chkIJenabled", "0");
    b.text(382, "txtIJminsize");
    b.text(383, "txtIJmaxsize");
    b.text(384, "txtIJmaxdensity");
    b.text(385, "txtIJsizepct");
    b.text(386, "txtIJdensitypct");
    b.list(387, "cmbScalePort", 4, "0", LineForm::Print);
    b.list(388, "cmbM90port", 4, "0", LineForm::Print);
    b.check(389, "chkEnableRegulator");
    b.text(390, "txtMaxPressure");
    b.text(391, "txtInitialPressure");
    b.check(392, "chkEnablePressureFile");
    b.text(393, "txtParkTime");
    b.check(394, Cal + "g_chkForceCalibrate");
    b.check(395, "chkRVAbortOnLimit");
    b.check(396, "chkRVEnableReload");
    b.text(397, "txtRVReload");
    b.text(398, "txtVDelay");
    b.text(399, "txtRToolOffset");
    b.text(400, "txtRToolClear");
    b.check(401, Edge + "g_chkEnable", {}, LineForm::Print);
    b.text(402, Edge + "g_txtXOffset");
    b.text(403, Edge + "g_txtYOffset");
    b.text(404, Edge + "g_txtInput");
    b.check(405, Edge + "g_TriggerHigh", {}, LineForm::Print);
    b.text(406, Edge + "g_txtSpeed");
    b.text(407, Edge + "g_txtBefore");
    b.text(408, Edge + "g_txtAfter");
    for (int p = 0; p <= 15; ++p)
        b.program(409 + p, p);
    for (int i = 6; i <= 9; ++i) {
        b.text(425 + 3 * (i - 6), indexed("txtPress", i), {}, CommandLength);
        b.text(426 + 3 * (i - 6), indexed("txtRelease", i), {}, CommandLength);
        b.functionList(427 + 3 * (i - 6), indexed("cmbFKey", i), false);
    }
    for (int t = 17; t <= 32; ++t) {
        const int first = 437 + 8 * (t - 17);
        b.text(first, toolChange(t, 1));
        b.text(first + 1, toolChange(t, 2));
        for (int k = 0; k <= 5; ++k)
            b.text(first + 2 + k, calibration(t, k));
    }
    b.text(565, "txtPressureChannel");
    b.text(566, Adv + "g_txtMILLISEC", {}, 0, "100");
    b.check(567, "chkG540");
    b.check(568, Adv + "g_TrapezoidAccel", {}, LineForm::Print);
    b.text(569, Adv + "g_txtArcSegment", {}, 0, ".005");
    b.text(570, "txtBacklash");
    for (int i = 0; i <= 15; ++i)
        b.list(571 + i, indexed("cmbGPIO", i), 2, "0", LineForm::Print);
    b.list(587, Marker + "g_cmbMarkerProbe", 3, {}, LineForm::Print);
    b.text(588, Marker + "g_txtMarkerOutput");
    b.text(589, Marker + "g_txtMarkerInput");
    b.check(590, Marker + "g_chkMarkerInputHigh", {}, LineForm::Print);
    b.text(591, Marker + "g_txtMarkerHeight");
    b.text(592, Marker + "g_txtMarkerMaxTravel");
    b.text(593, Marker + "g_txtMarkerSpeed");
    b.list(594, "cmbDataPort", 2, {}, LineForm::Print);
    b.check(595, "chkQueue");
    b.option(596, "optPause", { { "optPauseNone", "0" }, { "optPauseCycle", "1" }, { "optPauseJob", "2" } }, 2, -1);
    b.check(597, "chkDisableKB", "1");
    b.text(598, "txtShowVtext", "1");
    b.check(599, Cal + "g_chkConfirmCalibrate");
    b.check(600, "chkPromptPressure");
    b.check(601, "chkQuantity");
    b.check(602, Cal + "g_chkSkipZ");
    b.check(603, "chkLevelSensing");
    b.text(604, "txtLowPct");
    b.check(605, "chkLevelNag");
    b.text(606, "txtNagMessage", {}, 9);

    Layout layout { FieldTable(b.fields, b.fixedLines), {}, b.index };
    const FieldTable &table = layout.table;
    for (int n = 1; n <= table.lineCount(); ++n) {
        Line line { n, {}, {} };
        if (const auto fixed = table.fixedLines().find(n); fixed != table.fixedLines().end())
            line.fixed = fixed->second;
        for (int i = 0; i < table.size(); ++i) {
            if (table.at(i).line == n || table.at(i).reservedLine == n)
                line.fields << i;
        }
        layout.lines << line;
    }
    return layout;
}

const Layout &layout()
{
    static const Layout built = build();
    return built;
}

} // namespace

const FieldTable &table()
{
    return layout().table;
}

const KindSpec &kind()
{
    static const KindSpec declared = [] {
        KindSpec k;
        k.kind = FileKind::Setup;
        k.fields = &table();
        k.shape = KindSpec::Shape::MachineFile;
        k.machine = &ConfigKinds::setup();
        k.splitLines = ReadLines;
        return k;
    }();
    return declared;
}

const QList<Field> &fields()
{
    return layout().table.fields();
}

const QList<Line> &lines()
{
    return layout().lines;
}

int fieldIndex(const QString &key)
{
    return layout().index.value(key, -1);
}

} // namespace SetupFile

using namespace SetupFile;

SetupRecord SetupRecord::initial()
{
    return of(table().defaults());
}

SetupRecord SetupRecord::defaults()
{
    SetupRecord record = initial();
    const QList<Field> &all = fields();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].readDefault)
            record.m_values[i] = *all[i].readDefault;
    }
    return record;
}

SetupRecord SetupRecord::of(QStringList values)
{
    SetupRecord record;
    record.m_values = std::move(values);
    return record;
}

QString SetupRecord::text(const QString &key) const
{
    return value(fieldIndex(key));
}

int SetupRecord::number(const QString &key) const
{
    return text(key).toInt();
}

Status SetupRecord::set(const QString &key, const QString &value)
{
    const int index = fieldIndex(key);
    if (index < 0)
        return Status::failure(QStringLiteral("No setup field %1").arg(key), ErrorKind::Refused);
    return setValue(index, value);
}

Status SetupRecord::setNumber(const QString &key, int value)
{
    return set(key, QString::number(value));
}

Status SetupRecord::setValue(int index, const QString &value)
{
    if (index < 0 || index >= fields().size())
        return Status::failure(QStringLiteral("No setup field %1").arg(index), ErrorKind::Refused);
    if (m_values.size() != fields().size())
        *this = initial();
    const Result<QString> taken = FieldTable::take(fields()[index], value);
    if (!taken)
        return Status::of(taken);
    m_values[index] = *taken;
    return {};
}

namespace SetupFile {

QStringList ReadLines(const QByteArray &bytes)
{
    return TextFile::linesEndedByLf(bytes);
}

Loaded<SetupRecord> read(const QByteArray &bytes, SetupRecord record, const StoreHook &hook)
{
    FieldTable::StoreHook each;
    if (hook) {
        each = [&hook](int index, QStringList &values) {
            SetupRecord now = SetupRecord::of(std::move(values));
            hook(index, now);
            values = now.values();
        };
    }
    const Loaded<QStringList> read = kind().read(bytes, record.values(), each);
    return { SetupRecord::of(read.value), read.status };
}

Loaded<SetupRecord> LoadFile(const QString &path, const SetupRecord &record, const StoreHook &hook)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { record, Status::of(bytes) };
    return read(*bytes, record, hook);
}

Result<QByteArray> write(const SetupRecord &source)
{
    const SetupRecord record = source.values().size() == fields().size() ? source : SetupRecord::initial();
    return kind().write(record.values());
}

Status SaveFile(const QString &path, const SetupRecord &record)
{
    const Result<QByteArray> bytes = write(record);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

std::optional<QString> probeToleranceLine(const QByteArray &bytes)
{
    const QStringList fileLines = ReadLines(bytes);
    if (fileLines.size() < ProbeToleranceLine)
        return std::nullopt;
    return fileLines[ProbeToleranceLine - 1];
}

bool parkTimeAllowed(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return true;
    const Result<qint16> seconds = Numbers::toInt16(Numbers::leadingNumber(text));
    return seconds && *seconds <= 60;
}

} // namespace SetupFile
