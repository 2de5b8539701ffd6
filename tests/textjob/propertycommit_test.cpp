// Writing the property grid back into the job, on the row logic alone.
#include "textjob/propertycommit.h"

#include "printers.h"
#include "propertylabelled.h"

#include "support/temphome.h"
#include "textjob/textjob.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class PropertyCommitTest : public ::testing::Test
{
protected:
    void load(const QStringList &lines, const QList<int> &selected = { 0 })
    {
        job.setLines(lines);
        job.setUnchanged();
        for (int i = 0; i < selected.size(); ++i)
            job.selection().ToggleLineSelection(selected[i], i > 0);
    }

    QList<PropertyRow> rows() const { return FillPropertyGrid(job, ctx, sources).rows; }

    // Puts the value into the row of that label, as the editor writes the cell, and commits.
    CommitResult commit(const QString &label, const QString &value, bool fromList = false)
    {
        PropertyEdit edit;
        edit.rows = rows();
        for (int i = 0; i < edit.rows.size(); ++i)
            if (edit.rows[i].label() == label)
                edit.editedRow = i;
        EXPECT_GE(edit.editedRow, 0) << "no row " << label.toStdString();
        if (edit.editedRow >= 0)
            edit.rows[edit.editedRow].value = value;
        edit.fromList = fromList;
        return CommitProperty(job, edit, ctx, sources);
    }

    JobObject line(int i = 0) const { return job.GetJobObject(i); }

    TempHome home;
    PropertyContext ctx;
    PropertySources sources;
    TextJob job;
};

const QString kNormal
    = QStringLiteral("0,1,2,0.125,FONT1.fnt,0,0,0,0,A1@@,1,1,1,0.010,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0");

} // namespace

TEST_F(PropertyCommitTest, TypedValuesAreStoredAsTyped)
{
    struct Case
    {
        const char *label;
        const char *value;
        std::function<float(const JobObject &)> field;
        float expected;
    };
    const Case cases[] = {
        { "X pos", "1.2345", [](const JobObject &o) { return o.XPos; }, 1.2345f },
        { "Height", "abc", [](const JobObject &o) { return o.Height; }, 0.0f },
        { "Height", "12abc", [](const JobObject &o) { return o.Height; }, 12.0f },
        { "Tool #", "2.5", [](const JobObject &o) { return float(o.Tool); }, 2.0f },
        { "Tool #", "0", [](const JobObject &o) { return float(o.Tool); }, 1.0f },
        { "Tool #", "99999", [](const JobObject &o) { return float(o.Tool); }, 32767.0f },
        { "Compress", "0.5", [](const JobObject &o) { return o.Compress; }, 0.5f },
    };
    for (const Case &c : cases) {
        load({ kNormal });
        const CommitResult r = commit(c.label, c.value);
        ASSERT_TRUE(r.status.ok()) << r.status.error().toStdString();
        EXPECT_TRUE(r.written);
        EXPECT_TRUE(job.bJobChanged());
        EXPECT_EQ(c.expected, c.field(line())) << c.label << " = " << c.value;
    }
}

TEST_F(PropertyCommitTest, DepthRule)
{
    struct Case
    {
        const char *value;
        float depth;
        float depth2;
        const char *column;
    };
    const Case cases[] = {
        { "M0.02", 0, 0.02f, "0.000M0.020" },
        { "0.01M", 0.01f, 0, "0.010" },
        { "0.02M0.03", 0.02f, 0.03f, "0.020M0.030" },
        { "0.02m0.03", 0.02f, 0, "0.020" },
    };
    for (const Case &c : cases) {
        load({ kNormal });
        ASSERT_TRUE(commit("Depth", c.value).status.ok());
        EXPECT_EQ(c.depth, line().Depth) << c.value;
        EXPECT_EQ(c.depth2, line().Depth2) << c.value;
        EXPECT_EQ(QString::fromLatin1(c.column), job.strJobLines()[0].section(QLatin1Char(','), 13, 13)) << c.value;
    }
}

