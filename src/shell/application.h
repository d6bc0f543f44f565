// Who the program is: its name, its title in messages, where its maker lives.
#pragma once

#include <QString>

#include "platform/desktop.h"

namespace tallyquill {

inline constexpr char kProductName[] = "Tallyquill";
inline constexpr char kHomePage[] = "https://www.dravoniq.com/tallyquill/";

// The product name shortened word by word, from its end, to at most 40
// characters: the title of every message that names none of its own.
QString ApplicationTitle(const QString& productName);

// Opens the maker's home page when the draw from `random` is 7, one start in
// a hundred; throws Error when the desktop cannot open it.
void VisitHomePageOnceInAHundred(RandomSource& random, UrlOpener& urls);

}  // namespace tallyquill
