/*
 * Fills a PreviewSettings from the text entries of the Settings section. ReadPreviewSettings makes
 * one Keys, and its lookups share that object's snapshot; numbers are then parsed from the text.
 * Colours also go through WindowsColourToRgb, so their fallbacks are written red-lowest like the
 * stored values.
 */
#include "textjob/previewsettings.h"

#include "core/numbers.h"
#include "core/settings.h"

namespace {

// The keys of one drawing, read from one reading of the file.
class Keys
{
public:
    QString setting(const char *key, const char *fallback) const
    {
        return m_file.read(QStringLiteral("Settings"), QLatin1String(key), QLatin1String(fallback));
    }
    // The fallback is text too and takes the same parse as a stored value, so it must be written
    // in a form leadingFloat reads, as ".020" is.
    float number(const char *key, const char *fallback) const { return Numbers::leadingFloat(setting(key, fallback)); }
    quint32 colour(const char *key, const char *fallback) const
    {
        return WindowsColourToRgb(qint64(Numbers::leadingNumber(setting(key, fallback))));
    }

private:
    const modMain::SettingsSnapshot m_file;
};

} // namespace

// Swaps the lowest and third bytes and drops anything above 24 bits: 16776960 (0xffff00) gives
// 0x00ffff, 255 gives 0xff0000. A negative number wraps first, so -1 gives 0xffffff.
quint32 WindowsColourToRgb(qint64 colour)
{
    const quint32 v = quint32(colour);
    return ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
}

PreviewSettings ReadPreviewSettings()
{
    const Keys keys;
    PreviewSettings s;
    s.lColor0 = keys.colour("Color0", "16776960");
    s.lColor1 = keys.colour("Color1", "255");
    s.lColor2 = keys.colour("Color2", "65280");
    s.lColor3 = keys.colour("Color3", "16777215");
    s.lColor4 = keys.colour("Color4", "0");
    s.lColor5 = keys.colour("Color5", "65535");
    s.strBackgroundImage = keys.setting("BackgroundImage", "");
    s.sngBackgroundX = keys.number("BackgroundImageX", "0");
    s.sngBackgroundY = keys.number("BackgroundImageY", "0");
    s.sngBackgroundWidth = keys.number("BackgroundImageWidth", "2");
    s.sngBackgroundHeight = keys.number("BackgroundImageHeight", "2");
    // The inner "2" covers a missing entry, valueOr an entry that toInt16 cannot turn into a
    // number.
    s.iLineWidth = Numbers::toInt16(keys.setting("LineWidth", "2")).valueOr(2);
    s.sngReferenceLength = keys.number("ReferenceLength", ".020");
    s.bZarnFonts = Numbers::leadingNumber(keys.setting("ZarnFonts", "0")) != 0;
    s.gridSpacing = keys.number("GridSpacing", "1");
    // Only exactly 1 switches this on, while ZarnFonts takes any nonzero number: 2 sets that flag
    // but not this one.
    s.useImageSize = Numbers::leadingNumber(keys.setting("UseImageSize", "0")) == 1;
    s.editorLeft = keys.number("EditorLeft", "0");
    s.editorTop = keys.number("EditorTop", "0");
    s.editorWidth = keys.number("EditorWidth", "6");
    s.editorHeight = keys.number("EditorHeight", "4");
    s.fixture = keys.setting("Fixture", "");
    return s;
}