TEST_F(PropertyCommitTest, StyleFromTheListSetsAngleAndRadius)
{
    load({ kNormal });
    ASSERT_TRUE(commit("Style", "ArcText", true).status.ok());
    EXPECT_EQ(1, line().Style);
    EXPECT_EQ(90.0f, line().Angle);
    EXPECT_EQ(1.0f, line().Radius);

    load({ kNormal });
    ASSERT_TRUE(commit("Style", "RadiusText", false).status.ok());
    EXPECT_EQ(3, line().Style);
    EXPECT_EQ(0.0f, line().Angle) << "a typed style leaves the angle as the grid showed it";

    load({ "0,0,0,0,,1,0,45,2,A@@," });
    ASSERT_TRUE(commit("Style", "Regular", true).status.ok());
    EXPECT_EQ(0.0f, line().Angle);
    EXPECT_EQ(0.0f, line().Radius);
}

// A commit that keeps the type starts from the line: columns without a row keep their values.
TEST_F(PropertyCommitTest, ColumnsWithoutARowKeepTheirValues)
{
    // A text of fixed width 0.2 and spacing 0.05 while ZarnFonts is off (no Width row).
    load({ "0,1,2,0.125,FONT1.fnt,0,0,0,0,A@@,1,1,1,0.010,0,@@,1,1,0,0,0,0,0,0,0,1,0.2,0,0,0.05" });
    ASSERT_TRUE(commit("Height", "0.25").status.ok());
    EXPECT_EQ(0.25f, line().Height);
    EXPECT_EQ(0.2f, line().Width);
    EXPECT_EQ(0.05f, line().Spacing);
    EXPECT_EQ(1.0f, line().ScaleX);

    // A Graphic keeps its scale; its font column, which no row shows, is ".fnt" alone.
    load({ "2,0,0,0,FONT1.FNT,0,0,0,0,LOGO.JOB@@,1,1,1,0,0,@@,2,3,0" });
    ASSERT_TRUE(commit("X pos", "4").status.ok());
    EXPECT_EQ(4.0f, line().XPos);
    EXPECT_EQ(2.0f, line().ScaleX);
    EXPECT_EQ(3.0f, line().ScaleY);
    EXPECT_EQ(QStringLiteral(".fnt"), job.strJobLines()[0].section(QLatin1Char(','), 4, 4));

    // A code outside the type table stays as it is.
    load({ "17,1,1" });
    ASSERT_TRUE(commit("X pos", "2").status.ok());
    EXPECT_EQ(17, line().Type);
}

// Each row writes its own field and leaves every other one as the line held it, digits beyond
// what the grid shows included; only the single line's normal form (the font column as its
// Font row shows it, ".fnt" alone without one) goes with it.
TEST_F(PropertyCommitTest, ARowWritesItsFieldAlone)
{
    struct Typed
    {
        qint32 type;
        qint32 style;
        const char *text;
    };
    const Typed objects[]
        = { { JobNormal, 0, "A1" }, { JobSerial, 1, "100" }, { JobDateCode, 3, "DC" }, { JobVariable, 2, "V" },
              { JobGraphic, 0, "LOGO.JOB" }, { JobImage, 0, "PIC.JOB" }, { JobClosedPath, 0, "PATH.JOB" },
              { JobParkPath, 0, "PARK.JOB" }, { JobFill, 0, "F.FIL" }, { JobRaster, 0, "R.RAS" }, { JobMove, 0, "" } };
    ctx.zarnFonts = true;
    ctx.indexFixtureShown = true;
    for (const Typed &t : objects) {
        // Every column holds more digits than the grid shows, and differs from its default.
        const QString text = QStringLiteral("%1,1.23456,-2.34567,0.12345,F1.fnt,%2,2,12.34567,1.23456,%3@@,0.98765,2,3,"
                                            "0.01234,1,Lot?@@,1.23456,0.76543,30.12345,1,0.12345,0.23456,0.34567,"
                                            "0.45678,0.56789,0,2.34567,0.05432,0.02345,0.10987")
                                 .arg(QString::number(t.type), QString::number(t.style), QLatin1String(t.text));
        const QList<PropertyRow> rows = SingleLineRows(ParseJobLine(text), ctx, sources).rows;
        const bool fontRow
            = std::any_of(rows.cbegin(), rows.cend(), [](const PropertyRow &r) { return r.label() == "Font"; });
        for (const PropertyRow &row : rows) {
            const PropertySpec &p = *row.spec;
            // A type change rebuilds the line, and Keep Ratio "Yes" rescales the picture.
            if (p.rule == PropertyRule::TypeChange || p.rule == PropertyRule::KeepRatio)
                continue;
            load({ text });
            QString value = QStringLiteral("7");
            if (p.kind == PropertyKind::Choice)
                value = p.names().last();
            else if (p.kind == PropertyKind::Name || p.kind == PropertyKind::FreeText || p.kind == PropertyKind::Font)
                value = QStringLiteral("NEW");
            JobObject expected = line();
            ASSERT_TRUE(commit(row.label(), value).status.ok()) << row.label().toStdString();
            p.set(expected, value);
            if (p.kind != PropertyKind::Font)
                expected.Font = fontRow ? QStringLiteral("F1.fnt") : QStringLiteral(".fnt");
            // As the line reads back once written (the depth in the units pattern).
            expected = ParseJobLine(FormatJobLine(expected, ctx.unitsFormat).value());
            EXPECT_EQ(expected, line()) << row.label().toStdString() << " of type " << t.type;
        }
    }
}

