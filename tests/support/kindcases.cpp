// The cases of the shared kind test (tests/core/kindtest.h), run on every row a test program
// adds. They live here, in the library every test program links, so that a program that adds
// rows from several folders (the main window's) holds them once.
#include "core/text8.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "tests/core/kindtest.h"

#include <QString>

#include <gtest/gtest.h>

namespace KindRows {

namespace {

// The list is a local static, built on the first call, so an Add constructed during static
// initialisation in any translation unit finds it ready whatever the order of the units.
std::vector<KindRow> &rows()
{
    static std::vector<KindRow> added;
    return added;
}

} // namespace

Add::Add(std::initializer_list<KindRow> more)
{
    // Rows are appended, so several Add objects add up; nothing here drops a row given twice.
    rows().insert(rows().end(), more.begin(), more.end());
}

const std::vector<KindRow> &all()
{
    return rows();
}

} // namespace KindRows

// Each test below runs once for each row. The helpers derive all they give from the row's kind and
// sample, so a test can change its own copy without touching another's.
class KindTest : public ::testing::TestWithParam<KindRow>
{
protected:
    const KindSpec &kind() const { return GetParam().kind(); }
    const QByteArray &sample() const { return GetParam().sample; }
    QList<QByteArray> sampleLines() const
    {
        // Splitting at LF leaves the CR on each line: "A\r\nB\r\n" gives "A\r", "B\r" and an empty
        // last piece. The sample must end with LF, or removeLast would take a real line.
        QList<QByteArray> lines = sample().split('\n');
        lines.removeLast(); // after the last LF
        return lines;
    }
    // The sample with line n (from 1) holding text.
    QByteArray withLine(int n, const QByteArray &text) const
    {
        QList<QByteArray> lines = sampleLines();
        // The CR is put back here because text comes without one, and the join supplies the LFs.
        // With "A\r\nB\r\n", withLine(2, "x") gives "A\r\nx\r\n". n must lie within the sample's
        // lines.
        lines[n - 1] = text + '\r';
        return lines.join('\n') + '\n';
    }
    // The first field of the sample's file for which pick holds, -1 when none does.
    int firstField(const std::function<bool(const Field &)> &pick) const
    {
        // inUse is asked with the sample's own values, so a field is picked only when the sample
        // has it in use.
        const QStringList values = kind().read(sample()).value;
        for (int i = 0; i < kind().fields->size(); ++i)
            if (kind().fields->at(i).line > 0 && kind().fields->inUse(i, values) && pick(kind().fields->at(i)))
                return i;
        return -1;
    }
    static QString caption(const Field &f) { return f.label.isEmpty() ? f.key : f.label; }
    // Integer and Number are left out on purpose; the tests pick those with conditions of their
    // own.
    static bool hasLimits(const Field &f)
    {
        return f.kind == FieldKind::Check || f.kind == FieldKind::List || f.kind == FieldKind::Option;
    }
    // What a read of nothing leaves in each field.
    QStringList emptyRead() const
    {
        // Starts from the kind's defaults and lets a field's readDefault, where it has one, take
        // their place. The tests compare reads with this list, as defaults() alone would be wrong
        // for such fields.
        QStringList values = kind().defaults();
        for (int i = 0; i < values.size(); ++i)
            if (const auto &d = kind().fields->at(i).readDefault)
                values[i] = *d;
        return values;
    }
};

