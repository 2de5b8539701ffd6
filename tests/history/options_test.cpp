/*
 * Drives the options dialog and the add-machine dialog by filling their controls and clicking
 * their buttons, then reads the settings file back to see what was saved. Typed options reach the
 * file only through OK or Apply, and a refused or failed save writes none of them. The machine
 * list follows another rule, since adding or deleting a machine changes the file at once. Dialogs
 * read the settings when they are built, so a test writes its settings first and makes a new
 * dialog to see a later change. Messages, file choices and colour choices go through scripted
 * prompts, whose answers must be given before the click.
 */
#include "mainwindow/options.h"
#include "mainwindow/ui/frmaddmachine.h"
#include "mainwindow/ui/frmoptions.h"

#include "core/fieldtable.h"
#include "core/installfolder.h"
#include "core/settings.h"
#include "support/filesizelimit.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString setting(const QString &key, const QString &section = "Settings")
{
    // The default marks an absent key, so a test can tell a key that was never written from one
    // saved with an empty value.
    return modMain::ReadSetting(section, key, "<missing>");
}

} // namespace

class OptionsTest : public ::testing::Test
{
protected:
    // Stands in for the installation folder: it holds the settings file, and the pictures the
    // dialog lists are written here. Being declared first, it outlives the prompts.
    TempHome home;
    ScriptedPrompts prompts;
};

TEST_F(OptionsTest, EditorSizesNotAboveZeroAreSavedAsOneHeightFirst)
{
    struct Case
    {
        const char *typed;
        const char *saved;
    };
    // The number at the start of the text decides: abc and the empty text count as zero and are
    // replaced, while 3abc counts as 3 and is saved just as typed.
    const Case cases[]
        = { { "0", "1" }, { "-2", "1" }, { "abc", "1" }, { "", "1" }, { "3abc", "3abc" }, { "2.5", "2.5" } };
    for (const Case &c : cases) {
        prompts.clear();
        // A new dialog for each case also loads what the case before it saved, which the two
        // setText calls then overwrite.
        frmOptions dialog;
        dialog.txtEditorHeight->setText(c.typed);
        dialog.txtEditorWidth->setText(c.typed);
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        EXPECT_EQ(setting("EditorHeight"), c.saved) << c.typed;
        EXPECT_EQ(setting("EditorWidth"), c.saved) << c.typed;
        EXPECT_EQ(dialog.txtEditorHeight->text(), c.saved) << c.typed;
        // A saved 1 is taken to mean a replaced value with both messages, so a case that types 1
        // itself would not fit this table.
        if (QString(c.saved) == "1")
            EXPECT_EQ(prompts.messages(),
                (QStringList { "The editor height must be greater than 0, setting to 1",
                    "The editor width must be greater than 0, setting to 1" }))
                << c.typed;
        else
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.typed;
    }
}

TEST_F(OptionsTest, MachineListSelectsTheCurrentMachineByExactName)
{
    modMain::WriteSetting("Machines", "press1", "10.0.0.1");
    modMain::WriteSetting("Machines", "press2", "10.0.0.2");
    modMain::WriteSetting("Settings", "Machine", "press2");
    {
        // The inner block ends this dialog before the setting changes below, as the current
        // machine is looked up when a dialog is built.
        frmOptions dialog;
        ASSERT_EQ(dialog.cmbNetwork->count(), 2);
        EXPECT_EQ(dialog.cmbNetwork->itemText(0), "press1 (10.0.0.1)");
        EXPECT_EQ(dialog.cmbNetwork->currentText(), "press2 (10.0.0.2)");
    }
    modMain::WriteSetting("Settings", "Machine", "Press2");
    frmOptions dialog;
    // Press2 matches no entry, so the first machine is shown instead. OK then saves that shown
    // machine with its address, and the unmatched name is gone from the settings.
    EXPECT_EQ(dialog.cmbNetwork->currentIndex(), 0) << "letter case counts";

    // OK with COM2 writes the port and the listed machine.
    dialog.optComPort[1]->setChecked(true);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("ComPort"), "2");
    EXPECT_EQ(setting("Machine"), "press1");
    EXPECT_EQ(setting("IP"), "10.0.0.1");
}

TEST_F(OptionsTest, ComPortSelectsItsButton)
{
    {
        frmOptions dialog;
        EXPECT_TRUE(dialog.optComPort[0]->isChecked()) << "no ComPort key: COM1";
    }
    modMain::WriteSetting("Settings", "ComPort", "5");
    frmOptions dialog;
    // Port 5 selects the button at index 4.
    EXPECT_TRUE(dialog.optComPort[4]->isChecked());
}

