#pragma once

// Every section and key of Torvane.ini, with the defaults readers pass. Read with
//   modMain::ReadSetting(SettingKeys::Settings, SettingKeys::ComPort, SettingKeys::Default::ComPort)
// Keys of section Settings sit directly in SettingKeys; the other sections have a namespace
// of their own because their key names repeat (Color0 in FontEdit, Fixture in QueueSettings).
namespace SettingKeys {

// Sections
inline constexpr const char *Settings = "Settings";
inline constexpr const char *Machines = "Machines"; // machine name = network address
inline constexpr const char *QueueSettings = "QueueSettings";
inline constexpr const char *FontEdit = "FontEdit";

// Keys of section Settings
inline constexpr const char *Imported = "Imported";
inline constexpr const char *Color0 = "Color0"; // draw
inline constexpr const char *Color1 = "Color1"; // selected item
inline constexpr const char *Color2 = "Color2"; // tool path
inline constexpr const char *Color3 = "Color3"; // grid
inline constexpr const char *Color4 = "Color4"; // background
inline constexpr const char *Color5 = "Color5"; // reference
inline constexpr const char *ComPort = "ComPort"; // "1".."4" serial port, "5" network
inline constexpr const char *IP = "IP";
inline constexpr const char *Machine = "Machine";
inline constexpr const char *Units = "Units";
inline constexpr const char *UnitsFormat = "UnitsFormat";
inline constexpr const char *LineWidth = "LineWidth";
inline constexpr const char *ReferenceLength = "ReferenceLength";
inline constexpr const char *GridSpacing = "GridSpacing";
inline constexpr const char *EditorLeft = "EditorLeft";
inline constexpr const char *EditorTop = "EditorTop";
inline constexpr const char *EditorWidth = "EditorWidth";
inline constexpr const char *EditorHeight = "EditorHeight";
inline constexpr const char *UseImageSize = "UseImageSize";
inline constexpr const char *BackgroundImage = "BackgroundImage";
inline constexpr const char *BackgroundImageX = "BackgroundImageX";
inline constexpr const char *BackgroundImageY = "BackgroundImageY";
inline constexpr const char *BackgroundImageWidth = "BackgroundImageWidth";
inline constexpr const char *BackgroundImageHeight = "BackgroundImageHeight";
// A background picture's own placement is kept under the picture's file name as the key.
inline constexpr const char *Fixture = "Fixture";
inline constexpr const char *DefaultTextSize = "DefaultTextSize";
inline constexpr const char *PromptMove = "PromptMove";
inline constexpr const char *DontDownloadImages = "DontDownloadImages";
inline constexpr const char *DownloadAsTJB = "DownloadAsTJB";
inline constexpr const char *ZarnFonts = "ZarnFonts";
inline constexpr const char *EnableProduction = "EnableProduction";
inline constexpr const char *ProductionFile = "ProductionFile";
inline constexpr const char *MainLeft = "MainLeft";
inline constexpr const char *MainTop = "MainTop";
inline constexpr const char *MainWidth = "MainWidth";
inline constexpr const char *MainHeight = "MainHeight";
inline constexpr const char *ViewToolPath = "ViewToolPath";
inline constexpr const char *ViewGridLines = "ViewGridLines";
inline constexpr const char *ViewBackgroundImage = "ViewBackgroundImage";
inline constexpr const char *ViewFixture = "ViewFixture";
inline constexpr const char *ViewReferenceMarks = "ViewReferenceMarks";
inline constexpr const char *SupportAddress = "SupportAddress";
inline constexpr const char *GlobalDS = "GlobalDS";
inline constexpr const char *MultipleDS = "MultipleDS";
inline constexpr const char *IncludeCount = "IncludeCount";
inline constexpr const char *Validate15434 = "Validate15434";
// Serial port n (1 to 4) is the device named by ComDevice<n>, or /dev/ttyS<n-1> without it.
inline constexpr const char *ComDevicePrefix = "ComDevice";

// Keys kept in the per-user store (QSettings "Torvane"), never in the file.
namespace User {
inline constexpr const char *Organisation = "Torvane";
inline constexpr const char *Application = "Torvane";
inline constexpr const char *Developer = "Settings/Developer";
} // namespace User

// Defaults of section Settings.
namespace Default {
inline constexpr const char *Imported = "";
inline constexpr const char *ComPort = "1";
inline constexpr const char *IP = "";
inline constexpr const char *Machine = "";
inline constexpr const char *Units = "in";
inline constexpr const char *UnitsFormat = "0.000";
inline constexpr const char *LineWidth = "2";
inline constexpr const char *ReferenceLength = ".020";
inline constexpr const char *GridSpacing = "1";
inline constexpr const char *EditorLeft = "0";
inline constexpr const char *EditorTop = "0";
inline constexpr const char *EditorWidth = "6";
inline constexpr const char *EditorHeight = "4";
inline constexpr const char *UseImageSize = "0";
inline constexpr const char *BackgroundImage = "";
inline constexpr const char *BackgroundImageX = "0";
inline constexpr const char *BackgroundImageY = "0";
inline constexpr const char *BackgroundImageWidth = "2";
inline constexpr const char *BackgroundImageHeight = "2";
inline constexpr const char *ImagePlacement = "0,0,4,4"; // under the picture's file name
inline constexpr const char *Fixture = "";
inline constexpr const char *DefaultTextSize = ".125";
inline constexpr const char *PromptMove = "1";
inline constexpr const char *DontDownloadImages = "0";
inline constexpr const char *DownloadAsTJB = "0";
inline constexpr const char *ZarnFonts = "0";
inline constexpr const char *EnableProduction = "0";
inline constexpr const char *ProductionFile = "";
inline constexpr const char *MainLeft = "1000"; // twips
inline constexpr const char *MainTop = "1000";
inline constexpr const char *MainWidth = "15000";
inline constexpr const char *MainHeight = "8000";
inline constexpr const char *ViewSwitch = "False"; // each of the five View* keys
inline constexpr const char *GlobalDS = "0";
inline constexpr const char *MultipleDS = "False";
inline constexpr const char *IncludeCount = "0";
inline constexpr const char *Validate15434 = "0";
} // namespace Default

// Colours start-up writes into Color0..Color5 when missing or empty (red + 256 green + 65536 blue).
inline constexpr const char *ColourKeys[6] = { Color0, Color1, Color2, Color3, Color4, Color5 };
inline constexpr const char *ColourDefaults[6] = { "16776960", "255", "65280", "16777215", "0", "65535" };

// Section QueueSettings.
namespace Queue {
inline constexpr const char *AutoRefresh = "AutoRefresh";
inline constexpr const char *RefreshTime = "RefreshTime";
inline constexpr const char *PrintFontSize = "PrintFontSize";
inline constexpr const char *DefaultAutoRefresh = "0";
inline constexpr const char *DefaultRefreshTime = "30";
inline constexpr const char *DefaultPrintFontSize = "10";
// Default cell values (each default ""); "Disable" + one of these is a switch (default "0").
inline constexpr const char *CellKeys[9]
    = { "Count", "Fixture", "Job", "V Text #1", "V Text #2", "V Text #3", "V Text #4", "Before", "After" };
inline constexpr const char *DisablePrefix = "Disable";
// "Print" + a column title is a switch (default "1").
inline constexpr const char *PrintPrefix = "Print";
inline constexpr const char *PrintColumns[14] = { "ID", "Date / Time", "Computer", "User", "Remain", "Count", "Fixture",
    "Job", "V Text #1", "V Text #2", "V Text #3", "V Text #4", "Before", "After" };
inline constexpr const char *DefaultCell = "";
inline constexpr const char *DefaultDisable = "0";
inline constexpr const char *DefaultPrint = "1";
} // namespace Queue

// Section FontEdit: the font editor's own colours, keys Color0..Color5.
namespace Font {
inline constexpr const char *ColourKeys[6] = { "Color0", "Color1", "Color2", "Color3", "Color4", "Color5" };
inline constexpr const char *ColourDefaults[6] = { "0", "16777215", "65280", "16776960", "8421504", "255" };
} // namespace Font

} // namespace SettingKeys
