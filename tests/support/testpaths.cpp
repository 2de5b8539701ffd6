/*
 * Joins folders fixed at compile time to a relative path, adding no slash between them.
 */
#include "testpaths.h"

namespace TestPaths {

QString install(const char *relative)
{
    return QStringLiteral(TORVANE_INSTALL_DIR) + QString::fromUtf8(relative);
}

QString data(const char *relative)
{
    return QStringLiteral(TORVANE_TEST_DATA) + QString::fromUtf8(relative);
}

} // namespace TestPaths
