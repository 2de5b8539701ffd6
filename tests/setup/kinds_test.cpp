// The setup family's rows of the shared kind test.
#include "setup/setupfile.h"
#include "support/testpaths.h"
#include "tests/core/kindtest.h"

#include <QFile>

namespace {

QByteArray sampleFile(const char *path)
{
    QFile file(TestPaths::data() + QLatin1Char('/') + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(SetupFamily, KindTest,
    ::testing::Values(KindRow { "Setup", &SetupFile::kind(), sampleFile("setup/canonical.set") }),
    [](const ::testing::TestParamInfo<KindRow> &info) { return std::string(info.param.name); });
