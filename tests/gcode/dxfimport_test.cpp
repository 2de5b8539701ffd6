// DXF import of drawings written by Debian's python3-ezdxf (R12 and R2000), before and after the
// rewrite passes.
#include "gcode/dxfimport.h"
#include "gcode/strokefont.h"

#include <gtest/gtest.h>

#include <memory>

#include "printers.h"
#include "support/ezdxfdrawings.h"

namespace {

class DxfFromEzdxf : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { drawings = std::make_unique<EzdxfDrawings>("/dxf/make_dxf.py", 60000); }
    static void TearDownTestSuite() { drawings.reset(); }
    void SetUp() override
    {
        if (!drawings->made())
            GTEST_SKIP() << "python3-ezdxf is not installed";
    }

    static QByteArray file(const QString &name) { return drawings->read(name); }
    // The moves of a drawing before the passes, as lines.
    static QStringList raw(const QString &name, ImportSettings s = {}, const StrokeFont *font = nullptr,
        QStringList *dropped = nullptr, bool points = false)
    {
        const Result<QByteArray> r = DxfImport::ImportDXF(file(name), s, points, font, dropped);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return QString::fromLatin1(r.valueOr({})).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    static inline std::unique_ptr<EzdxfDrawings> drawings;
};

struct EntityCase
{
    const char *name;
    QStringList moves;
};

TEST_F(DxfFromEzdxf, EntitiesOfBothVersions)
{
    const EntityCase cases[] = {
        // The first stroke's start is written too, so the passes move it with the rest.
        { "lines", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000" } },
        { "arc", { "G00X6.000Y5.000", "G02X5.000Y6.000I5.000J5.000" } },
        { "circle", { "G00X2.000Y1.000", "G02X2.000Y1.000I2.000J2.000" } },
        { "point", { "G00X3.000Y4.000", "G01X3.000Y4.000" } },
        { "closed_polyline", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000", "G01X0.000Y0.000" } },
        { "open_polyline", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000" } },
    };
    for (const char *version : { "R12", "R2000" }) {
        for (const EntityCase &c : cases) {
            const QString name = QStringLiteral("%1_%2.dxf").arg(QLatin1String(c.name), QLatin1String(version));
            EXPECT_EQ(raw(name), c.moves) << name.toStdString();
        }
    }
    ImportSettings points;
    const Result<QByteArray> list = DxfImport::ImportDXF(file("circle_R2000.dxf"), points, true, nullptr);
    EXPECT_EQ(*list, "2.000,2.000,1\r\n");
}

TEST_F(DxfFromEzdxf, LayersSelectToolsAndSkippedOnesAreNamed)
{
    for (const char *version : { "R12", "R2000" }) {
        const QString name = QStringLiteral("layers_%1.dxf").arg(QLatin1String(version));
        EXPECT_EQ(raw(name),
            (QStringList { "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y1.000", "G01X1.000Y1.000", "M06T16",
                "G00X0.000Y2.000", "G01X1.000Y2.000" }))
            << version;
        ImportSettings some;
        some.allLayers = false;
        QStringList dropped;
        EXPECT_EQ(raw(name, some, nullptr, &dropped), (QStringList { "G00X0.000Y0.000", "G01X1.000Y0.000" }))
            << version;
        EXPECT_EQ(dropped, (QStringList { "1 entities of layer 20", "1 entities of layer WALLS" })) << version;
    }
}

TEST_F(DxfFromEzdxf, EllipsesAndSplines)
{
    EXPECT_EQ(raw("ellipse_round_R2000.dxf"), (QStringList { "G00X2.000Y0.000", "G02X2.000Y0.000I0.000J0.000" }));
    const QStringList whole = raw("ellipse_half_ratio_R2000.dxf");
    // Feeds of a degree each, the last one at the start: nothing is drawn twice.
    ASSERT_EQ(whole.size(), 1 + 360);
    EXPECT_EQ(whole.first(), "G00X2.000Y0.000");
    EXPECT_EQ(whole.last(), "G01X2.000Y0.000");
    EXPECT_TRUE(whole.contains("G01X0.000Y1.000")) << "the minor semi-axis is half the major one";

    // The part from parameter 0 to pi: half the ellipse, ending at the far end of the major axis.
    const QStringList part = raw("ellipse_part_R2000.dxf");
    EXPECT_EQ(part.first(), "G00X2.000Y0.000");
    EXPECT_EQ(part.last(), "G01X-2.000Y0.000");
    EXPECT_LE(part.size(), 1 + 181);
    EXPECT_FALSE(part.contains("G01X0.000Y-1.000")) << "the other half is not drawn";

    // The spline is its curve, not the polygon of its control points: it runs from the first
    // control point to the last and stays below the polygon's top (the curve reaches 1.5).
    const QStringList spline = raw("spline_R2000.dxf");
    EXPECT_EQ(spline.first(), "G00X0.000Y0.000");
    EXPECT_EQ(spline.last(), "G01X4.000Y0.000");
    EXPECT_TRUE(spline.contains("G01X2.000Y1.500")) << spline.join(' ').toStdString();
    EXPECT_FALSE(spline.contains("G01X1.000Y2.000"));
}

TEST_F(DxfFromEzdxf, TextsAreStrokedCellByCell)
{
    StrokeFont font;
    // Each letter a stroke along its cell's baseline, which passes through the insertion point.
    font.setEntry('A', QStringLiteral("65:0,1,1,1"));
    font.setEntry('B', QStringLiteral("66:0,1,1,1"));
    for (const char *version : { "R12", "R2000" }) {
        const QString name = QStringLiteral("text_%1.dxf").arg(QLatin1String(version));
        EXPECT_EQ(raw(name, {}, &font),
            (QStringList { "G00X10.000Y5.000", "G01X12.000Y5.000", "G00X12.000Y5.000", "G01X14.000Y5.000" }));
        ImportSettings mirrored;
        mirrored.mirrorXText = true;
        EXPECT_EQ(raw(name, mirrored, &font),
            (QStringList { "G00X10.000Y5.000", "G01X8.000Y5.000", "G00X8.000Y5.000", "G01X6.000Y5.000" }));
    }
}

TEST_F(DxfFromEzdxf, WhatIsNotDrawnIsNamedAndBinaryFilesFail)
{
    QStringList dropped;
    EXPECT_EQ(raw("unsupported_R2000.dxf", {}, nullptr, &dropped),
        (QStringList { "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y0.000", "G01X1.000Y0.000" }))
        << "the LWPOLYLINE and the LINE";
    EXPECT_EQ(dropped, (QStringList { "1 MTEXT" }));

    const Result<DxfImport::Outcome> bin = DxfImport::importText(file("binary_R2000.dxf"), {}, false);
    ASSERT_FALSE(bin.ok());
    EXPECT_TRUE(bin.error().startsWith("ImportDXF-")) << bin.error().toStdString();

    // After the passes the closed outline starts at the origin, under its tool.
    const Result<DxfImport::Outcome> job = DxfImport::importText(file("closed_polyline_R2000.dxf"), {}, false);
    ASSERT_TRUE(job.ok());
    EXPECT_EQ(job->bytes,
        "M06T1\r\nG00X0.000Y0.000\r\nG00X0.000Y0.000\r\nG01X1.000Y0.000\r\nG01X1.000Y1.000\r\nG01X0.000Y0.000\r\n"
        "G00X0.000Y0.000\r\n");
}

TEST(DxfLayers, LayerNamesToTools)
{
    const std::pair<const char *, int> cases[] = { { "0", 1 }, { "3", 3 }, { "3RD", 3 }, { "WALLS", 0 }, { "0.4", 1 },
        { "99999", 32767 }, { "-99999", -32768 } };
    for (const auto &[name, tool] : cases)
        EXPECT_EQ(DxfImport::layerTool(name), tool) << name;
}

// What one entity leaves for the next (its layer, points, text, a type not drawn), a polyline
// running over many entities, the section's end with more after it, the file's end without it,
// and a refusal far into the section: read in parts side by side, each case gives the job, the
// report or the error one thread gives, wherever the parts begin.
TEST(DxfSharing, ThreadsReadWhatOneThreadReads)
{
    const auto section = [](const QByteArray &entities, const QByteArray &after) {
        return QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
            + entities + after;
    };
    QByteArray carried;
    for (int k = 0; k < 60; ++k) {
        // A layer and a start given now and then; most entities take the ones before theirs.
        if (k % 7 == 0)
            carried += "0\nLINE\n8\n" + QByteArray::number(k % 4) + "\n10\n" + QByteArray::number(k) + "\n20\n1.5\n";
        carried += "0\nLINE\n11\n" + QByteArray::number(k + 2) + "\n21\n" + QByteArray::number(k % 9) + "\n";
        if (k % 5 == 0)
            carried += "0\nHATCH\n8\nWALLS\n70\n0\n";
        if (k % 6 == 0)
            carried += "0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n1\n20\n1\n0\nVERTEX\n10\n4\n20\n2\n42\n0.5\n"
                       "0\nVERTEX\n10\n"
                + QByteArray::number(k) + "\n20\n0\n0\nSEQEND\n";
        if (k % 4 == 0)
            carried += "0\nARC\n10\n3\n20\n3\n40\n2\n50\n" + QByteArray::number(k * 7) + "\n51\n30\n";
        if (k % 9 == 0)
            carried += "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n42\n1\n10\n5\n20\n5\n";
        if (k % 11 == 0)
            carried += "0\nCIRCLE\n8\n3RD\n10\n7\n20\n7\n40\n1.25\n";
    }
    const struct
    {
        const char *name;
        QByteArray dxf;
    } cases[] = {
        { "carried over", section(carried, "0\nENDSEC\n0\nEOF\n") },
        { "after the section's end", section(carried, "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\nX\n0\nLINE\n70\n99999\n") },
        { "no end", section(carried, "0\nLINE\n10\n1\n20\n1\n11\n2\n21\n2\n") },
        { "refused late", section(carried + "0\nLINE\n70\n99999\n" + carried, "0\nENDSEC\n") },
        { "no number late", section(carried + "70\n0\nABC\n1\n" + carried, "0\nENDSEC\n") },
        { "CR LF", section(carried, "0\nENDSEC\n0\nEOF\n").replace("\n", "\r\n") },
    };
    StrokeFont font;
    font.setEntry('A', QStringLiteral("65:0,0,1,0;1,0,0.5,1"));
    for (const auto &c : cases) {
        for (const bool points : { false, true }) {
            const auto read = [&](DxfImport::Sharing sharing) {
                QStringList dropped;
                const Result<QByteArray> r = DxfImport::ImportDXF(c.dxf, {}, points, &font, &dropped, sharing);
                return (r ? *r : r.error().toLatin1()) + "|" + dropped.join(QLatin1Char('\n')).toLatin1();
            };
            const QByteArray one = read({ 1, 0 });
            // Each case reads far enough to show its kind: a job, or its refusal.
            EXPECT_TRUE(one.count('\n') > 4 || one.startsWith("ImportDXF-")) << c.name;
            for (int parts = 2; parts <= 17; ++parts)
                EXPECT_EQ(one, read({ parts, 1 })) << c.name << " in " << parts << " parts, points " << points;
        }
    }
}

} // namespace
