/*
 * Tests the search that lists each place where a counted word occurs in presentations, and checks
 * it against the counts that RunCount produces. Helpers build CountOptions for a word rule and
 * render each found place as its context with the occurrence in brackets. The tests cover fixture
 * decks under every rule, and the file, slide and part that each place names. They also cover how
 * ContextOf trims and flattens the text around a word, and what ForEachOccurrence marks under each
 * rule. The last tests check how a search ends at a limit, on a stop request or past unreadable
 * files, reporting through PlaceHooks.
 */
#include "counting/word_places.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include <limits>
#include <stop_token>

#include "counting/unicode_words.h"
#include "support/package_builder.h"
#include "support/temp_dir.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using test_support::NotesPart;
using test_support::PackageBuilder;
using test_support::RelationshipType;
using test_support::TempDir;
using test_support::TextRun;
using test_support::TextShape;

// The build passes in the fixture folder as a macro, and every fixture path below is built on it.
const std::string kFixtures = TALLYQUILL_FIXTURES_DIR;

// Numbers are counted only under the Unicode word rule: countNumbers follows unicodeWords, so the
// ASCII and PowerPoint rules both start with it off.
CountOptions Options(bool unicodeWords, bool ignoreCase, CountMode mode = CountMode::OneCount) {
    CountOptions options{mode, ignoreCase, 0, ReadScopes::All()};
    options.unicodeWords = unicodeWords;
    options.countNumbers = unicodeWords;
    return options;
}

enum class Rule { AsciiLetters, UnicodeWords, LikePowerPoint };

// LikePowerPoint is applied on top of the ASCII-letter options, because unicodeWords is true only
// for Rule::UnicodeWords.
CountOptions Options(Rule rule, bool ignoreCase, CountMode mode) {
    const CountOptions options = Options(rule == Rule::UnicodeWords, ignoreCase, mode);
    return rule == Rule::LikePowerPoint ? LikePowerPoint(options) : options;
}

// The marked text of each place, then its whole context: "[fox] | the [fox] jumps".
std::vector<std::string> Shown(const WordPlaces& found) {
    std::vector<std::string> shown;
    for (const WordPlace& place : found.places) {
        std::u16string marked = place.context;
        // The closing bracket goes in first so that wordStart still points at the word when the
        // opening one is inserted. For example, with "the fox jumps", wordStart 4 and length 3,
        // "]" at 7 gives "the fox] jumps", then "[" at 4 gives "the [fox] jumps".
        marked.insert(place.wordStart + place.wordLength, u"]");
        marked.insert(place.wordStart, u"[");
        shown.push_back(Utf16ToUtf8(marked));
    }
    return shown;
}

// Every word of a run has as many places as the run counted it, in every word
// rule, with letter case kept or ignored, in one count over all files and in
// each file's own count.
TEST(WordPlaces, EveryWordHasAsManyPlacesAsItsCount) {
    // Each group is searched as one list of files. The last group repeats fox.pptx, so only the
    // file index tells the two copies apart.
    const std::vector<std::vector<std::string>> decks{
        {kFixtures + "/ppt/features.pptx", kFixtures + "/ppt/features.ppt"},
        {kFixtures + "/ppt/scopes.pptx", kFixtures + "/ppt/scopes.ppt"},
        {kFixtures + "/languages.pptx", kFixtures + "/languages.ppt", kFixtures + "/layout.pptx"},
        {kFixtures + "/window/fox.pptx", kFixtures + "/window/dog.pptx", kFixtures + "/window/fox.pptx"},
    };
    for (const std::vector<std::string>& paths : decks) {
        for (const Rule rule : {Rule::AsciiLetters, Rule::UnicodeWords, Rule::LikePowerPoint}) {
            for (const bool ignoreCase : {true, false}) {
                // Four groups, three rules, two case settings and two modes give 16 runs per
                // group, and each run is checked word by word.
                for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
                    const CountOptions options = Options(rule, ignoreCase, mode);
                    const CountRun run = RunCount(paths, options);
                    // An empty run would pass the loop below without checking anything, so every
                    // run must yield some rows.
                    ASSERT_FALSE(run.rows.empty()) << paths[0];
                    for (const ResultRow& row : run.rows) {
                        const std::vector<std::string> searched =
                            mode == CountMode::OneCount ? paths : std::vector<std::string>{paths[row.file]};
                        const WordPlaces found = FindWordPlaces(
                            searched, {row.word, options, std::numeric_limits<std::size_t>::max()});
                        EXPECT_EQ(std::int64_t(found.places.size()), row.count)
                            << row.word << " in " << searched[0] << ", rule " << static_cast<int>(rule)
                            << (ignoreCase ? ", ignoring case" : "");
                        EXPECT_FALSE(found.limitReached || found.stopped);
                    }
                }
            }
        }
    }
}

