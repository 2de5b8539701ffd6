// The fill and target files as kinds declared by their field tables, one row each: what every
// such file must do, whatever its fields. A row names its table, a whole file and the field a
// check refuses, so that the same row can serve a test of every kind.
#include "process/fieldtext.h"
#include "process/fillfile.h"
#include "process/targetfile.h"

#include <gtest/gtest.h>

namespace {

// One row of the parameter table. The tests index the file's lines through the field table, so
// both field numbers below are positions in that table, counted from 0.
struct LineFileKind
{
    const char *name;
    // A function pointer, so the field table is asked for when a test runs and not while the rows
    // are being built at start-up.
    const FieldTable &(*table)();
    // A whole file as the kind writes it: every line in its stored form, CR LF after each.
    QByteArray whole;
    // A text field holding Windows-1252 bytes, or -1 where the kind has no text.
    int textField;
    // A field and a value it cannot hold.
    int refusedField;
    const char *refusedValue;
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it a
// failing row would show as a dump of the struct's bytes.
void PrintTo(const LineFileKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class LineFileKinds : public ::testing::TestWithParam<LineFileKind>
{
protected:
    const FieldTable &table() const { return GetParam().table(); }
    // A Loaded carries its status and its value side by side, so a read that failed can still be
    // asked which values it had reached.
    Loaded<QStringList> read(const QByteArray &bytes) const { return FieldText::read(table(), bytes); }
    Result<QByteArray> write(const QStringList &values) const { return FieldText::write(table(), values); }
};

TEST_P(LineFileKinds, AnEmptyFileIsTheDefaults)
{
    const Loaded<QStringList> empty = read({});
    ASSERT_TRUE(empty.ok()) << empty.status.error().toStdString();
    EXPECT_EQ(table().defaults(), empty.value);
    const Result<QByteArray> written = write(empty.value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // The defaults hold no line breaks of their own, so the number of CR LF pairs is the number of
    // lines written.
    EXPECT_EQ(table().size(), written->count("\r\n")) << "one line a field";
}

TEST_P(LineFileKinds, AShortFileKeepsTheDefaultsOfTheLinesItLacks)
{
    const Loaded<QStringList> whole = read(GetParam().whole);
    // Runs from one line up to one short of the whole file; no lines and all lines have tests of
    // their own.
    for (qsizetype kept = 1; kept < table().size(); ++kept) {
        // Splitting at the line feed leaves the carriage return on each piece, so joining with
        // line feeds and adding a last one restores CR LF. Two lines of the Fill row give "Pump
        // 1\r\n1.5\r\n".
        const QByteArray shortFile = GetParam().whole.split('\n').mid(0, kept).join('\n') + '\n';
        const Loaded<QStringList> part = read(shortFile);
        ASSERT_TRUE(part.ok()) << kept << " lines: " << part.status.error().toStdString();
        EXPECT_EQ(whole.value.mid(0, kept), part.value.mid(0, kept)) << kept << " lines";
        // Comparing by position relies on the fields standing in the table in the order of their
        // lines, one line to a field.
        EXPECT_EQ(table().defaults().mid(kept), part.value.mid(kept)) << kept << " lines";
    }
}

TEST_P(LineFileKinds, LineFeedsAloneReadAsCrLfAndAreWrittenCrLf)
{
    QByteArray bare = GetParam().whole;
    bare.replace("\r\n", "\n");
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    const Loaded<QStringList> read = this->read(bare);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(this->read(GetParam().whole).value, read.value);
    EXPECT_EQ(GetParam().whole, *write(read.value));
}

TEST_P(LineFileKinds, RoundTripIsByteExact)
{
    const Loaded<QStringList> read = this->read(GetParam().whole);
    ASSERT_TRUE(read.ok()) << read.status.error().toStdString();
    // If the sample equalled the defaults, a reader that ignored its input would pass the
    // comparison below.
    EXPECT_NE(table().defaults(), read.value) << "the whole file is no default file";
    EXPECT_EQ(GetParam().whole, *write(read.value));
}

TEST_P(LineFileKinds, WindowsBytesSurviveAndATextTheFileCannotHoldIsRefused)
{
    const int text = GetParam().textField;
    // A negative index must not reach the lookups below. GTEST_SKIP returns from the test, so the
    // Target row ends here.
    if (text < 0)
        GTEST_SKIP() << GetParam().name << " holds no text";
    QList<QByteArray> lines = GetParam().whole.split('\n');
    // The table counts lines from 1 and the split list from 0.
    const int line = table().at(text).line - 1;
    // The codes 0x80 to 0x9F are printable in Windows-1252 but control characters in Latin-1, so
    // this tells the two apart. A hex escape runs on while hex digits follow, which is why the
    // quoted letter is q and not one from a to f. The closing carriage return belongs to the line,
    // since the split was at the line feed.
    lines[line] = QByteArray("\x80 \x96 \x91q\x92 \x93qq\x94 \xe9\r");
    const QByteArray eightBit = lines.join('\n');
    const Loaded<QStringList> read = this->read(eightBit);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(QString::fromUtf8("€ – ‘q’ “qq” é"), read.value.at(text));
    EXPECT_EQ(eightBit, *write(read.value)) << "byte for byte";

    QStringList values = read.value;
    // The capital omega has no code in Windows-1252, so the writer must refuse it rather than put
    // a substitute in the file.
    values[text] = QString::fromUtf8("Ω-ring");
    const Result<QByteArray> refused = write(values);
    EXPECT_EQ(ErrorKind::Refused, refused.kind());
    EXPECT_TRUE(refused.error().contains(table().at(text).label)) << refused.error().toStdString();
    values[text] = QStringLiteral("two\r\nlines");
    EXPECT_EQ(ErrorKind::Refused, write(values).kind()) << "a line break would move every later line";
}

TEST_P(LineFileKinds, AValueOutOfItsRangeIsRefusedInTheWindowAndStopsTheRead)
{
    const int field = GetParam().refusedField;
    QStringList values = read(GetParam().whole).value;
    // The same bad value goes in from both sides: here as typed text, which the writer refuses,
    // and below as a line of a file, which the reader reports as a format error.
    values[field] = QLatin1String(GetParam().refusedValue);
    const Result<QByteArray> refused = write(values);
    EXPECT_EQ(ErrorKind::Refused, refused.kind());
    EXPECT_TRUE(refused.error().contains(table().at(field).label)) << refused.error().toStdString();

    QList<QByteArray> lines = GetParam().whole.split('\n');
    lines[table().at(field).line - 1] = QByteArray(GetParam().refusedValue) + '\r';
    const Loaded<QStringList> stopped = read(lines.join('\n'));
    EXPECT_EQ(ErrorKind::Format, stopped.status.kind());
    EXPECT_TRUE(stopped.status.error().endsWith(QStringLiteral("(line %1)").arg(table().at(field).line)))
        << stopped.status.error().toStdString();
    // Fields before the bad line are left out of this check; from the bad one on, nothing of the
    // file may show, even where later lines are good.
    EXPECT_EQ(table().defaults().mid(field), stopped.value.mid(field)) << "the lines from the bad one keep defaults";
}

// The numbers are in the form the writer produces, or the byte comparisons would fail; 1E-05 is
// there for the exponent form. The refused values lie outside the whole numbers from -32768 to
// 32767: 40000 above them and -32769 just one below.
const LineFileKind kinds[] = {
    { "Fill", &FillFile::table, "Pump 1\r\n1.5\r\n0.25\r\n-1.25\r\n2\r\n-3\r\n40\r\nM7\r\nM9 P1\r\n1 2\r\nTrue\r\n", 7,
        6, "40000" },
    { "Target", &TargetFile::table, "0.5\r\n12\r\n-1.25\r\n1E-05\r\n3\r\n-7\r\n", -1, 4, "-32769" },
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, LineFileKinds, ::testing::ValuesIn(kinds),
    [](const ::testing::TestParamInfo<LineFileKind> &info) { return std::string(info.param.name); });

} // namespace
