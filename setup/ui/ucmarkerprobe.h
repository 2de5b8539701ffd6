/*
 * Declares a settings panel built whole by its constructor; binder and units are taken by
 * reference, so forward declarations are enough here.
 */
#pragma once

#include <QWidget>

class SetupBinder;
namespace SetupChecks {
struct UnitCaptions;
}

// The marker probe: fields "ucMarkerProbe1.g_...".
class ucMarkerProbe : public QWidget
{
    Q_OBJECT
public:
    ucMarkerProbe(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent = nullptr);
};
