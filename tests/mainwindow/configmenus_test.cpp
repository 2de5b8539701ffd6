// The configuration editors' menu items and their registration for the text-job editor.
#include "core/kindspec.h"
#include "core/ui/editorregistry.h"
#include "core/ui/namedfilewindow.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainwiring.h"
#include "process/fillfile.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/targetfile.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmpressure.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ConfigMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMain>(false);
        connectMainWindow(*main);
        connectMainWindow(*main);
        main->load();
        main->show();
    }
    template <typename W> QList<W *> windows() const
    {
        QList<W *> out;
        for (QMdiSubWindow *sub : main->mdiArea->subWindowList()) {
            if (auto *w = qobject_cast<W *>(sub->widget()))
                out << w;
        }
        return out;
    }

    TempHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> main;
};

TEST_F(ConfigMenus, ItemsAreEnabledAndShowOneDefaultWindowEach)
{
    for (QAction *item : { main->mnuPressureModify, main->mnuFillEditPumps, main->mnuCapModify, main->mnuScaleModify })
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    main->mnuPressureModify->trigger();
    main->mnuPressureModify->trigger();
    EXPECT_EQ(1, windows<frmPressure>().size()) << "a second click brings the open window forward";
    main->mnuFillEditPumps->trigger();
    ASSERT_EQ(1, windows<frmPumps>().size());

    windows<frmPressure>().first()->cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows<frmPressure>().isEmpty()) << "Exit closes the window and its frame";
    main->mnuPressureModify->trigger();
    EXPECT_EQ(1, windows<frmPressure>().size()) << "and the menu makes it anew";
}

TEST_F(ConfigMenus, TheTextJobEditorOpensAProfileInAWindowOfItsOwn)
{
    home.write("Job.PRE", "30\r\n\r\n\r\n\r\n\r\n\r\n0,5\r\n30,5\r\n");
    for (FileKind kind : { FileKind::Pressure, FileKind::Cap, FileKind::Scale })
        EXPECT_TRUE(main->editors().has(kind));
    main->mnuPressureModify->trigger();
    QWidget *opened = main->editors().open(*main, FileKind::Pressure, QStringLiteral("job.pre"));
    auto *window = qobject_cast<frmPressure *>(opened);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(2, windows<frmPressure>().size());
    EXPECT_EQ("Job.PRE", window->cmbFile->currentText());
    EXPECT_EQ("30", window->profile().maxTime);
}

// A kind declared as data reaches its editor through the registry, from its declaration alone.
struct DeclaredKind
{
    const char *name;
    const KindSpec &(*spec)();
};

void PrintTo(const DeclaredKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class DeclaredKinds : public ConfigMenus, public ::testing::WithParamInterface<DeclaredKind>
{
};

TEST_P(DeclaredKinds, OpenAFileOfTheirKindInAWindowOfItsOwn)
{
    const KindSpec &spec = GetParam().spec();
    const QString name = QStringLiteral("JOB.") + spec.info().extension.toUpper();
    const Result<QByteArray> bytes = spec.write(spec.defaults());
    ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
    home.write(name, *bytes);
    ASSERT_TRUE(main->editors().has(spec.kind));

    auto *window = qobject_cast<NamedFileWindow *>(main->editors().open(*main, spec.kind, name.toLower()));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(name, window->cmbFile->currentText()) << "opened on the file, found without regard to case";
    EXPECT_FALSE(window->document().changed());
    auto *fresh = qobject_cast<NamedFileWindow *>(main->editors().open(*main, spec.kind, QStringLiteral("<NEW>")));
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(QStringLiteral("<NEW>"), fresh->cmbFile->currentText());
    EXPECT_EQ(2, main->mdiArea->subWindowList().size()) << "each in a window of its own";
}

INSTANTIATE_TEST_SUITE_P(Process, DeclaredKinds,
    ::testing::Values(DeclaredKind { "Fill", &FillFile::kind }, DeclaredKind { "Target", &TargetFile::kind },
        DeclaredKind { "Fixture", &FixtureFile::kind }, DeclaredKind { "Pallet", &PalletFile::kind }),
    [](const ::testing::TestParamInfo<DeclaredKind> &info) { return std::string(info.param.name); });

} // namespace
