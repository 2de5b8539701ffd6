/*
 * Turns typed torque text into the text to keep and a slider position, neither above 100.
 */
#include "process/torquerule.h"

#include "core/numbers.h"

#include <algorithm>

TorqueRule TorqueRule::apply(const QString &typed)
{
    TorqueRule rule;
    double value = Numbers::leadingNumber(typed);
    rule.text = typed;
    if (value > 100) {
        rule.text = QStringLiteral("100");
        value = 100;
    }
    // The floor keeps a huge negative number within 32 bits; the clamp then makes it 0.
    const Result<qint32> rounded = Numbers::toInt32(std::max(value, -1.0e9));
    rule.slider = std::clamp(rounded ? int(*rounded) : 0, 0, 100);
    return rule;
}