TEST_P(KindTest, AnEmptyFileReadsAsTheDefaults)
{
    const Loaded<QStringList> read = kind().read(QByteArray());
    EXPECT_TRUE(read.ok()) << read.status.error().toStdString();
    EXPECT_EQ(emptyRead(), read.value);
    const Result<QByteArray> written = kind().write(read.value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // The expected count is asked for with the values just read, and each line must end in LF for
    // the two to agree.
    EXPECT_EQ(kind().fields->lineCount(read.value), written->count('\n')) << "a whole file, every line there";
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(written->count('\n'), written->count("\r\n"));
}

TEST_P(KindTest, TheSampleRoundTripsByteForByte)
{
    const Loaded<QStringList> read = kind().read(sample());
    ASSERT_TRUE(read.ok()) << read.status.error().toStdString();
    EXPECT_NE(emptyRead(), read.value) << "a sample that sets nothing tests little";
    const Result<QByteArray> written = kind().write(read.value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(sample(), *written);
}

TEST_P(KindTest, AShortFileKeepsTheDefaultsOfTheLinesItLacks)
{
    const QList<QByteArray> lines = sampleLines();
    const QStringList whole = kind().read(sample()).value;
    const QStringList empty = emptyRead();
    // A file may end after any of its lines.
    for (int kept = 1; kept < int(lines.size()); ++kept) {
        const QByteArray part = lines.mid(0, kept).join('\n') + '\n';
        const Loaded<QStringList> read = kind().read(part);
        ASSERT_TRUE(read.ok()) << kept << " lines: " << read.status.error().toStdString();
        for (int i = 0; i < kind().fields->size(); ++i) {
            const Field &f = kind().fields->at(i);
            if (f.line > kept && (f.reservedLine == 0 || f.reservedLine > kept)) {
                EXPECT_EQ(empty[i], read.value[i])
                    << kept << " lines: " << f.where().toStdString() << " keeps its default";
            } else if (f.line <= kept) {
                EXPECT_EQ(whole[i], read.value[i]) << kept << " lines: " << f.where().toStdString() << " is read";
            }
        }
        // Written back for one prefix only, the one of half the lines. The writer gives a whole
        // file, so the part can only be its beginning, not all of it.
        if (kept == int(lines.size()) / 2) {
            const Result<QByteArray> written = kind().write(read.value);
            ASSERT_TRUE(written.ok());
            EXPECT_TRUE(written->startsWith(part)) << "the lines read are written back as they were";
        }
    }
}

TEST_P(KindTest, LinesEndWithCrLfAndABareLfReadsAlike)
{
    const Result<QByteArray> written = kind().write(kind().read(sample()).value);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written->count('\n'), written->count("\r\n"));
    QByteArray bare = sample();
    bare.replace("\r\n", "\n");
    // Only the values are compared, since the bytes differ by the CRs taken out.
    EXPECT_EQ(kind().read(sample()).value, kind().read(bare).value);
}

TEST_P(KindTest, EightBitBytesSurviveTheRoundTrip)
{
    // The euro, an en dash, curly quotes and one of the bytes Windows-1252 leaves undefined.
    const QByteArray bytes("\x80\x96\x91\x92\x93\x94\x81\xe9");
    // withLine replaces a whole line, so the field must have the line to itself (part below 0). It
    // must also hold all 8 bytes uncut; a maxLength of 0 counts as no bound.
    const int text = firstField([&bytes](const Field &f) {
        return f.kind == FieldKind::Text && f.part < 0 && f.reservedLine == 0
            && (f.maxLength == 0 || f.maxLength >= bytes.size());
    });
    if (text < 0)
        GTEST_SKIP() << GetParam().name << " holds no text";
    const QByteArray file = withLine(kind().fields->at(text).line, bytes);
    const Loaded<QStringList> read = kind().read(file);
    ASSERT_TRUE(read.ok()) << read.status.error().toStdString();
    EXPECT_EQ(Text8::decode(bytes), read.value[text]);
    // The characters are spelled out as well, because the comparison above uses the decoder itself
    // and would pass if both sides were wrong alike.
    EXPECT_EQ(QStringLiteral("\u20ac\u2013\u2018\u2019\u201c\u201d\u0081\u00e9"), read.value[text]);
    // A refused write turns into an empty array here and so fails the comparison.
    EXPECT_EQ(file, kind().write(read.value).valueOr({}));
}

TEST_P(KindTest, OverLongAndUnstorableValuesAreRefusedOrCutNamingTheField)
{
    const int text = firstField([](const Field &f) { return f.kind == FieldKind::Text; });
    if (text < 0)
        GTEST_SKIP() << GetParam().name << " holds no text";
    const QString name = caption(kind().fields->at(text));
    QStringList values = kind().read(sample()).value;
    values[text] = QStringLiteral("1\r\n2");
    const Result<QByteArray> broken = kind().write(values);
    EXPECT_EQ(ErrorKind::Refused, broken.kind()) << "a line break would move every later line";
    EXPECT_TRUE(broken.error().contains(name)) << broken.error().toStdString();
    // The capital omega has no place in Windows-1252, so no single byte can stand for it. The
    // error has to show the character as well as the field.
    values[text] = QStringLiteral("\u03a9-ring");
    const Result<QByteArray> omega = kind().write(values);
    EXPECT_EQ(ErrorKind::Refused, omega.kind());
    EXPECT_TRUE(omega.error().contains(name) && omega.error().contains(QStringLiteral("\u03a9")))
        << omega.error().toStdString();

    // A kind without a bounded text simply ends here; the refusals above have been checked by
    // then.
    const int bounded = firstField([](const Field &f) { return f.kind == FieldKind::Text && f.maxLength > 0; });
    if (bounded >= 0) {
        const int length = kind().fields->at(bounded).maxLength;
        // Too long a text is cut, not refused: for a maxLength of 20, 25 characters go in and 20
        // come out.
        const Result<QString> cut = kind().take(bounded, QString(length + 5, QLatin1Char('x')));
        ASSERT_TRUE(cut.ok());
        EXPECT_EQ(length, cut->size()) << "the box holds no more than its length";
    }
}

TEST_P(KindTest, OutOfRangeValuesAreRefusedNamingFieldAndRange)
{
    const int bounded = firstField(hasLimits);
    // A number box whose file line is read as text (the setup's) is checked only as typed.
    const int whole = firstField(
        [](const Field &f) { return f.kind == FieldKind::Integer && f.part < 0 && f.readRule != ReadRule::KeepText; });
    // With nothing to check, the kind must at least have a field kept as text; otherwise the skip
    // would hide a kind whose limits were forgotten.
    if (bounded < 0 && whole < 0) {
        // Only numbers a file keeps as text (a pressure profile's maximum time): the writer's
        // refusals of what they cannot hold are the case below.
        ASSERT_GE(firstField([](const Field &f) { return f.readRule == ReadRule::KeepText; }), 0)
            << "the kind has a field with limits";
        GTEST_SKIP() << GetParam().name << " has no field with limits";
    }
    if (whole >= 0) {
        // A number box: the window's check refuses what the file's 16 bits cannot hold, and such
        // a line in a file stops the read there.
        const Field &f = kind().fields->at(whole);
        // A side without a limit of its own falls back to the signed 16-bit bound, so a field with
        // neither is tried with 32768 and -32769. QString::number keeps six significant digits of
        // a double, so limits of seven digits would come out in exponent form.
        const double low = f.minimum.value_or(-32768), high = f.maximum.value_or(32767);
        for (const double typed : { high + 1, low - 1 }) {
            const Result<FieldCheck> checked = FieldTable::check(f, QString::number(typed));
            EXPECT_EQ(ErrorKind::Refused, checked.kind()) << typed;
            // The upper limit must be named for both values, also when the lower one was passed.
            EXPECT_TRUE(checked.error().contains(caption(f)) && checked.error().contains(QString::number(high)))
                << checked.error().toStdString();
        }
        const Loaded<QStringList> read = kind().read(withLine(f.line, QByteArray::number(high + 1)));
        EXPECT_EQ(ErrorKind::Format, read.status.kind());
        EXPECT_TRUE(read.status.error().endsWith(QStringLiteral("(line %1)").arg(f.line)))
            << read.status.error().toStdString();
        const QStringList empty = emptyRead();
        for (int i = 0; i < kind().fields->size(); ++i) {
            // Fields that share the bad line count as unread too. Those with a reservedLine are
            // left out, as their value need not come from this line.
            if (kind().fields->at(i).line >= f.line && kind().fields->at(i).reservedLine == 0) {
                EXPECT_EQ(empty[i], read.value[i])
                    << kind().fields->at(i).where().toStdString() << ": the lines from the bad one keep their defaults";
            }
        }
    }
    if (bounded < 0)
        return;
    const Field &f = kind().fields->at(bounded);
    // An option's values are indexes into its choices, so 4 choices make 3 the highest: 4, -5 and
    // abc are refused and 3 itself is taken. A check or list without a maximum counts as 0 to 1.
    const double high = f.kind == FieldKind::Option ? double(f.choices.size()) - 1 : f.maximum.value_or(1);
    for (const QString &typed : { QString::number(high + 1), QStringLiteral("-5"), QStringLiteral("abc") }) {
        const Result<QString> taken = kind().take(bounded, typed);
        EXPECT_FALSE(taken.ok()) << typed.toStdString();
        EXPECT_TRUE(taken.error().contains(f.key)) << taken.error().toStdString();
        EXPECT_TRUE(taken.error().contains(QString::number(high))) << taken.error().toStdString();
    }
    EXPECT_EQ(QString::number(high), kind().take(bounded, QString::number(high)).valueOr({}));

    // The bare number replaces the whole line, which makes sense only where the line holds this
    // one value in plain form.
    if (f.form == LineForm::Plain && f.part < 0) {
        const Loaded<QStringList> read = kind().read(withLine(f.line, QByteArray::number(high + 1)));
        EXPECT_FALSE(read.ok()) << "a value out of range is no value of the field";
        EXPECT_TRUE(read.status.error().contains(QStringLiteral("line %1").arg(f.line)))
            << read.status.error().toStdString();
    }
}

TEST_P(KindTest, TheWriterRefusesWhatANumberFieldCannotHold)
{
    const QStringList read = kind().read(sample()).value;
    const auto isNumber = [](const Field &f) { return f.kind == FieldKind::Integer || f.kind == FieldKind::Number; };
    const int whole = firstField([](const Field &f) { return f.kind == FieldKind::Integer; });
    // An Integer field is preferred because it is tried with more values; a Number field serves
    // when there is none.
    const int number = whole >= 0 ? whole : firstField(isNumber);
    if (number < 0)
        GTEST_SKIP() << GetParam().name << " holds no number";
    const Field &f = kind().fields->at(number);
    const QString name = kind().fields->caption(number);
    QStringList refused { QStringLiteral("abc") };
    // 1e40 is past the largest single-precision float, about 3.4e38, but a double holds it, so
    // other number fields are not tried with it.
    if (f.kind == FieldKind::Integer || f.single)
        refused << QStringLiteral("1e40");
    if (f.kind == FieldKind::Integer) {
        // Past its range, or past what any whole number box holds where it has none.
        const std::optional<std::pair<double, double>> range = FieldTable::range(f);
        // A range of 0 to 100 gives 101; without a range it is 4294967296. The 64-bit type keeps
        // the shift from overflowing and prints every digit.
        refused << QString::number(range ? qint64(range->second) + 1 : qint64(1) << 32);
    }
    for (const QString &typed : refused) {
        QStringList values = read;
        values[number] = typed;
        // As the editor saves: checked against what the file held, so that a box the file
        // keeps as text is checked once typed.
        const Result<QByteArray> saved = kind().write(values, read);
        EXPECT_EQ(ErrorKind::Refused, saved.kind()) << typed.toStdString();
        EXPECT_TRUE(saved.error().startsWith(name) && saved.error().contains(typed)) << saved.error().toStdString();
        // For fields kept as text, only the write that is given the earlier values is checked.
        if (f.readRule != ReadRule::KeepText) {
            const Result<QByteArray> written = kind().write(values);
            EXPECT_EQ(saved.error(), written.error()) << "the writer alone refuses it alike";
        }
    }
}

TEST_P(KindTest, TheEditorWritesWhatTheKindWrites)
{
    ASSERT_TRUE(GetParam().document) << GetParam().name << " names the document its editor holds";
    const TempHome home;
    ScriptedPrompts prompts;
    const QString path = home.file(QStringLiteral("SAMPLE.") + kind().info().extension);
    // The bytes of after follow the sample in the file, and the comparison below expects them
    // behind the written lines, so a save that drops or changes them fails.
    home.write(QStringLiteral("SAMPLE.") + kind().info().extension, sample() + GetParam().after);
    const std::shared_ptr<Document> document = GetParam().document(prompts);
    const Status loaded = document->load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    const Status saved = document->save();
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    const Result<QByteArray> written = kind().write(kind().read(sample()).value);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(*written + GetParam().after, home.read(QStringLiteral("SAMPLE.") + kind().info().extension));
    // Loading and saving a good file must not raise a single message box.
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
}

// GoogleTest evaluates the generator when it is initialised in main, after static initialisation,
// so rows added by static objects are all in the list. The row names become part of the test names
// and must therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(KindRows::all()),
    [](const ::testing::TestParamInfo<KindRow> &info) { return std::string(info.param.name); });
// A test program that links this file without adding rows runs none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KindTest);
