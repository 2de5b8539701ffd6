/*
 * Describes each line of the machine setup file once, in a table, and reads, writes and checks
 * setups through that description. The table is built on first use and then shared; a record is
 * just a list of texts in the table's field order, so a field's index means the same in the
 * record, the table and the hooks. Keys are turned into indexes by a hash built along with the
 * table. Bytes are split into lines and handed with the earlier values to the kind's reader, and
 * writing passes the values back through the same kind. A new setting therefore needs a call in
 * the builder, at the right line number, and no code in the read or write path.
 */
#include "setup/setupfile.h"

#include "core/numbers.h"
#include "core/textutil.h"

namespace SetupFile {

namespace {

// The same layout seen three ways: the fields in index order, the fields of each file line, and
// the index of each key. All three come from one Builder and must not be changed apart from each
// other.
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

// These prefixes are part of the field keys, and other code spells such keys out in full, for
// example "ucAdvanced1.g_txtSettings(0)" in the download check. build() reads these objects, so
// they must be initialised before the table is first asked for.
const QString Adv = QStringLiteral("ucAdvanced1.");
const QString Spd = QStringLiteral("ucSpeeds1.");
const QString Cmd = QStringLiteral("ucCommands1.");
const QString Cal = QStringLiteral("ucCalibrateTool1.");
const QString Edge = QStringLiteral("ucEdgeFinder1.");
const QString Marker = QStringLiteral("ucMarkerProbe1.");

constexpr int CommandLength = 500; // the command boxes of the setup window and its pages
// A count, not a last index: list() turns it into a highest choice of 22.
constexpr int FunctionNames = 23; // the controller's function menu

// indexed("cmbGPIO", 3) gives "cmbGPIO(3)"; the number goes into the key as passed, so callers
// choose whether it counts from 0 or 1.
QString indexed(const QString &name, int i)
{
    return QStringLiteral("%1(%2)").arg(name).arg(i);
}

// Column k of tool t (1 to 32) of the calibration table.
QString calibration(int tool, int column)
{
    // Tools count from 1 but the keys from 0: tool 1, column 3 is
    // "ucCalibrateTool1.g_txtToolHeight(0)". The column is not checked and must be 0 to 5.
    static const char *const names[]
        = { "g_txtCalibrateTools", "g_txtToolX", "g_txtToolY", "g_txtToolHeight", "g_txtToolBefore", "g_txtToolAfter" };
    return indexed(Cal + QLatin1String(names[column]), tool - 1);
}

// Column 1 (Load) or 2 (Unload) of tool t of the tool-change grid.
QString toolChange(int tool, int column)
{
    // Unlike the calibration keys, the tool number is used as it is: tool 17, column 2 is
    // "grid(17,2)".
    return QStringLiteral("grid(%1,%2)").arg(tool).arg(column);
}

// Speed i of the Speeds page: rows X/Y, Z, Feed down each column low, high, acceleration.
QString speedLabel(int i)
{
    // The index runs down the rows first: 5 is row 5 % 3 = 2 and column 5 / 3 = 1, "Feed High
    // Speed". It must be 0 to 8.
    static const char *const rows[] = { "X/Y", "Z", "Feed" };
    static const char *const columns[] = { "Low Speed", "High Speed", "Acceleration" };
    return QStringLiteral("%1 %2").arg(QLatin1String(rows[i % 3]), QLatin1String(columns[i / 3]));
}

// Speed i of the Advanced page: rows of three, low, high and acceleration.
QString homeSpeedLabel(int i)
{
    // Here the index runs along the columns first, the other way round from speedLabel(): 5 is row
    // 1 and column 2, "Z Jog Acceleration". It must be 0 to 11.
    static const char *const rows[] = { "X/Y/S/T Jog", "Z Jog", "X/Y/S/T Home", "Z Home" };
    static const char *const columns[] = { "Low", "High", "Acceleration" };
    return QStringLiteral("%1 %2").arg(QLatin1String(rows[i / 3]), QLatin1String(columns[i % 3]));
}

using Def = std::optional<QString>;

// Collects the fields while build() names them line by line. The methods that refine a field look
// it up with index.value(key), which gives 0 for an unknown key and would then alter the first
// field, so a field must be added before it is refined.
class Builder
{
public:
    // A field's index is its place in this list, given when its key is first added; adding the key
    // again keeps it.
    QList<Field> fields;
    QHash<QString, int> index;
    // Texts for lines by number. A line can have both a fixed text and a field, as the reserved
    // calibration lines do.
    std::map<int, QString> fixedLines;

