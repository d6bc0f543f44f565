// What a reader finds in one presentation: the text of every slide, split by
// where on or around the slide it stands, and the figures the file stores
// about itself. The counting sees it flattened into one text, for the scopes
// chosen (PresentationText).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

// Where a piece of text stands.
enum class TextPart : std::uint8_t {
    Slide,     // the slide's own text frames and tables
    Nested,    // inside groups, diagrams (SmartArt) and charts
    Notes,     // the speaker notes
    Comments,  // reviewers' comments
};
inline constexpr std::size_t kTextPartCount = 4;

// The text read beyond the slides' own text frames and tables; each is off
// by default.
struct ReadScopes {
    bool notes = false;
    bool skipHidden = false;
    bool nested = false;
    bool comments = false;
    // With notes: the whole notes page, its slide number, date, header and
    // footer beside the notes, each text frame a piece of the notes, as
    // PowerPoint counts the page.
    bool notesPages = false;
    // With nested: of a chart only the titles it shows, its automatic title
    // too, as PowerPoint counts charts; otherwise its titles, series names
    // and category labels.
    bool chartTitles = false;
    // Fields of the current date and time show when the file was last saved,
    // in their own format, as PowerPoint's saved figures count them;
    // otherwise they show their "*".
    bool savedDates = false;
    // Shapes that a binary presentation keeps as pictures of themselves, for
    // readers before PowerPoint 2007, give the text of the shape kept beside
    // them, which PowerPoint 2007 and later draw and count instead.
    bool roundTripShapes = false;
    // With nested: the diagrams PowerPoint 2003 drew (organisation charts and
    // the like), which a .pptx keeps as VML with their text in binary legacy
    // diagram text parts, give that text, as PowerPoint shows and counts it.
    bool legacyDiagrams = false;

    // The four scopes of --all; the notes without the rest of their pages.
    static constexpr ReadScopes All() { return {true, true, true, true}; }
    // True when `part` is read and counted.
    bool Includes(TextPart part) const;
    bool operator==(const ReadScopes&) const = default;
};

struct SlideContent {
    // Each part laid out as text_layout.h says; parts that are not read stay
    // empty.
    std::array<std::u16string, kTextPartCount> parts;
    bool hidden = false;

    std::u16string& Part(TextPart part) { return parts[static_cast<std::size_t>(part)]; }
    const std::u16string& Part(TextPart part) const { return parts[static_cast<std::size_t>(part)]; }
};

// The statistics PowerPoint saves in a file, where the file holds them.
struct StoredStatistics {
    std::optional<std::int64_t> words;
    std::optional<std::int64_t> slides;
    std::optional<std::int64_t> notes;
    std::optional<std::int64_t> hiddenSlides;
    // The application that saved them (UTF-8), as it names itself:
    // "Microsoft Office PowerPoint", "LibreOffice/7.4..." ...
    std::optional<std::string> application;

    bool operator==(const StoredStatistics&) const = default;
};

// The generations of PowerPoint that saved a presentation, as their saved
// word counts tell them apart: each counted words its own way.
enum class PowerPointGeneration : std::uint8_t {
    Since2007,       // PowerPoint 2007 and later
    From2002To2003,  // PowerPoint 2002 (XP) and 2003
    Before2002,      // PowerPoint 97 and 2000
};

struct PresentationContent {
    std::vector<SlideContent> slides;  // in the order of the show, hidden slides too
    StoredStatistics stored;
    // Which PowerPoint saved a binary presentation last, as the version its
    // document summary names tells (or, without one, its theme records);
    // Office Open XML is PowerPoint 2007's format.
    PowerPointGeneration savedBy = PowerPointGeneration::Since2007;
};

// Holds the text of all slides read so far, all parts together, to the text
// limit (limits.h). Each part of the slide being read is held to it by the
// text layout's own checks.
class TextBudget {
public:
    // Throws when `slide` does not fit beside the slides before it.
    void Spend(const SlideContent& slide);

private:
    std::size_t used_ = 0;
};

// The text that is counted: for each slide in order (hidden ones only when
// not skipped), its slide text, then its nested text, notes and comments,
// each where `scopes` includes it. With the default scopes this is the text
// of the slides' own text frames and tables alone.
std::u16string PresentationText(const PresentationContent& content, const ReadScopes& scopes);

// The parts that PresentationText joins, in its order, where they are.
std::vector<std::u16string_view> CountedParts(const PresentationContent& content, const ReadScopes& scopes);

// True when `slide` is counted under `scopes`.
bool IsCounted(const SlideContent& slide, const ReadScopes& scopes);

}  // namespace tallyquill
