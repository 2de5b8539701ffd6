// Which property rows an object has, in which order, and what they show.
#include "textjob/propertyrows.h"

#include "printers.h"
#include "propertylabelled.h"

#include "core/settings.h"
#include "support/temphome.h"
#include "textjob/modimage.h"
#include "textjob/textjob.h"

#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Joining the labels into one string makes a single comparison cover both which rows there are and
// their order, and a mismatch prints as one readable line.
QString joined(const QStringList &labels)
{
    return labels.join(QStringLiteral(" | "));
}

// Keeps the rows in the grid's order, so a caller comparing the result checks the order too. No
// rows give an empty string.
QString labelsOf(const QList<PropertyRow> &rows)
{
    QStringList labels;
    for (const PropertyRow &r : rows)
        labels << r.label();
    return joined(labels);
}

// Returns the value of the first row with that label. A missing row gives a marker text, so it
// can't be mistaken for a row whose value is empty.
QString valueOf(const QList<PropertyRow> &rows, const QString &label)
{
    for (const PropertyRow &r : rows)
        if (r.label() == label)
            return r.value;
    return QStringLiteral("<no row>");
}

// Unlike the overload for filled rows, this one returns the list itself, because its callers also
// sort the labels and count duplicates.
QStringList labelsOf(const QList<const PropertySpec *> &properties)
{
    QStringList labels;
    for (const PropertySpec *p : properties)
        labels << QString(p->label);
    return labels;
}

// Only type and style are set; the other fields keep the defaults of JobObject. That is enough
// where a test asks which rows apply and not what they show.
JobObject object(qint32 type, qint32 style = 0)
{
    JobObject o;
    o.Type = type;
    o.Style = style;
    return o;
}

// A job of the given lines with the given lines selected (the first one alone, then added).
void load(TextJob &job, const QStringList &lines, const QList<int> &selected)
{
    // The lines go in before the selection is made, since the selected indexes refer to these
    // lines. An index past the end is passed on as it is, which one test below relies on.
    job.setLines(lines);
    for (int i = 0; i < selected.size(); ++i)
        job.selection().ToggleLineSelection(selected[i], i > 0);
}

// GoogleTest builds a new fixture object for each test, so lines and selections don't carry over.
// Members are built in the order declared: home exists before sources and job, and goes away after
// them.
class PropertyRowsTest : public ::testing::Test
{
protected:
    TempHome home;
    PropertySources sources;
    TextJob job;
};

} // namespace

// The one table: for every type, style, ZarnFonts value and fixture kind, the rows of a single
// line are exactly the labels that apply to it, each once.
TEST_F(PropertyRowsTest, SingleLineRowsAreExactlyTheLabelsThatApply)
{
    // 17 and -1 lie just outside the range from JobNormal to JobRaster, so types without a name of
    // their own go through the same check as the named ones.
    const QList<int> types = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1 };
    // With 19 types, 6 styles, 3 settings, 5 fixture kinds and 2 views, the loops compare 3420
    // combinations. The messages therefore name the whole combination that failed.
    const QList<int> styles = { 0, 1, 2, 3, 4, 5 };
    const QStringList zarn = { "0", "1", "2" };
    for (const QString &z : zarn) {
        // The setting must be written before the context is built, because fromSettings reads it
        // back on the next step.
        modMain::WriteSetting("Settings", "ZarnFonts", z);
        for (int fixture = 0; fixture <= 4; ++fixture) {
            for (const bool view : { false, true }) {
                const PropertyContext ctx = PropertyContext::fromSettings(PropertyContext::indexFixture(fixture, view));
                // Only the value "1" turns the flag on: "0" and also "2" must leave it off.
                EXPECT_EQ(z == "1", ctx.zarnFonts) << "ZarnFonts " << z.toStdString();
                for (const int type : types) {
                    for (const int style : styles) {
                        const JobObject o = object(type, style);
                        // Two routes to the same answer are compared: the ordered list made for a
                        // single line, and a plain walk over the whole table asking
                        // PropertyApplies for each entry.
                        const QStringList rows = labelsOf(SingleLineProperties(o, ctx));
                        QStringList applying;
                        for (const PropertySpec &p : PropertyTable())
                            if (PropertyApplies(o, p, ctx))
                                applying << QString(p.label);
                        // Both sides are sorted because the table's order need not be the grid's
                        // order. The order of the rows is pinned by the next test. The unsorted
                        // copy is kept for the duplicate check.
                        QStringList sortedRows = rows;
                        sortedRows.sort();
                        applying.sort();
                        EXPECT_EQ(joined(applying), joined(sortedRows))
                            << "type " << type << " style " << style << " ZarnFonts " << z.toStdString() << " fixture "
                            << fixture << " view " << view;
                        // The comparison above would still pass if two table entries with the same
                        // label both applied, since the label would then stand twice on both
                        // sides. Putting the labels in a set drops repeats, so a smaller set
                        // reveals them.
                        EXPECT_EQ(rows.size(), QSet<QString>(rows.cbegin(), rows.cend()).size())
                            << "a row twice for type " << type;
                    }
                }
            }
        }
    }
}