TEST_F(OptionsTest, AddedMachineIsWrittenAtOnceAndCancelKeepsIt)
{
    frmOptions dialog;
    // Queued before the click on Add, which blocks in the modal add-machine window; the timer
    // fires inside that window's event loop. The second click on its Add button is accepted and
    // closes it, which lets the outer click return.
    QTimer::singleShot(0, [] {
        auto *add = qobject_cast<frmAddMachine *>(QApplication::activeModalWidget());
        ASSERT_TRUE(add);
        add->txtMachine->setText("press3");
        QTest::mouseClick(add->cmdAdd, Qt::LeftButton); // no address yet: refused, stays open
        add->txtIP->setText("10.0.0.3");
        QTest::mouseClick(add->cmdAdd, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);

    EXPECT_EQ(prompts.messages(), QStringList { "Please enter a Machine Name and IP Address" });
    EXPECT_EQ(setting("press3", "Machines"), "10.0.0.3");
    // Adding also makes the new machine the current one, with its address, without waiting for OK.
    EXPECT_EQ(setting("Machine"), "press3");
    EXPECT_EQ(setting("IP"), "10.0.0.3");
    EXPECT_EQ(dialog.cmbNetwork->currentText(), "press3 (10.0.0.3)");
    QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    // Cancel drops what was typed into the options dialog, but the machine was already in the file
    // and stays there.
    EXPECT_EQ(setting("press3", "Machines"), "10.0.0.3");
    EXPECT_EQ(setting("Machine"), "press3");
}

TEST_F(OptionsTest, DeletingKeepsTheCurrentMachineUntilOk)
{
    modMain::WriteSetting("Machines", "press1", "10.0.0.1");
    modMain::WriteSetting("Machines", "press2", "10.0.0.2");
    modMain::WriteSetting("Settings", "Machine", "press2");
    modMain::WriteSetting("Settings", "IP", "10.0.0.2");
    frmOptions dialog;
    QTest::mouseClick(dialog.cmdDelete, Qt::LeftButton);
    // The list entry leaves the file at once, while Machine and IP still name press2. Between the
    // delete and OK the dialog therefore shows press1 although the saved current machine is the
    // deleted one.
    EXPECT_EQ(setting("press2", "Machines"), "<missing>");
    EXPECT_EQ(setting("Machine"), "press2");
    EXPECT_EQ(dialog.cmbNetwork->currentText(), "press1 (10.0.0.1)");
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("Machine"), "press1");
    EXPECT_EQ(setting("IP"), "10.0.0.1");
}

TEST(MachineRefusal, NamesAndAddressesThatWouldBreakTheFileAreRefused)
{
    struct Case
    {
        const char *name;
        const char *address;
        bool ok;
    };
    // In an INI file = ends the key, ; can start a comment, [ opens a section and a line break
    // starts a new entry, so names with them are refused. Colons alone do not rule out an address:
    // fe80::1 passes as IPv6, while a host or IPv4 address followed by a colon and a port does
    // not.
    const Case cases[] = {
        { "press1", "10.0.0.1", true },
        { "line 2", "press-2.local", true },
        { "p", "fe80::1", true },
        { "press1", "", false },
        { "", "10.0.0.1", false },
        { "a=b", "10.0.0.1", false },
        { "a;b", "10.0.0.1", false },
        { "[a]", "10.0.0.1", false },
        { "a(b", "10.0.0.1", false },
        { "a\nb", "10.0.0.1", false },
        { "a", "10.0.0.1\r\n", false },
        { "a", "bad host!", false },
        { "a", "-x.example", false },
        { "a", "10.0.0.1;rm", false },
        // An address with a port is no address: the port is the controller's own.
        { "a", "127.0.0.1:47311", false },
        { "a", "press-2.local:2000", false },
        { "a", "http://10.0.0.1", false },
    };
    // addMachine writes to the settings file, so the temporary folder has to exist before the
    // loop.
    TempHome home;
    for (const Case &c : cases) {
        // An empty refusal text means the pair is accepted, and addMachine has to come to the same
        // verdict.
        EXPECT_EQ(Options::machineRefusal(c.name, c.address).isEmpty(), c.ok) << c.name << " / " << c.address;
        EXPECT_EQ(Options::addMachine(c.name, c.address), c.ok) << c.name << " / " << c.address;
    }
    // The three accepted rows have different names and give three keys, so a refused row has added
    // none. Another accepted row with a new name raises this number.
    EXPECT_EQ(modMain::ReadSettingSection("Machines").size(), 3);
    EXPECT_EQ("The IP Address must be a host name or an IP address, without a port: the controller is always "
              "reached on its own port, 2000",
        Options::machineRefusal("a", "127.0.0.1:46001"));
}

TEST_F(OptionsTest, AddMachineRefusesABadNameWithAMessageAndWritesNothing)
{
    frmAddMachine add;
    add.txtMachine->setText("[Settings]");
    add.txtIP->setText("10.0.0.9");
    QTest::mouseClick(add.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(modMain::ReadSettingSection("Machines").isEmpty());
    // newMachine stays empty after a refusal, just as the file stays without an entry.
    EXPECT_TRUE(add.newMachine.isEmpty());
}

TEST_F(OptionsTest, PicturePlacementIsKeptUnderThePictureName)
{
    // The contents are no real pictures; the list and the saved placement go by the file names.
    home.write("logo.bmp", "BM");
    home.write("other.jpg", "x");
    {
        frmOptions dialog;
        // An index above 0 means the picture was found and is not the first entry of the list;
        // findText gives -1 when there is no match.
        EXPECT_EQ(dialog.cmbBackground->findText("logo.bmp") > 0, true);
        dialog.cmbBackground->setEditText("logo.bmp");
        dialog.txtImageX->setText("1");
        dialog.txtImageY->setText("2");
        dialog.txtImageWidth->setText("3");
        dialog.txtImageHeight->setText("4");
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    }
    EXPECT_EQ(setting("BackgroundImage"), "logo.bmp");
    EXPECT_EQ(setting("BackgroundImageX"), "1");
    EXPECT_EQ(setting("BackgroundImageHeight"), "4");
    // The placement is saved twice: in the BackgroundImage keys for the current picture, and as
    // X,Y,width,height under the picture's own name, so it can be found again when that picture is
    // chosen later.
    EXPECT_EQ(setting("logo.bmp"), "1,2,3,4");

    frmOptions dialog;
    EXPECT_EQ(dialog.txtImageWidth->text(), "3");
    const int other = dialog.cmbBackground->findText("other.jpg");
    ASSERT_GT(other, 0);
    dialog.cmbBackground->setCurrentIndex(other);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it itself. other.jpg has no saved placement and gets 0,0 with a size of 4 by
    // 4.
    emit dialog.cmbBackground->activated(other);
    EXPECT_EQ(QStringList({ dialog.txtImageX->text(), dialog.txtImageY->text(), dialog.txtImageWidth->text(),
                  dialog.txtImageHeight->text() }),
        (QStringList { "0", "0", "4", "4" }));
}

TEST_F(OptionsTest, BlackIsAColourAndCancelKeepsTheSwatch)
{
    frmOptions dialog;
    const QColor before = dialog.colour(0);
    // No value stands for a cancelled colour dialog. Black is saved as 0, so it must not be
    // mistaken for a cancel.
    prompts.chooseColour(std::nullopt);
    QTest::mouseClick(dialog.picColor[0], Qt::LeftButton);
    EXPECT_EQ(dialog.colour(0), before) << "cancel";
    prompts.chooseColour(QColor(Qt::black));
    QTest::mouseClick(dialog.picColor[0], Qt::LeftButton);
    EXPECT_EQ(dialog.colour(0), QColor(Qt::black));
    prompts.chooseColour(QColor(255, 0, 0));
    QTest::mouseClick(dialog.picColor[1], Qt::LeftButton);
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_EQ(setting("Color0"), "0");
    // Pure red is saved as 255, so red sits in the lowest byte of the number, unlike the usual
    // RRGGBB order.
    EXPECT_EQ(setting("Color1"), "255");
}

TEST_F(OptionsTest, UnitCaptionsFollowTheSavedUnit)
{
    frmOptions dialog;
    EXPECT_EQ(dialog.unitLabels[0]->text(), "Editor Left (in)");
    dialog.txtUnits->setText("mm");
    EXPECT_EQ(dialog.unitLabels[9]->text(), "Reference Length (in)") << "typing alone changes nothing";
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    // Apply saves the unit and then rebuilds the captions, which until then still show the unit
    // that was loaded.
    EXPECT_EQ(dialog.unitLabels[0]->text(), "Editor Left (mm)");
    EXPECT_EQ(dialog.unitLabels[9]->text(), "Reference Length (mm)");
}

TEST_F(OptionsTest, ALongUnitTextNeverWidensTheDialog)
{
    // Asserted, because the width limits below would be met without testing anything if the unit
    // had not been written.
    ASSERT_TRUE(modMain::WriteSetting("Settings", "Units", "mm"));
    // The width with an ordinary unit is measured first and serves as the yardstick, so the test
    // does not depend on the font or style in use.
    const int ordinary = frmOptions().sizeHint().width();
    // The box takes a short unit only; a hand-edited settings file can hold any length.
    const QString unit(300, QLatin1Char('u'));
    ASSERT_TRUE(modMain::WriteSetting("Settings", "Units", unit));
    frmOptions dialog;
    dialog.show();
    // The window's outer size is only meaningful once the window is on screen, hence the wait
    // before frameGeometry is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_LE(dialog.sizeHint().width(), ordinary + 40) << "about as wide as with an ordinary unit";
    EXPECT_LE(dialog.frameGeometry().width(), ordinary + 60);
    EXPECT_TRUE(dialog.unitLabels[0]->text().startsWith("Editor Left (uu"));
    EXPECT_EQ(dialog.unitLabels[0]->toolTip(), Options::unitCaptions().value(0)) << "the whole caption stays readable";
    // The label may be cut but the tooltip may not be cut as short: at least 200 of the 300
    // characters have to be in it.
    EXPECT_TRUE(dialog.unitLabels[0]->toolTip().startsWith("Editor Left (" + QString(200, 'u')));

    dialog.txtUnits->setText("in");
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_EQ(dialog.unitLabels[0]->text(), "Editor Left (in)");
    // A caption that fits needs no tooltip, so the one from the long unit has to be cleared again.
    EXPECT_TRUE(dialog.unitLabels[0]->toolTip().isEmpty());
}

TEST_F(OptionsTest, ValuesWithLineBreaksAreRefusedAndNothingIsWritten)
{
    frmOptions dialog;
    // Written as it is, this value would end after 0.0 and open a second Machines section in the
    // settings file.
    dialog.txtUnitsFormat->setText("0.0\r\n[Machines]");
    dialog.txtGridSpacing->setText("7");
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    // The dialog is never shown here, so it is the result that tells whether OK was accepted.
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted);
    // The grid spacing is valid by itself, but one refused value holds back the whole save.
    EXPECT_EQ(setting("GridSpacing"), "<missing>");
    EXPECT_EQ(prompts.messages().filter("line break").size(), 1);

    // A picture name is also a key: one of the program's own keys is not taken as a picture.
    prompts.clear();
    dialog.txtUnitsFormat->setText("0.00");
    // The placement is saved under the picture's name, so a picture called ComPort would put four
    // numbers where the port belongs.
    dialog.cmbBackground->setEditText("ComPort");
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("ComPort"), "<missing>");
    EXPECT_EQ(prompts.messages().filter("picture file name").size(), 1);
}

