// The .DM file as the editor writes and reads it.

#include "symbols/datamatrixdocument.h"
#include "symbols/datamatrixfile.h"

#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QByteArray fileOf(const QByteArray &head, const QByteArray &text)
{
    return head + "\r\n\r\n\r\n\r\n\r\n\r\n" + text;
}

} // namespace

TEST(DataMatrixFile, SizeListHoldsAutomaticTheSquareAndTheRectangularSizesInOrder)
{
    const QStringList &sizes = DataMatrixFile::sizeList();
    // One automatic entry, 24 squares at 1 to 24 and six rectangles at 25 to 30 make 31. The
    // assertion stops the test before at() could reach past a shorter list.
    ASSERT_EQ(sizes.size(), 31);
    EXPECT_EQ(sizes.at(0), "Automatic");
    EXPECT_EQ(sizes.at(1), "10x10");
    EXPECT_EQ(sizes.at(24), "144x144");
    EXPECT_EQ(sizes.at(25), "8x18");
    EXPECT_EQ(sizes.at(30), "16x48");
}

TEST(DataMatrixFile, WritesTheNineLinesAndTheTextWithItsMarkerAndNoLineEndAfterIt)
{
    DataMatrixFile::Contents c;
    c.size = "16x48";
    c.reverse = true;
    c.spacing = "0.02";
    c.delay = "3";
    c.text = QString::fromLatin1("A\r\nB\xE9\xFF");
    // The line break inside the text is written as it stands, and the marker follows the last
    // character directly.
    EXPECT_EQ(DataMatrixFile::write(c).valueOr({}),
        QByteArray("16x48\r\n1\r\n0.02\r\n3\r\n\r\n\r\n\r\n\r\n\r\nA\r\nB\xE9\xFF@ENDDM@"));
}

TEST(DataMatrixFile, RefusesACharacterTheFileCannotHold)
{
    DataMatrixFile::Contents c;
    c.text = QStringLiteral("Part \u20AC5 \u2013 ok");
    // The literal is split after \x80 because a hex escape takes in following hex digits, and the
    // 5 would become part of it. The euro sign is stored as 80 and the dash as 96.
    EXPECT_TRUE(DataMatrixFile::write(c).valueOr({}).endsWith("\r\nPart \x80"
                                                              "5 \x96 ok@ENDDM@"))
        << "the Windows characters are stored as their 8-bit codes";
    c.text = QStringLiteral("Part \u03A9 A");
    const Result<QByteArray> refused = DataMatrixFile::write(c);
    // Omega has no 8-bit code, so the write as a whole fails and the message names both the field
    // and the character.
    ASSERT_FALSE(refused.ok()) << "never written as \"?\"";
    EXPECT_EQ(QStringLiteral("Input Data holds \"\u03A9\", which the controller cannot store"), refused.error());
}

TEST(DataMatrixFile, RoundTripsByteForByte)
{
    // The cases cover an empty text, a text mixing CR LF, a bare LF and high bytes, and empty
    // spacing and delay lines. The \\x1e in the second is four ordinary characters, not a control
    // code.
    const QByteArray cases[] = {
        "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\n@ENDDM@",
        "12x12\r\n1\r\n0.5\r\n7\r\n\r\n\r\n\r\n\r\n\r\n[)>\\x1e12\\x1dABC\r\nline "
        "two\n\xA0\xE9\xFF\x80\x81\x96\x9F@ENDDM@",
        "8x32\r\n0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n%%JOB.1%% $$YYYY$$ \"quoted\", comma@ENDDM@",
    };
    for (const QByteArray &bytes : cases) {
        const DataMatrixFile::Loaded loaded = DataMatrixFile::read(bytes);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // Numbers must come back as they were typed: .01 may not turn into 0.01.
        EXPECT_EQ(DataMatrixFile::write(loaded.contents()).valueOr({}), bytes);
    }
}

