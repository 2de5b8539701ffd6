// Shifting a job or a group of its lines, and the background picture with the whole job.
#include "textjob/lockedimages.h"
#include "textjob/offsetjob.h"

#include "core/settings.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the lock list with at most one binding, held in memory. It records each job name
// looked up, so a test can tell a lookup that found nothing from one that never took place.
class FakeLocks : public LockedImages
{
public:
    std::optional<LockImageEntry> bound;
    QStringList askedFor;
    bool FindLockedImage(LockImageEntry &entry) override
    {
        askedFor << entry.job;
        // Case is ignored but a folder is not cut off, so a lookup with the full path
        // /jobs/Part7.tjb would miss the binding for Part7.tjb.
        if (!bound || bound->job.toUpper() != entry.job.toUpper())
            return false;
        entry = *bound;
        return true;
    }
    // Removal clears the single binding whatever job is named, and an update replaces it even for
    // another job.
    Status UpdateLockedImage(const LockImageEntry &entry, bool remove) override
    {
        if (remove)
            bound.reset();
        else
            bound = entry;
        return {};
    }
};

QString setting(const QString &key)
{
    return modMain::ReadSetting("Settings", key, "<none>");
}

class Offset : public ::testing::Test
{
protected:
    TempHome home;
    FakeLocks locks;
    TextJob job;

    void load(const QStringList &lines, const QString &selection)
    {
        job.setFileName("/jobs/Part7.tjb");
        job.setLines(lines);
        // Comes after setLines so that bJobChanged later reports only what OffsetJob did.
        job.setUnchanged();
        const QStringList picks = selection.split(',');
        // The first pick replaces the old selection and the later ones are added to it: "0,2"
        // calls toggle with (0, false), then (2, true).
        for (int i = 0; i < picks.size(); ++i)
            job.selection().ToggleLineSelection(picks.at(i).toInt(), i > 0);
    }
};

TEST_F(Offset, WholeJobMovesEveryLineAndTheLockedPicture)
{
    // A single selected line, 0 or 1 alike, means the whole job. Lines and binding are set anew in
    // each pass, so the shifts do not add up.
    for (const QString selection : { "0", "1" }) {
        load({ "0,1,1", "0,2,2", "0,3,3" }, selection);
        locks.bound = LockImageEntry { "Part7.tjb", "logo.bmp", 0.5f, 0.25f, 4, 3 };
        ASSERT_TRUE(OffsetJob(job, 1, -0.5f, 0, &locks));
        for (int i = 0; i < 3; ++i) {
            // Line i starts at i + 1 in both directions; adding 1 gives i + 2, and taking off 0.5
            // gives i + 0.5.
            EXPECT_FLOAT_EQ(i + 2.0f, job.GetJobObject(i).XPos) << selection.toStdString() << " line " << i;
            EXPECT_FLOAT_EQ(i + 0.5f, job.GetJobObject(i).YPos) << selection.toStdString() << " line " << i;
        }
        EXPECT_EQ(QStringList { "Part7.tjb" }, locks.askedFor) << "the job is looked up by its file name";
        EXPECT_FLOAT_EQ(1.5f, locks.bound->x);
        // 0.25 - 0.5 = -0.25: the picture may move to a negative position.
        EXPECT_FLOAT_EQ(-0.25f, locks.bound->y);
        EXPECT_FLOAT_EQ(4, locks.bound->width);
        EXPECT_TRUE(job.bJobChanged());
        locks.askedFor.clear();
    }
}

TEST_F(Offset, GroupMovesOnlyItsLinesAndLeavesThePicture)
{
    load({ "0,1,1", "0,2,2", "0,3,3" }, "0,2");
    locks.bound = LockImageEntry { "Part7.tjb", "logo.bmp", 0.5f, 0.25f, 4, 3 };
    // A settings picture is configured so that the missing back.bmp key at the end proves it was
    // left alone, not merely absent.
    modMain::WriteSetting("Settings", "BackgroundImage", "back.bmp");
    ASSERT_TRUE(OffsetJob(job, 1, 1, 0, &locks));
    EXPECT_FLOAT_EQ(2, job.GetJobObject(0).XPos);
    EXPECT_EQ("0,2,2", job.strJobLines().at(1)) << "a line outside the group keeps its text";
    EXPECT_FLOAT_EQ(4, job.GetJobObject(2).YPos);
    EXPECT_FLOAT_EQ(0.5f, locks.bound->x);
    EXPECT_TRUE(locks.askedFor.isEmpty());
    EXPECT_EQ("<none>", setting("back.bmp"));
}

