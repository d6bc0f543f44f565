/*
 * Each method shows a box through the shared MessageBoxes, titled with the current title_,
 * differing only in icon and buttons.
 */
#include "shell/window_messages.h"

namespace tallyquill {

void WindowMessages::Tell(const QString& text) const {
    boxes_.Show(text, title_, MessageBoxes::Icon::None, MessageBoxes::Buttons::Ok);
}

void WindowMessages::Warn(const QString& text) const {
    boxes_.Show(text, title_, MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
}

bool WindowMessages::Confirm(const QString& question) const {
    // Any answer other than Yes reads as false.
    return boxes_.Show(question, title_, MessageBoxes::Icon::None, MessageBoxes::Buttons::YesNo) ==
           MessageBoxes::Answer::Yes;
}

}  // namespace tallyquill
