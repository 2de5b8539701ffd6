#include "mainwindow/options.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "mainwindow/hostaddress.h"

#include <algorithm>

namespace Options {

namespace SK = SettingKeys;

namespace {

QString read(const char *key, const char *fallback)
{
    return modMain::ReadSetting(QString::fromLatin1(SK::Settings), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

bool write(const QString &key, const QString &value)
{
    return modMain::WriteSetting(QString::fromLatin1(SK::Settings), key, value);
}

bool write(const char *key, const QString &value)
{
    return write(QString::fromLatin1(key), value);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool beyondLatin1(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

QStringList withEmptyFirst(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.prepend(QString());
    return names;
}

const char *const kPictureKinds[] = {"*.bmp", "*.jpg", "*.gif", "*.ico", "*.rle", "*.wmf", "*.emf"};

} // namespace

Values LoadOptions()
{
    Values v;
    v.editorLeft = read(SK::EditorLeft, SK::Default::EditorLeft);
    v.editorTop = read(SK::EditorTop, SK::Default::EditorTop);
    v.editorWidth = read(SK::EditorWidth, SK::Default::EditorWidth);
    v.editorHeight = read(SK::EditorHeight, SK::Default::EditorHeight);
    v.gridSpacing = read(SK::GridSpacing, SK::Default::GridSpacing);
    for (int i = 0; i < 6; ++i)
        v.colours[i] = colourFromSetting(read(SK::ColourKeys[i], SK::ColourDefaults[i]));
    v.backgroundImage = read(SK::BackgroundImage, SK::Default::BackgroundImage);
    v.fixture = read(SK::Fixture, SK::Default::Fixture);
    v.imageX = read(SK::BackgroundImageX, SK::Default::BackgroundImageX);
    v.imageY = read(SK::BackgroundImageY, SK::Default::BackgroundImageY);
    v.imageWidth = read(SK::BackgroundImageWidth, SK::Default::BackgroundImageWidth);
    v.imageHeight = read(SK::BackgroundImageHeight, SK::Default::BackgroundImageHeight);
    v.lineWidth = read(SK::LineWidth, SK::Default::LineWidth);
    const Result<qint16> port = Numbers::toInt16(read(SK::ComPort, SK::Default::ComPort));
    v.comPort = port ? *port : 0;

    const QStringList placement = LoadImagePlacement(v.backgroundImage);
    if (!placement.isEmpty()) {
        v.imageX = placement.value(0);
        v.imageY = placement.value(1);
        v.imageWidth = placement.value(2);
        v.imageHeight = placement.value(3);
    }

    v.units = read(SK::Units, SK::Default::Units);
    v.unitsFormat = read(SK::UnitsFormat, SK::Default::UnitsFormat);
    v.defaultTextSize = read(SK::DefaultTextSize, SK::Default::DefaultTextSize);
    v.promptMove = read(SK::PromptMove, SK::Default::PromptMove) == QLatin1String("1");
    v.useImageSize = read(SK::UseImageSize, SK::Default::UseImageSize) == QLatin1String("1");
    v.dontDownloadImages = read(SK::DontDownloadImages, SK::Default::DontDownloadImages) == QLatin1String("1");
    v.enableProduction = read(SK::EnableProduction, SK::Default::EnableProduction) == QLatin1String("1");
    v.productionFile = read(SK::ProductionFile, SK::Default::ProductionFile);
    v.downloadAsTJB = read(SK::DownloadAsTJB, SK::Default::DownloadAsTJB) == QLatin1String("1");
    v.referenceLength = read(SK::ReferenceLength, SK::Default::ReferenceLength);
    v.zarnFonts = read(SK::ZarnFonts, SK::Default::ZarnFonts) == QLatin1String("1");
    return v;
}

QStringList checkEditorSize(Values &values)
{
    QStringList messages;
    if (!(Numbers::leadingNumber(values.editorHeight) > 0)) {
        messages << QStringLiteral("The editor height must be greater than 0, setting to 1");
        values.editorHeight = QStringLiteral("1");
    }
    if (!(Numbers::leadingNumber(values.editorWidth) > 0)) {
        messages << QStringLiteral("The editor width must be greater than 0, setting to 1");
        values.editorWidth = QStringLiteral("1");
    }
    return messages;
}

QString refusal(const Values &v)
{
    const QList<QPair<const char *, const QString *>> texts{
        {"Editor Left", &v.editorLeft},       {"Editor Top", &v.editorTop},
        {"Editor Width", &v.editorWidth},     {"Editor Height", &v.editorHeight},
        {"Grid Spacing", &v.gridSpacing},     {"Background Image", &v.backgroundImage},
        {"Image X pos", &v.imageX},           {"Image Y pos", &v.imageY},
        {"Image Width", &v.imageWidth},       {"Image Height", &v.imageHeight},
        {"Line Width", &v.lineWidth},         {"Fixture", &v.fixture},
        {"Units", &v.units},                  {"Units Format", &v.unitsFormat},
        {"Default Text Size", &v.defaultTextSize}, {"Reference Length", &v.referenceLength},
        {"Production File", &v.productionFile},
    };
    for (const auto &[label, text] : texts) {
        if (holdsLineBreak(*text))
            return QString::fromLatin1(label) + QStringLiteral(" must not hold a line break; nothing was saved");
        if (beyondLatin1(*text))
            return QString::fromLatin1(label) +
                   QStringLiteral(" holds a character the settings file cannot keep; nothing was saved");
    }
    if (!modMain::UnitsFormatIsSafe(v.unitsFormat))
        return QStringLiteral("Units Format must not write \",\", a quote or a line break; nothing was saved");
    // The picture's name is also the key of its placement: it must not break the file, nor
    // overwrite one of the program's own keys, none of which holds a ".".
    if (v.backgroundImage.contains(QLatin1Char('=')) || v.backgroundImage.startsWith(QLatin1Char('[')))
        return QStringLiteral("Background Image cannot hold \"=\" or begin with \"[\"; nothing was saved");
    if (!v.backgroundImage.isEmpty() && !v.backgroundImage.contains(QLatin1Char('.')))
        return QStringLiteral("Background Image must be a picture file name such as logo.bmp; nothing was saved");
    return QString();
}

bool SaveOptions(const Values &v)
{
    if (!refusal(v).isEmpty())
        return false;
    bool ok = true;
    ok &= write(SK::EditorLeft, v.editorLeft);
    ok &= write(SK::EditorTop, v.editorTop);
    ok &= write(SK::EditorWidth, v.editorWidth);
    ok &= write(SK::EditorHeight, v.editorHeight);
    ok &= write(SK::GridSpacing, v.gridSpacing);
    for (int i = 0; i < 6; ++i)
        ok &= write(SK::ColourKeys[i], colourToSetting(v.colours[i]));
    ok &= write(SK::BackgroundImage, v.backgroundImage);
    ok &= write(SK::BackgroundImageX, v.imageX);
    ok &= write(SK::BackgroundImageY, v.imageY);
    ok &= write(SK::BackgroundImageWidth, v.imageWidth);
    ok &= write(SK::BackgroundImageHeight, v.imageHeight);
    ok &= write(SK::LineWidth, v.lineWidth);
    ok &= write(SK::Fixture, v.fixture);
    ok &= write(SK::ComPort, QString::number(v.comPort >= 1 && v.comPort <= 4 ? v.comPort : 5));
    if (!v.backgroundImage.isEmpty())
        ok &= SaveImagePlacement(v.backgroundImage, {v.imageX, v.imageY, v.imageWidth, v.imageHeight});
    ok &= write(SK::Units, v.units);
    ok &= write(SK::UnitsFormat, v.unitsFormat);
    ok &= write(SK::DefaultTextSize, v.defaultTextSize);
    // The machine (Machine and IP) is the window's to write: it comes from the list's entry.
    ok &= write(SK::PromptMove, flag(v.promptMove));
    ok &= write(SK::UseImageSize, flag(v.useImageSize));
    ok &= write(SK::DontDownloadImages, flag(v.dontDownloadImages));
    ok &= write(SK::EnableProduction, flag(v.enableProduction));
    ok &= write(SK::ProductionFile, v.productionFile);
    ok &= write(SK::DownloadAsTJB, flag(v.downloadAsTJB));
    ok &= write(SK::ReferenceLength, v.referenceLength);
    ok &= write(SK::ZarnFonts, flag(v.zarnFonts));
    return ok;
}

QColor colourFromSetting(const QString &text)
{
    const double number = Numbers::leadingNumber(text);
    const quint32 value = number <= 0 ? 0u : number >= 16777215.0 ? 16777215u : quint32(number);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString colourToSetting(const QColor &colour)
{
    const QColor c = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    return QString::number(c.red() + 256 * c.green() + 65536 * c.blue());
}

QStringList LoadImagePlacement(const QString &picture)
{
    if (picture.isEmpty())
        return {};
    const QString text = modMain::ReadSetting(QString::fromLatin1(SK::Settings), picture,
                                              QString::fromLatin1(SK::Default::ImagePlacement));
    QStringList fields;
    modMain::Tokenizer walk(text);
    bool last = text.isEmpty();
    for (int i = 0; i < 4; ++i) {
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
    if (picture.isEmpty())
        return true;
    return write(picture, placement.join(QLatin1Char(',')));
}

QStringList FillImageList()
{
    QStringList names;
    for (const char *kind : kPictureKinds)
        names += modMain::SortedFileList(QString::fromLatin1(kind));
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
    return QStringLiteral("Image Files|*.bmp;*.jpg;*.gif;*.ico;*.rle;*.wmf;*.emf|All Files|*.*");
}

QStringList unitCaptionLabels()
{
    return {QStringLiteral("Editor Left"),  QStringLiteral("Editor Top"),   QStringLiteral("Editor Width"),
            QStringLiteral("Editor Height"), QStringLiteral("Grid Spacing"), QStringLiteral("Image X pos"),
            QStringLiteral("Image Y pos"),   QStringLiteral("Image Width"),  QStringLiteral("Image Height"),
            QStringLiteral("Reference Length")};
}

QStringList unitCaptions()
{
    const QString unit = read(SK::Units, SK::Default::Units);
    QStringList captions;
    for (const QString &label : unitCaptionLabels())
        captions << label + QStringLiteral(" (") + unit + QLatin1Char(')');
    return captions;
}

QString machineRefusal(const QString &name, const QString &address)
{
    if (name.isEmpty() || address.isEmpty())
        return missingMachineMessage();
    if (holdsLineBreak(name) || holdsLineBreak(address))
        return QStringLiteral("The Machine Name and IP Address must not hold a line break");
    for (const QChar c : QStringLiteral("=;[]("))
        if (name.contains(c))
            return QStringLiteral("The Machine Name must not hold \"=\", \";\", \"[\", \"]\" or \"(\"");
    if (beyondLatin1(name))
        return QStringLiteral("The Machine Name holds a character the settings file cannot keep");
    if (!isHostAddress(address))
        return QStringLiteral("The IP Address must be a host name or an IP address");
    return QString();
}

bool addMachine(const QString &name, const QString &address)
{
    if (!machineRefusal(name, address).isEmpty())
        return false;
    return modMain::WriteSetting(QString::fromLatin1(SK::Machines), name, address);
}

void chooseMachine(const QString &name, const QString &address)
{
    write(SK::Machine, name);
    write(SK::IP, address);
}

bool deleteMachine(const QString &name)
{
    return modMain::DeleteSetting(QString::fromLatin1(SK::Machines), name);
}

} // namespace Options
