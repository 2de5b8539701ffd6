/*
 * Builds a control from a Field with FieldWidgets::create, fills it with show and reads it back
 * with typed, passing the same Field each time. One test proves the round trip for the different
 * field kinds, the other covers length limits and stored values that match no choice. The controls
 * belong to a QWidget local to each test, which deletes them when the test ends.
 */
#include "core/ui/fieldwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The two lists run in parallel: the second stored value, "9", is the one labelled 3x3. Only the
// stored value is ever shown to or read from the control, never the label.
Field choiceField(bool asButtons)
{
    Field f = Field::fileLine(1, FieldKind::Choice, "1", "Search Size", "optV");
    f.choices = QStringList { "1", "9", "25" };
    f.choiceLabels = QStringList { "1x1", "3x3", "5x5" };
    f.asButtons = asButtons;
    return f;
}

// A stored value shown in its control reads back as the same stored text, for every kind of
// control a declared field gets; the configuration editors load and save through this.
TEST(FieldWidgets, StoredValuesComeBackFromTheirControls)
{
    Field text = Field::fileLine(1, FieldKind::Text, "", "Job Name", "txtJobName");
    text.maxLength = 15;
    Field listed = Field::setting("Settings", "Fixture", FieldKind::Text, "", "Fixture", "cmbFixture");
    listed.offersList = true;
    struct Case
    {
        Field field;
        const char *stored;
    };
    const Case cases[] = {
        { text, "PART 1" },
        { listed, "A.FIX" },
        { Field::fileLine(2, FieldKind::Check, "0", "Enable", "chkEnable"), "1" },
        { Field::fileLine(2, FieldKind::Check, "0", "Enable", "chkEnable"), "0" },
        { Field::fileLine(3, FieldKind::Switch, "False", "Wait", "chkWait"), "True" },
        { choiceField(false), "9" },
        { choiceField(true), "25" },
        { Field::setting("Settings", "Color0", FieldKind::Colour, "0", "Draw Color", "picColor0"), "16776960" },
    };
    QWidget parent;
    for (const Case &c : cases) {
        // chkEnable occurs twice under the same parent, so the loop works on the returned pointer;
        // a lookup by name could find the earlier box.
        QWidget *control = FieldWidgets::create(c.field, &parent);
        EXPECT_EQ(c.field.control, control->objectName());
        FieldWidgets::show(control, c.field, c.stored);
        EXPECT_EQ(QString(c.stored), FieldWidgets::typed(control, c.field)) << c.field.control.toStdString();
    }
}

TEST(FieldWidgets, LimitsAndUnknownChoicesAsTheOperatorSeesThem)
{
    QWidget parent;
    Field text = Field::fileLine(1, FieldKind::Text, "", "Units", "txtUnits");
    text.maxLength = 2;
    auto *box = qobject_cast<QLineEdit *>(FieldWidgets::create(text, &parent));
    ASSERT_TRUE(box);
    FieldWidgets::show(box, text, "inch");
    EXPECT_EQ("in", box->text()) << "a longer stored text is cut to the box";
    // The box already holds its two characters, so without clearing it no further key would be
    // accepted.
    box->clear();
    QTest::keyClicks(box, "mmm");
    EXPECT_EQ("mm", FieldWidgets::typed(box, text)) << "typing stops at the limit";

    const Field buttons = choiceField(true);
    QWidget *frame = FieldWidgets::create(buttons, &parent);
    FieldWidgets::show(frame, buttons, "9");
    // The first call leaves a button checked, so this one has to clear it. Auto-exclusive radio
    // buttons don't let the checked one be switched off directly, which makes this the harder
    // case.
    FieldWidgets::show(frame, buttons, "4");
    EXPECT_EQ("", FieldWidgets::typed(frame, buttons)) << "a stored value without a button selects none";
    // A button is named after the field's control plus its position from zero: optV2 is the third,
    // with label 5x5 and stored value "25".
    auto *third = frame->findChild<QRadioButton *>("optV2");
    ASSERT_TRUE(third);
    EXPECT_EQ("5x5", third->text());
    third->click();
    EXPECT_EQ("25", FieldWidgets::typed(frame, buttons));

    const Field check = Field::fileLine(2, FieldKind::Check, "0", "Enable", "chkEnable");
    auto *tick = qobject_cast<QCheckBox *>(FieldWidgets::create(check, &parent));
    FieldWidgets::show(tick, check, "2");
    EXPECT_FALSE(tick->isChecked()) << "only \"1\" is ticked";
}

} // namespace
