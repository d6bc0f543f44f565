// Who the program is: its name, its title in messages, where its maker lives.
#pragma once

#include <QString>

namespace tallyquill {

inline constexpr char kProductName[] = "Tallyquill";
inline constexpr char kHomePage[] = "https://www.dravoniq.com/tallyquill/";

// The product name shortened word by word, from its end, to at most 40
// characters: the title of every message that names none of its own.
QString ApplicationTitle(const QString& productName);

}  // namespace tallyquill