// The expected rows are written out in full rather than derived from the table, so a change in the
// order of rows fails here even when the set of rows stays right.
TEST_F(PropertyRowsTest, SingleLineRowOrderPerType)
{
    // The flags zarn and side go straight into the context's zarnFonts and indexFixtureShown.
    struct Case
    {
        int type;
        int style;
        bool zarn;
        bool side;
        const char *rows;
    };
    // Neighbouring cases show what each input adds. Style 0 of type 0 has Justify, style 1 of type
    // 1 has Angle and Radius instead, and style 3 of type 3 adds Location. Type 8 in style 2 has
    // Angle without Radius, and in style 5 none of these. The two cases of type 15 differ only in
    // side, which adds the Side row at the end.
    const Case cases[] = {
        { 0, 0, false, false,
            "Text | Type | Font | Height | Compress | Style | Justify | X pos | Y pos | Tool # | Depth" },
        { 1, 1, false, false,
            "Serial | Incr | Type | Font | Height | Compress | Style | Angle | Radius | X pos | Y pos | Tool # | "
            "Depth" },
        { 2, 0, false, false, "Graphic | Type | Compress | X pos | Y pos | Tool # | Depth" },
        { 3, 3, true, true,
            "DateCode | Type | Font | Height | Compress | Style | Angle | Radius | Location | X pos | Y pos | Side | "
            "Width | Spacing | Tool # | Depth" },
        { 4, 0, false, false, "Type | X pos | Y pos | Tool # | Depth" },
        { 6, 0, false, true, "Data Matrix | Type | X pos | Y pos | Side | Tool # | Depth" },
        { 8, 2, false, false,
            "Text | Prompt | Type | Font | Height | Compress | Style | Angle | X pos | Y pos | Tool # | Depth" },
        { 8, 5, false, false,
            "Text | Prompt | Type | Font | Height | Compress | Style | X pos | Y pos | Tool # | Depth" },
        { 9, 0, false, false, "Image | Type | Scale X | Scale Y | Rotate | X pos | Y pos | Tool # | Depth" },
        { 12, 0, false, false, "Type | X pos | Y pos | Depth" },
        { 13, 0, false, false,
            "Closed Path | Type | Scale X | Scale Y | Rotate | X pos | Y pos | Tool # | Depth | Late Start | "
            "Late End | Early Shut | Overlap | Overlap Ht" },
        { 15, 0, false, false, "Park Path | Type" },
        { 15, 0, false, true, "Park Path | Type | Side" },
        { 16, 0, true, false,
            "Raster | Type | X pos | Y pos | Keep Ratio | Width | Height | DPI Width | DPI Height | Margin | "
            "Backlash | Tool # | Depth" },
        { 17, 0, false, false, "Type | X pos | Y pos | Tool # | Depth" },
    };
    for (const Case &c : cases) {
        // The context is filled by hand and not from the settings, so these cases don't depend on
        // what is stored there.
        PropertyContext ctx;
        ctx.zarnFonts = c.zarn;
        ctx.indexFixtureShown = c.side;
        EXPECT_EQ(QString::fromLatin1(c.rows), joined(labelsOf(SingleLineProperties(object(c.type, c.style), ctx))))
            << "type " << c.type << " style " << c.style;
    }
}

