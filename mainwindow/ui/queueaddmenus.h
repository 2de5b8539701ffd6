#pragma once

class frmMain;

// Connects Queue > Add Job(s) to the queue add window.
void connectQueueAddMenus(frmMain &main);
