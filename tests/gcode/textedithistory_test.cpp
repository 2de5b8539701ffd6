// What the job text box can take back: a typed run is one step, a new edit forgets what was
// taken back, and the oldest edits go past the limit.
#include "gcode/textedithistory.h"

#include <gtest/gtest.h>

namespace {

TextEditHistory::Edit typedAt(qsizetype pos, const char *bytes)
{
    return { pos, {}, bytes, pos, pos, true };
}

} // namespace

TEST(TextEditHistory, TypingWhereTheLastTypingEndedIsOneStep)
{
    TextEditHistory history;
    history.record(typedAt(0, "G"));
    history.record(typedAt(1, "0"));
    history.record(typedAt(2, "1"));
    // Typing elsewhere, a replacement of a selection and a paste each start a step of their own.
    history.record(typedAt(10, "X"));
    history.record({ 11, "abc", "Y", 11, 14, true });
    history.record({ 12, {}, "Z", 12, 12, false });
    history.record(typedAt(13, "W"));
    ASSERT_EQ(5u, history.undoCount());
    const char *expected[] = { "W", "Z", "Y", "X", "G01" };
    for (const char *inserted : expected) {
        const auto step = history.undo();
        ASSERT_TRUE(step);
        EXPECT_EQ(QByteArray(inserted), step->inserted);
        EXPECT_FALSE(step->typing) << "an edit taken back is joined by no typing";
    }
    EXPECT_FALSE(history.undo());
}

TEST(TextEditHistory, RedoGivesBackInOrderUntilANewEdit)
{
    TextEditHistory history;
    history.record({ 0, {}, "A", 0, 0, false });
    history.record({ 1, {}, "B", 1, 1, false });
    EXPECT_EQ(QByteArray("B"), history.undo()->inserted);
    EXPECT_EQ(QByteArray("A"), history.undo()->inserted);
    EXPECT_EQ(QByteArray("A"), history.redo()->inserted);
    ASSERT_TRUE(history.canRedo());
    history.record({ 1, {}, "C", 1, 1, false });
    EXPECT_FALSE(history.canRedo()) << "a new edit forgets what was taken back";
    EXPECT_EQ(QByteArray("C"), history.undo()->inserted);
    EXPECT_EQ(QByteArray("A"), history.undo()->inserted);
    EXPECT_FALSE(history.canUndo());
}

TEST(TextEditHistory, TheOldestEditsGoPastTheLimit)
{
    TextEditHistory history(3);
    for (qsizetype i = 0; i < 5; ++i)
        history.record({ i, {}, QByteArray(1, char('a' + i)), i, i, false });
    EXPECT_EQ(3u, history.undoCount());
    EXPECT_EQ(QByteArray("e"), history.undo()->inserted);
    EXPECT_EQ(QByteArray("d"), history.undo()->inserted);
    EXPECT_EQ(QByteArray("c"), history.undo()->inserted);
    EXPECT_FALSE(history.undo());
    history.clear();
    EXPECT_FALSE(history.canRedo());
}