    void text(int n, const QString &key, Def def = {}, int maxLength = 0, const QString &initial = {})
    {
        Field f = make(key, FieldKind::Text);
        f.maxLength = maxLength;
        f.readDefault = def;
        f.defaultValue = initial;
        single(n, LineForm::Text, f);
    }
    // A box that holds a whole number, kept as typed: saving and sending refuse what is not
    // one, naming the box by its label; only wholeIn gives a range (the controller's own file
    // may hold any whole number, an idle time of 86400 seconds).
    void whole(int n, const QString &key, const QString &label, Def def = {}, const QString &initial = {})
    {
        // Going through text() gives the box an empty start value and the Text line form; only
        // afterwards does it become an integer. Made directly as an integer it would start at "0".
        text(n, key, def, 0, initial);
        Field &f = fields[index.value(key)];
        f.kind = FieldKind::Integer;
        f.readRule = ReadRule::KeepText;
        f.label = label;
    }
    void wholeIn(int n, const QString &key, const QString &label, int low, int high, Def def = {})
    {
        whole(n, key, label, def);
        fields[index.value(key)].minimum = low;
        fields[index.value(key)].maximum = high;
    }
    // A box that holds a number, kept as typed: saving and sending refuse what is none or
    // what a 32-bit float cannot hold.
    void number(int n, const QString &key, const QString &label, Def def = {}, const QString &initial = {})
    {
        text(n, key, def, 0, initial);
        Field &f = fields[index.value(key)];
        f.kind = FieldKind::Number;
        f.single = true;
        f.readRule = ReadRule::KeepText;
        f.label = label;
    }
    // Part p of a program line as a number box.
    void numberPart(const QString &key, const QString &label)
    {
        Field &f = fields[index.value(key)];
        f.kind = FieldKind::Number;
        f.single = true;
        f.readRule = ReadRule::KeepText;
        f.label = label;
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
        // With the minimum of -1 from make(), a list of 4 items takes -1 to 3.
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
    // Changes a field already added, so it must follow the check() call for the same key.
    void markNonZeroAsOne(const QString &key) { fields[index.value(key)].readRule = ReadRule::NonZeroAsOne; }
    void fixed(int n, const QString &text) { fixedLines[n] = text; }
    void option(int n, const QString &key, const QList<OptionChoice> &options, int other, int initial, Def def = {})
    {
        Field f = make(key, FieldKind::Option);
        // Both lists grow in step, so one position gives the text in the file and the button that
        // belongs to it.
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
    // Puts eight fields on one file line, told apart by their part number. They go to ensure()
    // directly, since single() would set one line form and knows nothing of parts.
    void program(int n, int p)
    {
        // The value boxes are numbers, named by the captions they can show.
        const struct
        {
            const char *name;
            FieldKind kind;
            const char *label;
        } parts[] = { { "g_cmbProgram", FieldKind::List, nullptr }, { "g_txtP1", FieldKind::Text, "Min/X1" },
            { "g_txtP2", FieldKind::Text, "Max/X2" }, { "g_chkP3", FieldKind::Check, nullptr },
            { "g_txtP4", FieldKind::Text, "Y1" }, { "g_txtP5", FieldKind::Text, "Y2" },
            { "g_chkP6", FieldKind::Check, nullptr }, { "g_txtP7", FieldKind::Text, "Dist" } };
        int part = 0;
        for (const auto &spec : parts) {
            Field f = make(indexed(Edge + QLatin1String(spec.name), p), spec.kind);
            if (spec.kind == FieldKind::List)
                f.maximum = 5;
            // Judged by the kind in the table above, before the value boxes turn into numbers:
            // they keep the Text form and the empty start value, while the list and the checks are
            // Plain and start at "0".
            f.form = spec.kind == FieldKind::Text ? LineForm::Text : LineForm::Plain;
            if (spec.label) {
                f.kind = FieldKind::Number;
                f.single = true;
                f.readRule = ReadRule::KeepText;
                // The label counts programs from 0 like the key, so the last box of the first
                // program is "P0 Dist".
                f.label = QStringLiteral("P%1 %2").arg(p).arg(QLatin1String(spec.label));
            }
            // The part number follows the order of the table above, so moving an entry there moves
            // its value within the file line.
            f.part = part++;
            f.line = n;
            ensure(f);
        }
    }
    // Column k of tool t of the calibration grid: the tools' texts, three number columns (the
    // X, Y and Z height of the tool), the commands before and after.
    void calibrationCell(int n, int tool, int column)
    {
        // A null label marks a text column. Tool 1, column 3 becomes the number box "Tool 1 Z
        // Height"; columns 0, 4 and 5 stay plain texts.
        static const char *const labels[] = { nullptr, "Calib X", "Calib Y", "Z Height", nullptr, nullptr };
        if (labels[column])
            number(n, calibration(tool, column),
                QStringLiteral("Tool %1 %2").arg(tool).arg(QLatin1String(labels[column])));
        else
            text(n, calibration(tool, column));
    }
    // Lines 259 to 270: the calibration fields of tools 1 and 2, which lines 273 to 284 carry.
    void reserved(int n, const QString &key)
    {
        // Adds the field with a reserved line but no line of its own; calibrationCell() later adds
        // the same key again and supplies that. The fixed text for the reserved line is a single
        // space.
        Field f = make(key, FieldKind::Text);
        f.reservedLine = n;
        ensure(f);
        fixedLines[n] = QStringLiteral(" ");
    }

private:
    // Gives each kind its own range and start value: checks 0 to 2, lists from -1, and "0" for
    // whatever is not text. Callers may overwrite these before they hand the field on.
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
            // Saved before the assignment below overwrites them.
            const int line = known.line;
            const int reservedLine = known.reservedLine;
            known = f;
            if (f.line == 0)
                known.line = line;
            if (f.reservedLine == 0)
                known.reservedLine = reservedLine;
            return *found;
        }
        // The size before the append is the index of the new field, so the two steps must keep
        // this order.
        index.insert(f.key, int(fields.size()));
        fields.append(f);
        return int(fields.size() - 1);
    }
    // Takes the field by value and adds it at once; what a caller sets on its own copy afterwards
    // is lost, so changes must then be made through fields.
    void single(int n, LineForm form, Field f)
    {
        f.line = n;
        f.form = form;
        ensure(f);
    }
};

// Lists the file line by line, then gathers the fields of each line. The line numbers are the file
// format: a wrong one would read or write a value in another setting's place. Later calls rely on
// earlier ones just where a key is refined or given a second time.
Layout build()
{
    Builder b;
    // Sent only when it reads as a 16-bit number.
    b.wholeIn(1, Adv + "g_txtSettings(0)", "X/Y Resolution", -32768, 32767);
    b.whole(2, Adv + "g_txtSettings(1)", "Z Resolution");
    b.whole(3, "txtSettings(2)", "Dwell Time (ms)");
    b.number(4, Adv + "g_txtSettings(3)", "X Origin");
    b.number(5, Adv + "g_txtSettings(4)", "Y Origin");
    for (int i = 0; i <= 8; ++i)
        b.number(6 + i, indexed(Spd + "g_txtSpeeds", i), speedLabel(i));
    for (int i = 0; i <= 5; ++i)
        b.text(15 + i, indexed(Cmd + "g_txtCommand", i), {}, CommandLength);
    b.check(21, "chkAutoRun");
    b.check(22, "chkHome");
    b.check(23, "chkOrigin");
    // Fixed lines carry no setting but hold their place, so that the lines after them keep their
    // numbers.
    b.fixed(24, "1");
    b.check(25, "chkZaxis");
    b.fixed(26, "");
    b.number(27, "txtCoord", "Coord Angle");
    b.whole(28, Adv + "g_txtDirDelay", "Dir Delay (10)");
    b.whole(29, Adv + "g_txtStepWidth", "Step Width (1)");
    b.whole(30, Adv + "g_txtRotaryRes", "Rotary Resolution");
    b.check(31, "chkRotaryCW");
    b.number(32, Adv + "g_txtMachineX", "Machine Bed X Axis");
    b.number(33, Adv + "g_txtMachineY", "Machine Bed Y Axis");
    b.number(34, "txtSpeedFactor", "Rotary Spd Factor");
    b.check(35, Adv + "g_chkSoftLimits");
    b.number(36, Adv + "g_txtHomeOffsetX", "Homing X Offset");
    b.check(37, "chkFlipY");
    b.number(38, Adv + "g_txtZero", "Zero Height");
    b.number(39, Adv + "g_txtClearance", "Clearance Height");
    b.whole(40, "txtAutoOutput", "Auto Feed Output");
    b.list(41, "cboToolMode", 3);
    b.number(42, Adv + "g_txtZOrigin", "Z Origin");
    b.whole(43, "txtSpindle", "Spindle Output");
    b.check(44, "chkNoHome(2)");
    b.text(45, Cmd + "g_txtAbortJob", {}, CommandLength);
    b.check(46, "chkLaser");
    b.whole(47, "txtLoopCount", "Loop Count");
    b.functionList(48, Cmd + "g_cmbFun1", true);
    b.functionList(49, Cmd + "g_cmbFun2", true);
    b.text(50, Cmd + "g_txtFun1", {}, CommandLength);
    b.text(51, Cmd + "g_txtFun2", {}, CommandLength);
    b.check(52, "chkVision");
    b.number(53, "txtVResX", "Vision X Resolution");
    b.number(54, "txtVResY", "Vision Y Resolution");
    b.number(55, "txtVError", "Vision Error");
    b.number(56, "txtVCameraX", "Camera Offset X");
    b.number(57, "txtVCameraY", "Camera Offset Y");
    b.check(58, "chkInvertOutputs");
    b.check(59, "chkBarcode");
    b.check(60, "chkBarcodeAutorun");
    b.check(61, "chkInvertZ");
    b.text(62, Cmd + "g_txtArrayStart", {}, CommandLength);
    b.text(63, Cmd + "g_txtArrayEnd", {}, CommandLength);
    // The file holds 1, 9 or 25, while the record holds the position: "9" belongs to position 1,
    // "optV3". It starts at position 0.
    b.option(64, "optV", { { "optV1", "1" }, { "optV3", "9" }, { "optV5", "25" } }, 0, 0, "0");
    b.number(65, "txtVOverlap", "% Overlap", "0");
    b.check(66, "chkRVenabled");
    b.number(67, "txtRVrate", "Dispense Rate");
    b.fixed(68, "0");
    b.number(69, "txtRVpush", "Rotary Valve Advance");
    b.number(70, "txtRVsnuff", "Rotary Valve Retract");
    b.check(71, "chkRVlimits");
    b.number(72, "txtRVtravel", "Rotary Valve Home Travel");
    b.check(73, "chkRVReverse");
    // Reads 1 until a setup chooses manual calibration: neither option is chosen at first.
    b.check(74, Cal + "g_chkAutoCal", {}, LineForm::Plain, "1");
    b.markNonZeroAsOne(Cal + "g_chkAutoCal");
    b.number(75, Cal + "g_txtCalX", "Calibrate X");
    b.number(76, Cal + "g_txtCalY", "Calibrate Y");
    b.number(77, Cal + "g_txtProbeThick", "Probe Thickness");
    b.check(78, Cal + "g_chkEnableCalibrate");
    b.whole(79, Adv + "g_txtRResolution", "R Resolution", "1000");
    b.number(80, Spd + "g_txtRlow", "R Low Speed", "0");
    b.number(81, Spd + "g_txtRHigh", "R High Speed", "1");
    b.number(82, Spd + "g_txtRAccel", "R Acceleration", "100");
    b.check(83, "chkNoHome(3)", "1");
    b.text(84, Adv + "g_txtUnits", "in", 2);
    b.text(85, Adv + "g_txtUnitsFormat", "0.000");
    const char *const aspeed[]
        = { ".010", "3.5", "20", ".004", "2.5", "20", ".500", "3.5", "20", ".500", "1.75", "20" };
    for (int i = 0; i <= 11; ++i)
        b.number(86 + i, indexed(Adv + "g_txtAspeed", i), homeSpeedLabel(i), QString::fromLatin1(aspeed[i]));
    b.number(98, Adv + "g_txtMachineZ", "Machine Bed Z Axis", "8");
    b.text(99, Cmd + "g_txtFun1Release", {}, CommandLength);
    b.text(100, Cmd + "g_txtFun2Release", {}, CommandLength);
    b.number(101, "txtEarlyShutoff", "Early Shutoff");
    for (int t = 1; t <= 16; ++t)
        b.text(101 + t, toolChange(t, 1));
    for (int t = 1; t <= 16; ++t)
        b.text(117 + t, toolChange(t, 2));
    for (int i = 0; i <= 3; ++i) {
        b.whole(134 + 2 * i, indexed("txtLoadRunInput", i), QStringLiteral("Load and Run Input %1").arg(i + 1));
        b.text(135 + 2 * i, indexed("txtLoadRunFile", i));
    }
    b.check(142, "chkOutline");
    b.check(143, "chkSetToolOne", "1", LineForm::Plain, "1");
    b.check(144, "chkTip");
    // Starts at position 2, the last choice. As no read default is given, defaults() has it too.
    b.option(145, Cal + "g_optCalibrate",
        { { Cal + "g_optZModifiers", "0" }, { Cal + "g_optXYZ", "1" }, { Cal + "g_optXYZModifiers", "2" } }, 2, 2);
    b.number(146, Cal + "g_txtSensorHeight", "Sensor Height (XY)");
    b.number(147, Cal + "g_txtSensorDist", "Sensor Distance (XY)");
    b.check(148, "chkFill");
    b.number(149, Adv + "g_txtHomeOffsetR", "Homing R Offset", "0");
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
    b.whole(164, Adv + "g_txtSResolution", "S Resolution", "1000");
    b.whole(165, Adv + "g_txtTResolution", "T Resolution", "1000");
    b.number(166, Spd + "g_txtSlow", "S Low Speed", "0");
    b.number(167, Spd + "g_txtSHigh", "S High Speed", "1");
    b.number(168, Spd + "g_txtSAccel", "S Acceleration", "100");
    b.number(169, Spd + "g_txtTlow", "T Low Speed", "0");
    b.number(170, Spd + "g_txtTHigh", "T High Speed", "1");
    b.number(171, Spd + "g_txtTAccel", "T Acceleration", "100");
    b.check(172, "chkNoHome(4)", "1");
    b.check(173, "chkNoHome(5)", "1");
    b.number(174, Adv + "g_txtMachineS", "Machine Bed S Axis", "0");
    b.number(175, Adv + "g_txtMachineT", "Machine Bed T Axis", "0");
    b.number(176, Adv + "g_txtHomeOffsetS", "Homing S Offset", "0");
    b.number(177, Adv + "g_txtHomeOffsetT", "Homing T Offset", "0");
    b.whole(178, "txtCameraPixX", "Camera Pixels X");
    b.whole(179, "txtCameraPixY", "Camera Pixels Y");
    b.check(180, "chkSkipFault");
    b.check(181, "chkTeachCam");
    b.text(182, "txtParkCommand");
    b.whole(183, "txtIdleTime", "Idle Time (s)");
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
    b.number(218, Adv + "g_txtRlow", "R Home Low Speed", "0");
    b.number(219, Adv + "g_txtRHigh", "R Home High Speed", "1");
    b.number(220, Adv + "g_txtRAccel", "R Home Acceleration", "100");
    b.whole(221, "txtZTrackHigh", "Z Tracking High Input");
    b.whole(222, "txtZTrackLow", "Z Tracking Low Input");
    b.check(223, Adv + "g_RotaryHomeR", {}, LineForm::Print);
    b.number(224, Adv + "g_txtMachineR", "Machine Bed R Axis", "8");
    b.check(225, "chkJTR");
    b.number(226, "txtXppi", "Encoder X");
    b.number(227, "txtYppi", "Encoder Y");
    b.number(228, "txtZppi", "Encoder Z");
    b.number(229, "txtRppi", "Encoder R");
    b.check(230, "chkEnableUnlock");
    b.text(231, "txtUnlock");
    b.text(232, "txtLock");
    b.whole(233, "txtCommandAfterCycles", "Command after (cycles)");
    b.text(234, "txtCyclesCommand");
    b.check(235, "chkJoyX");
    b.check(236, "chkJoyY");
    b.check(237, "chkJoyZ");
    b.check(238, "chkJoyR");
    b.check(239, "chkForceScan");
    b.text(240, "txtAlphaConversion");
    b.check(241, Adv + "g_NoDiagLimitsZ", {}, LineForm::Print);
    b.whole(242, Cal + "g_txtCalibrateInput", "Alt Input (Inverted)");
    b.whole(243, Cmd + "g_txtGuardInput", "Guard Input");
    b.check(244, Cmd + "g_chkGuardHigh");
    b.text(245, Cmd + "g_txtPause");
    b.text(246, Cmd + "g_txtResume");
    b.list(247, Adv + "g_cboAnalog", 2, {}, LineForm::Print);
    // The empty braces skip the read default, so "10" is the start value and stays in defaults()
    // as well.
    b.text(248, Adv + "g_txtVoltage", {}, 5, "10");
    b.check(249, "chkEnableProduction");
    b.text(250, Adv + "g_txtMaxCap", {}, 5);
    b.check(251, "chkDetailedHistory");
    b.list(252, "cboPumpType", 2, {}, LineForm::Print);
    b.text(253, "txtPumpCommand");
    b.number(254, "txtVCameraX2", "Camera Offset X2");
    b.number(255, "txtVCameraY2", "Camera Offset Y2");
    b.check(256, Cal + "g_chkNormalCalibrateInput");
    b.text(257, Cal + "g_txtBeforeCalibrate", {}, 128);
    b.text(258, Cal + "g_txtAfterCalibrate", {}, 128);
    // Must come before the calibration loop below, so that the fields of tools 1 and 2 get their
    // indexes here and their real lines there. Tool 2, column 5 ends the block at 259 + 6 + 5 =
    // 270.
    for (int t = 1; t <= 2; ++t) {
        for (int k = 0; k <= 5; ++k)
            b.reserved(259 + 6 * (t - 1) + k, calibration(t, k));
    }
    b.check(271, "chkVMaster");
    b.text(272, "txtVisionIP");
    // Six lines for each tool: tool 16, column 5 is 273 + 90 + 5 = 368, the line before the next
    // check.
    for (int t = 1; t <= 16; ++t) {
        for (int k = 0; k <= 5; ++k)
            b.calibrationCell(273 + 6 * (t - 1) + k, t, k);
    }
    b.check(369, Cal + "g_chkCalTool1Zero", {}, LineForm::Plain, "1");
    b.whole(370, "txtProbeInput", "Probe Input");
    b.check(371, "chkProbeHigh");
    b.number(372, "txtProbeTravel", "Probe Max Travel");
    // Uses the shared constant because probeToleranceLine() takes this line straight from the
    // file; the two must name the same line.
    b.number(ProbeToleranceLine, "txtProbeTolerance", "Probe Tolerance");
    b.number(374, "txtProbeSpeed", "Probe Speed");
    b.check(375, "chkZFeedPct");
    b.number(376, Adv + "g_txtDELAYSHOW", "DELAYSHOW");
    b.number(377, Adv + "g_txtDELAY", "DELAY");
    b.number(378, Adv + "g_txtLINEDELAY", "LINEDELAY");
    b.number(379, Adv + "g_txt4DDELAY", "4DDELAY");
    b.number(380, Adv + "g_txtARCDELAY", "ARCDELAY");
    b.check(381, "chkIJenabled", "0");
    b.number(382, "txtIJminsize", "Ink Jet Min Size");
    b.number(383, "txtIJmaxsize", "Ink Jet Max Size");
    b.number(384, "txtIJmaxdensity", "Ink Jet Max Density");
    b.number(385, "txtIJsizepct", "Ink Jet Size %");
    b.number(386, "txtIJdensitypct", "Ink Jet Density %");
    b.list(387, "cmbScalePort", 4, "0", LineForm::Print);
    b.list(388, "cmbM90port", 4, "0", LineForm::Print);
    b.check(389, "chkEnableRegulator");
    b.number(390, "txtMaxPressure", "Max Pressure (PSI)");
    b.number(391, "txtInitialPressure", "Initial Pressure (PSI)");
    b.check(392, "chkEnablePressureFile");
    b.whole(393, "txtParkTime", "Park Time (s)");
    b.check(394, Cal + "g_chkForceCalibrate");
    b.check(395, "chkRVAbortOnLimit");
    b.check(396, "chkRVEnableReload");
    b.text(397, "txtRVReload");
    b.whole(398, "txtVDelay", "Find Delay (ms)");
    b.number(399, "txtRToolOffset", "Rotary Tool Offset");
    b.number(400, "txtRToolClear", "Rotary Tool Clearance");
    b.check(401, Edge + "g_chkEnable", {}, LineForm::Print);
    b.number(402, Edge + "g_txtXOffset", "Edge Finder X Offset");
    b.number(403, Edge + "g_txtYOffset", "Edge Finder Y Offset");
    b.whole(404, Edge + "g_txtInput", "Edge Finder Input");
    b.check(405, Edge + "g_TriggerHigh", {}, LineForm::Print);
    b.number(406, Edge + "g_txtSpeed", "Edge Finder Speed");
    b.text(407, Edge + "g_txtBefore");
    b.text(408, Edge + "g_txtAfter");
    // One line for each of the 16 programs, 409 to 424, eight fields on each.
    for (int p = 0; p <= 15; ++p)
        b.program(409 + p, p);
    for (int i = 6; i <= 9; ++i) {
        b.text(425 + 3 * (i - 6), indexed("txtPress", i), {}, CommandLength);
        b.text(426 + 3 * (i - 6), indexed("txtRelease", i), {}, CommandLength);
        b.functionList(427 + 3 * (i - 6), indexed("cmbFKey", i), false);
    }
    // Eight lines for each tool: load, unload, then the six calibration columns. Tool 32 starts at
    // 437 + 8 * 15 = 557 and ends at 564.
    for (int t = 17; t <= 32; ++t) {
        const int first = 437 + 8 * (t - 17);
        b.text(first, toolChange(t, 1));
        b.text(first + 1, toolChange(t, 2));
        for (int k = 0; k <= 5; ++k)
            b.calibrationCell(first + 2 + k, t, k);
    }
    b.whole(565, "txtPressureChannel", "Pressure Channel #");
    b.whole(566, Adv + "g_txtMILLISEC", "MILLISEC (100)", {}, "100");
    b.check(567, "chkG540");
    b.check(568, Adv + "g_TrapezoidAccel", {}, LineForm::Print);
    b.number(569, Adv + "g_txtArcSegment", "Arc Segment", {}, ".005");
    b.text(570, "txtBacklash");
    for (int i = 0; i <= 15; ++i)
        b.list(571 + i, indexed("cmbGPIO", i), 2, "0", LineForm::Print);
    b.list(587, Marker + "g_cmbMarkerProbe", 3, {}, LineForm::Print);
    b.whole(588, Marker + "g_txtMarkerOutput", "Marker Probe Output #");
    b.whole(589, Marker + "g_txtMarkerInput", "Marker Probe Input #");
    b.check(590, Marker + "g_chkMarkerInputHigh", {}, LineForm::Print);
    b.number(591, Marker + "g_txtMarkerHeight", "Marker Probe Height");
    b.number(592, Marker + "g_txtMarkerMaxTravel", "Marker Probe Max Travel");
    b.number(593, Marker + "g_txtMarkerSpeed", "Marker Probe Speed");
    b.list(594, "cmbDataPort", 2, {}, LineForm::Print);
    b.check(595, "chkQueue");
    b.option(596, "optPause", { { "optPauseNone", "0" }, { "optPauseCycle", "1" }, { "optPauseJob", "2" } }, 2, -1);
    b.check(597, "chkDisableKB", "1");
    // The read default "1" lies within the range; initial() leaves the box empty, as no start
    // value is passed.
    b.wholeIn(598, "txtShowVtext", "Show VText #", 1, 4, "1");
    b.check(599, Cal + "g_chkConfirmCalibrate");
    b.check(600, "chkPromptPressure");
    b.check(601, "chkQuantity");
    b.check(602, Cal + "g_chkSkipZ");
    b.check(603, "chkLevelSensing");
    b.number(604, "txtLowPct", "Low Level %");
    b.check(605, "chkLevelNag");
    b.text(606, "txtNagMessage", {}, 9);

    Layout layout { FieldTable(b.fields, b.fixedLines), {}, b.index };
    const FieldTable &table = layout.table;
    // Line numbers count from 1, so line n lands at index n - 1 of layout.lines.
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

// A local static is built on the first call, once even with several threads, and stays in place
// afterwards. References and field pointers taken from it therefore remain valid while the program
// runs.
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

// Holds pointers to the shared table and machine description rather than copies, and names
// ReadLines as its line splitter, so the kind and probeToleranceLine() split a file alike.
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

const KindSpecs::Registration registered(&kind);

const QList<Field> &fields()
{
    return layout().table.fields();
}

const QList<Line> &lines()
{
    return layout().lines;
}

// Gives -1 for an unknown key, which callers must test before they use it as an index.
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
        // Asks whether a read default was given, not whether it has text, so an empty one would
        // replace the start value too.
        if (all[i].readDefault)
            record.m_values[i] = *all[i].readDefault;
    }
    return record;
}

// Takes the list as it comes, without checking its length; setValue() and write() deal with a
// wrong length later.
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

// Text that is no whole number gives 0, as toInt() does for "" or "1.5", so a result of 0 does not
// prove that the field holds one.
int SetupRecord::number(const QString &key) const
{
    return text(key).toInt();
}

Status SetupRecord::set(const QString &key, const QString &value)
{
    const int index = fieldIndex(key);
    // Tested here although setValue() also refuses -1, so that the message names the key and not
    // the index.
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
    // A record without a value for each field is first filled with the start values, or the
    // assignment below could fall outside the list. This happens even when the new value is then
    // refused.
    if (m_values.size() != fields().size())
        *this = initial();
    // The field's own rules decide what is stored, which may differ from the text passed in. On a
    // refusal the old value stays, as nothing is assigned before the test.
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

// Reads over the values of the record passed in, so what the reader does not replace comes from
// there. The result carries the values even when the status is a failure.
Loaded<SetupRecord> read(const QByteArray &bytes, SetupRecord record, const StoreHook &hook)
{
    FieldTable::StoreHook each;
    if (hook) {
        // Lets a hook written for records work on the reader's plain list. The list is moved into
        // a record for the call and is unusable until it is assigned back, which also carries the
        // hook's changes, such as an emptied park time, into the read.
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
    // If the bytes cannot be fetched, the caller gets its own record back unchanged together with
    // the error.
    if (!bytes)
        return { record, Status::of(bytes) };
    return read(*bytes, record, hook);
}

Result<QByteArray> write(const SetupRecord &source)
{
    // A record whose value count does not match the table is written as the start values as a
    // whole; none of its own values are kept.
    const SetupRecord record = source.values().size() == fields().size() ? source : SetupRecord::initial();
    return kind().write(record.values());
}

Status SaveFile(const QString &path, const SetupRecord &record)
{
    const Result<QByteArray> bytes = write(record);
    // The bytes are complete before the file is touched, so a setup that cannot be written out
    // leaves the file on disk alone.
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

// Looks at the raw line without reading the setup, so errors elsewhere in the file do not matter.
// A file with fewer lines gives no value, which differs from an empty line.
std::optional<QString> probeToleranceLine(const QByteArray &bytes)
{
    const QStringList fileLines = ReadLines(bytes);
    if (fileLines.size() < ProbeToleranceLine)
        return std::nullopt;
    return fileLines[ProbeToleranceLine - 1];
}

// Text that is no number passes, as this rule only limits the size; the number check before a save
// or download deals with such text. "60" passes and "61" does not, and "40000" fails because it
// does not fit in 16 bits.
bool parkTimeAllowed(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return true;
    const Result<qint16> seconds = Numbers::toInt16(Numbers::leadingNumber(text));
    return seconds && *seconds <= 60;
}

} // namespace SetupFile
