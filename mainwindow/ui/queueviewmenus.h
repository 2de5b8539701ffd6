#pragma once

class frmMain;

// Connects Queue > View to the queue view window.
void connectQueueViewMenus(frmMain &main);
