/*
 * Builds the page of command texts, function key lists and guard settings, all in the constructor.
 * A table drives the command rows and a lambda makes the two key lists; both derive the field's
 * key from the control's name. After that the binder carries the values and the page holds no
 * state.
 */
#include "setup/ui/uccommands.h"

#include "core/ui/functionmenu.h"
#include "setup/ui/setupbinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

ucCommands::ucCommands(SetupBinder &binder, const SetupChecks::UnitCaptions &, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucCommands1"));
    const QString p = QStringLiteral("ucCommands1.");
    auto *page = new QGridLayout(this);
    page->setContentsMargins(0, 0, 0, 0);

    SetupFrame commands(binder, this, QStringLiteral("Frame2"), QStringLiteral("Commands"));
    // An entry's place sets its row on the page and its binding order, while its field follows
    // from the control's name: "txtCommand(3)" gives the key "ucCommands1.g_txtCommand(3)".
    // Renaming a control here would cut it off from its field.
    const struct
    {
        const char *caption;
        const char *control;
    } rows[] = { { "Start Job", "txtCommand(0)" }, { "End Job", "txtCommand(1)" },
        { "Before Tool Up", "txtCommand(2)" }, { "After Tool Up", "txtCommand(3)" },
        { "Before Tool Down", "txtCommand(4)" }, { "After Tool Down", "txtCommand(5)" }, { "Abort Job", "txtAbortJob" },
        { "F1 Press", "txtFun1" }, { "F1 Release", "txtFun1Release" }, { "F2 Press", "txtFun2" },
        { "F2 Release", "txtFun2Release" }, { "Start Clone Pos", "txtArrayStart" }, { "End Clone Pos", "txtArrayEnd" },
        { "Before Home", "txtBeforeHome" } };
    int r = 0;
    for (const auto &row : rows) {
        const QString control = QString::fromLatin1(row.control);
        QLineEdit *box = commands.text(r++, 0, QString::fromLatin1(row.caption), control, p + "g_" + control);
        box->setMinimumWidth(360);
    }

    SetupFrame keys(binder, this, QStringLiteral("fraKeys"), QStringLiteral("Function Keys"));
    const auto functionList = [&](int row, const QString &label, const QString &name) {
        auto *list = new QComboBox(keys.widget());
        list->setObjectName(name);
        // Filled before it is bound, because a combo box can only select an entry it already
        // holds.
        modMain::FillFunctionMenu(list);
        keys.label(row, 0, label);
        keys.grid()->addWidget(list, row, 1);
        binder.bind(list, p + "g_" + name);
    };
    functionList(0, QStringLiteral("F1"), QStringLiteral("cmbFun1"));
    functionList(1, QStringLiteral("F2"), QStringLiteral("cmbFun2"));

    SetupFrame guard(binder, this, QStringLiteral("fraGuard"), QStringLiteral("Guard"));
    guard.text(0, 0, QStringLiteral("Input"), QStringLiteral("txtGuardInput"), p + "g_txtGuardInput");
    guard.check(1, 0, QStringLiteral("Input High"), QStringLiteral("chkGuardHigh"), p + "g_chkGuardHigh");
    guard.text(2, 0, QStringLiteral("Pause"), QStringLiteral("txtPause"), p + "g_txtPause");
    guard.text(3, 0, QStringLiteral("Resume"), QStringLiteral("txtResume"), p + "g_txtResume");

    // Commands spans rows 0 to 2. Row 2 is empty on the right and takes the spare height, so the
    // two small frames stay at the top.
    page->addWidget(commands.widget(), 0, 0, 3, 1);
    page->addWidget(keys.widget(), 0, 1);
    page->addWidget(guard.widget(), 1, 1);
    page->setRowStretch(2, 1);
}
