#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

// The program-wide preferences of the options dialog, as plain values: read from and written
// to section Settings of Torvane.ini, with the checks made before anything is written.
namespace Options {

struct Values
{
    QString editorLeft, editorTop, editorWidth, editorHeight, gridSpacing;
    std::array<QColor, 6> colours;
    QString backgroundImage;
    QString imageX, imageY, imageWidth, imageHeight;
    QString lineWidth;
    QString fixture;
    int comPort = 1; // 1-4 COM1-COM4, 5 Network; another stored value selects no button
    QString units, unitsFormat, defaultTextSize, referenceLength;
    bool promptMove = true;
    bool useImageSize = false;
    bool dontDownloadImages = false;
    bool enableProduction = false;
    QString productionFile;
    bool downloadAsTJB = false;
    bool zarnFonts = false;
};

// Every value from the settings file, with the picture's own placement (when a picture is
// named) over the four BackgroundImage values.
Values LoadOptions();

// The editor height and width made "1" when their leading number is not greater than 0;
// returns the messages to show for them, height first.
QStringList checkEditorSize(Values &values);
// Why the values cannot be written ("" when they can): a line break, or a character the
// settings file cannot hold, in any of them.
QString refusal(const Values &values);
// Writes every value, then the placement of the named picture. Call checkEditorSize and
// refusal first; nothing is written when refusal() is not "".
bool SaveOptions(const Values &values);

// Colours as stored: red + 256 green + 65536 blue.
QColor colourFromSetting(const QString &text);
QString colourToSetting(const QColor &colour);

// The picture's remembered placement (default "0,0,4,4") split at "," into four fields;
// a field the text lacks is "". Empty name: an empty list.
QStringList LoadImagePlacement(const QString &picture);
// Stores the four texts joined by "," under the picture's name; nothing for an empty name.
bool SaveImagePlacement(const QString &picture, const QStringList &placement);

// The pictures of the installation folder that can lie behind the preview, sorted, after an
// empty entry; the same for fixtures (*.FIX) and production files (*.PRD).
QStringList FillImageList();
QStringList fixtureList();
QStringList productionList();
// The filter of the picture import's open dialog.
QString imageFilter();

// "Editor Left (in)" and so on, with the unit read from the settings file.
QStringList unitCaptions();
QStringList unitCaptionLabels();

// Why a machine cannot be added ("" when it can): name or address empty, a line break, a
// character that would break the settings file or the list entry ("=", ";", "[", "]", "("),
// or an address that is neither a host name nor an IP address.
QString machineRefusal(const QString &name, const QString &address);
inline QString missingMachineMessage() { return QStringLiteral("Please enter a Machine Name and IP Address"); }
// Writes name = address to section Machines.
bool addMachine(const QString &name, const QString &address);
// Makes the machine the current one (Settings/Machine and IP).
void chooseMachine(const QString &name, const QString &address);
bool deleteMachine(const QString &name);

} // namespace Options
