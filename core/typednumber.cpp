#include "core/typednumber.h"

#include "core/numbers.h"

#include <cmath>

namespace TypedNumber {

Status check(const QString &field, const QString &text, bool mayBeEmpty)
{
    if ((mayBeEmpty && text.trimmed().isEmpty())
        || (Numbers::isNumeric(text) && std::isfinite(float(Numbers::leadingNumber(text)))))
        return {};
    return Status::failure(QStringLiteral("%1 must be a number; \"%2\" is not.").arg(field, text), ErrorKind::Refused);
}

Result<float> value(const QString &field, const QString &text, bool mayBeEmpty)
{
    if (const Status s = check(field, text, mayBeEmpty); !s)
        return Result<float>::failure(s.error(), s.kind());
    return Numbers::leadingFloat(text);
}

} // namespace TypedNumber
