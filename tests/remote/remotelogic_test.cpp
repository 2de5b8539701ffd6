// Key codes, the machine list, the diagnostics line protocol, the poll schedule, the lights'
// numbering and the label file: everything the two remote windows do without a window.
#include "core/settings.h"
#include "remote/diaggroups.h"
#include "remote/diaglabels.h"
#include "remote/diagline.h"
#include "remote/diagpoll.h"
#include "remote/remotekeys.h"
#include "remote/remotemachines.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

using DiagGroups::Group;

// --- Keys -------------------------------------------------------------------------------------

TEST(RemoteKeys, PcKeysWithoutACharacterSendTheirScanCode)
{
    // The code is the scan code in lower-case hex followed by "00". F1 to F9 run on without a gap:
    // 3b + 8 = 43.
    EXPECT_EQ(QStringLiteral("3b00"), RemoteKeys::pcKeyCode(Qt::Key_F1));
    EXPECT_EQ(QStringLiteral("4300"), RemoteKeys::pcKeyCode(Qt::Key_F9));
    EXPECT_EQ(QStringLiteral("4b00"), RemoteKeys::pcKeyCode(Qt::Key_Left));
    EXPECT_EQ(QStringLiteral("4f00"), RemoteKeys::pcKeyCode(Qt::Key_End));
    EXPECT_EQ(QStringLiteral("5100"), RemoteKeys::pcKeyCode(Qt::Key_PageDown));
    // An empty code marks a key that has nothing to send, which differs from the code "0".
    for (const int silent : { Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_Shift, Qt::Key_Control })
        EXPECT_TRUE(RemoteKeys::pcKeyCode(silent).isEmpty()) << silent;
}

TEST(RemoteKeys, CharactersSendTheirCodeInUpperCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ(QStringLiteral("41"), RemoteKeys::characterCode(QLatin1Char('A')));
    EXPECT_EQ(QStringLiteral("D"), RemoteKeys::characterCode(QLatin1Char('\r')));
    EXPECT_EQ(QStringLiteral("1B"), RemoteKeys::characterCode(QLatin1Char('\x1b')));
    EXPECT_EQ(QStringLiteral("8"), RemoteKeys::characterCode(QLatin1Char('\b')));
    EXPECT_EQ(QStringLiteral("E9"), RemoteKeys::characterCode(QChar(0xE9)));
    // Codes follow Windows-1252, not Unicode: the euro sign is 80 there, and the Greek capital
    // omega has no place in it.
    EXPECT_EQ(QStringLiteral("80"), RemoteKeys::characterCode(QChar(0x20AC))) << "the euro sign's 8-bit code";
    EXPECT_TRUE(RemoteKeys::characterCode(QChar(0x03A9)).isEmpty()) << "no 8-bit code";
    // A stroke is two lines in one block: the key's code, then KEY=0.
    EXPECT_EQ(QByteArray("KEY=41\r\nKEY=0\r\n"), RemoteKeys::keyStroke(QStringLiteral("41")));
}

TEST(RemoteKeys, KeypadAndFunctionKeyTables)
{
    // Listed by button index. The comparison minds letter case, so the lower-case f in "7F0f" has
    // to stay as it is.
    const char *keypad[16] = { "7F02", "7F03", "7F04", "7F0E", "7F05", "7F06", "7F07", "7F0f", "7F08", "7F09", "7F0A",
        "7F11", "7F0B", "7F0C", "7F0D", "7F10" };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(QString::fromLatin1(keypad[i]), RemoteKeys::keypadCode(i)) << i;
    // An index outside the table gives "0" on either side, not an empty string.
    EXPECT_EQ(QStringLiteral("0"), RemoteKeys::keypadCode(16));
    EXPECT_EQ(QStringLiteral("0"), RemoteKeys::keypadCode(-1));
    // Index 0 starts at 3d and each step adds one in hex: 3d + 5 = 42 for index 5, the last with a
    // code.
    EXPECT_EQ(QStringLiteral("3d00"), RemoteKeys::functionKeyCode(0));
    EXPECT_EQ(QStringLiteral("3f00"), RemoteKeys::functionKeyCode(2));
    EXPECT_EQ(QStringLiteral("4200"), RemoteKeys::functionKeyCode(5));
    EXPECT_EQ(QStringLiteral("0"), RemoteKeys::functionKeyCode(6));
    // Unlike the two tables above, this one answers an index past its end with an empty string.
    // Index 12 is the last that has a code.
    EXPECT_EQ(QStringLiteral("7F08"), RemoteKeys::diagKeyCode(0));
    EXPECT_EQ(QStringLiteral("7F09"), RemoteKeys::diagKeyCode(12));
    EXPECT_TRUE(RemoteKeys::diagKeyCode(13).isEmpty());
}

