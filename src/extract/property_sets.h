// The summary information property sets of a compound file ([MS-OLEPS]):
// the statistics PowerPoint saves with a binary presentation.
#pragma once

#include <optional>
#include <string_view>

#include "extract/field_dates.h"
#include "extract/presentation_content.h"

namespace tallyquill {

// The word count and the application's name of the "\005SummaryInformation"
// stream and the slide, notes and hidden slide counts of the
// "\005DocumentSummaryInformation" stream;
// each stream may be empty (absent). A figure that cannot be read is left
// out; reading never fails.
StoredStatistics ReadSummaryStatistics(std::string_view summaryInformation, std::string_view documentSummary);

// When the file was last saved, as the "\005SummaryInformation" stream says;
// nothing when it does not.
std::optional<CalendarTime> ReadLastSaveTime(std::string_view summaryInformation);

// The application that last saved a compound file, as its document summary
// names it.
struct SavingApplication {
    int majorVersion = 0;  // 8 for PowerPoint 97 and PowerPoint 98 for the Macintosh, 12 for 2007 ...
    bool macintosh = false;
};

// The saving application of the "\005DocumentSummaryInformation" stream;
// none when the stream does not name its version.
std::optional<SavingApplication> ReadSavingApplication(std::string_view documentSummary);

}  // namespace tallyquill