TEST_F(OptionsTest, AUnitsFormatThatWritesCommasIsRefusedAndNothingIsWritten)
{
    frmOptions dialog;
    dialog.txtGridSpacing->setText("7");
    // The second pattern has no comma but an unclosed quote, and it is refused with the same
    // message.
    for (const char *pattern : { "#,##0.000", "0.000\"", "0,0" }) {
        prompts.clear();
        dialog.txtUnitsFormat->setText(pattern);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted) << pattern;
        EXPECT_EQ(setting("UnitsFormat"), "<missing>") << pattern;
        EXPECT_EQ(prompts.messages().filter("Units Format must not write").size(), 1) << pattern;
    }
}

TEST_F(OptionsTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    frmOptions dialog;
    // A settings file that cannot be read is never replaced, so every write fails.
    ASSERT_TRUE(QDir().mkpath(InstallFolder::settingsPath()));
    // Shown first, since isVisible could not tell a dialog that stayed open from one that was
    // never opened.
    dialog.show();
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "OK must not close the dialog as if the options were saved";
    EXPECT_EQ(prompts.messages(), QStringList { "The options could not be written to the settings file" });
}

TEST_F(OptionsTest, ImportedPictureIsShownWithItsSizeAndCancelChangesNothing)
{
    home.write("logo.bmp", "BM");
    QStringList sized;
    bool cancel = false;
    // The sizer takes the place of the step that asks for the picture's size. No value means that
    // step was cancelled; otherwise it gives the file name to use, the width and the height. Here
    // it also writes the copy logo(1).bmp, as the dialog then has to list that name.
    frmOptions::setImageSizer([&](QWidget *, const QString &path, QString *) -> std::optional<frmOptions::SizedImage> {
        sized << path;
        if (cancel)
            return std::nullopt;
        home.write("logo(1).bmp", "BM");
        return frmOptions::SizedImage { "logo(1).bmp", 2.5, 1.25 };
    });
    frmOptions dialog;
    dialog.txtImageX->setText("9");

    cancel = true;
    prompts.chooseFile(home.file("logo.bmp"));
    QTest::mouseClick(dialog.cmdImport, Qt::LeftButton);
    EXPECT_EQ(dialog.txtImageX->text(), "9");

    cancel = false;
    prompts.chooseFile(home.file("logo.bmp"));
    QTest::mouseClick(dialog.cmdImport, Qt::LeftButton);
    // The sizer is shared by all dialogs and this one refers to local variables of the test, so it
    // has to be removed before they go out of scope.
    frmOptions::setImageSizer(nullptr);

    EXPECT_EQ(sized, (QStringList { home.file("logo.bmp"), home.file("logo.bmp") }));
    EXPECT_EQ(dialog.cmbBackground->currentText(), "logo(1).bmp");
    EXPECT_GT(dialog.cmbBackground->findText("logo(1).bmp"), 0);
    // The import puts the picture at 0,0, so the 9 typed for X is replaced, while the cancelled
    // import above left it alone.
    EXPECT_EQ(QStringList({ dialog.txtImageX->text(), dialog.txtImageY->text(), dialog.txtImageWidth->text(),
                  dialog.txtImageHeight->text() }),
        (QStringList { "0", "0", "2.5", "1.25" }));
    EXPECT_EQ(setting("BackgroundImage"), "<missing>") << "nothing is saved before OK or Apply";
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown().first().request.filter, Options::imageFilter());
}

