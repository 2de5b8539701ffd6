// The offset dialog: its caption and fields per kind of file, and the three texts it hands back.
#include "core/ui/frmoffset.h"

#include "support/scriptedprompts.h"
#include "support/typetext.h"

#include <QApplication>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Selecting first makes the keys replace the old text instead of adding to it. Real key events
// also pass through the box's input handling, which setText would bypass in part.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

// Types 0 and 1 have captions of their own; 2 and 7 both get the job form, which alone offers the
// offset by object. Only type 0 shows the depth box, and the multiple selection flag changes its
// caption from File to Group.
TEST(frmOffset, CaptionAndFieldsFollowTheKindOfFile)
{
    struct Case
    {
        int type;
        bool multiSelection;
        const char *caption;
        bool depth;
        bool byObject;
    };
    const Case cases[] = {
        { 0, false, "Offset TJB File", true, false },
        { 0, true, "Offset TJB Group", true, false },
        { 1, false, "Offset Pallet File", false, false },
        { 2, false, "Offset Job File", false, true },
        { 7, false, "Offset Job File", false, true },
    };
    for (const Case &c : cases) {
        frmOffset dlg;
        // The kind and the flag are set before show, so that the caption and fields can follow
        // them when the dialog appears.
        dlg.OffsetType = c.type;
        dlg.bMultiSelection = c.multiSelection;
        dlg.show();
        EXPECT_EQ(QString::fromLatin1(c.caption), dlg.windowTitle()) << c.type;
        // isVisible is true only while the whole dialog is on screen, so these checks must come
        // between show and close.
        EXPECT_EQ(c.depth, dlg.txtDepth->isVisible()) << c.caption;
        EXPECT_EQ(c.depth, dlg.findChild<QLabel *>(QStringLiteral("lblDepth"))->isVisible()) << c.caption;
        EXPECT_EQ(c.byObject, dlg.chkOffsetyByObject->isVisible()) << c.caption;
        EXPECT_EQ(QStringLiteral("0"), dlg.txtX->text());
        EXPECT_EQ(QStringLiteral("0"), dlg.txtY->text());
        EXPECT_EQ(QStringLiteral("0"), dlg.txtDepth->text());
        dlg.close();
    }
}

// One dialog object is shown repeatedly, which proves what a showing resets (the flag and the
// boxes) and what it keeps (the texts of the last OK). A caller must therefore look at bOffsetOk
// before using the texts.
TEST(frmOffset, OkHandsBackTheTypedTextsAndCancelAfterwardsAppliesNothing)
{
    frmOffset dlg;
    dlg.OffsetType = 0;
    dlg.show();
    typeInto(dlg.txtX, QStringLiteral("1.5"));
    typeInto(dlg.txtY, QStringLiteral("-2"));
    typeInto(dlg.txtDepth, QStringLiteral("0.1"));
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.bOffsetOk);
    EXPECT_EQ(QStringLiteral("1.5"), dlg.strOffsetX);
    EXPECT_EQ(QStringLiteral("-2"), dlg.strOffsetY);
    EXPECT_EQ(QStringLiteral("0.1"), dlg.strOffsetDepth);

    // The next showing starts afresh; Cancel leaves the flag off so the caller applies nothing.
    dlg.show();
    EXPECT_FALSE(dlg.bOffsetOk);
    EXPECT_EQ(QStringLiteral("0"), dlg.txtX->text());
    typeInto(dlg.txtX, QStringLiteral("9"));
    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.bOffsetOk);
    EXPECT_EQ(QStringLiteral("1.5"), dlg.strOffsetX) << "the texts of the last OK stay";

    // The close box is a Cancel too.
    dlg.show();
    dlg.close();
    EXPECT_FALSE(dlg.bOffsetOk);
}

