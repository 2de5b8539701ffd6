#pragma once

#include <QWidget>

class SetupBinder;

// The edge finder: its general settings and sixteen find programs P0 to P15, each a find type
// and up to seven values whose labels follow the type. Its controls carry the fields
// "ucEdgeFinder1.g_...".
class ucEdgeFinder : public QWidget
{
    Q_OBJECT
public:
    explicit ucEdgeFinder(SetupBinder &binder, QWidget *parent = nullptr);

    // Row i after its find type changed: hole and boss take a minimum and a maximum, the
    // corners two X and two Y values, their "Pos" switches and a distance.
    void findChanged(int program);
};