// The whole dialog goes into the settings file in one write, so a write that fails half-way
// (here the file-size limit, which root does not escape) leaves the file as it was: no option
// is saved and the operator is told, with the typed values still in the dialog.
TEST_F(OptionsTest, AFailedWriteLeavesTheSettingsFileAsItWasAndSaysSo)
{
    modMain::WriteSetting("Settings", "GridSpacing", "1");
    modMain::WriteSetting("Machines", "press1", "10.0.0.1");
    const QByteArray before = home.read("Torvane.ini");
    frmOptions dialog;
    dialog.txtGridSpacing->setText("7");
    dialog.txtUnits->setText("mm");

    {
        // Room for the first few options, were they written one by one, but not for all of them.
        const FileSizeLimit limit(rlim_t(before.size() + 60));
        ASSERT_TRUE(limit.set());
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    }

    EXPECT_EQ(before, home.read("Torvane.ini"));
    EXPECT_EQ(setting("EditorLeft"), "<missing>") << "not even the first option";
    EXPECT_EQ(prompts.messages(), QStringList { "The options could not be written to the settings file" });
    EXPECT_EQ(dialog.txtGridSpacing->text(), "7");

    prompts.clear();
    // Nothing is typed again: this Apply saves the values left in the dialog. It also saves press1
    // as the current machine, since the only listed machine is the selected one.
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(setting("GridSpacing"), "7");
    EXPECT_EQ(setting("Units"), "mm");
    EXPECT_EQ(setting("Machine"), "press1");
    EXPECT_EQ(setting("IP"), "10.0.0.1");
}