TEST(frmOffset, OffsetByObjectFillsAndLocksTheBoxes)
{
    frmOffset dlg;
    dlg.OffsetType = 2;
    // The trailing zeros show that the texts are carried through as given; reformatting as numbers
    // would turn "-1.250" into "-1.25".
    dlg.xObjectOffset = QStringLiteral("-1.250");
    dlg.yObjectOffset = QStringLiteral("0.500");
    dlg.show();
    // Ticking overwrites this 3, and clearing the tick puts 0 in the box rather than bringing the
    // 3 back.
    typeInto(dlg.txtX, QStringLiteral("3"));
    QTest::mouseClick(dlg.chkOffsetyByObject, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("-1.250"), dlg.txtX->text());
    EXPECT_EQ(QStringLiteral("0.500"), dlg.txtY->text());
    EXPECT_FALSE(dlg.txtX->isEnabled());
    EXPECT_FALSE(dlg.txtY->isEnabled());

    QTest::mouseClick(dlg.chkOffsetyByObject, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("0"), dlg.txtX->text());
    EXPECT_EQ(QStringLiteral("0"), dlg.txtY->text());
    EXPECT_TRUE(dlg.txtX->isEnabled());
    EXPECT_TRUE(dlg.txtY->isEnabled());

    // Ticked again so that OK is tried with the boxes locked: their texts are handed back although
    // they are disabled.
    QTest::mouseClick(dlg.chkOffsetyByObject, Qt::LeftButton);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dlg.bOffsetOk);
    EXPECT_EQ(QStringLiteral("-1.250"), dlg.strOffsetX);
    EXPECT_EQ(QStringLiteral("0.500"), dlg.strOffsetY);

    // A new showing has the box clear and both boxes open again.
    dlg.show();
    EXPECT_FALSE(dlg.chkOffsetyByObject->isChecked());
    EXPECT_TRUE(dlg.txtX->isEnabled());
    EXPECT_EQ(QStringLiteral("0"), dlg.txtX->text());
}

// One row of the parameterised test; type decides which boxes are visible, so a row for txtDepth
// needs type 0.
struct TypedOffset
{
    int type;
    const char *box; // the box typed into
    const char *typed;
    const char *refusal; // "" when OK takes it
};

// GoogleTest finds this through the argument's namespace and uses it to describe a failing row;
// without it the struct would be printed as raw bytes.
void PrintTo(const TypedOffset &c, std::ostream *os)
{
    *os << c.box << " \"" << c.typed << "\" type " << c.type;
}

class frmOffsetTyped : public ::testing::TestWithParam<TypedOffset>
{
};

// OK takes numbers only: a box holding anything else is named, and the dialog stays open with
// that box focused and its text selected, instead of handing back a text read as 0.
TEST_P(frmOffsetTyped, OkTakesOnlyNumbers)
{
    const TypedOffset &c = GetParam();
    ScriptedPrompts prompts;
    frmOffset dlg;
    dlg.OffsetType = c.type;
    dlg.show();
    dlg.activateWindow();
    // QApplication::focusWidget gives a widget only while a window of the program is active, so
    // the focus check at the end depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto *box = dlg.findChild<QLineEdit *>(QString::fromLatin1(c.box));
    ASSERT_NE(nullptr, box);
    QTest::mouseClick(box, Qt::LeftButton);
    retype(box, QString::fromUtf8(c.typed));
    // A fatal failure inside a helper ends only the helper, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    if (!*c.refusal) {
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
        EXPECT_TRUE(dlg.bOffsetOk);
        EXPECT_FALSE(dlg.isVisible());
        // The text comes back exactly as typed: " -2.5 " keeps its spaces and an empty box gives
        // an empty text. This line and the next suit accepted rows for txtX or txtY only; one for
        // txtDepth would need its own comparison.
        EXPECT_EQ(QString::fromUtf8(c.typed), box == dlg.txtX ? dlg.strOffsetX : dlg.strOffsetY);
        EXPECT_EQ(QStringLiteral("0"), dlg.strOffsetDepth) << "the depth box hands back its 0";
        return;
    }
    // Comparing the whole list also proves that a single message was shown.
    EXPECT_EQ(QStringList { QString::fromUtf8(c.refusal) }, prompts.messages());
    EXPECT_FALSE(dlg.bOffsetOk);
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    EXPECT_EQ(box, QApplication::focusWidget());
    EXPECT_EQ(QString::fromUtf8(c.typed), box->selectedText());
}

// The refused rows include texts that begin like a number, such as "12abc" and "1.2.3", so reading
// just a leading number is not enough.
INSTANTIATE_TEST_SUITE_P(Boxes, frmOffsetTyped,
    ::testing::Values(TypedOffset { 1, "txtX", "abc", "X Offset must be a number; \"abc\" is not." },
        TypedOffset { 2, "txtY", "1.2.3", "Y Offset must be a number; \"1.2.3\" is not." },
        TypedOffset { 0, "txtDepth", "12abc", "Depth Offset must be a number; \"12abc\" is not." },
        TypedOffset { 0, "txtY", "-", "Y Offset must be a number; \"-\" is not." },
        // An empty box shifts nothing; the hidden depth box of a pallet is never in the way.
        TypedOffset { 1, "txtX", "", "" }, TypedOffset { 2, "txtY", " -2.5 ", "" }));
