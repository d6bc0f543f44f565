/*
 * Decides which slides and which parts of them are counted, flattens those parts into one text,
 * and caps the total text read across slides.
 */
#include "extract/presentation_content.h"

#include "extract/limits.h"
#include "extract/reader_errors.h"
#include "text/join.h"

namespace tallyquill {

bool ReadScopes::Includes(TextPart part) const {
    switch (part) {
        case TextPart::Slide:
            return true;
        case TextPart::Nested:
            return nested;
        case TextPart::Notes:
            return notes;
        case TextPart::Comments:
            return comments;
    }
    // Reached only for a value outside the enum's four parts.
    return false;
}

void TextBudget::Spend(const SlideContent& slide) {
    for (const std::u16string& part : slide.parts) {
        // Compares against the room left rather than adding first, so the sum cannot overflow:
        // were the limit 100 with 90 used, an 11-unit part throws.
        if (part.size() > limits::kMaxPresentationText - used_) ThrowTooLarge(TooLarge::Text);
        used_ += part.size();
    }
}

bool IsCounted(const SlideContent& slide, const ReadScopes& scopes) {
    return !(slide.hidden && scopes.skipHidden);
}

std::vector<std::u16string_view> CountedParts(const PresentationContent& content, const ReadScopes& scopes) {
    std::vector<std::u16string_view> parts;
    for (const SlideContent& slide : content.slides) {
        if (!IsCounted(slide, scopes)) continue;
        for (std::size_t part = 0; part < kTextPartCount; ++part) {
            // Views into content's strings, so content must outlive the returned vector.
            if (scopes.Includes(static_cast<TextPart>(part))) parts.push_back(slide.parts[part]);
        }
    }
    return parts;
}

std::u16string PresentationText(const PresentationContent& content, const ReadScopes& scopes) {
    return Joined(CountedParts(content, scopes));
}

}  // namespace tallyquill
