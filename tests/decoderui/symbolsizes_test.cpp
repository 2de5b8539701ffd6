// Every symbol size of the Data Matrix editor, drawn, copied and read back at its own size by
// the decode window (pasted into it) and by dmtxread, the reader of Debian's dmtx-utils.
#include "core/files.h"
#include "core/tempfolder.h"
#include "decoder/ui/frmdecode.h"
#include "support/dmshell.h"
#include "support/fakeclock.h"
#include "support/temphome.h"
#include "support/testpaths.h"
#include "symbols/datamatrixfile.h"
#include "symbols/ui/frmdm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The installed program; runs, when given, counts its runs.
ProgramRunner installed(const char *name, int *runs = nullptr)
{
    const QString program = TestPaths::install(name);
    return [program, runs](const QString &, const QStringList &arguments) {
        if (runs)
            ++*runs;
        return modMain::RunAndWait(program, arguments, true);
    };
}

QByteArray dmtxread(const QString &image)
{
    QProcess p;
    p.start(QStringLiteral("dmtxread"), { QStringLiteral("-N1"), image });
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The windows' shell with scripted prompts, in a folder of its own.
class SymbolSizes : public ::testing::Test
{
protected:
    SymbolSizes() { Temp::ensure(); }

    TempHome home;
    ScriptedPrompts prompts;
    FakeClock clock;
    ControllerLink link;
    DmShell shell { link, prompts, clock };
};

} // namespace

TEST_F(SymbolSizes, EverySizeIsReadBackAtItsOwnSizeByTheDecodeWindowAndDmtxread)
{
    if (QStandardPaths::findExecutable("dmtxread").isEmpty())
        GTEST_SKIP() << "dmtxread (dmtx-utils) is not installed";

    frmDM editor(shell, installed("/Gemlar"));
    editor.Form_Load(QString());
    editor.show();
    int decodes = 0;
    frmDecode decode(shell, installed("/Orlidex", &decodes), ScannerCapture());
    decode.show();
    editor.setInputText("12345"); // five digits fit the smallest size, 10x10
    const QStringList sizes = DataMatrixFile::sizeList();
    ASSERT_EQ("Automatic", sizes.first());

    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.cmbDensity->setFocus();
    ASSERT_EQ(editor.cmbDensity, QApplication::focusWidget());
    for (int i = 1; i < sizes.size(); ++i) {
        const QString size = sizes.at(i);
        // The next size, as the operator picks it: the symbol is made at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(size, editor.cmbDensity->currentText());
        ASSERT_EQ(
            QString::number(editor.moduleRows().size()) + "x" + QString::number(editor.moduleRows().last().size()),
            size);
        // A button's key presses it as a click does, the release following a moment later.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->image().isNull(); }));
        const QImage copied = QGuiApplication::clipboard()->image();
        ASSERT_FALSE(copied.isNull()) << size.toStdString();
        const QString png = home.file(size + ".png");
        ASSERT_TRUE(copied.save(png));
        EXPECT_EQ("12345", dmtxread(png)) << size.toStdString();

        decode.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&decode));
        const int before = decodes;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return decodes > before; })) << size.toStdString();
        EXPECT_EQ("DATA1=12345", decode.txtDM->toPlainText()) << size.toStdString();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.cmbDensity->setFocus();
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

// The Load dialog offers every picture the program reads, PNG among them, and a PNG chosen
// there is decoded.
TEST_F(SymbolSizes, LoadOffersThePictureKindsAndDecodesAPng)
{
    frmDecode decode(shell, installed("/Orlidex"), ScannerCapture());
    decode.show();
    decode.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&decode));
    prompts.chooseFile(TestPaths::data("/dm/size-10x10.png"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.shown().isEmpty(); }));
    ASSERT_EQ(1, prompts.shown().size());
    EXPECT_EQ("Image Files|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.ico|All Files|*.*", prompts.shown().first().request.filter);
    EXPECT_TRUE(decode.txtDM->toPlainText().startsWith("DATA1=")) << decode.txtDM->toPlainText().toStdString();
}
