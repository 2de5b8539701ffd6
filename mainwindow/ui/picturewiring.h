#pragma once

class frmMain;

// The background picture's windows: the contrast window, shown while View > Background Image
// is on, and the picture sizer that the options dialog's Import button opens.
void connectPictureWindows(frmMain &main);
