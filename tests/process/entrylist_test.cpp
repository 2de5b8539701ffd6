/*
 * Exercises the list behind a table editor and the rule for a typed torque. An EntryList holds
 * records and the items shown for them, with "<New>" in front; the tests change it by adding,
 * renaming and deleting, then compare both views, since their orders can differ. The torque rule
 * is a plain table of typed text against resulting text and slider position.
 */
#include "core/entrylist.h"
#include "process/captable.h"
#include "process/pumptable.h"
#include "process/torquerule.h"

#include <gtest/gtest.h>

namespace {

template <typename R> QStringList texts(const EntryList<R> &list)
{
    QStringList out;
    for (const auto &item : list.items())
        out << item.text;
    return out;
}

CapRecord cap(const char *name)
{
    CapRecord c;
    c.Name = QString::fromLatin1(name);
    return c;
}

TEST(EntryList, SortedListPutsNewBeforeDigitsAndLettersIgnoringCase)
{
    EntryList<CapRecord> list("cap", true);
    // The underscore sorts before the digits, unlike in ASCII, and "abd" comes before "B" because
    // case is ignored.
    list.setRecords({ cap("abd"), cap("Abc"), cap("0abc"), cap("_x"), cap("B") });
    EXPECT_EQ((QStringList { "<New>", "_x", "0abc", "Abc", "abd", "B" }), texts(list));
    EXPECT_TRUE(list.newSelected());
}

TEST(EntryList, AddRenameDeleteAndTheirRefusals)
{
    EntryList<CapRecord> list("cap", true);
    list.setRecords({ cap("b"), cap("a") });
    struct Refusal
    {
        const char *name;
        const char *message;
    };
    // "<New>" is refused as a duplicate because the list already shows an item with that text.
    const Refusal refusals[] = {
        { "", "Please give the cap a name" },
        { "<New>", "There is already a cap named [<New>]\r\nPlease give the cap a unique name" },
        { "a", "There is already a cap named [a]\r\nPlease give the cap a unique name" },
    };
    for (const Refusal &r : refusals) {
        const Status s = list.add(QString::fromLatin1(r.name), {});
        EXPECT_EQ(QString::fromLatin1(r.message), s.error()) << r.name;
        EXPECT_EQ(2, list.records().size());
    }
    ASSERT_TRUE(list.add("A", {})) << "a name differing only in case is another name";
    ASSERT_TRUE(list.add("a ", {})) << "and so is one with a trailing blank";
    EXPECT_EQ("a ", list.selectedRecord().Name) << "the new entry is selected";
    EXPECT_EQ((QStringList { "<New>", "a", "b", "A", "a " }), texts(list)) << "new items wait at the end";

    list.chooseName("b");
    list.rename("zz");
    EXPECT_EQ((QStringList { "<New>", "a", "zz", "A", "a " }), texts(list)) << "renamed in place, not re-sorted";
    // Records stay in the order they were given, so "b", shown second, is record 0.
    EXPECT_EQ("zz", list.records()[0].Name);

    list.removeSelected();
    // Names equal but for case still need a fixed order: "A" comes before "a", though "a" is the
    // older record.
    EXPECT_EQ((QStringList { "<New>", "A", "a", "a " }), texts(list)) << "rebuilt and sorted";
    EXPECT_TRUE(list.newSelected());
}

TEST(EntryList, DeleteRemovesTheSelectedRecordByItsIndex)
{
    EntryList<PumpRecord> list("pump", false);
    list.setRecords({ { "A", "cc", 1 }, { "B", "cc", 2 }, { "A", "cc", 3 } });
    EXPECT_EQ((QStringList { "<New>", "A", "B", "A" }), texts(list)) << "the table's order";
    // Item 0 is "<New>", so item 1 is record 0. Deleting by name instead could take the wrong one
    // of the two pumps called A.
    list.choose(1);
    list.removeSelected();
    ASSERT_EQ(2, list.records().size());
    EXPECT_EQ(2, list.records()[0].Steps);
    EXPECT_EQ(3, list.records()[1].Steps) << "the other A stays";
    list.choose(2);
    list.removeSelected();
    list.choose(1);
    list.removeSelected();
    EXPECT_TRUE(list.records().isEmpty());
    EXPECT_EQ(QStringList { "<New>" }, texts(list));
}

TEST(TorqueRule, Table)
{
    struct Case
    {
        const char *typed;
        const char *text;
        int slider;
    };
    // Values above 100 are cut in both text and slider. Below that the text stays as typed and
    // only the slider is rounded, halves to even: 12.5 gives 12 and 13.5 gives 14. Negative or
    // unreadable text puts the slider at 0.
    const Case cases[] = {
        { "150", "100", 100 },
        { "100", "100", 100 },
        { "100.4", "100", 100 },
        { "99.6", "99.6", 100 },
        { "12.5", "12.5", 12 },
        { "13.5", "13.5", 14 },
        { "abc", "abc", 0 },
        { "", "", 0 },
        { "-5", "-5", 0 },
        { "1e300", "100", 100 },
    };
    for (const Case &c : cases) {
        const TorqueRule rule = TorqueRule::apply(QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromLatin1(c.text), rule.text) << c.typed;
        EXPECT_EQ(c.slider, rule.slider) << c.typed;
    }
}

} // namespace
