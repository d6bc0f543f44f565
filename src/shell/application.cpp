#include "shell/application.h"

namespace tallyquill {

QString ApplicationTitle(const QString& productName) {
    constexpr qsizetype kLongest = 40;
    QString title = productName;
    while (title.size() > kLongest) {
        const qsizetype lastBlank = title.lastIndexOf(QLatin1Char(' '));
        title.truncate(lastBlank >= 0 ? lastBlank : kLongest);
    }
    return title;
}

}  // namespace tallyquill
