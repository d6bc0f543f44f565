/*
 * Lists every occurrence of one word in a set of presentations, cutting each counted slide part
 * into words with the same rules the count used, and shows each occurrence in a one-line context.
 * FindWordPlaces reads the files in order and hands each one's content to a PresentationSearch.
 * That search walks the counted slides and included parts, runs ForEachOccurrence on each part and
 * turns every matching range into a place through ContextOf. Each file may add only the room the
 * overall limit leaves after earlier files, so the limit holds across the whole search.
 */
#include "counting/word_places.h"

#include <exception>

#include "counting/ascii_words.h"
#include "counting/icu_library.h"
#include "counting/powerpoint_words.h"
#include "counting/unicode_words.h"
#include "extract/presentation_reader.h"
#include "extract/reader_errors.h"
#include "text/ascii.h"

namespace tallyquill {
namespace {

constexpr std::u16string_view kEllipsis = u"\u2026";

// What separates the words of a context and is shown as one space: every
// control character (CR, LF, VT, tab ...), the space and the line and
// paragraph separators. Other spaces are characters of the text.
bool IsBreak(char16_t c) {
    return c <= u' ' || c == u'\u2028' || c == u'\u2029';
}

// Appends `text` with each run of breaks as one space.
void AppendOnOneLine(std::u16string_view text, std::u16string& out) {
    // The state starts fresh on each call, so a run of breaks is merged only within one call; for
    // example "a\r\n\tb" becomes "a b".
    bool inBreak = false;
    for (const char16_t c : text) {
        if (IsBreak(c)) {
            if (!inBreak) out.push_back(u' ');
            inBreak = true;
        } else {
            out.push_back(c);
            inBreak = false;
        }
    }
}

// What a token shows of its word: letters and digits of any script. The
// punctuation around it ("(", "\u201d", the line feed after a frame's end)
// is context.
bool IsWordCharacter(char16_t c) {
    // ASCII is decided without ICU; above 0x7F, ICU judges each code unit on its own.
    if (c < 0x80) return ascii::IsLetter(c) || (c >= u'0' && c <= u'9');
    return LoadIcu().isAlphanumeric(c);
}

bool IsTrailSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Where the context before `begin` starts: `words` whole words back, the
// rest of the occurrence's own token not counted.
std::size_t ContextStart(std::u16string_view text, std::size_t begin, std::size_t words) {
    // For example, with "one two three", `begin` at "three" and one word: the character before is
    // a space, so `i` stays put; the loop then skips the space and "two", leaving `i` at "two".
    std::size_t i = begin;
    while (i > 0 && !IsBreak(text[i - 1])) --i;
    for (std::size_t taken = 0; taken < words; ++taken) {
        std::size_t j = i;
        while (j > 0 && IsBreak(text[j - 1])) --j;
        // Only breaks lie before, so fewer words are available: the context starts at the last
        // token found, without the leading breaks.
        if (j == 0) break;
        while (j > 0 && !IsBreak(text[j - 1])) --j;
        i = j;
    }
    return i;
}

// Where the context after `end` ends, likewise.
std::size_t ContextEnd(std::u16string_view text, std::size_t end, std::size_t words) {
    std::size_t i = end;
    while (i < text.size() && !IsBreak(text[i])) ++i;
    for (std::size_t taken = 0; taken < words; ++taken) {
        std::size_t j = i;
        while (j < text.size() && IsBreak(text[j])) ++j;
        // As in ContextStart, trailing breaks are left out when no further word follows.
        if (j == text.size()) break;
        while (j < text.size() && !IsBreak(text[j])) ++j;
        i = j;
    }
    return i;
}

// Moves a cut off the second half of a surrogate pair.
std::size_t CutForward(std::u16string_view text, std::size_t at) {
    // A cut at a trail surrogate would start the text with half a pair, so it moves one unit on.
    return at < text.size() && IsTrailSurrogate(text[at]) ? at + 1 : at;
}

// Here the cut is an end, so it moves back, dropping the lead surrogate instead of leaving it
// without its trail.
std::size_t CutBack(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && IsTrailSurrogate(text[at]) ? at - 1 : at;
}

// Searches the counted parts of one presentation.
class PresentationSearch {
public:
    PresentationSearch(const PlaceSearch& search, std::size_t file, std::size_t room)
        : search_(search), file_(file), room_(room) {}

    // False when the search should end here: the limit is reached or a
    // stop was requested.
    bool Search(const PresentationContent& content, const std::stop_token& stop) {
        const ReadScopes& scopes = search_.options.scopes;
        // The rules are asked of the options for this content, so the search can cut words the way
        // the run did for this presentation.
        const WordRules rules = search_.options.Words(content);
        for (std::size_t slide = 0; slide < content.slides.size(); ++slide) {
            if (!IsCounted(content.slides[slide], scopes)) continue;
            for (std::size_t part = 0; part < kTextPartCount; ++part) {
                if (!scopes.Includes(static_cast<TextPart>(part))) continue;
                // A stop is polled only between parts; a part already started is searched to its
                // end.
                if (stop.stop_requested()) return false;
                // Slides are numbered from 1 in a place, while `slide` is an index.
                SearchPart(content.slides[slide].parts[part], rules, slide + 1, static_cast<TextPart>(part));
                if (limitReached_) return false;
            }
        }
        return true;
    }