TEST_F(PropertyRowsTest, ApplicabilityEdgeCases)
{
    PropertyContext ctx;
    // A misspelt label gives false here, which alone would satisfy an EXPECT_FALSE.
    // PropertyLabelled records a failure of its own in that case, so the test still fails. The
    // context is captured by reference, so a later change to ctx would count.
    const auto applies = [&ctx](const JobObject &o, const char *label) {
        const PropertySpec *p = PropertyLabelled(QString::fromLatin1(label));
        return p && PropertyApplies(o, *p, ctx);
    };
    JobObject normal = object(JobNormal, 0);
    EXPECT_TRUE(applies(normal, "Justify"));
    EXPECT_FALSE(applies(normal, "Angle"));
    // Style 5 takes away the placing rows altogether: Justify, which style 0 has, goes as well,
    // and none of the arc rows comes in its place.
    normal.Style = 5;
    for (const char *l : { "Justify", "Angle", "Radius", "Location" })
        EXPECT_FALSE(applies(normal, l)) << l << " in style 5";
    // Style 1 gives a text object an Angle row. Using it here shows that the type decides first
    // and a Graphic ignores the style.
    const JobObject graphic = object(JobGraphic, 1);
    for (const char *l : { "Justify", "Style", "Angle" })
        EXPECT_FALSE(applies(graphic, l)) << l << " on a Graphic";
    EXPECT_FALSE(applies(object(JobNormal), "Width")) << "ZarnFonts off";
    EXPECT_TRUE(applies(object(JobRaster), "Width")) << "a raster always has a width";
}

TEST_F(PropertyRowsTest, CommonToSelectionOfLines)
{
    const PropertyContext ctx;
    // A Normal and a Serial line share their text rows but neither their type nor their name.
    load(job, { "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,", "1,2,2,0.2,FONT2.fnt,0,1,0,0,7@@," }, { 0, 1 });
    // Both lines are in style 0, which is why Justify is among the shared rows.
    for (const char *l : { "Font", "Height", "X pos", "Tool #", "Justify" })
        EXPECT_TRUE(PropertyCommonToSelection(*PropertyLabelled(l), job, ctx)) << l;
    // Type applies to each of the two lines but is not common, because the lines differ in type.
    // The other three labels apply to only one of them.
    for (const char *l : { "Type", "Text", "Incr", "Serial" })
        EXPECT_FALSE(PropertyCommonToSelection(*PropertyLabelled(l), job, ctx)) << l;

    // A Park Path and a Move line have nothing in common but a Side row on an Index fixture.
    load(job, { "15,0,0,0,,0,0,0,0,PARK.JOB@@,", "4,1,1" }, { 0, 1 });
    // A Park Path line has just its name and Type, and Type doesn't count between different types,
    // so the grid ends up empty.
    EXPECT_TRUE(FillPropertyGrid(job, ctx, sources).rows.isEmpty());
    PropertyContext index;
    index.indexFixtureShown = true;
    EXPECT_EQ(QStringLiteral("Side"), labelsOf(FillPropertyGrid(job, index, sources).rows));
}

TEST_F(PropertyRowsTest, DisplayStringsOfOneLine)
{
    const PropertyContext ctx;
    load(job, { "0,1,2,0.125,font1.fnt,0,0,0,0,Box@@,1,1,1,0.01" }, { 0 });
    const QList<PropertyRow> rows = FillPropertyGrid(job, ctx, sources).rows;
    // Lengths are shown with three decimals, while Compress drops trailing zeros but keeps the
    // point. The font loses its extension and is shown in capitals.
    EXPECT_EQ(QStringLiteral("0.125"), valueOf(rows, "Height"));
    EXPECT_EQ(QStringLiteral("1."), valueOf(rows, "Compress")) << "a whole number keeps its point";
    EXPECT_EQ(QStringLiteral("0.010"), valueOf(rows, "Depth"));
    EXPECT_EQ(QStringLiteral("FONT1"), valueOf(rows, "Font"));
    EXPECT_EQ(QStringLiteral("1.000"), valueOf(rows, "X pos"));
    EXPECT_EQ(QStringLiteral("Regular"), valueOf(rows, "Style"));
    EXPECT_EQ(QStringLiteral("Left"), valueOf(rows, "Justify"));
    EXPECT_EQ(QStringLiteral("1"), valueOf(rows, "Tool #"));

    struct Case
    {
        const char *line;
        const char *label;
        const char *shown;
        bool openFile;
    };
    // A depth range has both ends formatted, but a second depth of zero is left out, so 0.02M0
    // reads 0.020. A type or style without a name shows its number, as 17 and 9 do. Overlap is
    // rounded to three decimals, so 1.23456 becomes 1.235. The openFile flag is set for the lines
    // that name a file or a cap.
    const Case cases[] = {
        { "0,0,0,0,,0,0,0,0,A@@,1,1,1,0.02M0.03", "Depth", "0.020M0.030", false },
        { "0,0,0,0,,0,0,0,0,A@@,1,1,1,0.02M0", "Depth", "0.020", false },
        { "2,0,0,0,,0,0,0,0,logo.job@@,", "Graphic", "LOGO", true },
        { "14,0,0,0,,0,0,0,0,p1.pre@@,", "Pressure", "P1", true },
        { "10,0,0,0,,0,0,0,0,Cap 1@@,", "Cap", "Cap 1", true },
        { "8,0,0,0,,0,0,0,0,V@@,1,1,1,0,0,Lot?@@,", "Prompt", "Lot?", false },
        { "17,0,0,0", "Type", "17", false },
        { "0,0,0,0,,9,0,0,0,A@@,", "Style", "9", false },
        { "1,0,0,0,,0,2.5,0,0,1@@,", "Incr", "2.5", false },
        { "13,0,0,0,,0,0,0,0,P.JOB@@,1,1,1,0,0,@@,1,1,0,0,0.25,0,0,1.23456", "Overlap", "1.235", true },
        { "12,0,0,0,,0,0,0,0,,1,3,1", "Type", "Start Position", false },
    };
    for (const Case &c : cases) {
        load(job, { QString::fromLatin1(c.line) }, { 0 });
        const PropertyRows r = FillPropertyGrid(job, ctx, sources);
        EXPECT_EQ(QString::fromLatin1(c.shown), valueOf(r.rows, c.label)) << c.line;
        EXPECT_EQ(c.openFile, r.openFile) << c.line;
    }
}