TEST(DataMatrixFile, ReadsBareLineFeedsCutsAtTheFirstMarkerAndTakesATextWithoutOneWhole)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "16x16\n1\n.02\n5\n\n\n\n\nX\nrest@ENDDM@", "Xrest" }, // line 9's characters begin the text
        { fileOf("Automatic\r\n0\r\n.01\r\n1", "one@ENDDM@two@ENDDM@"), "one" },
        { fileOf("Automatic\r\n0\r\n.01\r\n1", "no marker\r\n"), "no marker\r\n" },
        { fileOf("Automatic\r\n0\r\n.01\r\n1", ""), "" },
    };
    for (const Case &c : cases) {
        const DataMatrixFile::Loaded loaded = DataMatrixFile::read(c.bytes);
        ASSERT_TRUE(loaded.ok()) << c.bytes.toStdString();
        EXPECT_EQ(*loaded.text, c.text) << c.bytes.toStdString();
    }
    // Nine bare line feeds and a text: the fields must come out without any leftover of a line
    // end.
    const DataMatrixFile::Loaded bare = DataMatrixFile::read("16x16\n1\n.02\n5\n\n\n\n\n\nT");
    EXPECT_EQ(*bare.size, "16x16");
    EXPECT_TRUE(*bare.reverse);
    EXPECT_EQ(*bare.spacing, ".02");
    EXPECT_EQ(*bare.delay, "5");
}

TEST(DataMatrixFile, FailuresKeepTheFieldsReadBeforeThem)
{
    // Fewer than nine line ends: the first four fields are there, the text is not.
    const DataMatrixFile::Loaded shortFile = DataMatrixFile::read("20x20\r\n1\r\n.03\r\n2\r\n\r\n\r\n\r\n\r\n");
    // This file has eight line ends, one short of where the text could start.
    EXPECT_EQ(shortFile.error, "Input past end of file");
    EXPECT_EQ(*shortFile.size, "20x20");
    EXPECT_EQ(*shortFile.delay, "2");
    EXPECT_FALSE(shortFile.text.has_value());

    // Without a first line not even the size is set, which a caller can tell from an empty size.
    const DataMatrixFile::Loaded empty = DataMatrixFile::read("");
    EXPECT_EQ(empty.error, "Input past end of file");
    EXPECT_FALSE(empty.size.has_value());

    // Line 2 must be 0 or 1 as a number; the size before it is kept.
    const DataMatrixFile::Loaded word = DataMatrixFile::read(fileOf("10x10\r\nyes\r\n.01\r\n1", "T"));
    // A word fails as no number, while the 2 below is a number outside the two allowed values and
    // gets another message. -1 is refused as well, so not just any nonzero number counts as true.
    EXPECT_EQ(word.error, "Type mismatch");
    EXPECT_EQ(*word.size, "10x10");
    EXPECT_FALSE(word.reverse.has_value());
    const DataMatrixFile::Loaded two = DataMatrixFile::read(fileOf("10x10\r\n2\r\n.01\r\n1", "T"));
    EXPECT_EQ(two.error, "Invalid property value");
    EXPECT_FALSE(DataMatrixFile::read(fileOf("10x10\r\n-1\r\n.01\r\n1", "T")).ok());
}

// The editor's document on files of an installation folder of its own.
class DataMatrixFileOnDisk : public ::testing::Test
{
protected:
    // Writes bytes to name and opens the document on it.
    Status openOn(const char *name, const QByteArray &bytes)
    {
        home.write(name, bytes);
        return document.open(home.file(name));
    }

    // The order of these members matters: TORVANE_HOME is set before the others are built, and
    // prompts must exist before the document that is constructed with it.
    TempHome home;
    ScriptedPrompts prompts;
    DataMatrixDocument document { prompts };
};

