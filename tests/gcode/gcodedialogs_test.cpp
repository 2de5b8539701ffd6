// The arc and VP dialogs, offscreen, driven by key presses and clicks.
#include "gcode/ui/frmeditarc.h"
#include "gcode/ui/frmvp.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "printers.h"

#include <functional>

namespace {

// Runs act once the modal dialog of type T is showing, then lets exec() return.
template <typename T> void whenShown(const std::function<void(T &)> &act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dlg = qobject_cast<T *>(w); dlg && dlg->isVisible()) {
                act(*dlg);
                return;
            }
        }
        ADD_FAILURE() << "no dialog showing";
    });
}

struct VpCase
{
    const char *name;
    std::function<void(frmVP &)> act;
    const char *result;
};

TEST(VpDialog, ValueHandedBack)
{
    const VpCase cases[] = {
        { "Enter at once keeps the value", [](frmVP &d) { QTest::keyClick(d.txtValue, Qt::Key_Return); }, "100" },
        { "typing replaces the selected value",
            [](frmVP &d) {
                QTest::keyClicks(d.txtValue, "55");
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            },
            "55" },
        { "Cancel gives nothing", [](frmVP &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }, "" },
        { "the close box gives nothing", [](frmVP &d) { d.close(); }, "" },
        { "OK with an empty box gives nothing",
            [](frmVP &d) {
                d.txtValue->clear();
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            },
            "" },
        { "Enter while a button has the focus is OK",
            [](frmVP &d) {
                d.cmdCancel->setFocus();
                QTest::keyClick(d.cmdCancel, Qt::Key_Return);
            },
            "100" },
    };
    for (const VpCase &c : cases) {
        whenShown<frmVP>(c.act);
        EXPECT_EQ(frmVP::ask(nullptr, QStringLiteral("100")), QString::fromLatin1(c.result)) << c.name;
    }
}

TEST(EditArcDialog, ApplyRewritesTheLineAndARefusedRadiusResetsTheBox)
{
    TempHome home;
    ScriptedPrompts prompts;
    frmEditArc dlg(prompts);
    dlg.arc.sa = 0;
    dlg.arc.sb = 0;
    dlg.arc.ea = 2;
    dlg.arc.eb = 0;
    dlg.arc.ca = 1;
    dlg.arc.cb = 0;
    dlg.arc.strCmd = QStringLiteral("G03X");
    QStringList lines;
    dlg.setLine = [&](const QString &line) { lines << line; };
    dlg.ShowData();
    dlg.show();
    EXPECT_EQ(dlg.txtRadius->text(), QStringLiteral("1.000"));
    EXPECT_EQ(dlg.labMin->text(), QStringLiteral("Min 1.000"));

    dlg.txtRadius->setText(QStringLiteral("0.5"));
    QTest::mouseClick(dlg.cmdApply, Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The minimum radius is 1.000"));
    EXPECT_EQ(dlg.txtRadius->text(), QStringLiteral("1.000"));
    EXPECT_TRUE(lines.isEmpty());

    dlg.txtRadius->setText(QStringLiteral("-2"));
    QTest::mouseClick(dlg.cmdApply, Qt::LeftButton);
    EXPECT_EQ(lines, QStringList { QStringLiteral("G03X2.000Y0.000I1.000J-1.732\r\n") });

    // OK applies once more and closes, also when the radius is refused.
    dlg.txtRadius->setText(QStringLiteral("0.1"));
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(lines.size(), 1);
}

} // namespace