// The name row shows a file's name cut at its first "." and upper-cased: an edit of any other
// row keeps the name the line holds; an edit of the name row itself writes the row's name.
TEST_F(PropertyCommitTest, AnEditOfAnotherRowKeepsTheFileName)
{
    struct Case
    {
        const char *line;
        const char *label;
        const char *value;
        const char *text; // nullptr: the name as the line held it
    };
    const Case cases[] = {
        { "2,0,0,0,,0,0,0,0,LOGO.V2.JOB@@,1", "X pos", "4", nullptr },
        { "2,0,0,0,,0,0,0,0,LOGO.V2.JOB@@,1", "Compress", "2", nullptr },
        { "14,0,0,0,,0,0,0,0,p1.pre@@,1", "Y pos", "3", nullptr },
        { "5,0,0,0,,0,0,0,0,Panel.Left.pan@@,1", "Tool #", "2", nullptr },
        { "9,0,0,0,,0,0,0,0,img.v2.job@@,1,1,1,0,0,@@,1,1,0", "Rotate", "90", nullptr },
        { "16,0,0,0,,0,0,0,0,logo.v2.ras@@,1", "Margin", "0.5", nullptr },
        { "7,0,0,0,,0,0,0,0,f.v2.fil@@,1", "Depth", "0.1", nullptr },
        { "7,0,0,0,,0,0,0,0,f.v2.fil@@,1", "Fill", "G2", "G2.FIL" },
    };
    for (const Case &c : cases) {
        load({ QString::fromLatin1(c.line) });
        const QString before = line().Text;
        ASSERT_TRUE(commit(QString::fromLatin1(c.label), QString::fromLatin1(c.value)).status.ok()) << c.line;
        EXPECT_EQ(c.text ? QString::fromLatin1(c.text) : before, line().Text) << c.line << " edited " << c.label;
    }
    EXPECT_EQ(QStringLiteral("p1.pre"), ParseJobLine(QStringLiteral("14,0,0,0,,0,0,0,0,p1.pre@@,1")).Text)
        << "a pressure file's name is read as it stands";
}

// A change of type rebuilds the line from the new type's rows alone.
TEST_F(PropertyCommitTest, TypeChangeRebuildsTheLine)
{
    load({ "2,0,0,0,FONT1.FNT,0,0,0,0,LOGO.JOB@@,1,1,1,0,0,@@,2,3,0" });
    ASSERT_TRUE(commit("Type", "Move", true).status.ok());
    EXPECT_EQ(4, line().Type);
    EXPECT_EQ(QStringLiteral("LOGO.job"), line().Text) << "the old name row is still collected";
    EXPECT_EQ(QStringLiteral(".fnt"), job.strJobLines()[0].section(QLatin1Char(','), 4, 4));
    EXPECT_EQ(QStringLiteral("0"), job.strJobLines()[0].section(QLatin1Char(','), 16, 16)) << "Scale X";

    load({ kNormal });
    ASSERT_TRUE(commit("Type", "Image", true).status.ok());
    EXPECT_EQ(9, line().Type);
    EXPECT_EQ(1.0f, line().ScaleX);
    EXPECT_EQ(1.0f, line().ScaleY);
}

