/*
 * Drives a LineSelection through click sequences and checks three views of one state after each
 * step: the comma-separated text, the single selected line and the membership test. The order of
 * calls matters, since each toggle works on what the previous one left. A false second argument
 * replaces the selection, and true adds or removes one line.
 */
#include "textjob/lineselection.h"

#include <gtest/gtest.h>

namespace {

TEST(LineSelection, ToggleSequence)
{
    LineSelection s;
    s.ToggleLineSelection(3, false);
    EXPECT_EQ("3", s.strSelectedLines());
    EXPECT_EQ(3, s.GetSelectedLine());
    EXPECT_FALSE(s.IsMultiSelection());

    s.ToggleLineSelection(5, true);
    EXPECT_EQ("3,5", s.strSelectedLines());
    // Two lines are picked, so there is no single answer and -1 is returned.
    EXPECT_EQ(-1, s.GetSelectedLine());
    EXPECT_TRUE(s.IsMultiSelection());
    EXPECT_TRUE(s.IsLineSelected(3));
    EXPECT_TRUE(s.IsLineSelected(5));
    EXPECT_FALSE(s.IsLineSelected(0));

    s.ToggleLineSelection(3, true);
    EXPECT_EQ("5", s.strSelectedLines());
    EXPECT_EQ(5, s.GetSelectedLine());

    // Taking out the last line leaves the empty selection, which stands for line 0.
    s.ToggleLineSelection(5, true);
    EXPECT_EQ("", s.strSelectedLines());
    EXPECT_EQ(0, s.GetSelectedLine());
    EXPECT_TRUE(s.IsLineSelected(0));
    EXPECT_FALSE(s.IsLineSelected(5));

    s.ToggleLineSelection(0, true);
    EXPECT_EQ("", s.strSelectedLines()) << "line 0 cannot be taken out of the empty selection";
    s.ToggleLineSelection(4, true);
    EXPECT_EQ("4", s.strSelectedLines());
}

TEST(LineSelection, OrderFollowsTheClicksAndPlainSelectionReplaces)
{
    LineSelection s;
    s.ToggleLineSelection(7, false);
    s.ToggleLineSelection(2, true);
    s.ToggleLineSelection(12, true);
    EXPECT_EQ("7,2,12", s.strSelectedLines());
    EXPECT_TRUE(s.IsLineSelected(2));
    EXPECT_TRUE(s.IsLineSelected(12));
    EXPECT_FALSE(s.IsLineSelected(1)) << "12 does not select 1 or 2 by its digits";

    s.ToggleLineSelection(2, true);
    EXPECT_EQ("7,12", s.strSelectedLines());

    s.ToggleLineSelection(9, false);
    EXPECT_EQ("9", s.strSelectedLines());
    EXPECT_FALSE(s.IsLineSelected(7));
}

TEST(LineSelection, StartsAtLineZero)
{
    LineSelection s;
    EXPECT_EQ(0, s.GetSelectedLine());
    EXPECT_TRUE(s.IsLineSelected(0));
}

TEST(LineSelection, ParseLineIndex)
{
    EXPECT_EQ(12, LineSelection::ParseLineIndex("12"));
    EXPECT_EQ(0, LineSelection::ParseLineIndex(""));
    EXPECT_EQ(0, LineSelection::ParseLineIndex("abc"));
    // 40000 is above the signed 16-bit maximum of 32767 and gives 0, not the wrapped value -25536.
    EXPECT_EQ(0, LineSelection::ParseLineIndex("40000"));
    EXPECT_EQ(-5, LineSelection::ParseLineIndex("-5"));
}

} // namespace