    std::vector<WordPlace>& Places() { return places_; }
    bool LimitReached() const { return limitReached_; }

private:
    void SearchPart(const std::u16string& given, const WordRules& rules, std::size_t slide, TextPart part) {
        // An empty part cannot hold an occurrence, so it is skipped without composing it.
        if (given.empty()) return;
        std::u16string composed;
        // With words in all languages, the positions come from the composed text, so the context
        // is cut from that same text.
        if (rules.unicodeWords) composed = ComposedText(given);
        const std::u16string_view text = rules.unicodeWords ? std::u16string_view(composed) : given;
        ForEachOccurrence(text, rules, search_.word, [&](std::size_t begin, std::size_t end) {
            // The callback cannot end the cutting, so later occurrences in this part keep
            // arriving. They only set the flag and are dropped, which means the flag means at
            // least one more occurrence than room. If `room_` is 0, the first occurrence sets it.
            if (places_.size() == room_) {
                limitReached_ = true;
                return;
            }
            PlaceContext context = ContextOf(text, begin, end);
            places_.push_back(
                {file_, slide, part, std::move(context.text), context.wordStart, context.wordLength});
        });
    }

    const PlaceSearch& search_;
    const std::size_t file_;
    const std::size_t room_;  // places this file may still add
    std::vector<WordPlace> places_;
    bool limitReached_ = false;
};

}  // namespace

void ForEachOccurrence(std::u16string_view text, const WordRules& rules, std::string_view word,
                       const std::function<void(std::size_t begin, std::size_t end)>& onPlace) {
    // Words are matched byte for byte against `word`, in the form each word cutter reports them
    // (for example lower-cased when case is ignored).
    const auto match = [&](std::string_view found, std::size_t begin, std::size_t end) {
        if (found == word) onPlace(begin, end);
    };
    // PowerPoint word rules take precedence over unicodeWords when both are set.
    if (rules.powerPointWords != PowerPointWords::No) {
        ForEachPowerPointWord(text, rules, match);
    } else if (rules.unicodeWords) {
        ForEachUnicodeWord(text, rules, match);
    } else {
        ForEachAsciiWord(text, rules.ignoreCase,
                         [&](std::string_view found, std::size_t begin, std::size_t end) {
                             // ASCII tokens keep their punctuation, so the range is trimmed to the
                             // first and last word characters. For example, "(Hello," is reported
                             // from "H" to "o".
                             while (!IsWordCharacter(text[begin]))
                                 ++begin;  // a word holds a letter, so both stop
                             while (!IsWordCharacter(text[end - 1])) --end;
                             match(found, begin, end);
                         });
    }
}

PlaceContext ContextOf(std::u16string_view text, std::size_t begin, std::size_t end, std::size_t words,
                       std::size_t units) {
    std::size_t start = ContextStart(text, begin, words);
    // For example, with units 60, begin 100 and a context start of 20, the 80 units before the
    // occurrence exceed 60, so the start moves to 40.
    const bool cutBefore = begin - start > units;
    if (cutBefore) start = CutForward(text, begin - units);
    std::size_t wordEnd = end;
    const bool cutWord = end - begin > units;
    // An occurrence longer than `units` is shown only up to `begin + units`, pulled back off a
    // split pair.
    if (cutWord) wordEnd = CutBack(text, begin + units);
    std::size_t stop = ContextEnd(text, end, words);
    const bool cutAfter = stop - end > units;
    if (cutAfter) stop = CutBack(text, end + units);

    PlaceContext context;
    if (cutBefore) context.text += kEllipsis;
    AppendOnOneLine(text.substr(start, begin - start), context.text);
    // The start is measured in the built string, after any leading ellipsis and collapsed breaks,
    // so it can differ from `begin - start`.
    context.wordStart = context.text.size();
    AppendOnOneLine(text.substr(begin, wordEnd - begin), context.text);
    if (cutWord) context.text += kEllipsis;
    // When the occurrence is cut, its length includes the ellipsis.
    context.wordLength = context.text.size() - context.wordStart;
    AppendOnOneLine(text.substr(end, stop - end), context.text);
    if (cutAfter) context.text += kEllipsis;
    return context;
}

WordPlaces FindWordPlaces(const std::vector<std::string>& paths, const PlaceSearch& search,
                          const PlaceHooks& hooks) {
    WordPlaces result;
    for (std::size_t file = 0; file < paths.size(); ++file) {
        if (hooks.stop.stop_requested()) {
            result.stopped = true;
            return result;
        }
        // Each file may add at most the room left, so `result.places` never grows past
        // `maxPlaces`.
        PresentationSearch searching(search, file, search.maxPlaces - result.places.size());
        bool goOn = true;
        try {
            const PresentationContent content =
                ReadPresentation(std::filesystem::path(paths[file]), {search.options.scopes, false});
            goOn = searching.Search(content, hooks.stop);
        } catch (...) {
            if (hooks.unreadable) hooks.unreadable(file, ReadErrorOf(std::current_exception()));
            continue;
        }
        std::vector<WordPlace>& places = searching.Places();
        // The hook sees this file's places before they are moved into the result.
        if (hooks.found) hooks.found(file, places);
        result.places.insert(result.places.end(), std::make_move_iterator(places.begin()),
                             std::make_move_iterator(places.end()));
        // Search returns false either when the limit is reached or when a stop is requested;
        // LimitReached tells the two apart, so exactly one of the two flags is set.
        if (!goOn) {
            result.limitReached = searching.LimitReached();
            result.stopped = !result.limitReached;
            return result;
        }
    }
    return result;
}

}  // namespace tallyquill
