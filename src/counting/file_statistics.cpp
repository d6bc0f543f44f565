/*
 * Measures a presentation's text slide by slide and part by part, then sums those figures over the
 * counted slides. MeasureContent builds one SlideFigures per slide, measuring only the parts the
 * scopes include. Part, All and HiddenSlides read the result afterwards.
 */
#include "counting/file_statistics.h"

namespace tallyquill {
namespace {

Totals Measure(std::u16string_view text, const WordRules& rules) {
    Totals totals;
    // Empty text leaves every figure zero without building a table.
    if (text.empty()) return totals;
    FrequencyTable table;
    CountText(text, rules, totals, table);
    // Words are the table's occurrences, so each repeat of a word counts again.
    totals.words = table.Occurrences();
    return totals;
}

}  // namespace

Totals FileStatistics::Part(TextPart part) const {
    Totals sum;
    for (const SlideFigures& slide : slides) {
        // A slide left out (counted false) adds nothing here, though HiddenSlides still counts it
        // when it is hidden.
        if (slide.counted) sum += slide.Part(part);
    }
    return sum;
}

Totals FileStatistics::All() const {
    Totals sum;
    for (std::size_t part = 0; part < kTextPartCount; ++part) sum += Part(static_cast<TextPart>(part));
    return sum;
}

std::int64_t FileStatistics::HiddenSlides() const {
    std::int64_t hidden = 0;
    for (const SlideFigures& slide : slides) hidden += slide.hidden ? 1 : 0;
    return hidden;
}

FileStatistics MeasureContent(const PresentationContent& content, const ReadScopes& scopes,
                              const WordRules& rules) {
    FileStatistics statistics;
    statistics.stored = content.stored;
    statistics.powerPointWords = rules.powerPointWords;
    statistics.slides.reserve(content.slides.size());
    for (const SlideContent& slide : content.slides) {
        SlideFigures& figures = statistics.slides.emplace_back();
        figures.hidden = slide.hidden;
        figures.counted = IsCounted(slide, scopes);
        for (std::size_t part = 0; part < kTextPartCount; ++part) {
            // Parts outside the scopes stay at zero.
            if (scopes.Includes(static_cast<TextPart>(part)))
                figures.parts[part] = Measure(slide.parts[part], rules);
        }
    }
    return statistics;
}

}  // namespace tallyquill
