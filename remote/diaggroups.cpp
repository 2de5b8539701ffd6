/*
 * Turns a group and an index within it into what a light needs: its shown number, its label line,
 * its caption text and its click command. Everything comes from fixed tables without stored state,
 * so calls may come in any order. Only outputCommand() checks the index against count(); number()
 * and labelLine() just add an offset to it.
 */
#include "remote/diaggroups.h"

#include "core/textutil.h"

namespace DiagGroups {

int count(Group group)
{
    switch (group) {
    case Group::Inputs: return 17;
    case Group::Outputs: return 25;
    case Group::ExtOutputs: return 32;
    case Group::Ir104: return 40;
    case Group::POutputs: return 8;
    case Group::PInputs: return 8;
    case Group::Gpio: return 16;
    case Group::Internal: return 10;
    }
    return 0;
}

int number(Group group, int index)
{
    switch (group) {
    case Group::Inputs:
    case Group::Outputs: return index + 1;
    case Group::ExtOutputs: return index + 30;
    // Both halves run from 70 to 89: index 5 and index 25 each give 75, one as an input and one as
    // an output.
    case Group::Ir104: return index < 20 ? index + 70 : index + 50;
    case Group::POutputs:
    case Group::PInputs: return index + 62;
    case Group::Gpio: return index + 100;
    case Group::Internal: return index + 90;
    }
    return 0;
}

namespace {

// Each start is the previous start plus that group's count(), so the ranges neither overlap nor
// leave gaps: Outputs starts at 17 after 17 inputs, and Gpio ends at 130 + 15 = 145. Changing a
// count moves every later start.
int firstLabelLine(Group group)
{
    switch (group) {
    case Group::Inputs: return 0;
    case Group::Outputs: return 17;
    case Group::ExtOutputs: return 42;
    case Group::Ir104: return 74;
    case Group::POutputs: return 114;
    case Group::PInputs: return 122;
    case Group::Gpio: return 130;
    case Group::Internal: return -1;
    }
    return -1;
}

} // namespace

bool hasLabels(Group group)
{
    return firstLabelLine(group) >= 0;
}

int labelLine(Group group, int index)
{
    const int first = firstLabelLine(group);
    return first < 0 ? -1 : first + index;
}

QByteArray outputCommand(Group group, int index, bool lit)
{
    if (index < 0 || index >= count(group))
        return {};
    switch (group) {
    case Group::Inputs:
    case Group::PInputs: return {};
    case Group::Ir104:
        if (index < 20)
            return {};
        break;
    default: break;
    }
    return QByteArray(lit ? "ZX9100GCODE C" : "ZX9100GCODE S") + QByteArray::number(number(group, index)) + "\r\n";
}

QString caption(bool hasLabel, int number, int inOut, const QString &label)
{
    // 7 becomes "07", while 104 keeps its three digits.
    QString text = QString::number(number).rightJustified(2, QLatin1Char('0'));
    if (hasLabel) {
        text += inOut == 1 ? QStringLiteral("i ") : inOut == 2 ? QStringLiteral("o ") : QStringLiteral(" ");
        return text + modMain::PadRight(label, QStringLiteral(" "), 10);
    }
    if (inOut == 1)
        text += QLatin1Char('i');
    else if (inOut == 2)
        text += QLatin1Char('o');
    return text;
}

} // namespace DiagGroups