TEST_F(PropertyCommitTest, TypeChangeLooksForTheNameInTheFolder)
{
    home.write("A1.fil", "x");
    home.write("Logo.job", "G90\r\n");
    home.write("Default.cap", "CAP1,5,1,1,1,100\r\nCAP2,5,1,1,1,100\r\n");
    struct Case
    {
        const char *text;
        const char *type;
        bool fromList;
        const char *expected;
    };
    const Case cases[] = {
        { "A1", "Fill", true, "" }, // A1 is no whole file name
        { "A1.fil", "Fill", true, "A1.FIL" }, // read back upper-cased
        { "a1.fil", "Fill", true, "" },
        { "LOGO", "Graphic", true, "LOGO.JOB" },
        { "logo", "Graphic", true, "" },
        { "LOGO", "Park Path", false, "LOGO.JOB" },
        { "NONE", "Graphic", true, "" },
        { "CAP1", "Cap", true, "CAP1" },
        { "CAP9", "Cap", true, "" },
        { "CAP1", "Scale", true, "" }, // no Default.sca
        { "A1", "Serial", true, "1" },
        { "A1", "Serial", false, "A1" },
        { "A1", "DateCode", true, "A1" },
    };
    for (const Case &c : cases) {
        load({ QStringLiteral("0,0,0,0.1,FONT1.fnt,0,0,0,0,%1@@,").arg(QLatin1String(c.text)) });
        ASSERT_TRUE(commit("Type", c.type, c.fromList).status.ok());
        EXPECT_EQ(JobTypeFromName(QLatin1String(c.type)), line().Type);
        EXPECT_EQ(QString::fromLatin1(c.expected), line().Text) << c.text << " to " << c.type;
    }
    load({ "0,0,0,0.1,FONT1.fnt,0,0,0,0,A1@@," });
    commit("Type", "Serial", true);
    EXPECT_EQ(1.0f, line().Incr);
}

TEST_F(PropertyCommitTest, TypeChangeOfAFileRowKeepsAFileOfTheNewKind)
{
    home.write("LOGO.job", "G90\r\n");
    home.write("Part.fil", "x");
    load({ "2,0,0,0,,0,0,0,0,LOGO.JOB@@," });
    ASSERT_TRUE(commit("Type", "Image", true).status.ok());
    EXPECT_EQ(QStringLiteral("LOGO.JOB"), line().Text);

    // The same type picked again keeps the file.
    load({ "7,0,0,0,,0,0,0,0,PART.FIL@@," });
    ASSERT_TRUE(commit("Type", "Fill", true).status.ok());
    EXPECT_EQ(QStringLiteral("PART.FIL"), line().Text);

    load({ "7,0,0,0,,0,0,0,0,PART.FIL@@," });
    ASSERT_TRUE(commit("Type", "Panel", true).status.ok());
    EXPECT_EQ(QString(), line().Text) << "no panel of that name";
}

TEST_F(PropertyCommitTest, MultiSelectionChangesOnlyTheEditedColumn)
{
    const QStringList lines = {
        "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,1,1,1,0.010",
        "1,2,2,0.2,FONT2.fnt,1,1,90,1,7@@,1,1,2,0.020",
        "0,3,3,0.3,FONT3.fnt,0,0,0,0,C@@,1,1,3,0.030",
    };
    load(lines, { 0, 1, 2 });
    ASSERT_TRUE(commit("Height", "0.5").status.ok());
    for (int i = 0; i < 3; ++i) {
        JobObject expected = ParseJobLine(lines[i]);
        expected.Height = 0.5f;
        EXPECT_EQ(expected, line(i)) << "line " << i;
    }

    load(lines, { 0, 1, 2 });
    ASSERT_TRUE(commit("Tool #", "4").status.ok());
    load(job.strJobLines(), { 0, 1, 2 });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(4, line(i).Tool);
        EXPECT_EQ(ParseJobLine(lines[i]).Font, line(i).Font) << "fonts stay";
    }

    // Type goes alone into each line, whatever the name rows do.
    load({ "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,", "0,2,2,0.2,FONT2.fnt,0,0,0,0,B@@," }, { 0, 1 });
    ASSERT_TRUE(commit("Type", "Serial", true).status.ok());
    EXPECT_EQ(1, line(0).Type);
    EXPECT_EQ(QStringLiteral("A"), line(0).Text);
    EXPECT_EQ(QStringLiteral("B"), line(1).Text);
    EXPECT_EQ(0.0f, line(1).Incr);

    load({ "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,", "0,2,2,0.2,FONT2.fnt,0,0,0,0,B@@," }, { 0, 1 });
    ASSERT_TRUE(commit("Font", "FONT9").status.ok());
    EXPECT_EQ(QStringLiteral("FONT9.FNT"), line(0).Font);
    EXPECT_EQ(QStringLiteral("FONT9.fnt"), job.strJobLines()[1].section(QLatin1Char(','), 4, 4));
}

