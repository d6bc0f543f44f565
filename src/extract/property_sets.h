// The summary information property sets of a compound file ([MS-OLEPS]):
// the statistics PowerPoint saves with a binary presentation.
#pragma once

#include <optional>
#include <string_view>

#include "extract/presentation_content.h"

namespace tallyquill {

// The word count and the application's name of the "\005SummaryInformation"
// stream and the slide, notes and hidden slide counts of the
// "\005DocumentSummaryInformation" stream;
// each stream may be empty (absent). A figure that cannot be read is left
// out; reading never fails.
StoredStatistics ReadSummaryStatistics(std::string_view summaryInformation, std::string_view documentSummary);

// The major version of the application that last saved the file (8 for
// PowerPoint 97, 12 for 2007 ...), from the "\005DocumentSummaryInformation"
// stream; none when the stream does not name it.
std::optional<int> ReadSavingApplicationVersion(std::string_view documentSummary);

}  // namespace tallyquill
