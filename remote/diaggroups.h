#pragma once

#include <QByteArray>
#include <QString>

// The eight arrays of lights of the remote diagnostics screen: how many lights each has, the
// number each light shows, the line of the label file that labels it, and the output command
// a click on it queues. A light's number is always the output number its click switches.
namespace DiagGroups {

enum class Group { Inputs, Outputs, ExtOutputs, Ir104, POutputs, PInputs, Gpio, Internal };

inline constexpr int GroupCount = 8;
// Lines of the label file "RDIAG.TXT": 0-145 label the lights, 146 belongs to none.
inline constexpr int LabelLines = 147;
inline constexpr int LabelledLights = 146;

// In the order the screen builds them.
constexpr Group BuildOrder[GroupCount] = {Group::Internal, Group::Inputs, Group::Outputs, Group::ExtOutputs,
                                          Group::Ir104, Group::POutputs, Group::PInputs, Group::Gpio};

int count(Group group);
// The number light index shows.
int number(Group group, int index);
// The label line of light index; -1 for a group without labels (the internal outputs).
int labelLine(Group group, int index);
bool hasLabels(Group group);

// The command a click on light index queues: "ZX9100GCODE C" (the light is lit, switch off)
// or "ZX9100GCODE S" (switch on), the output number, CR LF. "" for lights that switch nothing
// (inputs, and the input column of the IR104 board).
QByteArray outputCommand(Group group, int index, bool lit);

// A light's caption. With a label: the number ("00" at least two digits), "i " for an input
// (inOut 1), "o " for an output (2), else " ", then the label padded to 10 characters. Without
// one: the number and "i", "o" or nothing.
QString caption(bool hasLabel, int number, int inOut, const QString &label);

} // namespace DiagGroups