TEST_F(DataMatrixFileOnDisk, SavesAndLoadsByteForByte)
{
    const QByteArray bytes = "12x12\r\n1\r\n0.5\r\n7\r\n\r\n\r\n\r\n\r\n\r\nA\r\nB\n\xA0\xE9\xFF\x80@ENDDM@";
    const Status loaded = openOn("IN.DM", bytes);
    ASSERT_TRUE(loaded) << loaded.error().toStdString();
    EXPECT_EQ(document.name(), home.file("IN.DM"));
    // The answer has to be in place before saveAs() asks for a file.
    prompts.chooseFile(home.file("OUT.DM"));
    const Status saved = document.saveAs();
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(home.read("OUT.DM"), bytes);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(DataMatrixFileOnDisk, AMissingFileGivesTheNewSymbolFileNotFoundAndNoName)
{
    const Status loaded = document.open(home.file("NONE.DM"));
    // The failure is reported twice, as the returned status for the caller and as a message for
    // the operator.
    EXPECT_EQ(loaded.error(), "File not found");
    EXPECT_EQ(prompts.messages(), QStringList { "Load-File not found" });
    EXPECT_TRUE(document.isNew());
    // Contents are compared through their written form, so a missing file must leave what a fresh
    // Contents would write.
    EXPECT_EQ(DataMatrixFile::write(document.contents()).valueOr({}),
        DataMatrixFile::write(DataMatrixFile::Contents {}).valueOr({}));
}

// Every way a save can fail leaves the old file as it was and nothing beside it, and says why. A
// refused character wrote nothing and keeps the name; after a failed write the name is forgotten,
// so that the next save asks where. Root ignores permissions, but not the file-size limit.
enum class SaveFault { RefusedCharacter, MissingFolder, FileSizeLimit };

class DataMatrixFailedSave : public DataMatrixFileOnDisk, public ::testing::WithParamInterface<SaveFault>
{
};

TEST_P(DataMatrixFailedSave, LeavesTheOldFileWhole)
{
    const QByteArray old = "Automatic\r\n0\r\n.01\r\n1\r\n\r\n\r\n\r\n\r\n\r\nOLD@ENDDM@";
    ASSERT_TRUE(openOn("A.DM", old));
    DataMatrixFile::Contents c;
    // 4096 characters make the new file larger than the 1024 byte limit used below; a shorter text
    // would be saved without failing.
    c.text = QString(4096, QLatin1Char('N'));
    ErrorKind expected = ErrorKind::Io;
    Status saved;
    switch (GetParam()) {
    case SaveFault::RefusedCharacter:
        // One character that cannot be stored, at the very end, must stop the save before the old
        // file is touched.
        c.text += QChar(0x03A9);
        expected = ErrorKind::Refused;
        document.setContents(c);
        saved = document.saveFile();
        break;
    case SaveFault::MissingFolder:
        document.setName(home.file("NO/SUCH/A.DM"));
        document.setContents(c);
        saved = document.saveFile();
        break;
    case SaveFault::FileSizeLimit: {
        document.setContents(c);
        const FileSizeLimit limit(1024);
        // If the limit could not be set the save would succeed and the checks below would mislead,
        // so the test stops here.
        ASSERT_TRUE(limit.set());
        saved = document.saveFile();
        break;
    }
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
    EXPECT_EQ(saved.kind(), expected);
    EXPECT_EQ(prompts.messages(), QStringList { "Save-" + saved.error() });
    // Only the two Io faults make the document new again; after the refused character it still has
    // its name.
    EXPECT_EQ(document.isNew(), expected == ErrorKind::Io);
    EXPECT_EQ(home.read("A.DM"), old);
    // The listing must hold A.DM alone, so a partly written file left beside it would fail the
    // test.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList({ "A.DM" }));
}

INSTANTIATE_TEST_SUITE_P(Faults, DataMatrixFailedSave,
    ::testing::Values(SaveFault::RefusedCharacter, SaveFault::MissingFolder, SaveFault::FileSizeLimit),
    [](const ::testing::TestParamInfo<SaveFault> &info) {
        // There is no default, so a compiler that checks switches over an enum can point out a new
        // fault without a name. The last one is returned below, which gives the function a value
        // on each path.
        switch (info.param) {
        case SaveFault::RefusedCharacter:
            return std::string("RefusedCharacter");
        case SaveFault::MissingFolder:
            return std::string("MissingFolder");
        case SaveFault::FileSizeLimit:
            break;
        }
        return std::string("FileSizeLimit");
    });

TEST(DataMatrixFile, ShowCRMakesControlCodesAndBytesAbove126Visible)
{
    EXPECT_EQ(ShowCR("\r\n"), "[CR][LF]");
    // The literals are split because b and c are hex digits and would be read into the escapes
    // before them.
    EXPECT_EQ(ShowCR(QString::fromLatin1("a\x01"
                                         "b\x02"
                                         "c")),
        "a[01]b[02]c");
    // The tilde is 126 and stays as it is; 7F, which is 127, is the first code above it to be
    // shown in hex.
    EXPECT_EQ(ShowCR(QString::fromLatin1("\t\x1e\x7f\xc8\xe9 ~")), "[09][1E][7F][C8][E9] ~");
    // Brackets in the text are not marked in any way, so the result is for reading and cannot be
    // turned back into the original.
    EXPECT_EQ(ShowCR("plain [text]"), "plain [text]");
}
