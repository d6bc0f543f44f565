// Where a word of the results occurs: each occurrence in the files of a
// run, found by reading them again and cutting their text into words exactly
// as the run counted it, so that a word has as many places as its count.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "counting/counting_run.h"
#include "error.h"
#include "extract/presentation_content.h"

namespace tallyquill {

// A search lists at most this many places by default: enough to see how a
// word is used, few enough to read.
inline constexpr std::size_t kMaxWordPlaces = 1000;

struct WordPlace {
    std::size_t file = 0;   // index into the paths searched
    std::size_t slide = 0;  // the slide's number in the show, from 1
    TextPart part = TextPart::Slide;
    // A few words either side of the occurrence, on one line: the text as
    // the file has it (composed, with words in all languages), each run of
    // line breaks, tabs and spaces shown as one space, and "…" where it is
    // cut short.
    std::u16string context;
    // Where the occurrence stands in `context`, in UTF-16 code units.
    std::size_t wordStart = 0;
    std::size_t wordLength = 0;

    bool operator==(const WordPlace&) const = default;
};

struct PlaceSearch {
    std::string word;      // as the results show it, UTF-8
    CountOptions options;  // as the run counted: the word rules and the scopes
    std::size_t maxPlaces = kMaxWordPlaces;
};

struct PlaceHooks {
    // Called with the places of each file searched, in the order of `paths`.
    std::function<void(std::size_t file, std::span<const WordPlace> places)> found;
    // Called for each file that cannot be read, with its index in `paths`.
    std::function<void(std::size_t file, const Error& error)> unreadable;
    // Polled between files and parts; once a stop is requested, nothing
    // more is read.
    std::stop_token stop;
};

struct WordPlaces {
    std::vector<WordPlace> places;  // in file, slide and part order, then in text order
    bool stopped = false;           // a stop was requested before the end
    bool limitReached = false;      // the word occurs more often than `maxPlaces`
};

// Reads each of `paths` in turn and lists where `search.word` occurs.
WordPlaces FindWordPlaces(const std::vector<std::string>& paths, const PlaceSearch& search,
                          const PlaceHooks& hooks = {});

// Calls `onPlace(begin, end)` for each occurrence of `word` in `text`, cut
// into words by `rules`. With words in all languages, `text` must be
// composed (ComposedText) for the positions to hold in it. Throws Error
// when words in all languages cannot be read.
void ForEachOccurrence(std::u16string_view text, const WordRules& rules, std::string_view word,
                       const std::function<void(std::size_t begin, std::size_t end)>& onPlace);

// The context of [begin, end) in `text` (see WordPlace::context): up to
// `words` words either side, each side and the occurrence itself cut short
// at `units` code units.
struct PlaceContext {
    std::u16string text;
    std::size_t wordStart = 0;
    std::size_t wordLength = 0;
};
PlaceContext ContextOf(std::u16string_view text, std::size_t begin, std::size_t end, std::size_t words = 5,
                       std::size_t units = 60);

}  // namespace tallyquill
