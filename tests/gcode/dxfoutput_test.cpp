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
    QByteArray raw(QByteArrayView dxf, const ImportSettings &s, bool points, DxfImport::Sharing sharing = {}) const
    {
        QStringList dropped;
        const Result<QByteArray> r = DxfImport::ImportDXF(dxf, s, points, &font, &dropped, sharing);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr({}) + "|" + dropped.join(QLatin1Char('\n')).toLatin1();
    }
    // The whole import (the font from the installation folder) and what was left out.
    static QByteArray whole(QByteArrayView dxf, const ImportSettings &s, bool points, DxfImport::Sharing sharing = {})
    {
        const Result<DxfImport::Outcome> r = DxfImport::importText(dxf, s, points, sharing);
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
                          "3c4cdd8222ec471e6ae3fd7c03496b80d4d20cc95efefa852a94c6d5c2bfe449",
                          "49a932fa033bc6309acb9d171c8a356f40975f557e6d704dc2d98351f2b33835" },
        OutputCase { "mixed_R2000.dxf", "plain", plain, false,
            "52267261653f483774e454d97194e0e56d20aec7b23bfc5fb717e8f34cd4ec6d",
            "eee3ee058a06adc90beba36e464425c687088e3639dd2884a4285675eb26636f" },
        OutputCase { "mixed_R2000.dxf", "mirrors",
            [](ImportSettings &s) { s.mirrorX = s.mirrorY = s.mirrorXText = true; }, false,
            "ed540368487f144549c04865d142cbdbb0361069afeaed51a0927b3909162f5e",
            "b32313749e6f94139d46fc00a6ae2c0a972f88eb7f2314e4cd88a8dc08f66e04" },
        OutputCase { "mixed_R12.dxf", "layers_1_16",
            [](ImportSettings &s) {
                s.allLayers = false;
                s.mirrorY = s.mirrorYText = true;
            },
            false, "559c96c70d7309761430c745ceb80ccc671822b3515fe890023b8a9d46d13401",
            "054f46a0f799852b6998293463e6e83dd57f68719f47c854cad02c9c0bfb754d" },
        OutputCase { "mixed_R2000.dxf", "layers_1_16",
            [](ImportSettings &s) {
                s.allLayers = false;
                s.mirrorX = true;
            },
            false, "b8b0d0c59aed8fcd79ac7d196ff9a141d7dc41a24b62f62907b847ce001b6b4c",
            "98a2aca73d9552317ca033601719ed6ad216e21666c5ffa54ec5d3cd6b2247b9" },
        OutputCase { "mixed_R2000.dxf", "units_hash", units("#0.00"), false,
            "e568b3763e05a7c04e85180109953b0a039a39e49d9a8ad249f3ed88e4d99142",
            "c8cdc147dff54dc54cc3e7a4c70942c7cb0b4b0d26ce2d18052883f413f5b95a" },
        OutputCase { "mixed_R2000.dxf", "units_whole", units("0"), false,
            "c924d3474f16c720ed0fc90c1e4567aa887eb2199a7c39401aeb70e265e59694",
            "defa1c89899e8390c911ac41dc780da51b7a967996cc47bf94b05b82057e1782" },
        OutputCase { "mixed_R12.dxf", "units_grouped", units("#,##0.0"), false,
            "7ce774b89727b0a7ca8a50203aad970cc93433480bcf627d42af1f066fc1b2cb",
            "9b633dd2219c98622905ab6a741ac8895da6cbc362807f0f599805643d11ce29" },
        OutputCase { "mixed_R2000.dxf", "units_four", units("0.0000"), false,
            "40498d4ed7173bdf2cbb23c63091d77bf9b8f0a886db9159e05753f2e647ba17",
            "f91e897676d9827bcd0a73030c6a9827d734a84056c4eaed58133905f2362f0b" },
        OutputCase { "mixed_R12.dxf", "points", plain, true,
            "640e2ce4218430509e672637352fef7b2e9ff5779fe2e16201c6b3dabed44cc8",
            "82261ab5ed569504ea33803d4bf83ea2fdd42f2a8d39741dcacbf740674cbd4f" }),
    [](const ::testing::TestParamInfo<OutputCase> &info) {
        return QString::fromLatin1(info.param.drawing).section(QLatin1Char('.'), 0, 0).toStdString() + "_"
            + info.param.label;
    });

// The reading shared among threads, in parts of a few bytes up, gives what one thread gives.
TEST_P(DxfOutput, ThreadsReadWhatOneThreadReads)
{
    const OutputCase &c = GetParam();
    ImportSettings s;
    c.set(s);
    const QByteArray dxf = drawing(c.drawing);
    const QByteArray one = raw(dxf, s, c.points, { 1, 0 });
    for (const int parts : { 2, 3, 8, 13 })
        EXPECT_EQ(one, raw(dxf, s, c.points, { parts, 1 })) << parts << " parts";
    EXPECT_EQ(whole(dxf, s, c.points, { 1, 0 }), whole(dxf, s, c.points, { 8, 1 }));
}

} // namespace