TEST_F(PropertyRowsTest, RasterDotsPerInchFromThePictureHeader)
{
    // The format is given explicitly because QImage would otherwise pick it from the file's
    // suffix, and .ras is not one it writes.
    ASSERT_TRUE(QImage(600, 300, QImage::Format_RGB32).save(home.file("PIC.ras"), "BMP"));
    const PropertyContext ctx;
    // The expected values are pixels divided by size: 600 pixels over a Width of 2 give 300, and
    // 300 pixels over a Height of 1 give 300. A Width of 0 gives 0 instead of a division by zero
    // and leaves DPI Height alone. A missing picture gives 0 for both.
    struct Case
    {
        const char *line;
        const char *dpiWidth;
        const char *dpiHeight;
    };
    // Columns: Type .. Text, then Compress .. KeepRatio, Width.
    const Case cases[] = {
        { "16,0,0,1,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,2", "300", "300" },
        { "16,0,0,1,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,0", "0", "300" },
        { "16,0,0,1,,0,0,0,0,GONE.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,2", "0", "0" },
        // 600 / 1.6 = 375; 300 / 0.8 = 375; 600 / 2.4 = 250 exactly on no tie.
        { "16,0,0,0.8,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,1.6", "375", "375" },
    };
    for (const Case &c : cases) {
        load(job, { QString::fromLatin1(c.line) }, { 0 });
        const QList<PropertyRow> rows = FillPropertyGrid(job, ctx, sources).rows;
        EXPECT_EQ(QString::fromLatin1(c.dpiWidth), valueOf(rows, "DPI Width")) << c.line;
        EXPECT_EQ(QString::fromLatin1(c.dpiHeight), valueOf(rows, "DPI Height")) << c.line;
    }
}

TEST_F(PropertyRowsTest, MultiSelectionOrderAndValues)
{
    PropertyContext ctx;
    // Values come from the selected line of the higher index, whatever the order of selecting.
    load(job, { "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,", "1,2,2,0.2,FONT2.fnt,0,1,0,0,7@@," }, { 1, 0 });
    PropertyRows r = FillPropertyGrid(job, ctx, sources);
    // Type, the two name rows and Incr drop out because the lines differ in type; what is left
    // keeps the order of a text object's rows.
    EXPECT_EQ(QStringLiteral("Font | Height | Compress | Style | Justify | X pos | Y pos | Tool # | Depth"),
        labelsOf(r.rows));
    EXPECT_EQ(QStringLiteral("FONT2"), valueOf(r.rows, "Font"));
    EXPECT_EQ(QStringLiteral("2.000"), valueOf(r.rows, "X pos"));

    load(job, { "8,0,0,0,,0,0,0,0,A@@,1,1,1,0,0,P1@@,", "8,0,0,0,,0,0,0,0,B@@,1,1,1,0,0,P2@@," }, { 0, 1 });
    r = FillPropertyGrid(job, ctx, sources);
    EXPECT_EQ(QStringLiteral("P2"), valueOf(r.rows, "Prompt"));
    // With two lines of the same type the name row and Type stay, although the texts differ.
    EXPECT_TRUE(labelsOf(r.rows).startsWith(QStringLiteral("Text | Prompt | Type | Font | Height")));

    const QString raster = QStringLiteral("16,0,0,1,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,2");
    load(job, { raster, raster }, { 0, 1 });
    r = FillPropertyGrid(job, ctx, sources);
    EXPECT_EQ(QStringLiteral("Raster | Type | X pos | Y pos | Keep Ratio | Width | Height | DPI Width | "
                             "DPI Height | Margin | Backlash | Tool # | Depth"),
        labelsOf(r.rows));
    EXPECT_TRUE(r.openFile);

    load(job, { raster, "0,0,0,0.1,FONT1.fnt,0,0,0,0,A@@," }, { 0, 1 });
    // Across different types only rows that apply to both remain. Height comes first, as for a
    // text object, and not after Width as in the raster's own list.
    EXPECT_EQ(
        QStringLiteral("Height | X pos | Y pos | Tool # | Depth"), labelsOf(FillPropertyGrid(job, ctx, sources).rows));
    ctx.zarnFonts = true;
    // ZarnFonts gives the text line a Width row, which the raster has anyway, so Width becomes
    // common. Spacing stays out because a raster has none.
    EXPECT_EQ(QStringLiteral("Height | X pos | Y pos | Width | Tool # | Depth"),
        labelsOf(FillPropertyGrid(job, ctx, sources).rows));

    // A selection that reaches past the job shows the lines that exist.
    load(job, { raster }, { 0, 5 });
    EXPECT_EQ(QStringLiteral("Raster"), labelsOf(FillPropertyGrid(job, ctx, sources).rows).section(" | ", 0, 0));
}

