// HPGL import and the rewrite passes, with plots written by Debian's pstoedit and plotutils.
#include "gcode/hpglimport.h"
#include "gcode/importpasses.h"
#include "support/temphome.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

#include "printers.h"

namespace {

QByteArray lines(const QStringList &l)
{
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QByteArray imported(const QByteArray &plt, ImportSettings s = {})
{
    const Result<HpglImport::Outcome> out = HpglImport::importText(plt, s, false);
    EXPECT_TRUE(out.ok()) << out.error().toStdString();
    return out.ok() ? out->bytes : QByteArray();
}

TEST(HpglImport, TheWorkedExample)
{
    const QByteArray plt = "IN;SP1;PU0,0;PD1000,0;PD1000,1000;PU;SP2;PU500,500;PD0,500;SP0;";
    EXPECT_EQ(*HpglImport::ImportHPGL(plt, {}, false),
        lines({ "M06T1", "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000", "M06T2", "G00X0.500Y0.500",
            "G01X0.000Y0.500", "G00X0.000Y0.000", "G00X0.000Y0.000" }));
    EXPECT_EQ(imported(plt),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000", "M06T2",
            "G00X0.500Y0.500", "G01X0.000Y0.500", "G00X0.000Y0.000", "G00X0.000Y0.000", "G00X0.000Y0.000" }));
}

