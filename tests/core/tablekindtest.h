#pragma once

// The shared test of every kind declared as a column table: one row per kind, its declaration
// and a sample file. A folder's test adds its rows with
//
//     INSTANTIATE_TEST_SUITE_P(Pumps, TableKindTest, ::testing::Values(TableKindRow { "Pumps", &PumpTable::table(),
//     sample }));
//
// and every case below runs on each row. The sample should hold a few rows with most fields
// set, and end with CR LF, as the controller's files do.

#include "core/columntable.h"
#include "core/numbers.h"
#include "core/text8.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

struct TableKindRow
{
    const char *name;
    const ColumnTable *table;
    QByteArray sample;
};

inline void PrintTo(const TableKindRow &row, std::ostream *out)
{
    *out << row.name;
}

class TableKindTest : public ::testing::TestWithParam<TableKindRow>
{
protected:
    const ColumnTable &table() const { return *GetParam().table; }
    const QByteArray &sample() const { return GetParam().sample; }
    TableRows sampleRows() const { return table().read(sample()).value; }
    // The first column for which pick holds, -1 when none does.
    template <typename Pick> int firstColumn(Pick pick) const
    {
        for (int c = 0; c < table().columnCount(); ++c)
            if (pick(table().column(c)))
                return c;
        return -1;
    }
    static bool isNumber(const Field &f) { return f.kind == FieldKind::Integer || f.kind == FieldKind::Number; }
    // A row of the sample with one column holding text, as the writer is given it.
    TableRows withCell(int row, int column, const QString &text) const
    {
        TableRows rows = sampleRows();
        rows[row][column] = text;
        return rows;
    }
};

TEST_P(TableKindTest, TheSampleRoundTripsByteForByte)
{
    const Loaded<TableRows> read = table().read(sample());
    ASSERT_TRUE(read.ok()) << read.status.error().toStdString();
    ASSERT_GE(read.value.size(), 2) << "a sample of one row tests little";
    for (const QStringList &row : read.value)
        EXPECT_EQ(table().columnCount(), row.size());
    const Result<QByteArray> written = table().write(read.value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(sample(), *written);
    QByteArray bare = sample();
    bare.replace("\r\n", "\n");
    EXPECT_EQ(read.value, table().read(bare).value) << "a bare LF ends a line as CR LF does";
}

TEST_P(TableKindTest, AnEmptyFileIsNoRowsAndNoRowsAnEmptyFile)
{
    const Loaded<TableRows> read = table().read(QByteArray());
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.value.isEmpty());
    EXPECT_EQ(QByteArray(), table().write({}).valueOr("x"));
}

TEST_P(TableKindTest, LinesAreCutAndFilledToTheColumns)
{
    const QStringList empty = table().emptyRow();
    ASSERT_EQ(table().columnCount(), empty.size());
    const QByteArray firstLine = sample().left(sample().indexOf("\r\n"));
    const QStringList first = sampleRows().at(0);
    struct Case
    {
        QByteArray line;
        QStringList row;
        const char *why;
    };
    QStringList onlyFirst = empty;
    onlyFirst[0] = first[0];
    const Case cases[] = {
        { "", empty, "an empty line is a record of empty fields" },
        { firstLine.left(firstLine.indexOf(',')), onlyFirst, "fields missing at the end read as empty ones" },
        { firstLine + ",more,and more", first, "text after the last column is dropped" },
    };
    for (const Case &c : cases) {
        const Loaded<TableRows> read = table().read(c.line + "\r\n" + firstLine + "\r\n");
        ASSERT_TRUE(read.ok()) << c.why << ": " << read.status.error().toStdString();
        ASSERT_EQ(2, read.value.size()) << c.why;
        EXPECT_EQ(c.row, read.value[0]) << c.why;
        EXPECT_EQ(first, read.value[1]) << c.why;
    }
}

TEST_P(TableKindTest, EightBitBytesSurviveTheRoundTrip)
{
    const int text = firstColumn([](const Field &f) { return f.kind == FieldKind::Text && f.maxLength == 0; });
    if (text < 0)
        GTEST_SKIP() << GetParam().name << " holds no text column";
    const QString bytes = Text8::decode("\x80\x96\x91\x92\x93\x94\x81\xe9");
    const TableRows rows = withCell(0, text, bytes);
    const Result<QByteArray> written = table().write(rows);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_TRUE(written->contains("\x80\x96\x91\x92\x93\x94\x81\xe9"));
    EXPECT_EQ(rows, table().read(*written).value);
}

TEST_P(TableKindTest, TheWriterRefusesWhatTheFileCannotHoldNamingColumnAndLine)
{
    const int last = int(sampleRows().size()) - 1;
    const QString line = QStringLiteral(" on line %1").arg(last + 1);
    for (int c = 0; c < table().columnCount(); ++c) {
        const QString where = table().heading(c) + line;
        // What would move the later fields: a comma, or a double quote where fields are quoted.
        const QString separator
            = table().quoting() == ColumnTable::Quoting::Quoted ? QStringLiteral("a\"b") : QStringLiteral("a,b");
        for (const QString &bad : { separator, QStringLiteral("1\r\n2"), QStringLiteral("\u03a9") }) {
            const Result<QByteArray> written = table().write(withCell(last, c, bad));
            EXPECT_EQ(ErrorKind::Refused, written.kind()) << where.toStdString() << ": " << bad.toStdString();
            EXPECT_TRUE(written.error().contains(where)) << written.error().toStdString();
        }
        if (!isNumber(table().column(c)))
            continue;
        const auto range = FieldTable::range(table().column(c));
        QStringList refused { QStringLiteral("abc"), QStringLiteral("12x") };
        if (table().column(c).kind == FieldKind::Integer || table().column(c).single)
            refused << QStringLiteral("1e40");
        if (range)
            refused << Numbers::general(range->second + 1) << Numbers::general(range->first - 1);
        for (const QString &bad : refused) {
            const Result<QByteArray> written = table().write(withCell(last, c, bad));
            EXPECT_EQ(ErrorKind::Refused, written.kind()) << where.toStdString() << ": " << bad.toStdString();
            EXPECT_TRUE(written.error().contains(where) && written.error().contains(bad))
                << written.error().toStdString();
        }
    }
}

TEST_P(TableKindTest, ANumberTheColumnCannotHoldStopsTheReadNamingTheLine)
{
    const int number = firstColumn([](const Field &f) { return f.kind == FieldKind::Integer; });
    if (number < 0)
        GTEST_SKIP() << GetParam().name << " holds text only: every line reads";
    const auto range = FieldTable::range(table().column(number));
    ASSERT_TRUE(range.has_value());
    TableRows rows = sampleRows();
    QStringList fields = rows.at(0);
    fields[number] = Numbers::general(range->second + 1);
    const QByteArray file = table().write({ rows.at(0) }).valueOr({}) + fields.join(',').toLatin1() + "\r\n"
        + table().write({ rows.at(0) }).valueOr({});
    const Loaded<TableRows> read = table().read(file);
    EXPECT_EQ(ErrorKind::Format, read.status.kind());
    EXPECT_TRUE(read.status.error().endsWith(QStringLiteral("(line 2)"))) << read.status.error().toStdString();
    EXPECT_EQ(TableRows { rows.at(0) }, read.value) << "the rows before the bad line stay";
}
