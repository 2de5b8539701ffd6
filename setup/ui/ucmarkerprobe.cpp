/*
 * Builds the marker probe panel in one pass: a frame with a drop-down on row 0 and text boxes and
 * a check box on the rows below. Each call gives SetupFrame the control's object name and its
 * field key, the prefix in p plus "g_" and that same name. The class keeps no pointers to the
 * controls; the binder given to the frame is the link to their values.
 */
#include "setup/ui/ucmarkerprobe.h"

#include "setup/ui/setupbinder.h"

#include <QGridLayout>

ucMarkerProbe::ucMarkerProbe(SetupBinder &binder, const SetupChecks::UnitCaptions &, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucMarkerProbe1"));
    const QString p = QStringLiteral("ucMarkerProbe1.");
    auto *page = new QGridLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    SetupFrame probe(binder, this, QStringLiteral("fraMarkerProbe"), QStringLiteral("Marker Probe"));
    probe.list(0, 0, {}, QStringLiteral("cmbMarkerProbe"), p + "g_cmbMarkerProbe",
        { QStringLiteral("Off"), QStringLiteral("Each Job"), QStringLiteral("Each Line") });
    probe.text(1, 0, QStringLiteral("Output #"), QStringLiteral("txtMarkerOutput"), p + "g_txtMarkerOutput");
    probe.text(2, 0, QStringLiteral("Input #"), QStringLiteral("txtMarkerInput"), p + "g_txtMarkerInput");
    probe.check(3, 0, QStringLiteral("Input High"), QStringLiteral("chkMarkerInputHigh"), p + "g_chkMarkerInputHigh");
    probe.text(4, 0, QStringLiteral("Height"), QStringLiteral("txtMarkerHeight"), p + "g_txtMarkerHeight");
    probe.text(5, 0, QStringLiteral("Max Travel"), QStringLiteral("txtMarkerMaxTravel"), p + "g_txtMarkerMaxTravel");
    probe.text(6, 0, QStringLiteral("Speed"), QStringLiteral("txtMarkerSpeed"), p + "g_txtMarkerSpeed");
    page->addWidget(probe.widget(), 0, 0);
    // The empty row 1 and column 1 take the spare space, so the frame stays in the top left
    // corner.
    page->setRowStretch(1, 1);
    page->setColumnStretch(1, 1);
}
