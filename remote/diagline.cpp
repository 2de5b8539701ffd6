/*
 * Decodes one status line into the part of DiagState it describes. apply() strips line ends, lets
 * the first character choose the kind, and hands the rest to flags() or values(), which overwrite
 * that group's arrays and leave the other groups alone. No memory of earlier lines is kept beyond
 * the state passed in, so lines may arrive in any order.
 */
#include "remote/diagline.h"

#include "core/text8.h"
#include "core/textutil.h"

namespace {

// Flag i is character i + 2 of the line (i + 1 of the fields).
bool flag(const QByteArray &fields, int i)
{
    // The size test comes first, so a short line reads as off instead of reaching past its end.
    return i < fields.size() && fields.at(i) == '1';
}

// The target's size decides how many flags are read, so resizing an array in DiagState changes
// what is taken from the line. Every element is assigned: a short line switches the missing ones
// off, it does not keep their old state.
template <std::size_t N> void flags(const QByteArray &fields, std::array<bool, N> &target, int first = 0)
{
    for (std::size_t i = 0; i < N; ++i)
        target[i] = flag(fields, first + int(i));
}

template <std::size_t N> void values(const QByteArray &fields, std::array<QString, N> &target)
{
    // One tokenizer serves the whole loop, as it carries the place in the text from box to box.
    // The last marker is not consulted, so each box is assigned however few values came.
    modMain::Tokenizer walk(Text8::decode(fields));
    for (auto &box : target) {
        bool last = false;
        box = walk.NextToken(QStringLiteral(","), last).trimmed();
    }
}

} // namespace

DiagLine::Kind DiagLine::kindOf(char letter)
{
    // Letters match in upper case only; 'p' gives Ignored.
    switch (letter) {
    case 'P':
        return Kind::Position;
    case 'L':
        return Kind::Limits;
    case 'I':
        return Kind::Inputs;
    case 'O':
        return Kind::Outputs;
    case 'G':
        return Kind::Gpio;
    case 'Y':
        return Kind::PInOut;
    case 'E':
        return Kind::ExtOutputs;
    case 'R':
        return Kind::Origin;
    case 'J':
        return Kind::Joystick;
    case 'Z':
        return Kind::Ir104;
    case 'X':
        return Kind::EndFrame;
    case 'Q':
        return Kind::Internal;
    default:
        return Kind::Ignored;
    }
}

DiagLine::Kind DiagLine::apply(const QByteArray &line, DiagState &state)
{
    QByteArray text = line;
    // Done before the kind is read, so a stray LF in front is not taken for the kind and a bare CR
    // LF counts as empty.
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    if (text.isEmpty())
        return Kind::Ignored;
    const Kind kind = kindOf(text.at(0));
    const QByteArray fields = text.mid(1);
    switch (kind) {
    case Kind::Position:
        values(fields, state.position);
        break;
    case Kind::Origin:
        values(fields, state.origin);
        break;
    case Kind::Joystick:
        values(fields, state.joystick);
        break;
    case Kind::Limits:
        flags(fields, state.limits);
        break;
    case Kind::Inputs:
        flags(fields, state.inputs);
        break;
    case Kind::Outputs:
        flags(fields, state.outputs);
        break;
    case Kind::ExtOutputs:
        flags(fields, state.extOutputs);
        break;
    case Kind::Ir104:
        flags(fields, state.ir104);
        break;
    case Kind::Internal:
        flags(fields, state.internal);
        break;
    case Kind::PInOut:
        flags(fields, state.pOutputs);
        // Fields 0 to 7 went to the outputs, so input 0 is field 8 and input 7 is field 15.
        flags(fields, state.pInputs, 8);
        break;
    case Kind::Gpio:
        flags(fields, state.gpioIsOutput);
        // The states follow the 16 directions: light 3 has its direction in field 3 and its state
        // in field 19.
        flags(fields, state.gpio, 16);
        break;
    case Kind::EndFrame:
    case Kind::Ignored:
        break;
    }
    return kind;
}
