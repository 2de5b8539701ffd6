// Every property row of the grid, one case each: the text it shows for a line, what a typed
// value leaves in the line, and what it does with a value it cannot take.
#include "textjob/propertycommit.h"

#include "printers.h"

#include "support/temphome.h"
#include "textjob/textjob.h"

#include <gtest/gtest.h>

namespace {

// A folder of one file of each kind, and a picture of 300 x 100 pixels.
class FakeSources : public PropertySources
{
public:
    // Dropping the pattern's first character turns *.fnt into ONE.fnt, so each kind of file gets
    // one name with the right extension.
    QStringList fileNames(const QString &pattern) const override { return { QStringLiteral("ONE") + pattern.mid(1) }; }
    // The cases type Cap B and S2, which these lists don't hold, and expect them to be taken: the
    // lists offer names but don't limit what may be typed.
    QStringList capNames() const override { return { QStringLiteral("Cap A") }; }
    QStringList scaleNames() const override { return { QStringLiteral("S1") }; }
    // The name is ignored and the size is fixed, so the DPI rows follow from the object's Width
    // and Height alone.
    void bitmapSize(const QString &, qint16 &width, qint16 &height) const override
    {
        width = 300;
        height = 100;
    }
};

// One case drives a whole round: show, commit a good value, then commit a bad one. The type and
// style must be ones for which the row applies, or the row is not found.
struct PropertyCase
{
    const char *label;
    qint32 type;
    qint32 style;
    const char *text; // the object's Text
    const char *shown; // the row's text for the line
    const char *typed; // a value typed into the row
    const char *afterTyped; // the row's text after that commit
    const char *bad; // a value the row cannot take as it is; nullptr when there is none
    const char *afterBad; // the row's text after committing it; nullptr: refused, the line unchanged
};

// GoogleTest finds this function through the argument's type, so it has to stay in the same
// namespace as PropertyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PropertyCase &c, std::ostream *os)
{
    *os << c.label << " of type " << c.type;
}

// Every field differs from its default, so that a row showing the wrong field shows.
JobObject objectOf(const PropertyCase &c)
{
    // Type, Style and Text come from the case; the rest is the same for all cases, and the
    // expected texts in the table depend on it. Changing a value here means changing the shown
    // column there.
    JobObject o;
    o.Type = c.type;
    o.Style = c.style;
    o.Text = QString::fromLatin1(c.text);
    o.XPos = 1.5f;
    o.YPos = 2.25f;
    o.Height = 0.125f;
    o.Compress = 0.9f;
    o.Font = QStringLiteral("F1.fnt");
    o.Angle = 45;
    o.Radius = 1.5f;
    o.Incr = 2;
    o.Side = 2;
    o.Tool = 3;
    o.Depth = 0.01f;
    o.Justify = 1;
    o.Prompt = QStringLiteral("Lot?");
    o.ScaleX = 1.25f;
    o.ScaleY = 0.75f;
    o.Rotate = 30;
    o.Location = 1;
    o.LateStart = 0.1f;
    o.LateEnd = 0.2f;
    o.EarlyShut = 0.3f;
    o.Overlap = 0.4f;
    o.OverlapHt = 0.5f;
    o.KeepRatio = 0;
    // Width and Height also set the DPI rows: 300 pixels over 2 give 150, and 100 pixels over
    // 0.125 give 800.
    o.Width = 2;
    o.Margin = 0.05f;
    o.Backlash = 0.02f;
    o.Spacing = 0.1f;
    return o;
}

class PropertyTableTest : public ::testing::TestWithParam<PropertyCase>
{
protected:
    PropertyTableTest()
    {
        // Width and Spacing of text objects and Side of every object show only in these.
        ctx.zarnFonts = true;
        ctx.indexFixtureShown = true;
    }

    // The grid is filled anew from the job on each call, so after a commit this shows what was
    // really written to the line and not the text that was typed.
    QString shown(const QString &label) const
    {
        for (const PropertyRow &r : FillPropertyGrid(job, ctx, sources).rows)
            if (r.label() == label)
                return r.value;
        return QStringLiteral("<no row>");
    }

    // Acts as the operator does: fill the grid, change one row's value, and hand over all rows
    // with the index of the edited one. The other rows carry the line's current values.
    CommitResult commit(const QString &label, const QString &value)
    {
        PropertyEdit edit;
        edit.rows = FillPropertyGrid(job, ctx, sources).rows;
        for (int i = 0; i < edit.rows.size(); ++i)
            if (edit.rows[i].label() == label)
                edit.editedRow = i;
        // Guards the index, as a label without a row leaves editedRow unset by the loop.
        if (edit.editedRow >= 0)
            edit.rows[edit.editedRow].value = value;
        return CommitProperty(job, edit, ctx, sources);
    }

    TempHome home;
    PropertyContext ctx;
    FakeSources sources;
    TextJob job;
};

} // namespace