class WordPlacesInDecks : public ::testing::Test {
protected:
    // Writes the bytes into the fixture's temporary folder and returns the full path as a string,
    // ready for a path list.
    std::string Deck(const std::string& name, const std::string& bytes) {
        return dir_.Write(name, bytes).string();
    }
    // Builds one slide with one text shape whose paragraph is the given text as a single run.
    std::string OneBox(const std::string& name, const std::string& text) {
        return Deck(name, PackageBuilder().AddSlide(TextShape({TextRun(text)})).Build());
    }
    // The folder belongs to the fixture, so each test gets its own.
    TempDir dir_;
};

// Each place names its file, its slide's number in the show and its part;
// hidden slides count in the numbering, and are passed over only when they
// are skipped.
TEST_F(WordPlacesInDecks, PlacesNameFileSlideAndPart) {
    // Slide 1 has the word in its text and in its notes, slide 2 has none, and hidden slide 3 has
    // "fox" and "FOX" in two paragraphs. Only slide 1 has a notes part.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("The quick brown fox")}));
    package.AddSlide(TextShape({TextRun("no such animal")}));
    package.AddSlide(TextShape({TextRun("a hidden fox"), TextRun("FOX")}));
    package.HideSlide(3);
    package.RelateToSlide(1, "rIdNotes", RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
                          NotesPart("say fox twice: fox"));
    // The first file never matches, so every expected place below has file index 1.
    const std::vector<std::string> paths{OneBox("first.pptx", "nothing here"),
                                         Deck("second.pptx", package.Build())};

    struct Case {
        ReadScopes scopes;
        bool ignoreCase;
        std::vector<std::tuple<std::size_t, std::size_t, TextPart>> where;
    };
    // Default scopes read slides, hidden ones included. Ignoring case gives one place on slide 1
    // and two on slide 3; keeping case drops "FOX". Reading notes while skipping hidden slides
    // gives slide 1's text, then its two notes, and nothing from slide 3.
    const std::vector<Case> cases{
        {{}, true, {{1, 1, TextPart::Slide}, {1, 3, TextPart::Slide}, {1, 3, TextPart::Slide}}},
        {{}, false, {{1, 1, TextPart::Slide}, {1, 3, TextPart::Slide}}},
        {{.notes = true, .skipHidden = true},
         true,
         {{1, 1, TextPart::Slide}, {1, 1, TextPart::Notes}, {1, 1, TextPart::Notes}}},
    };
    for (const Case& c : cases) {
        CountOptions options{CountMode::OneCount, c.ignoreCase, 0, c.scopes};
        const WordPlaces found = FindWordPlaces(paths, {"fox", options});
        std::vector<std::tuple<std::size_t, std::size_t, TextPart>> where;
        for (const WordPlace& place : found.places) where.emplace_back(place.file, place.slide, place.part);
        EXPECT_EQ(where, c.where);
    }
    // With notes read and hidden slides kept, slide 1's text comes before its notes and slide 3
    // follows. The paragraph break between "fox" and "FOX" shows as a space. Two places in one
    // paragraph give two lines, each marking only its own occurrence.
    const WordPlaces notes = FindWordPlaces(paths, {"fox", {CountMode::OneCount, true, 0, {.notes = true}}});
    EXPECT_EQ(Shown(notes),
              (std::vector<std::string>{"The quick brown [fox]", "say [fox] twice: fox",
                                        "say fox twice: [fox]", "a hidden [fox] FOX", "a hidden fox [FOX]"}));
}

