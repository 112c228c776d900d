#pragma once

class QWidget;

namespace velkrin {

// Return and the keypad's Enter press the focused push button or tool
// button of window, as on Windows, where Enter on a focused button clicks
// it (Qt presses one only with Space, or with Enter inside a dialog). The
// keys do what they did everywhere else: in an edit field or a drop-down
// list they reach that control as before. A key held down presses once.
// For the buttons window holds when this is called.
void LetEnterPressButtons(QWidget *window);

} // namespace velkrin
