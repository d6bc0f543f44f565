// The window at the keyboard: Tab goes through the controls as they are laid
// out, Enter presses the button that has the focus, and a list that gets
// the focus shows where it is.
#pragma once

class QWidget;

namespace tallyquill {

struct Form1Controls;

void SetUpKeyboard(QWidget& window, const Form1Controls& controls);

}  // namespace tallyquill
