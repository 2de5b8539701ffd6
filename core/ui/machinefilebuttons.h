#pragma once

#include "core/configkinds.h"

class QPushButton;
class QWidget;

// The buttons of a machine-file editor's window, named and captioned as its kind says, made in
// the order Download, Upload, Open, Save, Cancel (the tab order); the window lays them out and
// connects them. cmdLoad is null for a kind without Open.
struct MachineFileButtons
{
    MachineFileButtons(const MachineFileKind &kind, QWidget *parent);

    QPushButton *cmdDownload;
    QPushButton *cmdUpload;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdSaveAs;
    QPushButton *cmdCancel;
};
