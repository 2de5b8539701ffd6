// Every image in tests/data/dm against what dmtxread read from it when the image was made
// (tests/data/dm/make.sh): same texts in the same order, corners within two pixels.
#include "decoder/decodeimage.h"
#include "support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

const QString kDataDir = TestPaths::data("/dm");

// One symbol of a record: the corners as four x,y pairs in the order of a REGION line, and the raw
// bytes of the text, before dataLine() gives them the form of the result file.
struct ExpectedSymbol
{
    int corners[8];
    QByteArray data;
};

// A record has one line per symbol, the eight numbers and then the text in hex, with one blank
// between; empty lines and those starting with # are passed over. Hex keeps blanks, line ends and
// zero bytes of the text from upsetting the splits: "1,2,3,4,5,6,7,8 410a42" gives the text A, LF,
// B.
QList<ExpectedSymbol> readRecord(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<ExpectedSymbol> symbols;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        const QList<QByteArray> numbers = parts.value(0).split(',');
        EXPECT_EQ(8, numbers.size()) << line.toStdString();
        ExpectedSymbol s {};
        // A line with too few numbers has already failed the check above; the second bound keeps
        // the loop inside the list, and the corners not given stay 0.
        for (int i = 0; i < 8 && i < numbers.size(); ++i)
            s.corners[i] = numbers[i].toInt();
        s.data = QByteArray::fromHex(parts.value(1));
        symbols.append(s);
    }
    return symbols;
}

// The text line as the result file must hold it: up to the first zero byte, LF as CR LF.
QByteArray dataLine(int n, QByteArray data)
{
    if (data.contains('\0'))
        data.truncate(data.indexOf('\0'));
    // The inserted LF is not replaced again, and a CR already before an LF stays: "A\r\nB" becomes
    // "A\r\r\nB".
    data.replace("\n", "\r\n");
    return "DATA" + QByteArray::number(n) + "=\"" + data + "\"\r\n";
}

// Walks the result file symbol by symbol; the text may hold quotes and line ends of its own,
// so each line is matched against what is expected rather than split blindly.
void expectResult(const QByteArray &file, const QList<ExpectedSymbol> &expected)
{
    // pos stands at the first byte not yet checked. Each step moves it past what it has matched,
    // so a mismatch in the structure ends the walk with ASSERT, as later positions would mean
    // nothing.
    qsizetype pos = 0;
    for (int n = 1; n <= expected.size(); ++n) {
        const ExpectedSymbol &e = expected[n - 1];
        const QByteArray head = "REGION" + QByteArray::number(n) + '=';
        ASSERT_EQ(head, file.mid(pos, head.size())) << "symbol " << n;
        // A REGION line holds numbers alone, so the first CR LF ends it. The text line cannot be
        // measured that way; its length comes from the expected line.
        const qsizetype end = file.indexOf("\r\n", pos);
        ASSERT_GT(end, pos);
        const QList<QByteArray> numbers = file.mid(pos + head.size(), end - pos - head.size()).split(',');
        ASSERT_EQ(8, numbers.size()) << file.mid(pos, end - pos).toStdString();
        for (int i = 0; i < 8; ++i) {
            bool ok = false;
            const int v = numbers[i].toInt(&ok);
            EXPECT_TRUE(ok) << "whole number expected: " << numbers[i].toStdString();
            // With 100 recorded, 98 to 102 pass. EXPECT lets all eight coordinates be reported.
            EXPECT_LE(std::abs(v - e.corners[i]), 2)
                << "symbol " << n << " coordinate " << i << ": " << v << " vs dmtxread " << e.corners[i];
        }
        pos = end + 2;
        const QByteArray line = dataLine(n, e.data);
        // Hex makes stray CRs and control bytes visible in the failure message. If the file ends
        // early, mid() returns fewer bytes and the comparison fails.
        ASSERT_EQ(line.toHex(' ').toStdString(), file.mid(pos, line.size()).toHex(' ').toStdString()) << "symbol " << n;
        pos += line.size();
    }
    EXPECT_EQ(file.size(), pos) << "nothing follows the last symbol";
}

std::vector<std::string> recordedImages()
{
    std::vector<std::string> images;
    // The records decide what is tested: "rot-030.jpg.txt" stands for the image "rot-030.jpg", and
    // an image without a record is not run.
    for (const QString &record : QDir(kDataDir).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name))
        images.push_back(record.chopped(4).toStdString());
    return images;
}

class SymbolImages : public testing::TestWithParam<std::string>
{
};

TEST_P(SymbolImages, ReadAsDmtxreadReadsThem)
{
    const QString image = QDir(kDataDir).filePath(QString::fromStdString(GetParam()));
    const QList<ExpectedSymbol> expected = readRecord(image + QStringLiteral(".txt"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // A result of an earlier run must never survive.
    QFile stale(out);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("REGION1=1,1,1,1,1,1,1,1\r\nDATA1=\"old\"\r\n");
    // Closing puts the old result on disk before DecodeImage meets it.
    stale.close();

    EXPECT_EQ(expected.size(), DecodeImage({ image, out }));

    QFile result(out);
    // A record without symbol lines expects a count of 0 and the old file gone.
    if (expected.isEmpty()) {
        EXPECT_FALSE(result.exists()) << "no symbol, no result file";
        return;
    }
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    expectResult(result.readAll(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dm, SymbolImages, testing::ValuesIn(recordedImages()), [](const testing::TestParamInfo<std::string> &info) {
        // GoogleTest takes only letters, digits and underscores here, so "rot-030.jpg" becomes
        // "rot_030_jpg". Two images whose names differ only in other characters would get the same
        // test name, which it rejects.
        std::string name = info.param;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The tests above are made from a directory listing, so a lost record would merely mean one test
// fewer. This list makes the loss of a listed one a failure.
TEST(SymbolImages, TheSetCoversEveryFormatAndRotation)
{
    const std::vector<std::string> images = recordedImages();
    for (const char *name : { "rot-007.bmp", "rot-030.jpg", "rot-045.gif", "rot-090.png", "rot-180.png",
             "size-10x10.png", "size-144x144.png", "size-16x48.png", "six-symbols.png", "no-symbol.png",
             "transparent-ground.png", "yellow-on-white.png" })
        EXPECT_NE(images.end(), std::find(images.begin(), images.end(), name)) << name;
}

} // namespace