TEST_F(Offset, DepthShiftsTheFirstValueOnlyAndEveryOtherColumnStays)
{
    // The text field ends at @@ and may hold commas. A plain split would put the 3 at index 13 of
    // the first line, where the depth 0.010M0.005 belongs.
    load({ "0,1,2,0.125,FONT1.FNT,1,0.5,30,2,BOX 7, A@@,0.9,2,3,0.010M0.005,1,Prompt@@,2,3,45,1,1,2,3,4,5,0,6,7,8,9",
             "0,0,0,0,,0,0,0,0,T@@,1,1,1,0.010" },
        "0");
    // A null lock list is accepted, even when the whole job is shifted.
    ASSERT_TRUE(OffsetJob(job, 0, 0, 0.002f, nullptr));
    // 0.010 + 0.002 = 0.012, while the 0.005 after the M stays. The font's extension becomes lower
    // case because the line is written anew.
    EXPECT_EQ("0,1,2,0.125,FONT1.fnt,1,0.5,30,2,BOX 7, A@@,0.9,2,3,0.012M0.005,1,Prompt@@,2,3,45,1,1,2,3,4,5,0,6,7,8,9",
        job.strJobLines().at(0));
    EXPECT_EQ("0.012", job.strJobLines().at(1).section(',', 13, 13));
}

TEST_F(Offset, AZeroOffsetStillWritesTheStandardFormAndMarksTheJob)
{
    load({ "2,1,1,0,abc.fnt,0,0,0,0,abc.job@@,1,1,1,0.01" }, "0");
    ASSERT_TRUE(OffsetJob(job, 0, 0, 0, nullptr));
    // The 14 fields given are filled up with defaults to the full set of columns, the font and job
    // names go to upper case, and 0.01 gets three decimals.
    EXPECT_EQ(
        "2,1,1,0,ABC.fnt,0,0,0,0,ABC.JOB@@,1,1,1,0.010,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0", job.strJobLines().at(0));
    EXPECT_TRUE(job.bJobChanged());
}

TEST_F(Offset, BackgroundPictureWithoutPlacementStartsFromTheDefault)
{
    load({}, "0");
    modMain::WriteSetting("Settings", "BackgroundImage", "back.bmp");
    ASSERT_TRUE(OffsetJob(job, 1, 2, 0, &locks));
    // The default 0,0,4,4 shifted by 1 and 2. The result goes both to the picture's own key and to
    // the four BackgroundImage keys, which must agree.
    EXPECT_EQ("1,2,4,4", setting("back.bmp"));
    EXPECT_EQ("1", setting("BackgroundImageX"));
    EXPECT_EQ("2", setting("BackgroundImageY"));
    EXPECT_EQ("4", setting("BackgroundImageWidth"));
    EXPECT_EQ("4", setting("BackgroundImageHeight"));
    EXPECT_FALSE(job.bJobChanged()) << "the picture's place is kept in the settings: the empty job itself is unchanged";

    // Starts from the stored 1,2 and not from the default: 1 + 0.5 = 1.5 and 2 - 2.25 = -0.25.
    ASSERT_TRUE(OffsetJob(job, 0.5f, -2.25f, 0, &locks));
    EXPECT_EQ("1.5,-0.25,4,4", setting("back.bmp"));
}

TEST_F(Offset, NoPictureMovesNothingButTheLines)
{
    load({ "0,1,1" }, "0");
    ASSERT_TRUE(OffsetJob(job, 1, 1, 0, &locks));
    EXPECT_EQ("<none>", setting("BackgroundImageX"));
    // A lookup that finds nothing must not create a binding.
    EXPECT_FALSE(locks.bound);
}

} // namespace