TEST(HpglImport, StatementForms)
{
    struct Case
    {
        const char *plt;
        QStringList raw; // before the passes
    };
    const Case cases[] = {
        // A stroke from where the pen stands starts with a move there, so that the passes move
        // its start with the rest.
        { "PD1000,0,2000,0;", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X2.000Y0.000", "G00X0.000Y0.000" } },
        { "PD1000,0;PD1000,0;", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y0.000" } },
        { "PD1000,0;PU;PD1000,0;", { "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y0.000" } },
        { "PD1000,0;PU1000,0;PD1000,0;",
            { "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X1.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y0.000" } },
        // The ";" after the last statement may be left out.
        { "PU100,100", { "G00X0.100Y0.100", "G00X0.000Y0.000" } },
        { "pu100,100;", {} },
        { "PD100;", {} },
        { "SP;", { "G00X0.000Y0.000" } },
        // Line breaks and blanks before a mnemonic, as converters write them.
        { "IN;\nSP1;\n PU0,0;\r\nPD1000 0;\n", { "M06T1", "G00X0.000Y0.000", "G01X1.000Y0.000", "G00X0.000Y0.000" } },
        { "SP1;PA0,0;PD;PA1000,0,1000,1000;PU;",
            { "M06T1", "G00X0.000Y0.000", "G01X1.000Y0.000", "G01X1.000Y1.000", "G00X0.000Y0.000" } },
    };
    for (const Case &c : cases) {
        const Result<QByteArray> raw = HpglImport::ImportHPGL(c.plt, {}, false);
        ASSERT_TRUE(raw.ok()) << c.plt;
        EXPECT_EQ(*raw, c.raw.isEmpty() ? QByteArray() : lines(c.raw)) << c.plt;
    }
    EXPECT_FALSE(HpglImport::importText("PD99999999999,0;", {}, false).ok());
    EXPECT_TRUE(HpglImport::importText("SP40000;", {}, false).error().startsWith("ImportHPGL-"));
}

TEST(HpglImport, PointsMode)
{
    ImportSettings s;
    const Result<HpglImport::Outcome> out
        = HpglImport::importText("SP1;PU3000,0;PD2000,0;PD1000,0;SP2;PD0,5000;", s, true);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->bytes, lines({ "1.000,0.000", "2.000,0.000", "0.000,5.000" }));
    EXPECT_EQ(HpglImport::importText("SP0;PD1000,0;", s, true)->bytes, QByteArray()) << "pen 0 keeps no point";
}

TEST(HpglImport, DroppedPensAreNamed)
{
    const Result<HpglImport::Outcome> out = HpglImport::importText("SP1;PD1000,0;SP20;PD0,0;PD0,1000;", {}, false);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(HpglImport::droppedMessage(out->dropped), "Left out of the import: tool 20 (4 lines)")
        << "its lines and the move to its stroke's start";
}

// A number as PE carries it: its sign in the lowest bit, then base 64 (or 32) digits, the least
// significant first, each 63 + digit but the last, which comes from the terminator range (191 +
// digit, or 95 + digit in 7-bit mode).
QByteArray encodePE(qint64 v, bool base32)
{
    quint64 n = v >= 0 ? quint64(v) * 2 : quint64(-v) * 2 + 1;
    const quint64 base = base32 ? 32 : 64;
    QByteArray out;
    while (n >= base) {
        out += char(63 + n % base);
        n /= base;
    }
    out += char((base32 ? 95 : 191) + n);
    return out;
}

struct PeCase
{
    bool base32;
    int fractionBits;
};

class HpglEncoded : public ::testing::TestWithParam<PeCase>
{
};

// The same drawing in PE and in plain statements draws the same points.
TEST_P(HpglEncoded, DrawsThePointsItEncodes)
{
    const auto [base32, bits] = GetParam();
    const auto e = [&](qint64 v) { return encodePE(v * (qint64(1) << bits), base32); };
    const auto plain = [&](qint64 v) { return encodePE(v, base32); };
    QByteArray pe = "IN;PE";
    if (base32)
        pe += '7';
    if (bits)
        pe += '>' + plain(bits);
    pe += ':' + plain(2) + "<=" + e(1000) + e(2000); // pen 2, up to (1000, 2000)
    pe += e(500) + e(0) + " \r\n" + e(0) + e(-1500) + e(-250) + e(250); // blanks and line ends pass
    pe += '<' + e(100) + e(100) + e(-21050) + e(7) + ';';
    const QByteArray statements = "IN;SP2;PU1000,2000;PD1500,2000;PD1500,500;PD1250,750;PU1350,850;PD-19700,857;";

    const Result<QByteArray> encoded = HpglImport::ImportHPGL(pe, {}, false);
    ASSERT_TRUE(encoded.ok()) << encoded.error().toStdString();
    EXPECT_EQ(*encoded, *HpglImport::ImportHPGL(statements, {}, false)) << pe.toHex().constData();
    EXPECT_TRUE(encoded->contains("G01X-19.700Y0.857\r\n")) << encoded->constData();
    const Result<HpglImport::Outcome> whole = HpglImport::importText(pe, {}, false);
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(whole->dropped.isEmpty()) << whole->dropped.join(", ").toStdString();
    EXPECT_EQ(HpglImport::importText(pe, {}, true)->bytes, HpglImport::importText(statements, {}, true)->bytes)
        << "points mode";
}

INSTANTIATE_TEST_SUITE_P(Modes, HpglEncoded,
    ::testing::Values(PeCase { false, 0 }, PeCase { true, 0 }, PeCase { false, 3 }, PeCase { true, 5 }),
    [](const ::testing::TestParamInfo<PeCase> &info) {
        return std::string(info.param.base32 ? "Base32" : "Base64") + "Fraction"
            + std::to_string(info.param.fractionBits);
    });

// One square, written as plotters and their drivers write it, is one job: statements ended by
// ";", the same without any ";", and HP-GL/2 between PCL escapes with the square in PE.
TEST(HpglForms, TheSameSquareInEveryFormIsTheSameJob)
{
    const QByteArray pe = "PE<=" + encodePE(0, false) + encodePE(0, false) + encodePE(1000, false) + encodePE(0, false)
        + encodePE(0, false) + encodePE(1000, false) + encodePE(-1000, false) + encodePE(0, false) + encodePE(0, false)
        + encodePE(-1000, false) + ";";
    const QByteArray forms[] = {
        "IN;SP1;PU0,0;PD1000,0;PD1000,1000;PD0,1000;PD0,0;PU;SP0;",
        "INSP1PU0,0PD1000,0PD1000,1000PD0,1000PD0,0PUSP0",
        "IN SP1 PU 0 0 PD 1000 0 1000 1000 0 1000 0 0 PU SP0",
        "\x1b"
        "E\x1b%0BBPINPS11056,7977ECRO0IP0,0,1016,1016SC0,1016,0,1016SP1PUPA0,0PW0.254000SP1"
            + pe
            + "PUSP0;PG;\x1b%0A\x1b"
              "E",
    };
    // The driver selects its pen twice and moves to the start twice: a move repeated is the
    // same job.
    const auto moves = [](const QByteArray &job) {
        QList<QByteArray> out;
        for (const QByteArray &line : job.split('\n'))
            if (out.isEmpty() || out.last() != line)
                out << line;
        return out;
    };
    const QByteArray square = imported(forms[0]);
    ASSERT_TRUE(square.contains("G01X1.000Y1.000")) << square.constData();
    for (const QByteArray &form : forms) {
        const Result<HpglImport::Outcome> out = HpglImport::importText(form, {}, false);
        ASSERT_TRUE(out.ok()) << form.constData();
        EXPECT_EQ(moves(out->bytes), moves(square)) << form.constData() << "\n" << out->bytes.constData();
        EXPECT_TRUE(out->dropped.isEmpty()) << form.constData();
    }
}

// Label text is no statement: a ";" or a mnemonic in it draws nothing, up to its terminator,
// ETX or the one DT sets.
TEST(HpglForms, LabelTextRunsToItsTerminator)
{
    const QByteArray line = imported("SP1;PU0,0;PD1000,0;PU;");
    for (const QByteArray &plt : { QByteArray("SP1;PU0,0;LBR1;PD5000,5000;OK\x03PD1000,0;PU;"),
             QByteArray("SP1;PU0,0;DT*,1;LBA;PD5000,5000;\x03*PD1000,0;PU;"),
             QByteArray("SP1;DT*;DT;PU0,0;LBPD5000,5000\x03PD1000,0;PU;") }) {
        const Result<HpglImport::Outcome> out = HpglImport::importText(plt, {}, false);
        ASSERT_TRUE(out.ok()) << plt.constData();
        EXPECT_EQ(out->bytes, line) << plt.constData();
        EXPECT_EQ(HpglImport::droppedMessage(out->dropped), "Left out of the import: 1 LB (labels)") << plt.constData();
    }
}

// In points mode a pen outside 1 to 16 keeps no point, and says so as the job's tools do.
TEST(HpglForms, PointsOfPensOutsideTheToolsAreNamed)
{
    const Result<HpglImport::Outcome> out
        = HpglImport::importText("SP1;PD1000,0;SP0;PD2000,0;SP17;PD3000,0;PD4000,0;", {}, true);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->bytes, lines({ "0.000,0.000" }));
    EXPECT_EQ(HpglImport::droppedMessage(out->dropped), "Left out of the import: tool 0 (1 point), tool 17 (2 points)");
}