TEST_P(PropertyTableTest, ShowsCommitsAndRefuses)
{
    const PropertyCase &c = GetParam();
    const QString label = QString::fromLatin1(c.label);
    // The object is turned into a job line first, so each case also passes through writing and
    // reading the line's text. The same units format must be used as in the context that later
    // reads it.
    const Result<QString> line = FormatJobLine(objectOf(c), ctx.unitsFormat);
    // The line may be taken out of the result only when formatting succeeded, so the test stops
    // here otherwise.
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    job.setLines({ *line });
    job.selection().ToggleLineSelection(0, false);

    EXPECT_EQ(std::string(c.shown), shown(label).toStdString()) << "shown for the line";

    const CommitResult typed = commit(label, QString::fromLatin1(c.typed));
    ASSERT_TRUE(typed.status.ok()) << typed.status.error().toStdString();
    // This holds for the DPI rows too: their commit counts as written although the number shown
    // stays the same.
    EXPECT_TRUE(typed.written);
    EXPECT_EQ(std::string(c.afterTyped), shown(label).toStdString()) << "after typing " << c.typed;

    // The DPI rows are worked out from the picture and have no bad value to try, so they end here.
    if (!c.bad)
        return;
    // Taken after the good value was committed, so a refusal has to keep that value and not the
    // one the line began with.
    const QStringList before = job.strJobLines();
    const CommitResult bad = commit(label, QString::fromLatin1(c.bad));
    // A null afterBad means the commit must fail as a whole: an error status, nothing written and
    // the job's lines the same as before.
    if (!c.afterBad) {
        EXPECT_FALSE(bad.status.ok()) << c.bad << " taken";
        EXPECT_FALSE(bad.written);
        EXPECT_EQ(before, job.strJobLines()) << "a refusal writes nothing";
        return;
    }
    ASSERT_TRUE(bad.status.ok()) << bad.status.error().toStdString();
    // Here the value is accepted in a changed form: 12abc is read as its leading number 12, and
    // abc mostly as 0.
    EXPECT_EQ(std::string(c.afterBad), shown(label).toStdString()) << "after typing " << c.bad;
}

