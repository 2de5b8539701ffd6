#pragma once

#include <QWidget>

class SetupBinder;
namespace SetupChecks {
struct UnitCaptions;
}

// The low-level machine values of the last tab: resolutions, bed, homing, jog and home speeds,
// speed calibration, analog output and pendant. Its controls carry the fields "ucAdvanced1.g_...".
class ucAdvanced : public QWidget
{
    Q_OBJECT
public:
    ucAdvanced(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent = nullptr);
};
