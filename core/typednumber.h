#pragma once

#include "core/result.h"

#include <QString>

// A number the operator typed into a box, checked before anything uses it: a text that is no
// number is refused with a message naming the box, never read as 0 the way the file readers
// read their columns.
namespace TypedNumber {

// A refusal (ErrorKind::Refused) naming the field in the one form of every number box
// (FieldTable::checkTyped), "Width must be a number; "abc" is not.", when the text is not one
// number (blanks around it allowed) that a 32-bit float holds. An empty text passes when
// mayBeEmpty, and is refused otherwise ("Width must be a number; the box is empty.").
Status check(const QString &field, const QString &text, bool mayBeEmpty = true);

// The number of a text that check() passes (an empty one is 0), or check()'s refusal.
Result<float> value(const QString &field, const QString &text, bool mayBeEmpty = true);

} // namespace TypedNumber
