// Words as PowerPoint counts them for its saved statistics: runs between
// white space, with the punctuation in and around them counted the way of
// PowerPoint 2007 and later, of PowerPoint 2002 and 2003, or of PowerPoint
// 97 and 2000.
#include "counting/powerpoint_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printers.h"

namespace tallyquill {
namespace {

std::vector<WordCount> WordsOf(std::u16string_view text, PowerPointWords rule, bool ignoreCase = true) {
    WordRules rules;
    rules.ignoreCase = ignoreCase;
    rules.powerPointWords = rule;
    Totals totals;
    FrequencyTable table;
    CountText(text, rules, totals, table);
    return table.Sorted();
}

std::int64_t WordCountOf(std::u16string_view text, PowerPointWords rule) {
    std::int64_t words = 0;
    for (const WordCount& word : WordsOf(text, rule)) words += word.count;
    return words;
}

struct RuleCase {
    const char* name;
    std::u16string text;
    std::int64_t since2007;   // words as PowerPoint 2007 and later count them
    std::int64_t from2002;    // ... as PowerPoint 2002 and 2003 do
    std::int64_t before2002;  // ... and as PowerPoint 97 and 2000 do
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerPointRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PowerPointRule, CountsTheseWords) {
    EXPECT_EQ(WordCountOf(GetParam().text, PowerPointWords::Since2007), GetParam().since2007);
    EXPECT_EQ(WordCountOf(GetParam().text, PowerPointWords::From2002To2003), GetParam().from2002);
    EXPECT_EQ(WordCountOf(GetParam().text, PowerPointWords::Before2002), GetParam().before2002);
}

// The cases come from decks whose saved word count these rules reproduce.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerPointRule,
    ::testing::Values(
        RuleCase{"PlainWords", u"Title of the first slide", 5, 5, 5},
        RuleCase{"TrailingPunctuationIsAWordSince2007", u"They\u2019re fun, aren\u2019t they?", 6, 4, 4},
        RuleCase{"APunctuationRunIsOneWord", u"a macro slideshow!!", 4, 3, 3},
        RuleCase{"LeadingPunctuationToo", u"Radial 2 steps @ .5", 6, 4, 4},
        RuleCase{"BracketsOnBothEnds", u"Hij, hem, \u2018em, \u2018m (dieje)", 12, 5, 5},
        RuleCase{"PunctuationInsideARunJoinsSince2002", u"Go/NoGo e-mail 3.14 R2D2 don't", 5, 5, 8},
        RuleCase{"PunctuationCutsBefore2002", u"p=0.0033 IL-10 MF/TB", 3, 3, 7},
        RuleCase{"ApostrophesJoinBefore2002Too", u"don't rock\u2019n\u2019roll \u2018quoted\u2019 'tis", 7, 4,
                 4},
        RuleCase{"PunctuationAloneIsAWordSince2007Only", u"-- \u2022 \u2013 :", 4, 0, 0},
        RuleCase{"NumbersAreWords", u"2021 1,000 \u0662\u0660", 3, 3, 4},
        // Soft line breaks, tabs and every other white space separate.
        RuleCase{"WhiteSpaceSeparates", u"a\vb\tc\r\nd\u2003e\u3000f", 6, 6, 6},
        RuleCase{"NoBreakSpacesJoinSince2007Only", u"10\u00a0km 5\u202fkg", 2, 4, 4},
        RuleCase{"AccentsAndMarksAreWordCharacters", u"cafe\u0301! na\u00efve", 3, 2, 2},
        RuleCase{"IdeographsAreWordCharacters", u"\u6771\u4eac\u3002 \u65e5\u672c", 3, 4, 2},
        RuleCase{"EachIdeographIsAWordFrom2002To2003",
                 u"\u5e7b\u706f\u7247 text\u6771\u4eac \U00020B9F\u8868", 3, 8, 3},
        RuleCase{"SurrogatePairsAreOneCharacter", u"\U0001D400x \U0001F600", 2, 1, 1},
        RuleCase{"UnpairedSurrogateIsPunctuation", std::u16string(u"a") + char16_t(0xD800), 2, 1, 1},
        RuleCase{"NothingButSeparators", u" \r\n\v\t", 0, 0, 0}));

TEST(PowerPointWords, PunctuationWordsAreRowsSince2007AndStrippedBefore) {
    EXPECT_EQ(WordsOf(u"Fun, fun!", PowerPointWords::Since2007),
              (std::vector<WordCount>{{"!", 1}, {",", 1}, {"fun", 2}}));
    EXPECT_EQ(WordsOf(u"Fun, fun!", PowerPointWords::From2002To2003), (std::vector<WordCount>{{"fun", 2}}));
    // Apostrophes at the ends of a piece are quotes, not part of the word.
    EXPECT_EQ(WordsOf(u"E-mail: don't 'mail'", PowerPointWords::Before2002),
              (std::vector<WordCount>{{"don't", 1}, {"e", 1}, {"mail", 2}}));
}

TEST(PowerPointWords, IgnoringCaseFoldsEveryScript) {
    EXPECT_EQ(WordsOf(u"Stra\u00dfe STRASSE \u039b\u038c\u0393\u039f\u03a3 \u03bb\u03cc\u03b3\u03bf\u03c3",
                      PowerPointWords::Since2007),
              (std::vector<WordCount>{{"strasse", 1}, {"straße", 1}, {"λόγοσ", 2}}));
    EXPECT_EQ(WordsOf(u"The the", PowerPointWords::Since2007, /*ignoreCase=*/false),
              (std::vector<WordCount>{{"The", 1}, {"the", 1}}));
}

// Characters and lines are measured as in every other word rule.
TEST(PowerPointWords, MeasuresCharactersAndLinesAsEver) {
    WordRules powerPoint;
    powerPoint.powerPointWords = PowerPointWords::Since2007;
    Totals measured;
    Totals usual;
    FrequencyTable table;
    const std::u16string text = u"Hello, world!\r\nSecond\vline\r\n";
    CountText(text, powerPoint, measured, table);
    CountText(text, WordRules{}, usual, table);
    EXPECT_EQ(measured.lines, usual.lines);
    EXPECT_EQ(measured.charactersWithSpaces, usual.charactersWithSpaces);
    EXPECT_EQ(measured.charactersWithoutSpaces, usual.charactersWithoutSpaces);
    EXPECT_EQ(measured.asianCharacters, 0);
}

}  // namespace
}  // namespace tallyquill