TEST_F(PropertyRowsTest, CommonRowsAreWorkedOutOncePerFill)
{
    // Counts how often the rows ask for a picture size: once per fill, not once per line.
    struct Counting : PropertySources
    {
        // The counter is mutable because bitmapSize is const in the interface.
        mutable int calls = 0;
        void bitmapSize(const QString &, qint16 &w, qint16 &h) const override
        {
            ++calls;
            w = h = 0;
        }
    } counting;
    const QString raster = QStringLiteral("16,0,0,1,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,2");
    QStringList lines;
    QList<int> all;
    for (int i = 0; i < 50; ++i) {
        lines << raster;
        all << i;
    }
    load(job, lines, all);
    const PropertyRows r = FillPropertyGrid(job, PropertyContext(), counting);
    // DPI Width and DPI Height both need the picture's size, yet they share a single request, even
    // with 50 lines selected.
    EXPECT_EQ(1, counting.calls);
    EXPECT_EQ(QStringLiteral("Raster"), r.rows.value(0).label());
}

TEST_F(PropertyRowsTest, PictureSizeAndTableNamesFromBytes)
{
    ASSERT_TRUE(QImage(200, 100, QImage::Format_RGB32).save(home.file("pic.ras"), "BMP"));
    // The starting values of -1 can't pass for a result, so the checks prove that both were
    // written.
    qint16 w = -1, h = -1;
    modImage::ReadBitmapSize(QStringLiteral("PIC.RAS"), w, h);
    EXPECT_EQ(200, w) << "found without regard to case, signature not needed";
    EXPECT_EQ(100, h);
    // The variables still hold 200 and 100 here, so zeros show that a missing file resets them.
    modImage::ReadBitmapSize(QStringLiteral("GONE.RAS"), w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);

    // A bitmap header holds the width at byte 18 and the height at byte 22, each as a
    // little-endian 32-bit number, so 26 bytes are just enough. The leading signature is left as
    // zeros.
    QByteArray head(26, '\0');
    // 40000 is above 32767, the largest qint16. It must come out as 0 and not wrap round to
    // -25536.
    qToLittleEndian<qint32>(40000, head.data() + 18);
    qToLittleEndian<qint32>(-5, head.data() + 22);
    modImage::BitmapSizeFromHeader(head, w, h);
    EXPECT_EQ(0, w) << "wider than 16 bits";
    EXPECT_EQ(-5, h) << "a top-down picture";
    // With 24 bytes only two of the height's four are there, so the height is given as 0 and not
    // read from half a number.
    modImage::BitmapSizeFromHeader(head.left(24), w, h);
    EXPECT_EQ(0, h) << "a header cut short";

    // A name is the part of a line before its first comma. The blank line keeps its place as an
    // empty name, while the line end after the last entry adds nothing.
    EXPECT_EQ(QStringList({ "CAP1", "", "Cap 3" }), TableEntryNames("CAP1,5,1\r\n\r\nCap 3\r\n"));
    EXPECT_EQ(QStringList(), sources.capNames()) << "no Default.cap";
    // The file is found although its name is in another case, and its last entry counts without a
    // line end.
    home.write("default.CAP", "C1,1\r\nC2,2");
    EXPECT_EQ(QStringList({ "C1", "C2" }), sources.capNames());
}
