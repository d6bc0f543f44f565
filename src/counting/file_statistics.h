// The figures of one file, per slide and per part: what translators quote
// from, with the statistics the file stores beside them.
#pragma once

#include <array>
#include <vector>

#include "counting/word_counting.h"
#include "extract/presentation_content.h"

namespace tallyquill {

struct SlideFigures {
    std::array<Totals, kTextPartCount> parts;  // words, characters and lines of each part
    bool hidden = false;
    bool counted = true;  // false for a hidden slide left out

    const Totals& Part(TextPart part) const { return parts[static_cast<std::size_t>(part)]; }
};

struct FileStatistics {
    std::vector<SlideFigures> slides;
    StoredStatistics stored;
    // The PowerPoint whose rule counted the words, when one did.
    PowerPointWords powerPointWords = PowerPointWords::No;

    // The figures of `part` over the counted slides.
    Totals Part(TextPart part) const;
    // All parts of the counted slides together.
    Totals All() const;
    std::int64_t HiddenSlides() const;
};

// Measures every slide's parts as the counting does (without the joining
// space that follows a presentation's text).
FileStatistics MeasureContent(const PresentationContent& content, const ReadScopes& scopes,
                              const WordRules& rules);

}  // namespace tallyquill
