/*
 * Holds the options dialog's data rules apart from its widgets. The field table fixes the order of
 * the value lists that pass through here: LoadOptions() produces such a list, checkOptions()
 * corrects or refuses what was typed, and SaveOptions() writes the corrected list, so it should be
 * given Checked::stored and only when the refusal is empty. A background picture has its placement
 * stored under its own file name as well, which is why that name is checked so closely. The
 * machine functions work directly on the settings file, outside this cycle.
 */
#include "mainwindow/options.h"

#include "core/filefilter.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/text8.h"
#include "core/textutil.h"
#include "mainwindow/hostaddress.h"
#include "remote/remotemachines.h"

#include <algorithm>

namespace Options {

namespace SK = SettingKeys;

namespace {

QString read(const char *key, const char *fallback)
{
    return modMain::ReadSetting(
        QString::fromLatin1(SK::Settings), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// Takes a key made at run time, such as a picture's name; the overload below serves the fixed
// keys.
bool write(const QString &key, const QString &value)
{
    return modMain::WriteSetting(QString::fromLatin1(SK::Settings), key, value);
}

bool write(const char *key, const QString &value)
{
    return write(QString::fromLatin1(key), value);
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Names that differ only in case keep the order they came in. The sort is needed even for sorted
// input, because FillImageList() joins one sorted list per picture pattern.
QStringList withEmptyFirst(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.prepend(QString());
    return names;
}

} // namespace

namespace {

Field option(const char *key, FieldKind kind, const char *defaultValue, const char *label, const char *control)
{
    return Field::setting(SK::Settings, key, kind, defaultValue, label, control);
}

// An extent is kept as text, but carries a lower limit that it must exceed. checkOptions() reads
// mustExceed, and on a breach stores the fallback and passes on the message instead of refusing
// the save.
Field editorExtent(
    const char *key, const char *defaultValue, const char *label, const char *control, const char *message)
{
    Field f = option(key, FieldKind::Text, defaultValue, label, control);
    f.mustExceed = 0;
    f.fallback = QStringLiteral("1");
    f.fallbackMessage = QLatin1String(message);
    return f;
}

Field offering(Field f)
{
    f.offersList = true;
    return f;
}

// One index selects the key, the default and the control name together: 2 gives the third colour
// key and picColor2. The characters from constData() belong to a temporary that lasts only until
// option() has returned.
Field colourOption(int i, const char *label)
{
    return option(SK::ColourKeys[i], FieldKind::Colour, SK::ColourDefaults[i], label,
        QStringLiteral("picColor%1").arg(i).toLatin1().constData());
}

Field comPort()
{
    Field f = option(SK::ComPort, FieldKind::Choice, SK::Default::ComPort, "Com Port", "optComPort");
    f.choices = QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5") };
    // Labels pair with the stored choices by position, so both lists must change together: "5" is
    // stored for Network. checkOptions() also relies on the first four being the serial ports.
    f.choiceLabels = QStringList { QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
        QStringLiteral("COM4"), QStringLiteral("Network") };
    f.asButtons = true;
    return f;
}

Field unitsOption()
{
    // unitCaptions() shows this setting in the brackets after each measured caption.
    Field f = option(SK::Units, FieldKind::Text, SK::Default::Units, "Units", "txtUnits");
    f.maxLength = 2;
    return f;
}

// Index of a field by key; the table is the program's own, so a key is always there.
int at(const char *key)
{
    // Callers use the result as an index without testing it, so a key passed here must have a row
    // in fields(), and the list indexed must have one value per row.
    return fields().indexOf(QLatin1String(key));
}

} // namespace

// The table is built at the first call and shared from then on. Values are matched to rows by
// position, so a list made by LoadOptions() or the dialog must follow this order; lookups by key
// go through at() and survive a row being moved.
const FieldTable &fields()
{
    // Text boxes and the editable lists store what was typed, untrimmed and unchecked but for
    // the editor's height and width; the height comes first, as its message does.
    static const FieldTable table {
        option(SK::EditorLeft, FieldKind::Text, SK::Default::EditorLeft, "Editor Left", "txtEditorLeft"),
        option(SK::EditorTop, FieldKind::Text, SK::Default::EditorTop, "Editor Top", "txtEditorTop"),
        editorExtent(SK::EditorHeight, SK::Default::EditorHeight, "Editor Height", "txtEditorHeight",
            "The editor height must be greater than 0, setting to 1"),
        editorExtent(SK::EditorWidth, SK::Default::EditorWidth, "Editor Width", "txtEditorWidth",
            "The editor width must be greater than 0, setting to 1"),
        option(SK::GridSpacing, FieldKind::Text, SK::Default::GridSpacing, "Grid Spacing", "txtGridSpacing"),
        colourOption(0, "Draw Color"),
        colourOption(1, "Selected Item Color"),
        colourOption(2, "Tool Path Color"),
        colourOption(3, "Grid Color"),
        colourOption(4, "Background Color"),
        colourOption(5, "Reference Color"),
        offering(option(
            SK::BackgroundImage, FieldKind::Text, SK::Default::BackgroundImage, "Background Image", "cmbBackground")),
        option(SK::BackgroundImageX, FieldKind::Text, SK::Default::BackgroundImageX, "Image X pos", "txtImageX"),
        option(SK::BackgroundImageY, FieldKind::Text, SK::Default::BackgroundImageY, "Image Y pos", "txtImageY"),
        option(SK::BackgroundImageWidth, FieldKind::Text, SK::Default::BackgroundImageWidth, "Image Width",
            "txtImageWidth"),
        option(SK::BackgroundImageHeight, FieldKind::Text, SK::Default::BackgroundImageHeight, "Image Height",
            "txtImageHeight"),
        option(SK::LineWidth, FieldKind::Text, SK::Default::LineWidth, "Line Width (Pixels)", "txtLineWidth"),
        offering(option(SK::Fixture, FieldKind::Text, SK::Default::Fixture, "Fixture", "cmbFixture")),
        comPort(),
        unitsOption(),
        option(SK::UnitsFormat, FieldKind::Text, SK::Default::UnitsFormat, "Units Format", "txtUnitsFormat"),
        option(SK::DefaultTextSize, FieldKind::Text, SK::Default::DefaultTextSize, "Default Text Size",
            "txtDefaultTextSize"),
        option(SK::PromptMove, FieldKind::Check, SK::Default::PromptMove, "Prompt to move item", "chkPromptMove"),
        option(SK::UseImageSize, FieldKind::Check, SK::Default::UseImageSize, "Use Image Size for Editor Size",
            "chkUseImageSize"),
        option(SK::DontDownloadImages, FieldKind::Check, SK::Default::DontDownloadImages,
            "Don't upload/download Images", "chkDontDownloadImages"),
        option(SK::EnableProduction, FieldKind::Check, SK::Default::EnableProduction, "Enable Production",
            "chkEnableProduction"),
        offering(option(
            SK::ProductionFile, FieldKind::Text, SK::Default::ProductionFile, "Production File", "cmbProduction")),
        option(
            SK::DownloadAsTJB, FieldKind::Check, SK::Default::DownloadAsTJB, "Enable Print Mode", "chkDownloadAsTJB"),
        option(SK::ReferenceLength, FieldKind::Text, SK::Default::ReferenceLength, "Reference Length", "txtReflen"),
        option(SK::ZarnFonts, FieldKind::Check, SK::Default::ZarnFonts, "Enable Zarn Fonts", "chkZarnFonts"),
    };
    return table;
}

QStringList LoadOptions()
{
    QStringList values = fields().readSettings();
    // The port is read as a number, so " 5" or "5.0" still selects Network.
    const Result<qint16> port = Numbers::toInt16(values.at(at(SK::ComPort)));
    // A port that is not a number becomes empty here, and checkOptions() later turns that into
    // "5".
    values[at(SK::ComPort)] = port ? QString::number(*port) : QString();
    // The list is empty only when no picture is named; then the four general BackgroundImage
    // values stand. Otherwise all four are replaced, even by empty texts where the stored
    // placement is short.
    const QStringList placement = LoadImagePlacement(values.at(at(SK::BackgroundImage)));
    if (!placement.isEmpty()) {
        values[at(SK::BackgroundImageX)] = placement.value(0);
        values[at(SK::BackgroundImageY)] = placement.value(1);
        values[at(SK::BackgroundImageWidth)] = placement.value(2);
        values[at(SK::BackgroundImageHeight)] = placement.value(3);
    }
    return values;
}

// The steps build on each other: port and extents are corrected first, then the table checks the
// corrected values, and the last tests look at the text that would really be stored. The first two
// refusals return at once, with the messages already gathered.
Checked checkOptions(const QStringList &typed)
{
    Checked out;
    out.stored = typed;
    // A port without a button of its own is the network, as the last button is.
    QString &port = out.stored[at(SK::ComPort)];
    // Only "1" to "4" are left alone; "7" and an empty text both become "5". port refers into
    // out.stored, so the assignment changes the result itself.
    if (!fields().at(at(SK::ComPort)).choices.mid(0, 4).contains(port))
        port = QStringLiteral("5");
    // The replaced values are told first, whatever else is wrong.
    for (int i = 0; i < fields().size(); ++i) {
        const Field &f = fields().at(i);
        // Writing the test as "not greater" makes the limit itself fail, and a NaN too. A height
        // of "0" or "-3" is stored as "1" and adds its message.
        if (f.mustExceed && !(Numbers::leadingNumber(out.stored.at(i)) > *f.mustExceed)) {
            out.stored[i] = f.fallback;
            out.messages << f.fallbackMessage;
        }
    }

    // The whole list is checked after the replacements, so a bad height does not also cause a
    // refusal.
    const Result<QList<FieldCheck>> checked = fields().checkAll(out.stored);
    if (!checked) {
        out.refusal = checked.error() + QStringLiteral("; nothing was saved");
        return out;
    }
    // The checked form replaces the typed text, so the units format and the picture name are
    // tested below as they will be written.
    for (int i = 0; i < checked->size(); ++i)
        out.stored[i] = checked->at(i).stored;
    if (!modMain::UnitsFormatIsSafe(out.stored.at(at(SK::UnitsFormat)))) {
        out.refusal = QStringLiteral("Units Format must not write \",\", a quote or a line break; nothing was saved");
        return out;
    }
    // The picture's name is also the key of its placement: it must not break the file, nor
    // overwrite one of the program's own keys, none of which holds a ".".
    const QString picture = out.stored.at(at(SK::BackgroundImage));
    // In a line key=value, an "=" in the name would end the key too early, and a leading "[" would
    // read as a section heading. Of the names left, "logo.bmp" passes and "logo" is refused for
    // want of a dot.
    if (picture.contains(QLatin1Char('=')) || picture.startsWith(QLatin1Char('[')))
        out.refusal = QStringLiteral("Background Image cannot hold \"=\" or begin with \"[\"; nothing was saved");
    else if (!picture.isEmpty() && !picture.contains(QLatin1Char('.')))
        out.refusal
            = QStringLiteral("Background Image must be a picture file name such as logo.bmp; nothing was saved");
    return out;
}

// Expects the list from checkOptions() and tests nothing again. All entries are gathered first and
// handed over in a single call, so the options, the placement and the machine cannot be saved
// apart.
Status SaveOptions(const QStringList &stored, const QString &machineEntry)
{
    QList<modMain::SettingEntry> entries = fields().settingEntries(stored);
    const QString settings = QString::fromLatin1(SK::Settings);
    const QString picture = stored.value(at(SK::BackgroundImage));
    if (!picture.isEmpty()) {
        const QStringList placement { stored.value(at(SK::BackgroundImageX)), stored.value(at(SK::BackgroundImageY)),
            stored.value(at(SK::BackgroundImageWidth)), stored.value(at(SK::BackgroundImageHeight)) };
        // The four numbers also go under the picture's own key, for example logo.bmp=0,0,4,4,
        // which LoadOptions() prefers to the general ones. Choosing another picture later leaves
        // this entry in place, so its placement is remembered.
        entries.append({ settings, picture, placement.join(QLatin1Char(',')) });
    }
    if (!machineEntry.isEmpty()) {
        const QString name = RemoteMachines::machineName(machineEntry);
        entries.append({ settings, QString::fromLatin1(SK::Machine), name });
        // The address comes from section Machines and not from the text in the brackets. For "Mill
        // (mill1)" the name Mill is looked up there; a name no longer listed stores an empty IP.
        entries.append({ settings, QString::fromLatin1(SK::IP),
            modMain::ReadSetting(QString::fromLatin1(SK::Machines), name, QString()) });
    }
    return modMain::WriteSettings(entries);
}

QColor colourFromSetting(const QString &text)
{
    return FieldTable::colour(text);
}

QString colourToSetting(const QColor &colour)
{
    return FieldTable::colourText(colour);
}

// An empty list means no picture was named; in every other case exactly four fields come back, so
// callers may index 0 to 3.
QStringList LoadImagePlacement(const QString &picture)
{
    if (picture.isEmpty())
        return {};
    const QString text = modMain::ReadSetting(
        QString::fromLatin1(SK::Settings), picture, QString::fromLatin1(SK::Default::ImagePlacement));
    QStringList fields;
    modMain::Tokenizer walk(text);
    // Empty text has no token to take, so it starts as finished and gives four empty fields.
    bool last = text.isEmpty();
    for (int i = 0; i < 4; ++i) {
        // Once the last token is taken, the remaining turns only pad: "3,4" gives 3, 4 and two
        // empty fields. Anything after a fourth field is ignored.
        if (last) {
            fields << QString();
            continue;
        }
        fields << walk.NextToken(QStringLiteral(","), last);
    }
    return fields;
}

bool SaveImagePlacement(const QString &picture, const QStringList &placement)
{
    // Having nothing to store counts as success, so the caller need not treat "no picture" as a
    // failed write.
    if (picture.isEmpty())
        return true;
    return write(picture, placement.join(QLatin1Char(',')));
}

QStringList FillImageList()
{
    // Each pattern brings its own sorted list; withEmptyFirst() then sorts the joined names as
    // one.
    QStringList names;
    for (const QString &kind : FileFilter::picturePatterns())
        names += modMain::SortedFileList(kind);
    return withEmptyFirst(names);
}

QStringList fixtureList()
{
    return withEmptyFirst(modMain::SortedFileList(QStringLiteral("*.FIX")));
}

QStringList productionList()
{
    return withEmptyFirst(modMain::SortedFileList(QStringLiteral("*.PRD")));
}

QString imageFilter()
{
    return FileFilter::pictureFilter(QStringLiteral("Image Files"));
}

// These texts repeat the labels in fields() letter for letter, so a label renamed there must be
// renamed here too. unitCaptions() returns its captions in this same order, which lets the two
// lists be matched by index.
QStringList unitCaptionLabels()
{
    return { QStringLiteral("Editor Left"), QStringLiteral("Editor Top"), QStringLiteral("Editor Width"),
        QStringLiteral("Editor Height"), QStringLiteral("Grid Spacing"), QStringLiteral("Image X pos"),
        QStringLiteral("Image Y pos"), QStringLiteral("Image Width"), QStringLiteral("Image Height"),
        QStringLiteral("Reference Length") };
}

QStringList unitCaptions()
{
    // The unit is the stored one, so a unit just typed in the dialog appears in the captions only
    // after it has been saved.
    const QString unit = read(SK::Units, SK::Default::Units);
    QStringList captions;
    for (const QString &label : unitCaptionLabels())
        captions << label + QStringLiteral(" (") + unit + QLatin1Char(')');
    return captions;
}

// The tests run from the plainest fault to the most particular, and only the first one found is
// reported.
QString machineRefusal(const QString &name, const QString &address)
{
    if (name.isEmpty() || address.isEmpty())
        return missingMachineMessage();
    if (holdsLineBreak(name) || holdsLineBreak(address))
        return QStringLiteral("The Machine Name and IP Address must not hold a line break");
    // "=", ";" and the square brackets have a meaning in the settings file. "(" is barred because
    // a list entry is written "name (address)", where it marks the end of the name.
    for (const QChar c : QStringLiteral("=;[]("))
        if (name.contains(c))
            return QStringLiteral("The Machine Name must not hold \"=\", \";\", \"[\", \"]\" or \"(\"");
    if (const Status held = Text8::check(name, QStringLiteral("The Machine Name")); !held)
        return held.error();
    // A port makes the address fail: in "mill1:2000" the colon fits neither an IP address nor a
    // host name. The colons of an IPv6 address pass, since that form is parsed as a whole.
    if (!isHostAddress(address))
        return QStringLiteral("The IP Address must be a host name or an IP address, without a port: the "
                              "controller is always reached on its own port, 2000");
    return QString();
}

// The rules are applied again here, so an unfit machine is not written even if the caller did not
// ask first. False means either a refusal or a failed write; machineRefusal() tells the two apart.
bool addMachine(const QString &name, const QString &address)
{
    if (!machineRefusal(name, address).isEmpty())
        return false;
    return modMain::WriteSetting(QString::fromLatin1(SK::Machines), name, address);
}

// Uses the address it is given, whereas SaveOptions() looks the address up in section Machines.
void chooseMachine(const QString &name, const QString &address)
{
    write(SK::Machine, name);
    write(SK::IP, address);
}

bool deleteMachine(const QString &name)
{
    // Only the entry in Machines is removed; Machine and IP in Settings keep their values even if
    // they name this machine.
    return modMain::DeleteSetting(QString::fromLatin1(SK::Machines), name);
}

} // namespace Options
