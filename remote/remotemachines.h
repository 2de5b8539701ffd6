#pragma once

#include <QString>
#include <QStringList>

// The list of network machines (section Machines: name = address) as the remote display's
// picker shows it: "name (address)", the current machine (Settings/Machine) selected.
namespace RemoteMachines {

struct MachineList
{
    QStringList entries;
    int selected = -1; // -1 when the list is empty
};

// The entries in file order; the one whose name equals Settings/Machine exactly is selected,
// else the first.
MachineList FillMachineList();
// The name of an entry: its text before the first "(", less the blank in front of it.
QString machineName(const QString &entry);
// Makes the entry's machine the current one: Settings/Machine = its name, Settings/IP = its
// address from section Machines ("" when the name is not there).
void pickMachine(const QString &entry);

} // namespace RemoteMachines
