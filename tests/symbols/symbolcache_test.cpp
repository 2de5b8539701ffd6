// The module maps kept for the job preview: made again when the symbol's data changes,
// though its file does not (date codes, serial numbers).

#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/symbolcache.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(SymbolCache, AMapIsMadeAgainWhenTheExpandedDataChanges)
{
    TempHome home;
    ASSERT_TRUE(QFile::copy(QDir(TestPaths::install()).filePath("Gemlar"), home.file("Gemlar")));
    home.write("LABEL.DM", "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nLot %D@ENDDM@");
    QString today = QStringLiteral("Lot 15");
    const auto expand = [&](const QString &) { return today; };

    SymbolCache cache;
    const Result<SymbolCache::Symbol> first = cache.load(QStringLiteral("LABEL.DM"), expand);
    ASSERT_TRUE(first) << first.error().toStdString();
    ASSERT_TRUE(first->generated);
    EXPECT_EQ(1, cache.generatorRuns());

    // The same data again: the kept map serves.
    const Result<SymbolCache::Symbol> again = cache.load(QStringLiteral("LABEL.DM"), expand);
    ASSERT_TRUE(again);
    EXPECT_EQ(1, cache.generatorRuns());
    EXPECT_EQ(first->rows, again->rows);

    // The next day the same file holds other data: a new map.
    today = QStringLiteral("Lot 16");
    const Result<SymbolCache::Symbol> next = cache.load(QStringLiteral("LABEL.DM"), expand);
    ASSERT_TRUE(next);
    EXPECT_EQ(2, cache.generatorRuns());
    EXPECT_TRUE(next->generated);
    EXPECT_NE(first->rows, next->rows);
}