// A scaling type is 1 or 2, else 0: one beyond any whole number (found by the fuzzer) scales as
// type 0 does instead of being turned into an int it cannot be.
TEST(HpglImport, AScalingTypeOutOfRangeScalesAsTypeZero)
{
    const auto job = [](const char *type) {
        return imported(QByteArray("IN;IP0,0,4000,4000;SC0,100,0,100") + type + ";PU10,10;PD60,80;PU;");
    };
    const QByteArray plain = job("");
    EXPECT_EQ(job(",0"), plain);
    EXPECT_EQ(job(",6664400000"), plain);
    EXPECT_EQ(job(",-66644000000"), plain);
    EXPECT_EQ(job(",3"), plain);
    EXPECT_NE(job(",1"), job(",2"));
}

TEST(HpglEncoded, ANumberBeyond32BitsFails)
{
    QByteArray pe = "PE" + encodePE(qint64(1) << 40, false) + encodePE(0, false) + ";";
    EXPECT_FALSE(HpglImport::importText(pe, {}, false).ok());
}

// The passes over lines an import gathers as numbers.
QByteArray passes(const std::function<void(ImportPasses::ImportLines &)> &draw, const ImportSettings &s = {},
    QStringList *dropped = nullptr)
{
    ImportPasses::ImportLines l(s.unitsFormat);
    draw(l);
    const Result<QByteArray> out = l.refactorAndSort(s, dropped);
    EXPECT_TRUE(out.ok()) << out.error().toStdString();
    return out.ok() ? *out : QByteArray();
}

