#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// What the remote diagnostics screen shows, as the controller's status lines left it.
struct DiagState
{
    std::array<QString, 6> position{QStringLiteral("999.000"), QStringLiteral("0.000"), QStringLiteral("0.000"),
                                    QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000")};
    std::array<QString, 6> origin{QStringLiteral("999.000"), QStringLiteral("0.000"), QStringLiteral("0.000"),
                                  QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000")};
    std::array<QString, 4> joystick{QStringLiteral("999.000"), QStringLiteral("0.000"), QStringLiteral("0.000"),
                                    QStringLiteral("0.000")};
    std::array<bool, 12> limits{};
    std::array<bool, 17> inputs{};
    std::array<bool, 25> outputs{};
    std::array<bool, 32> extOutputs{};
    std::array<bool, 40> ir104{};
    std::array<bool, 10> internal{};
    std::array<bool, 8> pOutputs{};
    std::array<bool, 8> pInputs{};
    std::array<bool, 16> gpioIsOutput{};
    std::array<bool, 16> gpio{};
};

// One status line of the diagnostics stream: its first character is its kind, the rest its
// fields. Value lines ("P", "R", "J") hold values separated by ","; flag lines hold one
// character a flag, "1" on and anything else (a missing one too) off.
class DiagLine
{
public:
    enum class Kind {
        Ignored,    // empty, or a kind the screen does not know
        Position,   // "P": Home column, X Y Z R S T
        Limits,     // "L": 12 limit switches
        Inputs,     // "I": 17 inputs
        Outputs,    // "O": 25 outputs
        Gpio,       // "G": 16 directions, then 16 states
        PInOut,     // "Y": 8 Ext outputs, then 8 Ext inputs
        ExtOutputs, // "E": 32 Ext outputs
        Origin,     // "R": Origin column
        Joystick,   // "J": Joystick column, X Y Z R
        Ir104,      // "Z": 20 inputs, then 20 outputs
        EndFrame,   // "X": end of a frame
        Internal,   // "Q": 10 internal outputs
    };

    // Applies the line (CR and LF anywhere in it are dropped) to state; returns its kind, so
    // that the caller shows the group that changed.
    static Kind apply(const QByteArray &line, DiagState &state);
    static Kind kindOf(char letter);
};
