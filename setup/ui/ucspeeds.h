#pragma once

#include <QWidget>

class SetupBinder;
namespace SetupChecks {
struct UnitCaptions;
}

// The X/Y, Z, Feed, R, S and T speeds of the "Speeds" frame: fields "ucSpeeds1.g_...".
class ucSpeeds : public QWidget
{
    Q_OBJECT
public:
    ucSpeeds(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent = nullptr);
};
