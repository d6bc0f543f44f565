/*
 * Checks the default count, which keeps only ASCII letters and splits at spaces and carriage
 * returns, against fixed cases and against the plain walker ForEachAsciiWord. WordsOf counts a
 * text with CountText and returns the table's sorted rows. Measuring checks lines and characters
 * through CountPresentationText. Other tests show that texts counted one after another into the
 * same Totals and FrequencyTable, or counted as pieces, give what their joined text gives. A
 * seeded random test draws texts from letters, their neighbours in the code table, separators and
 * long runs.
 */
#include "counting/word_counting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "counting/ascii_words.h"
#include "support/printers.h"

namespace tallyquill {
namespace {

// Only ignoreCase is set, so the other WordRules fields keep their defaults and the ASCII rule
// applies. The totals are thrown away.
std::vector<WordCount> WordsOf(std::u16string_view text, bool ignoreCase = true) {
    Totals totals;
    FrequencyTable table;
    CountText(text, {ignoreCase}, totals, table);
    return table.Sorted();
}

struct TokenCase {
    const char* name;
    std::u16string text;
    std::vector<WordCount> words;  // in result order
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class WordSplitting : public ::testing::TestWithParam<TokenCase> {};

TEST_P(WordSplitting, GivesTheseWords) {
    EXPECT_EQ(WordsOf(GetParam().text, /*ignoreCase=*/false), GetParam().words);
}

// The lambda turns each case name into the test's suffix, so the names must stay unique and valid
// identifiers. In LongTokenOfManyRuns the hyphen is dropped, not split at, so 300 "A" and 300 "b"
// make one 600-letter word.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordSplitting,
    ::testing::Values(TokenCase{"PunctuationVanishes", u"Hello, world!", {{"Hello", 1}, {"world", 1}}},
                      TokenCase{"ApostropheAndHyphenJoin", u"don't e-mail", {{"dont", 1}, {"email", 1}}},
                      TokenCase{"DigitsDropped", u"R2D2", {{"RD", 1}}},
                      TokenCase{"NonAsciiLettersDropped", u"na\u00efve", {{"nave", 1}}},
                      TokenCase{"NoLettersNoWord", u"2021 -- \u00e9\u00e8", {}},
                      TokenCase{"NeighboursOfLettersDropped", u"@[`{", {}},
                      TokenCase{"TabDoesNotSeparate", u"one\ttwo", {{"onetwo", 1}}},
                      TokenCase{"VerticalTabDoesNotSeparate", u"one\vtwo", {{"onetwo", 1}}},
                      TokenCase{"LineFeedDoesNotSeparate", u"one\ntwo", {{"onetwo", 1}}},
                      TokenCase{"NoBreakSpaceDoesNotSeparate", u"one\u00a0two", {{"onetwo", 1}}},
                      TokenCase{"CarriageReturnSeparates", u"one\rtwo", {{"one", 1}, {"two", 1}}},
                      TokenCase{"RunsOfSpacesSeparateOnce", u"  a    b  ", {{"a", 1}, {"b", 1}}},
                      TokenCase{"SurrogatePairIsNotALetter", u"a\U0001F600b", {{"ab", 1}}},
                      TokenCase{"EmptyText", u"", {}},
                      TokenCase{"LongTokenOfManyRuns",
                                std::u16string(300, u'A') + u"-" + std::u16string(300, u'b') + u" x",
                                {{std::string(300, 'A') + std::string(300, 'b'), 1}, {"x", 1}}}),
    [](const auto& info) { return info.param.name; });

// With case kept the rows come out as THE, The, the, so capitals sort first.
TEST(WordCounting, LetterCase) {
    EXPECT_EQ(WordsOf(u"The the THE", true), (std::vector<WordCount>{{"the", 3}}));
    EXPECT_EQ(WordsOf(u"The the THE", false), (std::vector<WordCount>{{"THE", 1}, {"The", 1}, {"the", 1}}));
}

struct MeasureCase {
    const char* name;
    std::u16string text;
    Totals expected;  // words stay 0: they are counted from the table
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class Measuring : public ::testing::TestWithParam<MeasureCase> {};

// Empty braces give the default rules. Only the totals are compared, and words stays 0 in them.
TEST_P(Measuring, AddsTheseTotals) {
    Totals totals;
    FrequencyTable table;
    CountPresentationText(GetParam().text, {}, totals, table);
    EXPECT_EQ(totals, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Measuring,
                         ::testing::Values(
                             // A text box "Hello world" as read, plus the joining space.
                             MeasureCase{"OneTextBox", u"Hello world\r\n", {0, 1, 12, 10}},
                             // Only code 32 is a space; tab, VT and no-break space are characters.
                             MeasureCase{"OtherBlanksAreCharacters", u"a\tb\vc\u00a0d\r\n", {0, 1, 8, 7}},
                             MeasureCase{"ParagraphsAreLines", u"one\rtwo\rthree\r\n", {0, 3, 12, 11}},
                             MeasureCase{"EmptyFrameIsOneLine", u"\r\n", {0, 1, 1, 0}},
                             MeasureCase{"EmptyPresentation", u"", {0, 0, 1, 0}},
                             MeasureCase{"SurrogatePairIsTwoUnits", u"\U0001F600\r\n", {0, 1, 3, 2}}),
                         [](const auto& info) { return info.param.name; });

// Counting a presentation text behaves as if a space followed it. The second text opens with "\n",
// which does not separate, so only that space keeps "beta" and "Gamma" apart. Lines and characters
// must add up the same way.
TEST(WordCounting, CountingTextsInTurnEqualsCountingThemJoined) {
    const std::u16string first = u"alpha beta\r\nbeta\r\n";
    const std::u16string second = u"\nGamma\r\n";
    Totals inTurn, joined;
    FrequencyTable inTurnTable, joinedTable;
    CountPresentationText(first, {}, inTurn, inTurnTable);
    CountPresentationText(second, {}, inTurn, inTurnTable);
    CountText(first + u" " + second + u" ", {}, joined, joinedTable);
    EXPECT_EQ(inTurn, joined);
    EXPECT_EQ(inTurnTable.Sorted(), joinedTable.Sorted());
}

// A presentation's parts are counted where they are; a token may run on from
// one part into the next.
TEST(WordCounting, PiecesCountAsTheTextTheyMakeJoined) {
    // "Be" + "ta" and "\nGam" + "ma" make tokens that span two pieces, and the empty piece must
    // change nothing.
    const std::u16string_view pieces[] = {u"alpha Be", u"ta\r\n",      u"",
                                          u"\nGam",    u"ma 2024\r\n", u"caf\u00e9"};
    std::u16string joined;
    for (const std::u16string_view piece : pieces) joined += piece;
    // The third rule set is the all-languages count with numbers, so "2024" becomes a word there.
    for (const WordRules rules : {WordRules{true}, WordRules{false}, WordRules{true, true, true}}) {
        Totals fromPieces, fromJoined;
        FrequencyTable piecesTable, joinedTable;
        CountPresentationPieces(pieces, rules, fromPieces, piecesTable);
        CountPresentationText(joined, rules, fromJoined, joinedTable);
        EXPECT_EQ(fromPieces, fromJoined);
        EXPECT_EQ(piecesTable.Sorted(), joinedTable.Sorted());
    }
}

// The rule taken a character at a time, by the plain walker that finds the
// places of words, so that the two cannot drift apart.
std::vector<WordCount> WordsByTheRule(std::u16string_view text, bool ignoreCase) {
    // The std::map gathers counts keyed by word. Its own order is then replaced by ComesBefore, so
    // the result can be compared row for row with the table's Sorted.
    std::map<std::string, std::int64_t> counts;
    // The two positions the walker passes are not needed here.
    ForEachAsciiWord(text, ignoreCase, [&counts](std::string_view word, std::size_t, std::size_t) {
        ++counts[std::string(word)];
    });
    std::vector<WordCount> words;
    for (const auto& [w, count] : counts) words.push_back({w, count});
    std::sort(words.begin(), words.end(),
              [](const WordCount& a, const WordCount& b) { return ComesBefore(a, b); });
    return words;
}

// Random texts of letters, the characters beside them in the code table and
// beyond ASCII (whose low bits look like letters), separators and runs of
// letters of every length, in both letter cases.
TEST(WordCounting, RandomTextsGiveTheWordsOfTheRule) {
    const std::u16string pieces[] = {u"a",
                                     u"Z",
                                     u"m",
                                     u"Q",
                                     u"@",
                                     u"[",
                                     u"`",
                                     u"{",
                                     u" ",
                                     u"  ",
                                     u"\r",
                                     u"\r\n",
                                     u"\t",
                                     u"-",
                                     u"\u0161",
                                     u"\u0141",
                                     u"\u017a",
                                     u"\U0001F600",
                                     std::u16string(70, u'k'),
                                     std::u16string(5000, u'B')};
    // The fixed seed repeats the same 300 texts on every run, and the round number in the message
    // finds a failing one. pieceCount runs from 0 to 59, so empty texts are drawn too.
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const std::size_t pieceCount = random() % 60;
        // The 70 and 5000 letter pieces, joined with their neighbours, make tokens far longer than
        // any fixed case.
        for (std::size_t i = 0; i < pieceCount; ++i) text += pieces[random() % std::size(pieces)];
        // Each text is compared both with letter case folded and with it kept.
        for (const bool ignoreCase : {true, false}) {
            ASSERT_EQ(WordsOf(text, ignoreCase), WordsByTheRule(text, ignoreCase)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tallyquill
