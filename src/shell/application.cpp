/*
 * Derives message titles from the product name and draws whether to open the home page.
 */
#include "shell/application.h"

#include <QUrl>

#include "error.h"

namespace tallyquill {

QString ApplicationTitle(const QString& productName) {
    constexpr qsizetype kLongest = 40;
    QString title = productName;
    // Cuts at the last blank until 40 or fewer characters remain; a name with no blank is cut to
    // exactly 40.
    while (title.size() > kLongest) {
        const qsizetype lastBlank = title.lastIndexOf(QLatin1Char(' '));
        title.truncate(lastBlank >= 0 ? lastBlank : kLongest);
    }
    return title;
}

void VisitHomePageOnceInAHundred(RandomSource& random, UrlOpener& urls) {
    constexpr int kVisitDraw = 7;
    // Only a draw of exactly 7 opens the page.
    if (random.OneToHundred() != kVisitDraw) return;
    if (!urls.OpenUrl(QUrl(QLatin1String(kHomePage)))) {
        throw Error("The home page could not be opened in the web browser.");
    }
}

}  // namespace tallyquill
