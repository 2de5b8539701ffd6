/*
 * Builds the list of machines to choose from out of the settings and stores the choice there. An
 * entry joins name and address for display; pickMachine() takes the name back out of it and looks
 * the address up again, so the text's format ties FillMachineList() to machineName().
 */
#include "remote/remotemachines.h"

#include "core/settingkeys.h"
#include "core/settings.h"

namespace RemoteMachines {

namespace {
const QString kSettings = QString::fromLatin1(SettingKeys::Settings);
const QString kMachines = QString::fromLatin1(SettingKeys::Machines);
} // namespace

MachineList FillMachineList()
{
    MachineList list;
    const QString current = modMain::ReadSetting(kSettings, QString::fromLatin1(SettingKeys::Machine), QString());
    const auto machines = modMain::ReadSettingSection(kMachines);
    for (const auto &entry : machines) {
        // Tested before the entry is appended, so the current size is the index it will get.
        if (list.selected < 0 && entry.first == current)
            list.selected = int(list.entries.size());
        list.entries << entry.first + QStringLiteral(" (") + entry.second + QStringLiteral(")");
    }
    if (list.selected < 0 && !list.entries.isEmpty())
        list.selected = 0;
    return list;
}

QString machineName(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    if (open < 0)
        return entry;
    // The 1 removes the blank before the bracket: in "Mill (x)" the bracket is at 5, leaving
    // "Mill". qMax() covers an entry that starts with the bracket.
    return entry.left(qMax<qsizetype>(0, open - 1));
}

void pickMachine(const QString &entry)
{
    const QString name = machineName(entry);
    const QString address = modMain::ReadSetting(kMachines, name, QString());
    // Name and address are stored together, so that both settings describe the same machine.
    modMain::WriteSetting(kSettings, QString::fromLatin1(SettingKeys::Machine), name);
    modMain::WriteSetting(kSettings, QString::fromLatin1(SettingKeys::IP), address);
}

} // namespace RemoteMachines