TEST(RewritePasses, MirrorMoveAndSort)
{
    ImportSettings s;
    s.mirrorY = true;
    EXPECT_EQ(passes(
                  [](auto &l) {
                      l.move(false, 1, 2);
                      l.move(true, 3, 4);
                  },
                  s),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y2.000", "G01X2.000Y0.000", "G00X0.000Y0.000" }));
    // Half circles between (0, 0) and (2, 0) about (1, 0): one mirror turns each the other way,
    // and mirrored they bulge to positive Y, so nothing moves.
    EXPECT_EQ(passes(
                  [](auto &l) {
                      l.arc(true, 2, 0, 1, 0);
                      l.arc(false, 0, 0, 1, 0);
                  },
                  s),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y0.000", "G03X2.000Y0.000I1.000J0.000",
            "G02X0.000Y0.000I1.000J0.000", "G00X0.000Y0.000" }));
    s.mirrorX = true;
    EXPECT_TRUE(passes([](auto &l) { l.arc(true, 1, 1, 0, 0); }, s).contains("G02X")) << "two mirrors keep the turn";

    // A drawing far from the origin lands at the origin; the closing move home stays.
    EXPECT_EQ(passes([](auto &l) {
        l.move(false, 1500, 2000);
        l.move(true, 1600, 2000);
        l.move(false, 0, 0);
    }),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y0.000", "G01X100.000Y0.000", "G00X0.000Y0.000",
            "G00X0.000Y0.000" }));
    // A clockwise quarter from (1, 0) to (0, 1) on the screen reaches no lower than y 0.
    EXPECT_EQ(passes([](auto &l) {
        l.move(false, 1, 0);
        l.arc(true, 0, 1, 0, 0);
    }),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X1.000Y0.000", "G02X0.000Y1.000I0.000J0.000", "G00X0.000Y0.000" }));

    // Regrouped by tool, every stroke from its own start; the home move goes with tool 1.
    EXPECT_EQ(passes([](auto &l) {
        l.toolChange(2);
        l.move(true, 1, 1);
        l.toolChange(1);
        l.move(true, 2, 2);
    }),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X1.000Y1.000", "G01X2.000Y2.000", "M06T2", "G00X0.000Y0.000",
            "G01X1.000Y1.000", "G00X0.000Y0.000" }));
    QStringList dropped;
    EXPECT_EQ(passes(
                  [](auto &l) {
                      l.move(true, 1, 1);
                      l.toolChange(17);
                      l.move(true, 2, 2);
                      l.toolChange(0);
                      l.move(true, 3, 3);
                  },
                  {}, &dropped),
        lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y0.000", "G01X1.000Y1.000", "G00X0.000Y0.000" }));
    EXPECT_EQ(dropped, (QStringList { "tool 0 (2 lines)", "tool 17 (2 lines)" }));
    EXPECT_EQ(imported(""), lines({ "M06T1", "G00X0.000Y0.000", "G00X0.000Y0.000" }));

    EXPECT_EQ(*ImportPasses::RefactorPoints("2.000,0.000,1\r\n1.000,0.000,1\r\n0.000,5.000,2\r\n", {}),
        lines({ "1.000,0.000", "2.000,0.000", "0.000,5.000" }));
    EXPECT_EQ(ImportPasses::UnixToWindowsText("A\nB"), "A\r\nB\r\n\r\n");
    EXPECT_EQ(ImportPasses::UnixToWindowsText(""), "\r\n");
}