// The context is a few words either side on one line, the text as the deck
// has it; what the rule counted is marked, and a side too long is cut short.
TEST(WordPlaceContext, ShowsAFewWordsOnOneLine) {
    // Long enough that a side holding it must be cut.
    const std::u16string longRun(100, u'x');
    struct Case {
        std::u16string text;
        std::u16string word;
        std::string shown;
    };
    // Five words are kept on either side of "fox". The characters \r\n, \v and \t each become one
    // space, and the trailing break is dropped. Punctuation next to the word stays outside the
    // mark. 100 x on a side are cut to an ellipsis and 59 x. A 103-character word is itself cut to
    // "fox" plus 57 x, with an ellipsis inside the mark.
    const std::vector<Case> cases{
        {u"one two three four five six seven fox eight nine ten eleven twelve thirteen", u"fox",
         "three four five six seven [fox] eight nine ten eleven twelve"},
        {u"fox", u"fox", "[fox]"},
        {u"title\r\n\r\nfox\vline\tcell\r\n", u"fox", "title [fox] line cell"},
        {u"said: \"(fox),\" twice", u"fox", "said: \"([fox]),\" twice"},
        {longRun + u" fox " + longRun, u"fox",
         "\u2026" + std::string(59, 'x') + " [fox] " + std::string(59, 'x') + "\u2026"},
        {u"fox" + longRun, u"fox" + longRun, "[fox" + std::string(57, 'x') + "\u2026]"},
        // A cut never splits a character outside the BMP.
        {u"\U0001F98A" + std::u16string(58, u'x') + u" fox", u"fox",
         "\u2026" + std::string(58, 'x') + " [fox]"},
    };
    for (const Case& c : cases) {
        // Takes the first occurrence; in the long-word case the word is the whole text, so begin
        // is 0.
        const std::size_t begin = c.text.find(c.word);
        // ContextOf takes UTF-16 offsets into the text, with the end exclusive, and returns the
        // context with the word's offset and length within it.
        const PlaceContext context = ContextOf(c.text, begin, begin + c.word.size());
        std::u16string marked = context.text;
        marked.insert(context.wordStart + context.wordLength, u"]");
        marked.insert(context.wordStart, u"[");
        EXPECT_EQ(Utf16ToUtf8(marked), c.shown);
    }
}