// --- Machine list -------------------------------------------------------------------------------

TEST(RemoteMachines, SelectsTheCurrentMachineByExactName)
{
    TempHome home;
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("press1"), QStringLiteral("10.0.0.1"));
    modMain::WriteSetting(QStringLiteral("Machines"), QStringLiteral("press2"), QStringLiteral("10.0.0.2"));
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Machine"), QStringLiteral("press2"));
    // Each entry joins name and address as "name (address)", and the selected index counts from 0,
    // so press2 is 1.
    RemoteMachines::MachineList list = RemoteMachines::FillMachineList();
    EXPECT_EQ((QStringList { QStringLiteral("press1 (10.0.0.1)"), QStringLiteral("press2 (10.0.0.2)") }), list.entries);
    EXPECT_EQ(1, list.selected);

    // A name that matches no machine falls back to the first entry, not to -1.
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Machine"), QStringLiteral("Press2"));
    EXPECT_EQ(0, RemoteMachines::FillMachineList().selected) << "letter case counts";

    // The entry's text is taken apart again, and both the name and the address are stored under
    // Settings.
    RemoteMachines::pickMachine(QStringLiteral("press2 (10.0.0.2)"));
    EXPECT_EQ(QStringLiteral("press2"), modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Machine")));
    EXPECT_EQ(QStringLiteral("10.0.0.2"), modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("IP")));
}

TEST(RemoteMachines, NoMachinesGiveAnEmptyList)
{
    TempHome home;
    const RemoteMachines::MachineList list = RemoteMachines::FillMachineList();
    EXPECT_TRUE(list.entries.isEmpty());
    // With no entry to fall back on, the index is -1, which a Qt combo box takes as no selection.
    EXPECT_EQ(-1, list.selected);
    // Only the bracketed address and the blank before it are cut off; a blank inside the name
    // stays.
    EXPECT_EQ(QStringLiteral("a b"), RemoteMachines::machineName(QStringLiteral("a b (1.2.3.4)")));
}

// --- Status lines -------------------------------------------------------------------------------

