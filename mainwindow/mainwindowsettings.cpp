/*
 * Translates between the text of the settings file and the values the main window works with, and
 * clears its scratch folder. Nothing is cached: each read goes to the settings again, so a change
 * made elsewhere is seen at the next call. Readers of the placement and the view switches return
 * an absent value for text they cannot interpret, leaving the choice to the window, while the port
 * falls back to 0.
 */
#include "mainwindow/mainwindowsettings.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/tempfolder.h"

#include <QDir>

#include <QFile>
#include <algorithm>

#include <cmath>

namespace MainWindowSettings {

namespace {

const QString &section()
{
    static const QString s = QStringLiteral("Settings");
    return s;
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QRect keptOnScreen(const QRect &window, const QRect &available)
{
    // With no usable screen rectangle there is nothing to move the window onto, so it stays.
    if (!available.isValid())
        return window;
    // A window of which a good part lies on the screen is where the operator put it.
    const QRect seen = window.intersected(available);
    // The demand is capped at the window's own size, so one narrower than 100 pixels must show its
    // full width. On a screen 1920 wide, a window 800 wide at 1850 shows only 70 and is moved left
    // to 1120.
    if (seen.width() >= std::min(window.width(), ReachableWidth)
        && seen.height() >= std::min(window.height(), ReachableHeight))
        return window;
    // Its size is kept (the window has its minimum); only its place moves.
    const int left = std::clamp(
        window.left(), available.left(), std::max(available.left(), available.right() + 1 - window.width()));
    // QRect::bottom() is top + height - 1, hence the + 1. The max keeps the upper bound from
    // falling below the lower, which std::clamp requires; a window taller than the screen is thus
    // aligned with its top.
    const int top = std::clamp(
        window.top(), available.top(), std::max(available.top(), available.bottom() + 1 - window.height()));
    return QRect(QPoint(left, top), window.size());
}

Placement readPlacement()
{
    const auto read = [](const char *key, const char *fallback) {
        return number(modMain::ReadSetting(section(), QLatin1String(key), QLatin1String(fallback)));
    };
    return { read("MainLeft", "1000"), read("MainTop", "1000"), read("MainWidth", "15000"),
        read("MainHeight", "8000") };
}

void writePlacement(long long left, long long top, long long width, long long height)
{
    modMain::WriteSetting(section(), QStringLiteral("MainLeft"), QString::number(left));
    modMain::WriteSetting(section(), QStringLiteral("MainTop"), QString::number(top));
    modMain::WriteSetting(section(), QStringLiteral("MainWidth"), QString::number(width));
    modMain::WriteSetting(section(), QStringLiteral("MainHeight"), QString::number(height));
}

const QStringList &viewSwitchKeys()
{
    static const QStringList keys { QStringLiteral("ViewToolPath"), QStringLiteral("ViewGridLines"),
        QStringLiteral("ViewBackgroundImage"), QStringLiteral("ViewFixture"), QStringLiteral("ViewReferenceMarks") };
    return keys;
}

std::optional<bool> readViewSwitch(const QString &key)
{
    // A key that is not stored reads as "False", so it yields off and not an absent value.
    const QString text = modMain::ReadSetting(section(), key, QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number but zero is on: "-1" and "1" give true, "0" gives false.
    if (const auto n = number(text))
        return *n != 0;
    return std::nullopt;
}

void writeViewSwitch(const QString &key, bool on)
{
    modMain::WriteSetting(section(), key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

bool productionEnabled()
{
    // The comparison is exact, so "True" does not enable production, unlike the view switches.
    return modMain::ReadSetting(section(), QStringLiteral("EnableProduction"), QStringLiteral("0"))
        == QLatin1String("1");
}

int comPort()
{
    return Numbers::toInt32(modMain::ReadSetting(section(), QLatin1String(SettingKeys::ComPort),
                                QLatin1String(SettingKeys::Default::ComPort)))
        .valueOr(0);
}

QString connectionText()
{
    const int port = comPort();
    const QString ip = modMain::ReadSetting(section(), QStringLiteral("IP"), QString());
    // Port 3 gives "COM3"; a port that could not be read shows as "COM0".
    return port == 5 ? ip : QStringLiteral("COM") + QString::number(port);
}

void prepareTempFolder()
{
    Temp::ensure();
    emptyTempFolder();
}

void emptyTempFolder()
{
    QDir temp(InstallFolder::tempPath());
    if (!temp.exists())
        return;
    // Hidden files are listed only when asked for. The names are collected before the first
    // removal, so deleting does not disturb the walk.
    const QStringList files = temp.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files)
        QFile::remove(temp.filePath(name));
}

} // namespace MainWindowSettings
