// Graphic > Check Measurements as the operator reaches it: the real picker and the check
// window, against the simulator.
#include "transfertest.h"

#include "core/ui/frmuploadfiles.h"
#include "mainwindow/ui/frmmain.h"
#include "production/ui/frmcheckmeasurements.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Triggers the menu action on a real main window and follows it from the file listing through the
// picker and the fetched files to the check window. The picker is modal and holds up trigger(), so
// a timer started beforehand has to operate it from inside its event loop. The simulator's files
// must likewise be in place before the trigger.
class CheckMeasurementsMenu : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        main = std::make_unique<frmMain>(false);
        main->load();
        QByteArray setup;
        for (int i = 1; i <= 606; ++i)
            setup += (i == 373 ? QByteArray("0.010") : QByteArray("0")) + "\r\n";
        sim.putFile(sim.setupName(), setup);
    }
    void TearDown() override { main.reset(); }

    // Picks names in the next picker as soon as it is shown modally; notes whether it offered
    // its display options.
    void pickWhenShown(const QStringList &names)
    {
        // Owned by the main window, so the timer goes with it even if no picker ever appears.
        auto *timer = new QTimer(main.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, names] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *picker = qobject_cast<frmUploadFiles *>(w);
                if (!picker || !picker->isVisible())
                    continue;
                // Stopped before the click, so it cannot fire again while the click is handled.
                timer->stop();
                timer->deleteLater();
                // Has to be read before the click, because a closed picker's controls no longer
                // count as visible.
                viewerOptionsShown = picker->optEditor->isVisible();
                for (int i = 0; i < picker->List1->count(); ++i) {
                    offered << picker->List1->item(i)->text();
                    // Sets each item either way, so a preselected entry not in names is cleared.
                    picker->List1->item(i)->setSelected(names.contains(picker->List1->item(i)->text()));
                }
                QTest::mouseClick(picker->cmdUpload, Qt::LeftButton);
                return;
            }
        });
        timer->start();
    }

    // Returns a visible check window or null; a hidden one does not count as open.
    frmCheckMeasurements *checkWindow() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<frmCheckMeasurements *>(w); c && c->isVisible())
                return c;
        return nullptr;
    }

    std::unique_ptr<frmMain> main;
    QStringList offered;
    // Starts as true, so the test's false can only come from a picker that was really seen.
    bool viewerOptionsShown = true;
};

TEST_F(CheckMeasurementsMenu, FetchesThePickedJobsFilesAndShowsTheirCheck)
{
    sim.putFile("PART.JOB", "G77X1\r\n");
    sim.putFile("PART.PT", "1,2,3\r\n");
    sim.putFile("PART.PT2", "\"RUN1\",\"d\",1.5,2,3\r\n");
    // This job has no .PT or .PT2 file beside it and must not be offered.
    sim.putFile("OTHER.JOB", "G01X1\r\n");
    pickWhenShown({ "PART.JOB" });
    main->mnuGraphicCheckMeasurements->trigger();
    EXPECT_EQ(QStringList { "PART.JOB" }, offered);
    EXPECT_FALSE(viewerOptionsShown);
    EXPECT_EQ((QStringList { "ZX9100FILES *.*", "ZX9100FILE PART.JOB", "ZX9100FILE PART.pt", "ZX9100FILE PART.pt2",
                  "ZX9100UPLOAD" }),
        commands());
    frmCheckMeasurements *check = checkWindow();
    ASSERT_NE(nullptr, check);
    EXPECT_EQ("Check Measurements - PART.JOB", check->windowTitle());
    EXPECT_EQ("Tolerance: 0.010", check->labTolerance->text());
    ASSERT_EQ(1, check->lstHistory->count());
    // The run's 1.5 stands against 1 in PART.PT; 0.5 is far beyond the tolerance of 0.010.
    EXPECT_EQ("RUN1  FAILED", check->lstHistory->item(0)->text());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_FALSE(main->waitWindow().isVisible());
    EXPECT_FALSE(check->isModal()) << "the main window goes on";
}

TEST_F(CheckMeasurementsMenu, WithoutMeasuredJobsSaysSoAndOpensNothing)
{
    // The job and its .PT exist but no .PT2, so there is nothing measured to offer. No timer is
    // set, as no picker may open.
    sim.putFile("PART.JOB", "G77X1\r\n");
    sim.putFile("PART.PT", "1,2,3\r\n");
    main->mnuGraphicCheckMeasurements->trigger();
    EXPECT_EQ(QStringList { "No measurement files found!" }, prompts.messages());
    EXPECT_EQ(QStringList { "ZX9100FILES *.*" }, commands());
    EXPECT_EQ(nullptr, checkWindow());
}

} // namespace
