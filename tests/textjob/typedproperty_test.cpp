// The check of a number cell's typed text once the operator leaves it: what the property grid
// refuses instead of writing it as 0 or as its leading number.
#include "propertylabelled.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the text typed into a cell and the exact refusal expected for it, so a new
// case needs only a new row.
struct TypedCase
{
    const char *label;
    const char *typed;
    const char *refusal; // "" when the text is taken
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypedCase; without it a failing case is printed as raw bytes.
void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.label << " \"" << c.typed << "\"";
}

class TypedProperty : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(TypedProperty, NumberCellsTakeOnlyNumbers)
{
    const TypedCase &c = GetParam();
    const PropertySpec *property = PropertyLabelled(QString::fromUtf8(c.label));
    // A label that matches no property ends the case here, before the pointer is used.
    ASSERT_NE(nullptr, property);
    const Status s = property->checkTyped(QString::fromUtf8(c.typed));
    // An empty refusal starts with its terminating zero, so this branch handles the accepted
    // texts.
    if (!*c.refusal) {
        EXPECT_TRUE(bool(s)) << s.error().toStdString();
        return;
    }
    ASSERT_FALSE(bool(s));
    EXPECT_EQ(QString::fromUtf8(c.refusal), s.error());
    // The kind is checked apart from the wording, so a failure of another kind with the same text
    // does not pass.
    EXPECT_EQ(ErrorKind::Refused, s.kind());
}

// Depth also takes an upper-case M: "0.010M0.005" and "M0.005" pass, but "0.01M" has nothing after
// it and "1M2M3" has two. "1e99" is refused although well formed, and 40000 because it exceeds
// 32767.
INSTANTIATE_TEST_SUITE_P(Cells, TypedProperty,
    ::testing::Values(TypedCase { "X pos", "-5", "" }, TypedCase { "X pos", " 1.25 ", "" },
        TypedCase { "Y pos", "1E3", "" }, TypedCase { "X pos", "abc", "X pos must be a number; \"abc\" is not." },
        TypedCase { "X pos", "12abc", "X pos must be a number; \"12abc\" is not." },
        TypedCase { "Y pos", "-", "Y pos must be a number; \"-\" is not." },
        TypedCase { "Height", "", "Height must be a number; the box is empty." },
        TypedCase { "Height", "1.2.3", "Height must be a number; \"1.2.3\" is not." },
        TypedCase { "Height", "1e99", "Height must be a number; \"1e99\" is not." }, TypedCase { "Tool #", "3", "" },
        TypedCase { "Side", "2", "" },
        TypedCase { "Tool #", "40000", "Tool # must be a whole number from -32768 to 32767; \"40000\" is not." },
        TypedCase { "Side", "two", "Side must be a whole number from -32768 to 32767; \"two\" is not." },
        TypedCase { "Depth", "0.010", "" }, TypedCase { "Depth", "0.010M0.005", "" },
        TypedCase { "Depth", "M0.005", "" },
        TypedCase { "Depth", "0.01Mx", "Depth must be a number; \"0.01Mx\" is not." },
        TypedCase { "Depth", "0.01M", "Depth must be a number; \"0.01M\" is not." },
        TypedCase { "Depth", "1M2M3", "Depth must be a number; \"1M2M3\" is not." },
        TypedCase { "Depth", "0.01m0.005", "Depth must be a number; \"0.01m0.005\" is not." },
        // Rows that are not numbers take any text.
        TypedCase { "Text", "abc", "" }, TypedCase { "Type", "abc", "" }));

} // namespace
