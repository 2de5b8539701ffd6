/*
 * Checks a typed number through the field table's own check, and reads its value only once that
 * has passed.
 */
#include "core/typednumber.h"

#include "core/fieldtable.h"
#include "core/numbers.h"

namespace TypedNumber {

Status check(const QString &field, const QString &text, bool mayBeEmpty)
{
    if (mayBeEmpty && text.trimmed().isEmpty())
        return {};
    Field box;
    box.kind = FieldKind::Number;
    box.single = true;
    return FieldTable::checkTyped(box, field, text);
}

Result<float> value(const QString &field, const QString &text, bool mayBeEmpty)
{
    // The refusal's message and kind pass on unchanged, so both functions refuse alike.
    if (const Status s = check(field, text, mayBeEmpty); !s)
        return Result<float>::failure(s.error(), s.kind());
    return Numbers::leadingFloat(text);
}

} // namespace TypedNumber