TEST(OptionFields, EveryControlIsDeclaredOnceWithItsKeyAndDefault)
{
    const FieldTable &table = Options::fields();
    QStringList keys, controls;
    for (const Field &f : table.fields()) {
        EXPECT_EQ("Settings", f.section) << f.key.toStdString();
        EXPECT_FALSE(f.control.isEmpty()) << f.key.toStdString();
        // Keys go in as lower case, so two keys that differ only in letter case count as a
        // duplicate. Controls are compared exactly as written.
        keys << f.key.toLower();
        controls << f.control;
    }
    // A set drops duplicates, so equal sizes mean that every entry is different.
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size());
    EXPECT_EQ(controls.size(), QSet<QString>(controls.begin(), controls.end()).size());
    // Defaults are kept as text in the form the dialog shows, so .020 has no leading zero.
    EXPECT_EQ("4", table.at(table.indexOf("EditorHeight")).defaultValue);
    EXPECT_EQ(".020", table.at(table.indexOf("txtReflen")).defaultValue);
    EXPECT_EQ("16776960", table.at(table.indexOf("Color0")).defaultValue);

    // A dialog without a settings file shows the defaults.
    TempHome home;
    ScriptedPrompts prompts;
    frmOptions dialog;
    EXPECT_EQ(dialog.txtEditorWidth->text(), "6");
    EXPECT_EQ(dialog.txtReflen->text(), ".020");
    EXPECT_TRUE(dialog.chkPromptMove->isChecked());
    EXPECT_FALSE(dialog.chkZarnFonts->isChecked());
    EXPECT_EQ(dialog.colour(1), QColor(255, 0, 0));
}