TEST_F(PropertyCommitTest, PositionFromAClick)
{
    load({ kNormal });
    ASSERT_TRUE(SetPositionFromClick(job, rows(), 1.2345f, 2.5f, 1, ctx).status.ok());
    EXPECT_EQ(1.235f, line().XPos) << "a click is rounded to the units pattern";
    EXPECT_EQ(2.5f, line().YPos);

    const QStringList lines = { "0,1,1,0.1,FONT1.fnt,0,0,0,0,A@@,", "4,2,2", "2,3,3,0,,0,0,0,0,L.JOB@@," };
    load(lines, { 0, 1, 2 });
    ctx.indexFixtureShown = true;
    ASSERT_TRUE(SetPositionFromClick(job, rows(), 5, 6, 3, ctx).status.ok());
    for (int i = 0; i < 3; ++i) {
        JobObject expected = ParseJobLine(lines[i]);
        expected.XPos = 5;
        expected.YPos = 6;
        expected.Side = 3;
        EXPECT_EQ(expected, line(i)) << "line " << i;
    }

    // A move never runs a type change, whatever row is current: the Graphic keeps its job
    // although the folder holds no LOGO.job.
    load({ "2,0,0,0,,0,0,0,0,LOGO.JOB@@," });
    ctx.indexFixtureShown = false;
    ASSERT_TRUE(SetPositionFromClick(job, rows(), 1, 1, 1, ctx).status.ok());
    EXPECT_EQ(QStringLiteral("LOGO.JOB"), line().Text);
}

TEST_F(PropertyCommitTest, RasterKeepsItsAspectRatio)
{
    ASSERT_TRUE(QImage(200, 100, QImage::Format_RGB32).save(home.file("PIC.ras"), "BMP"));
    const QString raster = QStringLiteral("16,0,0,0.5,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,%1,1");

    load({ raster.arg(1) });
    CommitResult r = commit("Width", "2");
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(2.0f, line().Width);
    EXPECT_EQ(1.0f, line().Height);
    EXPECT_EQ(QStringLiteral("1.000"), GetGridProperty(r.rows, *PropertyLabelled("Height")));

    load({ raster.arg(1) });
    r = commit("Height", "0.5");
    EXPECT_EQ(1.0f, line().Width);
    EXPECT_EQ(0.5f, line().Height);
    EXPECT_EQ(QStringLiteral("1.000"), GetGridProperty(r.rows, *PropertyLabelled("Width")));

    load({ QStringLiteral("16,0,0,0.5,,0,0,0,0,PIC.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,0,4") });
    ASSERT_TRUE(commit("Keep Ratio", "Yes", true).status.ok());
    EXPECT_EQ(1, line().KeepRatio);
    EXPECT_EQ(4.0f, line().Width);
    EXPECT_EQ(2.0f, line().Height);

    // Without Keep Ratio the other side stays.
    load({ raster.arg(0) });
    commit("Width", "3");
    EXPECT_EQ(0.5f, line().Height);

    // A picture whose size reads as 0 is not rescaled.
    load({ QStringLiteral("16,0,0,0.5,,0,0,0,0,GONE.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,1") });
    ASSERT_TRUE(commit("Width", "3").status.ok());
    EXPECT_EQ(3.0f, line().Width);
    EXPECT_EQ(0.5f, line().Height);
    home.write("ZERO.ras", QByteArray(54, '\0'));
    load({ QStringLiteral("16,0,0,0.5,,0,0,0,0,ZERO.RAS@@,1,1,1,0,0,@@,1,1,0,0,0,0,0,0,0,1,1") });
    ASSERT_TRUE(commit("Height", "2").status.ok());
    EXPECT_EQ(1.0f, line().Width);
    ASSERT_TRUE(commit("Keep Ratio", "Yes", true).status.ok());
    EXPECT_EQ(2.0f, line().Height);
}

