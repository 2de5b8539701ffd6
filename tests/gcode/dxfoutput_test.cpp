// The jobs the DXF import writes stay byte for byte the same: two mixed drawings written by
// python3-ezdxf (the same entities every time: a fixed seed) are imported with each setting, and
// the job before the passes, the job after them (or the point list) and what was left out are
// pinned by their SHA-256. A new pin belongs to a change meant to change the jobs; the pins
// follow the ezdxf of Debian 12 (0.18), whose number texts they depend on.
#include "gcode/dxfimport.h"
#include "gcode/strokefont.h"
#include "support/temphome.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "printers.h"
#include "support/ezdxfdrawings.h"
#include "support/testpaths.h"

namespace {

struct OutputCase
{
    const char *drawing;
    const char *label;
    std::function<void(ImportSettings &)> set;
    bool points;
    const char *rawSha;
    const char *wholeSha;
};

void PrintTo(const OutputCase &c, std::ostream *os)
{
    *os << c.drawing << "/" << c.label;
}

class DxfOutput : public ::testing::TestWithParam<OutputCase>
{
protected:
    static void SetUpTestSuite() { drawings = std::make_unique<EzdxfDrawings>("/dxf/make_mixed.py", 120000); }
    static void TearDownTestSuite() { drawings.reset(); }
    void SetUp() override
    {
        if (!drawings->made())
            GTEST_SKIP() << "python3-ezdxf is not installed";
        QFile f(TestPaths::install("/FONT1.fnt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the installation ships FONT1.fnt";
        home.write("FONT1.fnt", f.readAll());
        ASSERT_TRUE(font.LoadFont(home.file("FONT1.fnt")));
    }

    static QByteArray drawing(const char *name) { return drawings->read(QLatin1String(name)); }

    // The job before the passes and what was left out, as one text.
    QByteArray raw(QByteArrayView dxf, const ImportSettings &s, bool points) const
    {
        QStringList dropped;
        const Result<QByteArray> r = DxfImport::ImportDXF(dxf, s, points, &font, &dropped);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr({}) + "|" + dropped.join(QLatin1Char('\n')).toLatin1();
    }
    // The whole import (the font from the installation folder) and what was left out.
    static QByteArray whole(QByteArrayView dxf, const ImportSettings &s, bool points)
    {
        const Result<DxfImport::Outcome> r = DxfImport::importText(dxf, s, points);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r ? r->bytes + "|" + r->dropped.join(QLatin1Char('\n')).toLatin1() : QByteArray();
    }
    static std::string sha(const QByteArray &bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }

    static inline std::unique_ptr<EzdxfDrawings> drawings;
    TempHome home;
    StrokeFont font;
};

TEST_P(DxfOutput, JobsStayByteForByte)
{
    const OutputCase &c = GetParam();
    ImportSettings s;
    c.set(s);
    const QByteArray dxf = drawing(c.drawing);
    const QByteArray before = raw(dxf, s, c.points);
    const QByteArray after = whole(dxf, s, c.points);
    EXPECT_EQ(sha(before), c.rawSha) << before.size() << " bytes before the passes";
    EXPECT_EQ(sha(after), c.wholeSha) << after.size() << " bytes after the passes";
    EXPECT_GT(before.count('\n'), 300);
}

// The same drawing with its lines ended by CR LF, or by CR alone, gives the same jobs.
TEST_P(DxfOutput, LineEndsDoNotMatter)
{
    const OutputCase &c = GetParam();
    ImportSettings s;
    c.set(s);
    const QByteArray dxf = drawing(c.drawing);
    const QByteArray before = raw(dxf, s, c.points), after = whole(dxf, s, c.points);
    for (const char *end : { "\r\n", "\r" }) {
        const QByteArray other = QByteArray(dxf).replace("\n", end);
        EXPECT_EQ(raw(other, s, c.points), before) << (end[1] ? "CR LF" : "CR");
        EXPECT_EQ(whole(other, s, c.points), after) << (end[1] ? "CR LF" : "CR");
    }
}

const auto plain = [](ImportSettings &) {};
const auto units = [](const char *format) { return [format](ImportSettings &s) { s.unitsFormat = format; }; };

INSTANTIATE_TEST_SUITE_P(Mixed, DxfOutput,
    ::testing::Values(OutputCase { "mixed_R12.dxf", "plain", plain, false,
                          "eb9448f82ef2b918bb1c0001442ae7880eeb78e39beb0e298917de2a20646261",
                          "a8d90541b11fff442fad67ffb9a26b18435e5544cf0dad786dd3cc31465e8fb0" },
        OutputCase { "mixed_R2000.dxf", "plain", plain, false,
            "29e32f927fb7707f6a042761f86ec9a2da5fb27d33ec3b06a7a8461cf30fcd78",
            "aee57a311429b7672001b771928693a1e40c715de5bf821a98e548f127d14a15" },
        OutputCase { "mixed_R2000.dxf", "mirrors",
            [](ImportSettings &s) { s.mirrorX = s.mirrorY = s.mirrorXText = true; }, false,
            "56c09ba8c9f6162a55056d0587a7b125780b33f35aca721ecc8fb61560718fa8",
            "5bfe4880a13f6004af5a00db3da2cd259ae5d61fe7dec60050c581608034e731" },
        OutputCase { "mixed_R12.dxf", "layers_1_16",
            [](ImportSettings &s) {
                s.allLayers = false;
                s.mirrorY = s.mirrorYText = true;
            },
            false, "1a6e743dff3d2fe848b47e54ed2818c4e50fc421ab780cc7a828df5811afc81a",
            "cd271fc13c242113face0bc58958b0e2f8609c9b317a83f4fb852853733cc615" },
        OutputCase { "mixed_R2000.dxf", "layers_1_16",
            [](ImportSettings &s) {
                s.allLayers = false;
                s.mirrorX = true;
            },
            false, "c42261bc00adae2b67980c0cab2cd6b939e28da4332687363b6cf4ffe5bf94eb",
            "9d22c1674d4472a045ab75995b667236e50b356e481c9ed8ffc5d5912893753b" },
        OutputCase { "mixed_R2000.dxf", "units_hash", units("#0.00"), false,
            "21195866c2de05dfe18529eff317315a84cc056aa1009a35aac2a49f1305d85c",
            "f0379a0418a6ea8d1079939bfa6230931073759593edaa9defeec36368a1e442" },
        OutputCase { "mixed_R2000.dxf", "units_whole", units("0"), false,
            "b8b2644866f7408f84386f2016261c4ec0ef479423140a649d640490f837a460",
            "b8e07b7a20d7eb3a02a1d00d060b317aa951ae7e3d0f82da686c73cacf3dbab3" },
        OutputCase { "mixed_R12.dxf", "units_grouped", units("#,##0.0"), false,
            "ae8cbc56a072114188322883a7d43d16ea6cd39112bf3693030c2a94d87d12b1",
            "57b064a26c843a4d854424bced6525beb4ffadd92e81a4efc2b70da3359bdb8a" },
        OutputCase { "mixed_R2000.dxf", "units_four", units("0.0000"), false,
            "7d0a2c75e924a0712357a2021a00788191131d0ce10287823dfc16a087c626b7",
            "72356f6e97abcaae2579e0f58575c420ca73d500927ec753a505e494a8ae4b2b" },
        OutputCase { "mixed_R12.dxf", "points", plain, true,
            "640e2ce4218430509e672637352fef7b2e9ff5779fe2e16201c6b3dabed44cc8",
            "82261ab5ed569504ea33803d4bf83ea2fdd42f2a8d39741dcacbf740674cbd4f" }),
    [](const ::testing::TestParamInfo<OutputCase> &info) {
        return QString::fromLatin1(info.param.drawing).section(QLatin1Char('.'), 0, 0).toStdString() + "_"
            + info.param.label;
    });

} // namespace
