// The messages the window shows in its own name, titled with the application
// title that start-up sets.
#pragma once

#include <QString>

#include "platform/desktop.h"

namespace tallyquill {

class WindowMessages {
public:
    explicit WindowMessages(MessageBoxes& boxes) : boxes_(boxes) {}

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // A message with an OK button and no icon.
    void Tell(const QString& text) const;
    // A message with an OK button and the exclamation icon.
    void Warn(const QString& text) const;
    // A question with Yes and No buttons and no icon; true for Yes.
    bool Confirm(const QString& question) const;

private:
    MessageBoxes& boxes_;
    QString title_;
};

}  // namespace tallyquill
