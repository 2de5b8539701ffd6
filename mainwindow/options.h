#pragma once

#include "core/fieldtable.h"
#include "core/result.h"

#include <QColor>
#include <QString>
#include <QStringList>

// The program-wide preferences of the options dialog: each declared once in a field table
// (key, default, kind, caption, control), from which the dialog builds its controls, loads,
// checks and saves them, the whole dialog in one write of Torvane.ini.
namespace Options {

// Every option of section Settings that OK and Apply save, in the order they are checked.
const FieldTable &fields();

// Every value from the settings file in the order of fields(), with the picture's own
// placement (when a picture is named) over the four BackgroundImage values.
QStringList LoadOptions();

// What a save writes: the values to store, the messages of replaced values (an editor height
// or width not above 0 becomes "1", height first), and why nothing can be saved ("" when it
// can). The replaced values are there even when nothing can be saved, for the dialog to show.
struct Checked
{
    QStringList stored;
    QStringList messages;
    QString refusal;
};
Checked checkOptions(const QStringList &typed);

// Writes the checked values, the named picture's placement and, when machineEntry is not ""
// (an entry "name (address)" of the machine list), Machine and IP, all in one write of the
// settings file: everything or, on failure, nothing.
Status SaveOptions(const QStringList &stored, const QString &machineEntry);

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
inline QString missingMachineMessage()
{
    return QStringLiteral("Please enter a Machine Name and IP Address");
}
// Writes name = address to section Machines.
bool addMachine(const QString &name, const QString &address);
// Makes the machine the current one (Settings/Machine and IP).
void chooseMachine(const QString &name, const QString &address);
bool deleteMachine(const QString &name);

} // namespace Options
