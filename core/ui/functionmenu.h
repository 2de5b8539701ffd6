#pragma once

class QComboBox;

namespace modMain {

// Fills list with the controller's function menu (index = function number) and selects
// "Function Menu".
void FillFunctionMenu(QComboBox *list);

} // namespace modMain
