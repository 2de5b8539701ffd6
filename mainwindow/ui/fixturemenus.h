#pragma once

class frmMain;

// Connects Fixture > Modify and Pallet > Modify to their editors.
void connectFixtureMenus(frmMain &main);
