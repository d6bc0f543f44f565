/*
 * Adds one checkable action per RememberedCheck to the given menu, starts each from its stored
 * state and writes it back to the settings every time it toggles. Each action is kept paired with
 * its entry, so later calls can find it by settings key, lock only the items bound to an option,
 * or copy checked states into CountOptions through each entry's accessor.
 */
#include "shell/remembered_checks.h"

#include <QAction>
#include <QMenu>

#include "platform/desktop.h"

namespace tallyquill {
namespace {

const QString kChecked = QStringLiteral("1");
const QString kUnchecked = QStringLiteral("0");

}  // namespace

RememberedChecks::RememberedChecks(SettingsStore& settings, QMenu& menu,
                                   std::span<const RememberedCheck> checks) {
    for (const RememberedCheck& check : checks) {
        QAction* action = menu.addAction(QString::fromUtf8(check.caption));
        const QString key = QLatin1String(check.settingsKey);
        // The action's object name is its settings key.
        action->setObjectName(key);
        action->setCheckable(true);
        // Any stored value other than "1" reads as unchecked; without a stored value the default
        // decides.
        action->setChecked(settings.Read(key, check.checkedByDefault ? kChecked : kUnchecked) == kChecked);
        // The action is the connection's context, so the write stops when the action is destroyed;
        // the settings store is captured by reference and must outlive the actions.
        QObject::connect(action, &QAction::toggled, action, [&settings, key](bool checked) {
            settings.Write(key, checked ? kChecked : kUnchecked);
        });
        items_.push_back({check, action});
    }
}

void RememberedChecks::ApplyTo(CountOptions& options) const {
    for (const Item& item : items_) {
        // Writes through the entry's accessor into the field it returns; entries without one are
        // skipped.
        if (item.check.option != nullptr) item.check.option(options) = item.action->isChecked();
    }
}

bool RememberedChecks::IsChecked(const QString& settingsKey) const {
    const QAction* action = Action(settingsKey);
    return action != nullptr && action->isChecked();
}

QAction* RememberedChecks::Action(const QString& settingsKey) const {
    for (const Item& item : items_) {
        // A linear search; if two entries shared a key, the first one would be found.
        if (QLatin1String(item.check.settingsKey) == settingsKey) return item.action;
    }
    return nullptr;
}

void RememberedChecks::SetEnabled(bool enabled) const {
    for (const Item& item : items_) item.action->setEnabled(enabled);
}

void RememberedChecks::SetOptionItemsEnabled(bool enabled) const {
    for (const Item& item : items_) {
        if (item.check.option != nullptr) item.action->setEnabled(enabled);
    }
}

}  // namespace tallyquill
