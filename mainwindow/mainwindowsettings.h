#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The main window's own settings (section Settings of Torvane.ini) and its scratch folder.
namespace MainWindowSettings {

// The stored placement in twips; a value that is not a number is absent, so the window
// keeps its designed value for it.
struct Placement
{
    std::optional<double> left, top, width, height;
};

// The placement the window is designed with, used before anything is stored.
inline constexpr double DesignedLeft = 1000, DesignedTop = 1000, DesignedWidth = 15000, DesignedHeight = 8000;
// The window is never smaller than this in its normal state.
inline constexpr double MinimumWidth = 15000, MinimumHeight = 8000;

Placement readPlacement();
// The window's place brought back onto the available screen when less than a reachable part
// of it (ReachableWidth by ReachableHeight pixels) lies there: a monitor unplugged, a settings
// file edited by hand. It is moved as far as needed to lie on the screen; its size is kept.
inline constexpr int ReachableWidth = 100, ReachableHeight = 40;
QRect keptOnScreen(const QRect &window, const QRect &available);
void writePlacement(long long left, long long top, long long width, long long height);

// Keys of the five view switches, in the order the window restores them:
// ViewToolPath, ViewGridLines, ViewBackgroundImage, ViewFixture, ViewReferenceMarks.
const QStringList &viewSwitchKeys();
// The switch as stored ("True"/"False", or a number, any case); absent when the text is
// neither, so the switch keeps its state.
std::optional<bool> readViewSwitch(const QString &key);
void writeViewSwitch(const QString &key, bool on);

// EnableProduction is "1".
bool productionEnabled();

// ComPort as a whole number (a text that is not a number counts as 0).
int comPort();
// The connection panel: the IP setting for the network (ComPort 5), else "COM" and the number.
QString connectionText();

// Makes the Temp folder of the installation folder and deletes the files in it; folders
// inside it stay. Errors are passed over: a locked file simply stays.
void prepareTempFolder();
void emptyTempFolder();

} // namespace MainWindowSettings