// Refused values are largely those that would break the line's format: the mark @@, ends a text, a
// comma separates columns and a line break ends the line. Names outside a fixed list, such as
// Nonsense for Style, are refused too. Numbers are adjusted instead: Compress falls back to 1,
// Side 0 becomes 1, and Tool # 99999 stops at 32767. Justify takes 7 and shows it as a number.
// Angle, Radius and Location use style 3 because style 0 doesn't have them.
INSTANTIATE_TEST_SUITE_P(EveryProperty, PropertyTableTest,
    ::testing::Values(
        // Text objects.
        PropertyCase { "Text", JobNormal, 0, "A1", "A1", "B2", "B2", "x@@,y", nullptr },
        PropertyCase { "Type", JobNormal, 0, "A1", "Normal", "DateCode", "DateCode", "Nonsense", nullptr },
        PropertyCase { "Font", JobNormal, 0, "A1", "F1", "F2", "F2", "A,B", nullptr },
        PropertyCase { "Height", JobNormal, 0, "A1", "0.125", "0.25", "0.250", "abc", "0.000" },
        PropertyCase { "Compress", JobNormal, 0, "A1", "0.9", "0.5", "0.5", "abc", "1." },
        PropertyCase { "Style", JobNormal, 0, "A1", "Regular", "Angular", "Angular", "Nonsense", nullptr },
        PropertyCase { "Justify", JobNormal, 0, "A1", "Center", "Right", "Right", "7", "7" },
        PropertyCase { "Angle", JobNormal, 3, "A1", "45.", "30.5", "30.5", "abc", "0." },
        PropertyCase { "Radius", JobNormal, 3, "A1", "1.500", "2", "2.000", "abc", "0.000" },
        PropertyCase { "Location", JobNormal, 3, "A1", "Inside", "Outside", "Outside", "Nonsense", nullptr },
        PropertyCase { "X pos", JobNormal, 0, "A1", "1.500", "3.25", "3.250", "abc", "0.000" },
        PropertyCase { "Y pos", JobNormal, 0, "A1", "2.250", "-1", "-1.000", "12abc", "12.000" },
        PropertyCase { "Side", JobNormal, 0, "A1", "2.", "3", "3.", "0", "1." },
        PropertyCase { "Width", JobNormal, 0, "A1", "2.000", "3", "3.000", "abc", "0.000" },
        PropertyCase { "Spacing", JobNormal, 0, "A1", "0.100", "0.2", "0.200", "abc", "0.000" },
        PropertyCase { "Tool #", JobNormal, 0, "A1", "3", "4", "4", "99999", "32767" },
        PropertyCase { "Depth", JobNormal, 0, "A1", "0.010", "0.02M0.03", "0.020M0.030", "abc", "0.000" },
        PropertyCase { "Prompt", JobVariable, 0, "V", "Lot?", "Batch", "Batch", "a@@,b", nullptr },
        PropertyCase { "Serial", JobSerial, 0, "100", "100", "200", "200", "1\n2", nullptr },
        PropertyCase { "Incr", JobSerial, 0, "100", "2", "0.5", "0.5", "abc", "0" },
        PropertyCase { "DateCode", JobDateCode, 0, "DC", "DC", "DD", "DD", "x@@,", nullptr },
        // Objects naming a file or a table entry.
        PropertyCase { "Graphic", JobGraphic, 0, "LOGO.JOB", "LOGO", "STAR", "STAR", "A@@,B", nullptr },
        PropertyCase { "Image", JobImage, 0, "PIC.JOB", "PIC", "STAR", "STAR", "A@@,B", nullptr },
        PropertyCase { "Scale X", JobImage, 0, "PIC.JOB", "1.25", "2", "2.", "abc", "0." },
        PropertyCase { "Scale Y", JobImage, 0, "PIC.JOB", "0.75", "2", "2.", "abc", "0." },
        PropertyCase { "Rotate", JobImage, 0, "PIC.JOB", "30.", "-90", "-90.", "abc", "0." },
        PropertyCase { "Park Path", JobParkPath, 0, "PARK.JOB", "PARK", "HOME", "HOME", "A@@,B", nullptr },
        PropertyCase { "Closed Path", JobClosedPath, 0, "PATH.JOB", "PATH", "RING", "RING", "A@@,B", nullptr },
        PropertyCase { "Late Start", JobClosedPath, 0, "PATH.JOB", "0.1", "0.6", "0.6", "abc", "0." },
        PropertyCase { "Late End", JobClosedPath, 0, "PATH.JOB", "0.2", "0.6", "0.6", "abc", "0." },
        PropertyCase { "Early Shut", JobClosedPath, 0, "PATH.JOB", "0.3", "0.6", "0.6", "abc", "0." },
        PropertyCase { "Overlap", JobClosedPath, 0, "PATH.JOB", "0.4", "0.6", "0.6", "abc", "0." },
        PropertyCase { "Overlap Ht", JobClosedPath, 0, "PATH.JOB", "0.5", "0.6", "0.6", "abc", "0." },
        PropertyCase { "Panel", JobPanel, 0, "P1.PAN", "P1", "P2", "P2", "A@@,B", nullptr },
        PropertyCase { "Data Matrix", JobDataMatrix, 0, "D1.DM", "D1", "D2", "D2", "A@@,B", nullptr },
        PropertyCase { "Fill", JobFill, 0, "F.FIL", "F", "G", "G", "A@@,B", nullptr },
        PropertyCase { "Pressure", JobPressure, 0, "P.PRE", "P", "Q", "Q", "A@@,B", nullptr },
        PropertyCase { "Cap", JobCap, 0, "Cap A", "Cap A", "Cap B", "Cap B", "A@@,B", nullptr },
        PropertyCase { "Scale", JobScale, 0, "S1", "S1", "S2", "S2", "A@@,B", nullptr },
        // Raster pictures (the picture is 300 x 100 pixels; Width 2, Height 0.125).
        PropertyCase { "Raster", JobRaster, 0, "R.RAS", "R", "T", "T", "A@@,B", nullptr },
        PropertyCase { "Keep Ratio", JobRaster, 0, "R.RAS", "No", "Yes", "Yes", "Nonsense", nullptr },
        PropertyCase { "DPI Width", JobRaster, 0, "R.RAS", "150", "5", "150", nullptr, nullptr },
        PropertyCase { "DPI Height", JobRaster, 0, "R.RAS", "800", "5", "800", nullptr, nullptr },
        PropertyCase { "Margin", JobRaster, 0, "R.RAS", "0.050", "0.1", "0.100", "abc", "0.000" },
        PropertyCase { "Backlash", JobRaster, 0, "R.RAS", "0.020", "0.1", "0.100", "abc", "0.000" }));

// The row a type change looks for its name in, by type.
TEST(PropertyTableRows, NameRowOfEachType)
{
    // NameProperty returns a null pointer for a type without a name row; the marker text lets that
    // be compared like a label.
    const auto labelOf = [](qint32 type) {
        const PropertySpec *p = NameProperty(type);
        return p ? std::string(QString(p->label).toStdString()) : std::string("<none>");
    };
    EXPECT_EQ("Text", labelOf(JobNormal));
    EXPECT_EQ("Text", labelOf(JobVariable));
    EXPECT_EQ("Serial", labelOf(JobSerial));
    EXPECT_EQ("Data Matrix", labelOf(JobDataMatrix));
    EXPECT_EQ("Raster", labelOf(JobRaster));
    EXPECT_EQ("<none>", labelOf(JobMove));
    EXPECT_EQ("<none>", labelOf(JobStartPosition));
    // 17 and -1 lie outside the known types and must give no row.
    EXPECT_EQ("<none>", labelOf(17));
    EXPECT_EQ("<none>", labelOf(-1));
    // Runs through every type from JobNormal to JobRaster and skips those without a name row. For
    // the rest, the extension in the table must agree with JobTypeFileExtension, so the two can't
    // drift apart when one is changed.
    for (qint32 type = JobNormal; type <= JobRaster; ++type) {
        if (const PropertySpec *p = NameProperty(type)) {
            EXPECT_EQ(PropertyKind::Name, p->kind) << type;
            EXPECT_EQ(JobTypeFileExtension(type), QString(p->extension)) << "type " << type;
        }
    }
}
