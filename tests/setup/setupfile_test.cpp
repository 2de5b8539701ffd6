/*
 * Pins down the setup file format: 606 lines, each carrying fields by position, read into a record
 * and written back. A read first puts the defaults into the record it is given, then stores line
 * after line, and stops at the first value a field refuses while keeping what came before. Most
 * tests change one line of a canonical file, read it into a fresh record and compare single fields
 * or the written bytes. Many of that file's text lines hold "v" and their own number, so a stored
 * value such as "v372" shows which line it came from.
 */
#include "setup/setupfile.h"

#include "support/temphome.h"
#include "support/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray canonical()
{
    QFile file(TestPaths::data("/setup/canonical.set"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The first n lines of the canonical file, each with its line end.
QByteArray firstLines(int n)
{
    // The pieces keep their carriage returns, so adding the line feed restores the original bytes.
    // The count must not exceed the lines in the file.
    const QList<QByteArray> lines = canonical().split('\n');
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += lines[i] + '\n';
    return out;
}

QByteArray withLine(int number, const QByteArray &text)
{
    QList<QByteArray> lines = canonical().split('\n');
    // The number counts from 1 and the list from 0. The carriage return has to be put back because
    // the split leaves it in the replaced piece.
    lines[number - 1] = text + '\r';
    return lines.join('\n');
}

Loaded<SetupRecord> readFresh(const QByteArray &bytes)
{
    // Starting from the initial record means a field without a default stays empty when its line
    // is not read.
    return SetupFile::read(bytes, SetupRecord::initial());
}

TEST(SetupFile, LayoutCoversEveryLineOnceInOrder)
{
    const QList<SetupFile::Line> &lines = SetupFile::lines();
    ASSERT_EQ(SetupFile::LineCount, lines.size());
    // Other code finds the entry for a line at its number minus one, which holds only while the
    // list has no gap and no line out of order.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(i + 1, lines[i].number);
    for (const SetupFile::Field &f : SetupFile::fields()) {
        EXPECT_GE(f.line, 1) << f.key.toStdString() << " is carried by no line";
        // Looking up a key gives one index, so with two fields of the same key one of them would
        // find the other's address here.
        EXPECT_EQ(&f, &SetupFile::fields()[SetupFile::fieldIndex(f.key)])
            << f.key.toStdString() << " is declared twice";
    }
}

TEST(SetupFile, CanonicalFileRoundTripsByteForByte)
{
    const Loaded<SetupRecord> record = readFresh(canonical());
    ASSERT_TRUE(record.ok()) << record.status.error().toStdString();
    const Result<QByteArray> written = SetupFile::write(record.value);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(canonical(), *written);
}

TEST(SetupFile, EmptyFileGivesExactlyTheDefaultTable)
{
    // No line at all is still a good read: only the defaults are applied.
    const Loaded<SetupRecord> record = readFresh("");
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(SetupRecord::defaults(), record.value);

    // The defaults, spelled out: they are what an empty or unreadable controller answer leaves.
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        { "optV", "0" },
        { "txtVOverlap", "0" },
        { "ucAdvanced1.g_txtRResolution", "1000" },
        { "ucSpeeds1.g_txtRlow", "0" },
        { "ucSpeeds1.g_txtRHigh", "1" },
        { "ucSpeeds1.g_txtRAccel", "100" },
        { "chkNoHome(3)", "1" },
        { "ucAdvanced1.g_txtUnits", "in" },
        { "ucAdvanced1.g_txtUnitsFormat", "0.000" },
        { "ucAdvanced1.g_txtAspeed(0)", ".010" },
        { "ucAdvanced1.g_txtAspeed(10)", "1.75" },
        { "ucAdvanced1.g_txtAspeed(11)", "20" },
        { "ucAdvanced1.g_txtMachineZ", "8" },
        { "chkSetToolOne", "1" },
        { "ucAdvanced1.g_txtHomeOffsetR", "0" },
        { "ucAdvanced1.g_chkPendant", "0" },
        { "ucAdvanced1.g_cboPendantPort", "0" },
        { "cboVisionPort", "0" },
        { "ucAdvanced1.g_txtSResolution", "1000" },
        { "ucSpeeds1.g_txtTAccel", "100" },
        { "chkNoHome(5)", "1" },
        { "ucAdvanced1.g_txtHomeOffsetT", "0" },
        { "chkRepeatVarText", "0" },
        { "txtAxis", "XYZ" },
        { "ucAdvanced1.g_LineNo", "0" },
        { "ucAdvanced1.g_txtRAccel", "100" },
        { "ucAdvanced1.g_txtMachineR", "8" },
        { "chkIJenabled", "0" },
        { "cmbScalePort", "0" },
        { "cmbM90port", "0" },
        { "cmbGPIO(15)", "0" },
        { "chkDisableKB", "1" },
        { "txtShowVtext", "1" },
        { "ucAdvanced1.g_txtVoltage", "10" },
        { "ucAdvanced1.g_txtMILLISEC", "100" },
        { "ucAdvanced1.g_txtArcSegment", ".005" },
        { "ucCalibrateTool1.g_optCalibrate", "2" },
        { "ucCalibrateTool1.g_chkCalTool1Zero", "1" },
        { "txtProbeTolerance", "" },
        { "chkAutoRun", "0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.value), record.value.text(c.key)) << c.key;
}

TEST(SetupFile, DefaultsReplaceEarlierValuesOthersKeepThem)
{
    SetupRecord shown = readFresh(canonical()).value;
    const Loaded<SetupRecord> again = SetupFile::read(firstLines(10), shown);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ("in", again.value.text("ucAdvanced1.g_txtUnits")) << "a field with a default gets it";
    EXPECT_EQ("v374", again.value.text("txtProbeSpeed")) << "a field without a default keeps what it showed";
}

TEST(SetupFile, ShortAndLongFiles)
{
    const Loaded<SetupRecord> short372 = readFresh(firstLines(372));
    ASSERT_TRUE(short372.ok()) << "a file ending early is no error";
    EXPECT_EQ("v372", short372.value.text("txtProbeTravel"));
    EXPECT_EQ("", short372.value.text("txtProbeTolerance")) << "line 373 and later keep what they had";
    EXPECT_EQ("1", short372.value.text("chkDisableKB"));

    // Adds 94 lines after the last one. Writing the record gives the canonical bytes again, so
    // none of them left a trace.
    QByteArray long700 = canonical();
    for (int i = 607; i <= 700; ++i)
        long700 += "extra " + QByteArray::number(i) + "\r\n";
    const Loaded<SetupRecord> record = readFresh(long700);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(canonical(), *SetupFile::write(record.value)) << "lines after 606 are never read";
}

TEST(SetupFile, LineEndRules)
{
    QByteArray lfOnly = canonical();
    lfOnly.replace("\r\n", "\n");
    EXPECT_EQ(readFresh(canonical()).value, readFresh(lfOnly).value);

    // The carriage returns are removed wherever they stand, in the middle of a line as well as
    // before its end.
    const Loaded<SetupRecord> embedded = readFresh("v\r1\r\r\n");
    EXPECT_EQ("v1", embedded.value.text("ucAdvanced1.g_txtSettings(0)")) << "a CR inside a line disappears";

    const Loaded<SetupRecord> unended = readFresh("a\r\nb");
    EXPECT_EQ("a", unended.value.text("ucAdvanced1.g_txtSettings(0)"));
    EXPECT_EQ("", unended.value.text("ucAdvanced1.g_txtSettings(1)")) << "a last line without LF is lost";
}

TEST(SetupFile, LinesWithRulesOfTheirOwn)
{
    const struct
    {
        int line;
        const char *text;
        const char *key;
        const char *stored;
        const char *written;
    } cases[] = {
        { 48, "5", "ucCommands1.g_cmbFun1", "4", "4" },
        { 49, "5", "ucCommands1.g_cmbFun2", "4", "4" },
        { 194, "5", "cmbFKey(0)", "5", "5" },
        { 48, "22", "ucCommands1.g_cmbFun1", "22", "22" },
        { 64, "25", "optV", "2", "25" },
        { 64, "9", "optV", "1", "9" },
        { 64, " 9", "optV", "0", "1" },
        { 64, "", "optV", "0", "1" },
        { 145, "0", "ucCalibrateTool1.g_optCalibrate", "0", "0" },
        { 145, "1", "ucCalibrateTool1.g_optCalibrate", "1", "1" },
        { 145, "x", "ucCalibrateTool1.g_optCalibrate", "2", "2" },
        { 596, "0", "optPause", "0", "0" },
        { 596, "1", "optPause", "1", "1" },
        { 596, "7", "optPause", "2", "2" },
        { 153, " 2 ", "ucAdvanced1.g_cboPendantPort", "2", " 2 " },
        { 154, "-1 ", "cboVisionPort", "-1", "-1 " },
        { 154, "4", "cboVisionPort", "4", " 4 " },
        { 84, "inch", "ucAdvanced1.g_txtUnits", "in", "in" },
        { 74, "2", "ucCalibrateTool1.g_chkAutoCal", "1", "1" },
        { 21, " 1 ", "chkAutoRun", "1", "1" },
        { 21, "1.5", "chkAutoRun", "2", "2" },
        { 24, "anything", "chkAutoRun", "0", "1" },
        { 393, "90", "txtParkTime", "90", "90" },
    };
    for (const auto &c : cases) {
        const Loaded<SetupRecord> record = readFresh(withLine(c.line, c.text));
        ASSERT_TRUE(record.ok()) << c.line << " " << c.text << ": " << record.status.error().toStdString();
        if (c.line != 24) {
            EXPECT_EQ(QString::fromLatin1(c.stored), record.value.text(c.key)) << c.line << " " << c.text;
        }
        const QList<QByteArray> written = SetupFile::write(record.value)->split('\n');
        EXPECT_EQ(QByteArray(c.written) + '\r', written[c.line - 1]) << c.line << " " << c.text;
    }
}

TEST(SetupFile, ReservedCalibrationLinesAreReplacedByTheirOwnLines)
{
    const Loaded<SetupRecord> shortFile = readFresh(withLine(259, "early").left(firstLines(272).size()));
    EXPECT_EQ("early", shortFile.value.text("ucCalibrateTool1.g_txtCalibrateTools(0)"))
        << "a file ending before line 273 keeps what line 259 stored";
    const Loaded<SetupRecord> whole = readFresh(withLine(259, "early"));
    EXPECT_EQ("v273", whole.value.text("ucCalibrateTool1.g_txtCalibrateTools(0)"));
    EXPECT_EQ(" \r", SetupFile::write(whole.value)->split('\n')[258]);
    EXPECT_EQ("v564", whole.value.text("ucCalibrateTool1.g_txtToolAfter(31)"));
    EXPECT_EQ("v437", whole.value.text("grid(17,1)"));
    EXPECT_EQ("v133", whole.value.text("grid(16,2)"));
}

TEST(SetupFile, ProgramLines)
{
    const Loaded<SetupRecord> record = readFresh(withLine(411, "2,1,2,1,3,4,0,5,ignored"));
    ASSERT_TRUE(record.ok());
    const char *const expected[][2]
        = { { "g_cmbProgram(2)", "2" }, { "g_txtP1(2)", "1" }, { "g_txtP2(2)", "2" }, { "g_chkP3(2)", "1" },
              { "g_txtP4(2)", "3" }, { "g_txtP5(2)", "4" }, { "g_chkP6(2)", "0" }, { "g_txtP7(2)", "5" } };
    for (const auto &e : expected)
        EXPECT_EQ(e[1], record.value.text(QStringLiteral("ucEdgeFinder1.") + e[0])) << e[0];

    // The values are stored one at a time, so the 1 in the second place is kept although the
    // fourth place then fails.
    const Loaded<SetupRecord> cut = readFresh(withLine(409, "0,1"));
    EXPECT_FALSE(cut.ok()) << "the empty fourth field is no check state";
    EXPECT_EQ("1", cut.value.text("ucEdgeFinder1.g_txtP1(0)"));
    EXPECT_EQ("", cut.value.text("ucEdgeFinder1.g_txtP2(0)"));
    EXPECT_EQ("", cut.value.text("ucEdgeFinder1.g_txtP1(1)")) << "the read stopped at line 409";

    // Eight places, of which the selection and the two check states are written as 0 and the five
    // texts stay empty.
    EXPECT_EQ("0,,,0,,,0,\r", SetupFile::write(SetupRecord::initial())->split('\n')[408]);
}

TEST(SetupFile, BadValueStopsTheReadKeepingEarlierLines)
{
    const struct
    {
        int line;
        const char *text;
    } cases[] = { { 21, "" }, { 21, "yes" }, { 21, "3" }, { 41, "3" }, { 41, "-2" }, { 153, " 4 " }, { 587, "3" },
        { 571, "40000" }, { 409, "6,,,0,,,0," } };
    for (const auto &c : cases) {
        const Loaded<SetupRecord> record = readFresh(withLine(c.line, c.text));
        EXPECT_FALSE(record.ok()) << c.line << " " << c.text;
        EXPECT_TRUE(record.status.error().contains(QStringLiteral("line %1").arg(c.line)))
            << record.status.error().toStdString();
        // The list starts at 0, so subtracting 2 from the failing line's number gives the line
        // before it. That line must carry at least one field.
        const int before = SetupFile::lines()[c.line - 2].fields.first();
        EXPECT_EQ(readFresh(canonical()).value.value(before), record.value.value(before))
            << "the line before the failing one stays stored: " << c.line;
        // The last line of the file fills this field, and the fresh record had it empty.
        EXPECT_EQ("", record.value.text("txtNagMessage")) << "nothing after the failing line is stored";
    }
    const Loaded<SetupRecord> yes = readFresh(withLine(21, "yes"));
    EXPECT_EQ("v20", yes.value.text("ucCommands1.g_txtCommand(5)"));
    // The refused text leaves the default in place, not an empty value.
    EXPECT_EQ("0", yes.value.text("chkAutoRun"));
}

TEST(SetupFile, ProbeToleranceIsLine373)
{
    // If the line were missing, the fallback "none" would make the comparison fail instead of
    // reading an empty optional.
    EXPECT_EQ("0.125", SetupFile::probeToleranceLine(canonical()).value_or("none"));
    SetupRecord record = SetupRecord::defaults();
    ASSERT_TRUE(record.set("txtProbeTolerance", "0.01").ok());
    const QByteArray bytes = *SetupFile::write(record);
    EXPECT_EQ("0.01", SetupFile::probeToleranceLine(bytes).value_or("none"));
    EXPECT_EQ("0.01\r", bytes.split('\n')[372]);
    // With only 372 lines there is no such line, which is told apart from a line that is present
    // but empty.
    EXPECT_FALSE(SetupFile::probeToleranceLine(firstLines(372)).has_value());
}

TEST(SetupFile, StoreHookRunsAfterEachFieldAndTheReadGoesOn)
{
    // The window's park-time check empties a time above 60 while the file is read.
    const SetupFile::StoreHook parkCheck = [](int index, SetupRecord &record) {
        // The hook runs for each stored field, so it has to pick out its own by key. It gets the
        // record after the value was stored and may change it.
        if (SetupFile::fields()[index].key == "txtParkTime" && !SetupFile::parkTimeAllowed(record.value(index)))
            record.set("txtParkTime", "");
    };
    const Loaded<SetupRecord> record = SetupFile::read(withLine(393, "90"), SetupRecord::initial(), parkCheck);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ("", record.value.text("txtParkTime"));
    EXPECT_EQ("1", record.value.text("ucCalibrateTool1.g_chkForceCalibrate")) << "line 394 is read after the check";
    EXPECT_EQ("v606", record.value.text("txtNagMessage"));
}

TEST(SetupFile, ParkTimeTable)
{
    // 60.5 stays and 60.6 does not, so the limit is a little above 60. Text that is no number, a
    // negative time and an empty one are all allowed.
    for (const char *stays : { "60", "60.5", "abc", "-5", "", "0" })
        EXPECT_TRUE(SetupFile::parkTimeAllowed(QString::fromLatin1(stays))) << stays;
    for (const char *emptied : { "61", "60.6", "123456" })
        EXPECT_FALSE(SetupFile::parkTimeAllowed(QString::fromLatin1(emptied))) << emptied;
}

TEST(SetupFile, SetRefusesWhatTheControlWouldRefuse)
{
    SetupRecord record = SetupRecord::initial();
    EXPECT_TRUE(record.setNumber("ucMarkerProbe1.g_cmbMarkerProbe", 2).ok());
    // The highest choice is 2. A refusal must not move the field to the nearest allowed value,
    // which the next check confirms.
    EXPECT_FALSE(record.setNumber("ucMarkerProbe1.g_cmbMarkerProbe", 3).ok());
    EXPECT_EQ(2, record.number("ucMarkerProbe1.g_cmbMarkerProbe")) << "a refused value leaves the field";
    EXPECT_FALSE(record.setNumber("ucAdvanced1.g_cboPendantPort", 4).ok());
    EXPECT_FALSE(record.set("chkHome", "abc").ok());
    EXPECT_FALSE(record.set("noSuchField", "1").ok());
    // A text that is too long is cut to 500 characters and accepted, unlike a number out of range.
    ASSERT_TRUE(record.set("ucCommands1.g_txtAbortJob", QString(600, 'x')).ok());
    EXPECT_EQ(500, record.text("ucCommands1.g_txtAbortJob").size());
}

TEST(SetupFile, LineBreakInAValueIsRefusedAndNothingWritten)
{
    TempHome home;
    home.write("Temp/temp.set", "old");
    SetupRecord record = SetupRecord::defaults();
    // The record takes the value, and the refusal comes only when it is saved.
    record.set("txtCoord", "1\r\n2");
    const Status saved = SetupFile::SaveFile(home.file("Temp/temp.set"), record);
    EXPECT_EQ(ErrorKind::Refused, saved.kind());
    // The refusal has to come before the file is opened for writing, or the old content would be
    // gone.
    EXPECT_EQ(QByteArray("old"), home.read("Temp/temp.set"));
}

TEST(SetupFile, SaveAndLoadFiles)
{
    TempHome home;
    // Creates the Temp folder, because saving does not make folders, as the last check shows.
    home.write("Temp/placeholder", "");
    const SetupRecord record = readFresh(canonical()).value;
    ASSERT_TRUE(SetupFile::SaveFile(home.file("Temp/temp.set"), record).ok()) << "the Temp folder exists";
    EXPECT_EQ(canonical(), home.read("Temp/temp.set"));
    const Loaded<SetupRecord> back = SetupFile::LoadFile(home.file("Temp/temp.set"), SetupRecord::initial());
    EXPECT_EQ(record, back.value);

    // A missing file gives back the record passed in, without applying the defaults that even an
    // empty file brings.
    const Loaded<SetupRecord> missing = SetupFile::LoadFile(home.file("none.set"), record);
    EXPECT_EQ(ErrorKind::NotFound, missing.status.kind());
    EXPECT_EQ(record, missing.value);
    EXPECT_FALSE(SetupFile::SaveFile(home.file("no/folder/x.set"), record).ok());
}

} // namespace