// The occurrence is what the rule counted: by default the token, without the
// punctuation around it ("R2D2" is "rd"), in all languages the word segment,
// compared composed.
TEST(WordPlaceContext, MarksWhatTheRuleCounted) {
    const WordRules ascii{true, false, false};
    const WordRules unicode{true, true, false};
    struct Case {
        std::u16string text;
        WordRules rules;
        std::string word;
        std::vector<std::pair<std::size_t, std::size_t>> places;
    };
    // Spans are UTF-16 offsets with the end exclusive. Under ASCII letters, "R2D2" counts as "rd"
    // and its span is the whole token, 0 to 4. "(rd)" marks only 9 to 11, "Rd" at 16 to 18 also
    // matches, and "don't" counts as "dont". Under Unicode words, "don't" is its own word and
    // "CAFÉ" matches "café" but "cafe" does not. "STRASSE" does not match "straße", and "東京" is
    // the segment from 0 to 2.
    const std::vector<Case> cases{
        {u"R2D2 rd (rd)\u201d \n\tRd", ascii, "rd", {{0, 4}, {5, 7}, {9, 11}, {16, 18}}},
        {u"don't dont", ascii, "dont", {{0, 5}, {6, 10}}},
        {u"don't dont", unicode, "don't", {{0, 5}}},
        {u"café CAFÉ cafe", unicode, "café", {{0, 4}, {5, 9}}},
        {u"Straße STRASSE", unicode, "straße", {{0, 6}}},
        {u"東京に行く", unicode, "東京", {{0, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, std::size_t>> places;
        // The callback receives the begin and end of each occurrence, and the expected lists are
        // in order of position.
        ForEachOccurrence(c.text, c.rules, c.word,
                          [&](std::size_t begin, std::size_t end) { places.emplace_back(begin, end); });
        EXPECT_EQ(places, c.places) << c.word;
    }
}

// A decomposed "café" in a deck is found in all languages and shown composed.
TEST_F(WordPlacesInDecks, DecomposedTextIsFoundAndShownComposed) {
    // The accent in this text is a separate combining mark after "e", which must match the
    // composed word given as the search term.
    const std::string path = OneBox("cafe.pptx", "au cafe\xCC\x81 ce soir");
    const WordPlaces found = FindWordPlaces({path}, {"café", Options(true, true)});
    EXPECT_EQ(Shown(found), std::vector<std::string>{"au [café] ce soir"});
}

TEST_F(WordPlacesInDecks, StopsCollectingAtTheLimit) {
    // There are six "fox" in all: three, two and one in the files in list order.
    const std::vector<std::string> paths{OneBox("a.pptx", "fox fox fox"), OneBox("b.pptx", "fox fox"),
                                         OneBox("c.pptx", "fox")};
    struct Case {
        std::size_t limit;
        std::size_t listed;
        bool reached;
    };
    // limitReached is true only when occurrences remain beyond the limit. Limit 6 lists all six
    // and is not reached, while 5, 3 and 1 each stop with some left. At 3, file a's three fill the
    // list while file b still holds more.
    for (const Case c : {Case{6, 6, false}, Case{5, 5, true}, Case{3, 3, true}, Case{1, 1, true}}) {
        const WordPlaces found = FindWordPlaces(paths, {"fox", Options(false, true), c.limit});
        EXPECT_EQ(found.places.size(), c.listed) << c.limit;
        EXPECT_EQ(found.limitReached, c.reached) << c.limit;
        EXPECT_FALSE(found.stopped);
    }
}

// Files that cannot be read are reported in list order and the search goes
// on; the places reach the hook file by file.
TEST_F(WordPlacesInDecks, ReportsUnreadableFilesAndGoesOn) {
    // File 0 does not exist and file 2 holds plain text, so they fail with NotFound and
    // NotAPresentation. Files 1 and 3 hold one and two places.
    const std::vector<std::string> paths{(dir_.Path() / "gone.pptx").string(), OneBox("a.pptx", "fox"),
                                         Deck("text.pptx", "just some text"), OneBox("b.pptx", "fox fox")};
    std::vector<std::pair<std::size_t, ErrorKind>> unreadable;
    std::vector<std::pair<std::size_t, std::size_t>> found;
    PlaceHooks hooks;
    hooks.unreadable = [&](std::size_t file, const Error& error) {
        unreadable.emplace_back(file, error.kind());
    };
    // The hook gets one call per file that yields places, carrying that file's places only. The
    // failing files 0 and 2 never reach it.
    hooks.found = [&](std::size_t file, std::span<const WordPlace> places) {
        found.emplace_back(file, places.size());
    };
    const WordPlaces result = FindWordPlaces(paths, {"fox", Options(false, true)}, hooks);
    EXPECT_EQ(unreadable, (std::vector<std::pair<std::size_t, ErrorKind>>{{0, ErrorKind::NotFound},
                                                                          {2, ErrorKind::NotAPresentation}}));
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {3, 2}}));
    // The result still gathers every place from all readable files.
    EXPECT_EQ(result.places.size(), 3u);
}

TEST_F(WordPlacesInDecks, StopsWhenAsked) {
    const std::vector<std::string> paths{OneBox("a.pptx", "fox"), OneBox("b.pptx", "fox")};
    std::stop_source stop;
    PlaceHooks hooks;
    // The first file's places trigger the stop, so only one place comes back, and stopped is set
    // rather than limitReached.
    hooks.found = [&](std::size_t, std::span<const WordPlace>) { stop.request_stop(); };
    hooks.stop = stop.get_token();
    const WordPlaces found = FindWordPlaces(paths, {"fox", Options(false, true)}, hooks);
    EXPECT_TRUE(found.stopped);
    EXPECT_FALSE(found.limitReached);
    EXPECT_EQ(found.places.size(), 1u);
}

}  // namespace
}  // namespace tallyquill
