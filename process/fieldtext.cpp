#include "process/fieldtext.h"

#include <cmath>

#include "core/numbers.h"
#include "core/textfile.h"

namespace FieldText {

Status refuseSeparators(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (text.contains(QLatin1Char(',')))
            return Status::failure(
                QStringLiteral("A field may not hold a comma: \"%1\"").arg(text), ErrorKind::Refused);
    }
    return TextFile::refuseLineBreaks(texts);
}

Result<bool> toBoolean(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (Numbers::isNumeric(text))
        return Numbers::leadingNumber(text) != 0;
    return Result<bool>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
}

QString fromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

Result<qint16> strictInt16(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return Result<qint16>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
    return Numbers::toInt16(Numbers::leadingNumber(text));
}

Status checkWhole(const QString &field, const QString &text)
{
    if (strictInt16(text))
        return {};
    return Status::failure(
        QStringLiteral("%1 must be a whole number from -32768 to 32767; \"%2\" is not.").arg(field, text),
        ErrorKind::Refused);
}

Status checkNumber(const QString &field, const QString &text)
{
    if (text.trimmed().isEmpty() || (Numbers::isNumeric(text) && std::isfinite(float(Numbers::leadingNumber(text)))))
        return {};
    return Status::failure(QStringLiteral("%1 must be a number; \"%2\" is not.").arg(field, text), ErrorKind::Refused);
}

Status lineError(qsizetype line, const QString &why)
{
    return Status::failure(QStringLiteral("%1 (line %2)").arg(why).arg(line), ErrorKind::Format);
}

} // namespace FieldText
