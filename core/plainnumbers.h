#pragma once

#include "core/numbers.h"

// Numbers written straight into characters, for writers of large files (the drawing imports'
// jobs): a float under a plain pattern (digit placeholders around at most one point, the form
// of every units setting) without an allocation.
namespace Numbers {

// The room writePlain() needs at out.
constexpr int PlainRoom = 128;

// The plain form of a pattern ("0.000", "#0.00"); ok is false for any other pattern.
Pattern::Plain plainPattern(const QString &pattern);

// Writes the text format(value, pattern) gives for the pattern plain was made of at out (room
// for PlainRoom characters) and returns its length, or -1 with nothing written when the pattern
// is not plain or the text would not fit.
int writePlain(float value, const Pattern::Plain &plain, char *out);

} // namespace Numbers