template <std::size_t N> QString lit(const std::array<bool, N> &flags)
{
    // Writes the flags as a row of 1 and 0, first flag leftmost, so a failed comparison shows
    // which light is wrong.
    QString s;
    for (bool f : flags)
        s += f ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

TEST(DiagLine, AFlagLineSetsEveryLightOfItsGroup)
{
    DiagState state;
    // All lights start on, so a light that the short line switches off can be told from one it
    // leaves untouched.
    state.inputs.fill(true);
    EXPECT_EQ(DiagLine::Kind::Inputs, DiagLine::apply("I1\r\n", state));
    EXPECT_EQ(QStringLiteral("10000000000000000"), lit(state.inputs)) << "a missing flag is off";

    // The x is off but still takes its place, so the flag after it belongs to the fourth light.
    EXPECT_EQ(DiagLine::Kind::Outputs, DiagLine::apply("O01x1", state));
    EXPECT_EQ(QStringLiteral("0101000000000000000000000"), lit(state.outputs)) << "only \"1\" is on";
}

TEST(DiagLine, ValuesFillTheirColumnAndEmptyTheRest)
{
    DiagState state;
    // Shown until the first position line arrives.
    EXPECT_EQ(QStringLiteral("999.000"), state.position[0]);
    // The blank after the comma and the line end are trimmed. Two values came, so boxes 2 to 5 are
    // emptied instead of keeping 999.000.
    EXPECT_EQ(DiagLine::Kind::Position, DiagLine::apply("P1.5, 2.25\r\n", state));
    EXPECT_EQ(QStringLiteral("1.5"), state.position[0]);
    EXPECT_EQ(QStringLiteral("2.25"), state.position[1]);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(QString(), state.position[i]) << i;

    DiagLine::apply("R1,2,3,4,5,6,7", state);
    EXPECT_EQ(QStringLiteral("6"), state.origin[5]) << "values beyond the boxes are ignored";
    // Values stay text as received: "-1.000" keeps its zeros because it is not turned into a
    // number.
    DiagLine::apply("J-1.000,2", state);
    EXPECT_EQ(QStringLiteral("-1.000"), state.joystick[0]);
    EXPECT_EQ(QString(), state.joystick[2]);
}

TEST(DiagLine, TwoHalfLinesSplitTheirFlags)
{
    DiagState state;
    EXPECT_EQ(DiagLine::Kind::Gpio,
        DiagLine::apply("G1111111111111111"
                        "0101010101010101",
            state));
    // The first 16 flags give each pin's direction, the next 16 its state.
    EXPECT_EQ(QStringLiteral("1111111111111111"), lit(state.gpioIsOutput));
    EXPECT_EQ(QStringLiteral("0101010101010101"), lit(state.gpio)) << "every second light from index 1";

    EXPECT_EQ(DiagLine::Kind::PInOut,
        DiagLine::apply("Y11111111"
                        "00000000",
            state));
    // Here the outputs come first and the inputs second, eight flags each.
    EXPECT_EQ(QStringLiteral("11111111"), lit(state.pOutputs));
    EXPECT_EQ(QStringLiteral("00000000"), lit(state.pInputs));

    // Twenty zeros and a 1 put the only lit flag at index 20; checking index 19 as well catches a
    // shift by one.
    DiagLine::apply("Z" + QByteArray(20, '0') + "1", state);
    EXPECT_TRUE(state.ir104[20]);
    EXPECT_FALSE(state.ir104[19]);
}

TEST(DiagLine, OtherLinesChangeNothing)
{
    // A fresh state to compare with, since the ignored lines and the end of a frame must leave the
    // fields alone.
    DiagState before;
    DiagState state;
    EXPECT_EQ(DiagLine::Kind::Ignored, DiagLine::apply("\r\n", state));
    EXPECT_EQ(DiagLine::Kind::Ignored, DiagLine::apply("W111", state));
    EXPECT_EQ(DiagLine::Kind::Ignored, DiagLine::apply("i111", state)) << "kinds are upper case";
    EXPECT_EQ(DiagLine::Kind::EndFrame, DiagLine::apply("X\r\n", state));
    EXPECT_EQ(before.inputs, state.inputs);
    EXPECT_EQ(before.position, state.position);
}

// --- Poll schedule ------------------------------------------------------------------------------

TEST(DiagPollSchedule, FirstRequestOnTheSecondTickThenEveryTenth)
{
    DiagPollSchedule poll;
    // Tick 1 connects and sends "ZX9100DIAG"; it does not look at the schedule.
    poll.startTick();
    QList<int> requests;
    for (int tick = 2; tick <= 32; ++tick) {
        // Every tick is counted, whether or not a request is due. Only sent() starts the next wait
        // of ten ticks, so the request at tick 2 makes tick 12 the next one.
        poll.startTick();
        if (poll.due()) {
            requests << tick;
            poll.sent();
        }
    }
    EXPECT_EQ((QList<int> { 2, 12, 22, 32 }), requests);
}

// --- Lights -------------------------------------------------------------------------------------

TEST(DiagGroups, NumbersAndLabelLines)
{
    EXPECT_EQ(1, DiagGroups::number(Group::Inputs, 0));
    // The numbers in this group start over: index 19 is 89, but index 20 is 70 again.
    EXPECT_EQ(89, DiagGroups::number(Group::Ir104, 19));
    EXPECT_EQ(70, DiagGroups::number(Group::Ir104, 20));
    // The first light of POutputs is 62 too, so a number names a light only together with its
    // group.
    EXPECT_EQ(62, DiagGroups::number(Group::PInputs, 0));
    EXPECT_EQ(115, DiagGroups::number(Group::Gpio, 15));
    EXPECT_EQ(95, DiagGroups::number(Group::Internal, 5));
    EXPECT_EQ(16, DiagGroups::labelLine(Group::Inputs, 16));
    EXPECT_EQ(17, DiagGroups::labelLine(Group::Outputs, 0));
    EXPECT_EQ(145, DiagGroups::labelLine(Group::Gpio, 15));
    // Internal lights have no line in the label file, and -1 says so.
    EXPECT_EQ(-1, DiagGroups::labelLine(Group::Internal, 0));
    // Every label line from 0 to 145 belongs to exactly one light.
    QList<int> seen(DiagGroups::LabelledLights, 0);
    for (const Group g : DiagGroups::BuildOrder) {
        for (int i = 0; i < DiagGroups::count(g); ++i) {
            // The -1 of an unlabelled light must be skipped before it is used as an index. A line
            // left out would count 0 and one given twice would count 2, so the comparison below
            // catches both.
            const int k = DiagGroups::labelLine(g, i);
            if (k >= 0)
                ++seen[k];
        }
    }
    EXPECT_EQ(QList<int>(DiagGroups::LabelledLights, 1), seen);
}

TEST(DiagGroups, ClickedLightsQueueTheOutputTheyShow)
{
    // The last argument picks the letter: false gives S, true gives C.
    EXPECT_EQ(QByteArray("ZX9100GCODE S1\r\n"), DiagGroups::outputCommand(Group::Outputs, 0, false));
    EXPECT_EQ(QByteArray("ZX9100GCODE C103\r\n"), DiagGroups::outputCommand(Group::Gpio, 3, true));
    EXPECT_EQ(QByteArray("ZX9100GCODE S75\r\n"), DiagGroups::outputCommand(Group::Ir104, 25, false));
    EXPECT_EQ(QByteArray("ZX9100GCODE S30\r\n"), DiagGroups::outputCommand(Group::ExtOutputs, 0, false));
    EXPECT_EQ(QByteArray("ZX9100GCODE S62\r\n"), DiagGroups::outputCommand(Group::POutputs, 0, false));
    EXPECT_EQ(QByteArray("ZX9100GCODE C99\r\n"), DiagGroups::outputCommand(Group::Internal, 9, true));
    // One group holds both kinds here: index 5 is an input and gives no command, while index 25
    // above gives S75.
    EXPECT_TRUE(DiagGroups::outputCommand(Group::Ir104, 5, false).isEmpty()) << "the IR104 inputs switch nothing";
    EXPECT_TRUE(DiagGroups::outputCommand(Group::Inputs, 0, false).isEmpty());
    EXPECT_TRUE(DiagGroups::outputCommand(Group::PInputs, 0, false).isEmpty());
    // The number a light shows is the output its click switches.
    for (const Group g : { Group::Outputs, Group::ExtOutputs, Group::POutputs, Group::Gpio, Group::Internal }) {
        // The S belongs to the compared ending; without it, a command for 101 would pass for
        // number 1.
        for (int i = 0; i < DiagGroups::count(g); ++i)
            EXPECT_TRUE(DiagGroups::outputCommand(g, i, false)
                            .endsWith("S" + QByteArray::number(DiagGroups::number(g, i)) + "\r\n"));
    }
}

TEST(DiagGroups, Captions)
{
    // Numbers get at least two digits and labels are padded to ten characters, so "Start" is
    // followed by five blanks. A longer label is not cut.
    EXPECT_EQ(QStringLiteral("01 Start     "), DiagGroups::caption(true, 1, -1, QStringLiteral("Start")));
    // The third argument adds a letter after the number: 2 gives o, 1 gives i, and 0 or -1 gives
    // none.
    EXPECT_EQ(QStringLiteral("100o Valve     "), DiagGroups::caption(true, 100, 2, QStringLiteral("Valve")));
    EXPECT_EQ(QStringLiteral("100i Valve     "), DiagGroups::caption(true, 100, 1, QStringLiteral("Valve")));
    EXPECT_EQ(QStringLiteral("07 LongerThanTen"), DiagGroups::caption(true, 7, 0, QStringLiteral("LongerThanTen")));
    // With false first, the label is left out even when there is one, but the direction letter
    // stays.
    EXPECT_EQ(QStringLiteral("90"), DiagGroups::caption(false, 90, -1, QStringLiteral("x")));
    EXPECT_EQ(QStringLiteral("90o"), DiagGroups::caption(false, 90, 2, QString()));
}

// --- Label file ---------------------------------------------------------------------------------

TEST(DiagLabelTable, ReadsLinesAtLineFeedsDroppingCarriageReturns)
{
    // An empty line in the middle keeps its place, since a label is found by its line number. The
    // last line counts without a line feed.
    EXPECT_EQ((QStringList { QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c") }),
        DiagLabelTable::parse("a\r\nb\n\r\nc"));
    EXPECT_EQ(QStringList { QStringLiteral("x\xe9") }, DiagLabelTable::parse("x\xe9\r\n")) << "bytes map as Latin-1";
    EXPECT_TRUE(DiagLabelTable::parse(QByteArray()).isEmpty());
    // Each line gets CR LF, the last and the empty ones too.
    EXPECT_EQ(QByteArray("a\r\n\r\n"), DiagLabelTable::compose({ QStringLiteral("a"), QString() }));
}

// Gives the labels as the lights hold them, without padding, for a test to edit and hand back to
// changedFile().
QStringList labelsOf(const DiagLabelTable &table)
{
    QStringList labels;
    for (int k = 0; k < DiagLabelTable::Labels; ++k)
        labels << table.paddedLabel(k).trimmed();
    return labels;
}

TEST(DiagLabelTable, WritesBackOnlyAChangedLabelKeepingTheLinesAfterTheLabels)
{
    QByteArray file;
    for (int k = 0; k < 150; ++k)
        file += "L" + QByteArray::number(k) + "\r\n";
    DiagLabelTable table;
    table.setFetched(file);
    QStringList labels = labelsOf(table);
    EXPECT_FALSE(table.changedFile(labels)) << "nothing changed, nothing to write";

    labels[3] = QStringLiteral("Pump");
    const std::optional<QStringList> out = table.changedFile(labels);
    ASSERT_TRUE(out);
    ASSERT_EQ(150, out->size());
    EXPECT_EQ(QStringLiteral("Pump"), out->at(3));
    EXPECT_EQ(QStringLiteral("L146"), out->at(146));
    EXPECT_EQ(QStringLiteral("L149"), out->at(149));
    EXPECT_EQ(QStringLiteral("L3"), table.label(3)) << "the table changes only once the file was written";
    // The written lines become the new basis for comparison, so the same labels do not cause a
    // second write.
    table.written(*out);
    EXPECT_FALSE(table.changedFile(labels));
}

TEST(DiagLabelTable, AShortFileIsWrittenBackWhole)
{
    DiagLabelTable table;
    table.setFetched(" Pump \r\nb\r\n");
    QStringList labels = labelsOf(table);
    // The trimmed list already holds "Pump", so the difference comes from the blanks in the file
    // alone.
    labels[0] = QStringLiteral("Pump");
    const std::optional<QStringList> out = table.changedFile(labels);
    ASSERT_TRUE(out) << "a label read with blanks differs from the light's trimmed label";
    // The two lines read are filled up to the full number of lines.
    EXPECT_EQ(DiagLabelTable::Lines, out->size());
    EXPECT_EQ(QStringLiteral("Pump"), out->at(0));
}

TEST(DiagLabelTable, NothingIsWrittenBackWithoutAFetch)
{
    DiagLabelTable table;
    table.clear();
    QStringList labels = labelsOf(table);
    labels[0] = QStringLiteral("Edited");
    // Even an edited label gives no file here, because there are no fetched lines to merge it
    // into.
    EXPECT_FALSE(table.changedFile(labels));
}

} // namespace

TEST(DiagLabelTable, TheFetchedCopyIsReadWithItsBytesAndAMissingCopyReadsAsNoLabels)
{
    TempHome home;
    home.write(QStringLiteral("RDIAG.TXT"),
        "D\xfc"
        "se\r\nb\nc");
    DiagLabelTable table;
    table.readFetched(home.file(QStringLiteral("RDIAG.TXT")));
    EXPECT_EQ(QString::fromLatin1("D\xfc"
                                  "se"),
        table.label(0));
    EXPECT_EQ(QStringLiteral("b"), table.label(1));
    EXPECT_EQ(QStringLiteral("c"), table.label(2));

    // A failed read also drops the labels of the earlier one; otherwise label 0 would still hold
    // its text.
    table.readFetched(home.file(QStringLiteral("none.txt")));
    EXPECT_EQ(QString(), table.label(0));
}
