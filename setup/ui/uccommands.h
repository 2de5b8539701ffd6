#pragma once

#include <QWidget>

class SetupBinder;
namespace SetupChecks {
struct UnitCaptions;
}

// The commands, function keys F1 and F2 and the guard input: fields "ucCommands1.g_...".
class ucCommands : public QWidget
{
    Q_OBJECT
public:
    ucCommands(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent = nullptr);
};
