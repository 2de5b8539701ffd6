// A number box of a fill or target file that holds text which is no number is refused, naming
// the box, instead of being written as 0.
#include <gtest/gtest.h>

#include "process/fieldtext.h"
#include "process/fillfile.h"
#include "process/pumptable.h"
#include "process/targetfile.h"
#include "support/qtprinters.h"

namespace {

struct TypedNumber
{
    const char *kind; // "Fill" or "Target"
    const char *control;
    const char *typed;
    const char *message; // empty: the value is taken
};

std::ostream &operator<<(std::ostream &out, const TypedNumber &c)
{
    return out << c.kind << " " << c.control << "=" << c.typed;
}

class NumberText : public ::testing::TestWithParam<TypedNumber>
{
};

TEST_P(NumberText, TextThatIsNoNumberIsRefusedNamingTheBox)
{
    const TypedNumber c = GetParam();
    const KindSpec &kind = QLatin1String(c.kind) == QLatin1String("Fill") ? FillFile::kind() : TargetFile::kind();
    QStringList values = kind.defaults();
    const int at = kind.fields->indexOf(QLatin1String(c.control));
    ASSERT_GE(at, 0);
    values[at] = QLatin1String(c.typed);

    const Result<QByteArray> written = kind.write(values);
    if (QByteArray(c.message).isEmpty()) {
        ASSERT_TRUE(written) << written.error().toStdString();
        return;
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(QString::fromLatin1(c.message), written.error());
}

INSTANTIATE_TEST_SUITE_P(ProcessFiles, NumberText,
    ::testing::Values(TypedNumber { "Fill", "txtRate", "abc", "Rate must be a number; \"abc\" is not." },
        TypedNumber { "Fill", "txtQuantity", "1e99", "Volume must be a number; \"1e99\" is not." },
        TypedNumber { "Fill", "txtQuantity", "2.5", "" },
        TypedNumber {
            "Fill", "txtAdvance", "x1", "Advance must be a whole number from -32768 to 32767; \"x1\" is not." },
        TypedNumber { "Target", "txtFid1x", "abc", "Fiducial #1 X must be a number; \"abc\" is not." },
        TypedNumber { "Target", "txtProgram2", "two",
            "Fiducial #2 Program # must be a whole number from -32768 to 32767; \"two\" is not." },
        TypedNumber { "Target", "txtFid2y", "-12.25", "" }));

// The pump table's steps: text that is no number is refused as a number out of range is,
// naming the column and the line.
TEST(PumpSteps, TextThatIsNoNumberIsRefusedNamingThePump)
{
    struct Case
    {
        const char *steps;
        bool taken;
    };
    for (const Case c : { Case { "abc", false }, Case { "12x", false }, Case { "40000", false }, Case { "-300", true },
             Case { "", true } }) {
        const Result<QByteArray> pumps
            = PumpTable::table().write({ { QStringLiteral("P1"), QStringLiteral("ml"), QLatin1String(c.steps) } });
        EXPECT_EQ(c.taken, bool(pumps)) << c.steps;
        if (!pumps) {
            EXPECT_EQ(QStringLiteral("Steps on line 1 must be a whole number from -32768 to 32767; \"%1\" is not.")
                          .arg(QLatin1String(c.steps)),
                pumps.error());
        }
    }
}

} // namespace
