// One main for every test executable: a QApplication on the offscreen platform, so
// logic tests and window tests run alike without a display.
#include "support/crashreport.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// TORVANE_TEST_SCREEN=WIDTHxHEIGHT gives the offscreen platform one screen of that size (at
// 96 dpi) instead of its own 800 x 600, for tests that look at windows on a given screen.
void useTestScreen(const QTemporaryDir &dir)
{
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(qEnvironmentVariable("TORVANE_TEST_SCREEN"));
    if (!size.hasMatch() || qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen") || !dir.isValid())
        return;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"TestScreen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(size.captured(1), size.captured(2))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir screenDir;
    useTestScreen(screenDir);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    reportCrashes();
    return RUN_ALL_TESTS();
}
