// Check items of the Count menu that the program remembers between runs,
// each in the settings under its own key ("1" checked, "0" not).
#pragma once

#include <QString>

#include <span>
#include <vector>

#include "counting/counting_run.h"

class QAction;
class QMenu;

namespace tallyquill {

class SettingsStore;

struct RememberedCheck {
    const char* caption;      // with its mnemonic
    const char* settingsKey;  // where its state is kept
    // The count option it sets; none for an item the window reads itself.
    bool& (*option)(CountOptions&) = nullptr;
    bool checkedByDefault = false;
};

class RememberedChecks {
public:
    // Adds one check item to `menu` for each entry, checked as remembered.
    RememberedChecks(SettingsStore& settings, QMenu& menu, std::span<const RememberedCheck> checks);

    // Sets the count option of every item bound to one.
    void ApplyTo(CountOptions& options) const;
    bool IsChecked(const QString& settingsKey) const;
    // The item kept under `settingsKey`, or null.
    QAction* Action(const QString& settingsKey) const;
    // Items are locked while a run counts with them.
    void SetEnabled(bool enabled) const;
    // The items bound to a count option only.
    void SetOptionItemsEnabled(bool enabled) const;

private:
    struct Item {
        RememberedCheck check;
        QAction* action;
    };
    std::vector<Item> items_;
};

}  // namespace tallyquill