TEST(RewritePasses, StepsOfTheImportWindow)
{
    const std::pair<const char *, int> cases[] = { { "1000", 1000 }, { "1", 1 }, { "32767", 32767 },
        { "1000abc", 1000 }, { "0.4", 0 }, { "0", 0 }, { "32767.5", 0 }, { "", 0 } };
    for (const auto &[text, steps] : cases) {
        const Result<int> r = ImportPasses::stepsFromText(QString::fromLatin1(text));
        EXPECT_EQ(r.ok() ? *r : 0, steps) << text;
        if (!r) {
            EXPECT_EQ(r.error(), "Plotter Steps/In must be greater than 0 and less than 32768");
        }
    }
}

// The points of the job's feed moves.
QSet<QString> feedPoints(const QByteArray &job)
{
    QSet<QString> out;
    for (const QByteArray &l : job.split('\n'))
        if (l.startsWith("G01X"))
            out << QString::fromLatin1(l.trimmed());
    return out;
}

QByteArray runTool(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// pstoedit's HPGL of a square is that square, and its HP-GL/2 (the same between PCL escapes)
// the same job.
TEST(HpglFromOutsideTools, PstoeditSquareImportsAsThatSquare)
{
    if (QStandardPaths::findExecutable("pstoedit").isEmpty())
        GTEST_SKIP() << "pstoedit is not installed";
    TempHome home;
    // A one-inch square one inch from the corner, in PostScript points.
    home.write("sq.ps",
        "%!PS\nnewpath 72 72 moveto 144 72 lineto 144 144 lineto 72 144 lineto closepath stroke\n"
        "showpage\n");
    runTool("pstoedit", { "-f", "hpgl", home.file("sq.ps"), home.file("sq.plt") });
    runTool("pstoedit", { "-f", "hpgl:-hpgl2", home.file("sq.ps"), home.file("sq2.plt") });
    ASSERT_TRUE(home.exists("sq.plt"));
    ASSERT_TRUE(home.read("sq2.plt").startsWith("\x1b"
                                                "E\x1b%0B"))
        << "HP-GL/2 behind PCL escapes";
    ImportSettings s;
    s.stepsPerUnit = 1016; // the driver's plotter units per inch
    const QByteArray job = imported(home.read("sq.plt"), s);
    EXPECT_EQ(
        feedPoints(job), (QSet<QString> { "G01X1.000Y0.000", "G01X1.000Y1.000", "G01X0.000Y1.000", "G01X0.000Y0.000" }))
        << job.constData();
    EXPECT_EQ(imported(home.read("sq2.plt"), s), job);
}

TEST(HpglFromOutsideTools, PlotutilsPolylineKeepsEveryVertex)
{
    if (QStandardPaths::findExecutable("graph").isEmpty())
        GTEST_SKIP() << "plotutils is not installed";
    // A square, without frame or ticks: graph writes it as one PA statement of several pairs.
    const QByteArray plt = runTool("graph", { "-T", "hpgl", "-g", "0" }, "0 0\n1 0\n1 1\n0 1\n0 0\n");
    ASSERT_TRUE(plt.contains("PA")) << plt.constData();
    const QByteArray job = imported(plt);
    const QSet<QString> corners = feedPoints(job);
    EXPECT_EQ(corners.size(), 4) << job.constData();
    // Its four corners make a square: two distinct X and two distinct Y values.
    QSet<QString> xs, ys;
    for (const QString &c : corners) {
        xs << c.mid(4, c.indexOf('Y') - 4);
        ys << c.mid(c.indexOf('Y') + 1);
    }
    EXPECT_EQ(xs.size(), 2);
    EXPECT_EQ(ys.size(), 2);
}

} // namespace
