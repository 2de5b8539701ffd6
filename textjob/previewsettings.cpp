#include "textjob/previewsettings.h"

#include "core/numbers.h"
#include "core/settings.h"

namespace {

QString setting(const char *key, const char *fallback)
{
    return modMain::ReadSetting(QStringLiteral("Settings"), QLatin1String(key), QLatin1String(fallback));
}

float number(const char *key, const char *fallback)
{
    return Numbers::leadingFloat(setting(key, fallback));
}

quint32 colour(const char *key, const char *fallback)
{
    return WindowsColourToRgb(qint64(Numbers::leadingNumber(setting(key, fallback))));
}

} // namespace

quint32 WindowsColourToRgb(qint64 colour)
{
    const quint32 v = quint32(colour);
    return ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
}

PreviewSettings ReadPreviewSettings()
{
    PreviewSettings s;
    s.lColor0 = colour("Color0", "16776960");
    s.lColor1 = colour("Color1", "255");
    s.lColor2 = colour("Color2", "65280");
    s.lColor3 = colour("Color3", "16777215");
    s.lColor4 = colour("Color4", "0");
    s.lColor5 = colour("Color5", "65535");
    s.strBackgroundImage = setting("BackgroundImage", "");
    s.sngBackgroundX = number("BackgroundImageX", "0");
    s.sngBackgroundY = number("BackgroundImageY", "0");
    s.sngBackgroundWidth = number("BackgroundImageWidth", "2");
    s.sngBackgroundHeight = number("BackgroundImageHeight", "2");
    s.iLineWidth = Numbers::toInt16(setting("LineWidth", "2")).valueOr(2);
    s.sngReferenceLength = number("ReferenceLength", ".020");
    s.bZarnFonts = Numbers::leadingNumber(setting("ZarnFonts", "0")) != 0;
    s.gridSpacing = number("GridSpacing", "1");
    s.useImageSize = Numbers::leadingNumber(setting("UseImageSize", "0")) == 1;
    s.editorLeft = number("EditorLeft", "0");
    s.editorTop = number("EditorTop", "0");
    s.editorWidth = number("EditorWidth", "6");
    s.editorHeight = number("EditorHeight", "4");
    s.fixture = setting("Fixture", "");
    return s;
}