TEST_F(PropertyCommitTest, TerminatorOrLineBreakInAFreeTextIsRefused)
{
    struct Case
    {
        const char *line;
        const char *label;
        QString value;
    };
    const Case cases[] = {
        { "0,0,0,0.1,FONT1.fnt,0,0,0,0,A@@,", "Text", QStringLiteral("A@@,B") },
        { "0,0,0,0.1,FONT1.fnt,0,0,0,0,A@@,", "Text", QStringLiteral("A\rB") },
        { "8,0,0,0.1,FONT1.fnt,0,0,0,0,A@@,1,1,1,0,0,P@@,", "Prompt", QStringLiteral("Lot\n") },
        { "1,0,0,0.1,FONT1.fnt,0,0,0,0,1@@,", "Serial", QStringLiteral("@@,") },
    };
    for (const Case &c : cases) {
        load({ QString::fromLatin1(c.line) });
        const CommitResult r = commit(c.label, c.value);
        EXPECT_FALSE(r.status.ok()) << c.label;
        EXPECT_FALSE(r.written);
        EXPECT_FALSE(r.status.error().isEmpty());
        EXPECT_EQ(QString::fromLatin1(c.line), job.strJobLines()[0]);
        EXPECT_FALSE(job.bJobChanged());
    }
    // A list row holding a text that is none of its entries (a line break typed after the
    // choice, an emptied cell) is no choice: the line stays as it was.
    const struct
    {
        const char *line;
        const char *label;
        QString value;
    } lists[] = {
        { "5,3.5,0.3,0.1,.fnt,0,0,0,0,P1.pan@@,1,1,1,0,0,@@,2,2,0", "Type", QStringLiteral("Panel\r") },
        { "0,0,0,0.1,FONT1.fnt,1,0,90,1,A@@,", "Style", QStringLiteral("ArcText\r") },
        { "0,0,0,0.1,FONT1.fnt,0,0,0,0,A@@,", "Justify", QString() },
        { "0,0,0,0.1,FONT1.fnt,3,0,90,1,A@@,", "Location", QStringLiteral("x") },
        { "16,0,0,0,,0,0,0,0,R.ras@@,1", "Keep Ratio", QStringLiteral("Yes\r") },
    };
    for (const auto &c : lists) {
        load({ QString::fromLatin1(c.line) });
        const QString before = job.strJobLines()[0];
        const CommitResult r = commit(QString::fromLatin1(c.label), c.value, true);
        EXPECT_FALSE(r.status.ok()) << c.label;
        EXPECT_FALSE(r.written) << c.label;
        EXPECT_EQ(before, job.strJobLines()[0]) << c.label;
        EXPECT_FALSE(job.bJobChanged()) << c.label;
    }
    // A code outside the table, shown as its number, is read back as that code.
    load({ "0,0,0,0.1,FONT1.fnt,7,0,0,0,A@@," });
    ASSERT_TRUE(commit("Style", "7").status.ok());
    EXPECT_EQ(7, line().Style);

    // A name row that several lines share is refused the same way, for all of them.
    load({ "7,0,0,0,,0,0,0,0,A.FIL@@,", "7,0,0,0,,0,0,0,0,B.FIL@@," }, { 0, 1 });
    EXPECT_FALSE(commit("Fill", "X@@,").status.ok());
    EXPECT_EQ(QStringLiteral("A.FIL"), line(0).Text);
    EXPECT_EQ(QStringLiteral("B.FIL"), line(1).Text);
}
