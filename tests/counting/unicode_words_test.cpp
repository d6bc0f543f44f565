// Words in all languages: segmentation, normalisation, case folding,
// numbers and the totals of Asian characters and non-Asian words.
#include "counting/unicode_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printers.h"
#include "unicode.h"

namespace tallyquill {
namespace {

struct Counted {
    std::vector<WordCount> words;  // in result order
    Totals totals;
};

Counted CountAllLanguages(std::u16string_view text, bool ignoreCase = true, bool numbers = false) {
    Counted counted;
    FrequencyTable table;
    CountText(text, {ignoreCase, true, numbers}, counted.totals, table);
    counted.words = table.Sorted();
    return counted;
}

struct WordCase {
    const char* name;
    std::u16string text;
    std::vector<WordCount> words;  // letter case kept, numbers not counted
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

class AllLanguages : public ::testing::TestWithParam<WordCase> {};

TEST_P(AllLanguages, GivesTheseWords) {
    EXPECT_EQ(CountAllLanguages(GetParam().text, /*ignoreCase=*/false).words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllLanguages,
    ::testing::Values(
        WordCase{"AccentsStay", u"na\u00efve caf\u00e9", {{"café", 1}, {"naïve", 1}}},
        // "é" composed and as e + combining acute are one word, shown composed.
        WordCase{"ComposedAndDecomposedAreOneWord", u"caf\u00e9 cafe\u0301", {{"café", 2}}},
        // Punctuation between letters: apostrophes join (UAX #29), hyphens cut.
        WordCase{"ApostropheJoinsHyphenCuts",
                 u"don't l\u2019\u00e9t\u00e9 e-mail",
                 {{"don't", 1}, {"e", 1}, {"l’été", 1}, {"mail", 1}}},
        WordCase{"LettersWithDigitsAreWords", u"R2D2 A4", {{"A4", 1}, {"R2D2", 1}}},
        WordCase{"NumbersAreNoWords", u"2024 3.14 1,000 \u0662\u0660\u0662\u0664 \u00bd", {}},
        WordCase{"SymbolsAreNoWords", u"-- \U0001F600 \u2192 \u00a9", {}},
        WordCase{"EmojiBetweenLettersSeparates", u"a\U0001F600b", {{"a", 1}, {"b", 1}}},
        // Every white space separates, and so do VT and TAB, unlike in the
        // default count.
        WordCase{"EveryWhiteSpaceSeparates",
                 u"a\tb\vc\nd\u00a0e\u2003f\u3000g\u2028h\u0085i\fj",
                 {{"a", 1},
                  {"b", 1},
                  {"c", 1},
                  {"d", 1},
                  {"e", 1},
                  {"f", 1},
                  {"g", 1},
                  {"h", 1},
                  {"i", 1},
                  {"j", 1}}},
        // A combining mark after a space stays with the space in word
        // segmentation; the space still separates.
        WordCase{"MarkAfterSpace", u"ab \u0301cd", {{"ab", 1}, {"cd", 1}}},
        WordCase{"GreekAndCyrillic",
                 u"\u039b\u03cc\u03b3\u03bf\u03c2 \u0401\u0436\u0438\u043a",
                 {{"Λόγος", 1}, {"Ёжик", 1}}},
        WordCase{"Arabic",
                 u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                 {{"بالعالم", 1}, {"مرحبا", 1}}},
        // Scripts without spaces are cut by ICU's dictionaries.
        WordCase{"ChineseByDictionary",
                 u"我们喜欢学习中文。",
                 {{"中文", 1}, {"喜欢", 1}, {"学习", 1}, {"我们", 1}}},
        WordCase{"ThaiByDictionary", u"ภาษาไทยง่ายมาก", {{"ง่าย", 1}, {"ภาษา", 1}, {"มาก", 1}, {"ไทย", 1}}},
        // A character above U+FFFF is one character of a word.
        WordCase{"IdeographBeyondTheBmp", u"\U00020000", {{"\U00020000", 1}}},
        // An unpaired surrogate is a segment of its own and no letter.
        WordCase{"UnpairedSurrogate",
                 u"a\xD800"
                 u"b \xDC00",
                 {{"a", 1}, {"b", 1}}},
        WordCase{"EmptyText", u"", {}}),
    [](const auto& info) { return info.param.name; });

TEST(AllLanguages, IgnoringCaseFoldsByUnicodeSimpleCaseFolding) {
    // ẞ folds to ß; simple folding never makes "ss" of ß, so "Strasse" stays
    // another word. The final sigma counts with sigma; the table shows the
    // folded form.
    EXPECT_EQ(CountAllLanguages(u"Straße STRAẞE straße Strasse").words,
              (std::vector<WordCount>{{"strasse", 1}, {"straße", 3}}));
    EXPECT_EQ(CountAllLanguages(u"λόγος ΛΌΓΟΣ Λόγοσ").words, (std::vector<WordCount>{{"λόγοσ", 3}}));
    EXPECT_EQ(CountAllLanguages(u"Ёжик ЁЖИК Café CAFE\u0301").words,
              (std::vector<WordCount>{{"café", 2}, {"ёжик", 2}}));
    EXPECT_EQ(CountAllLanguages(u"Straße STRAẞE", /*ignoreCase=*/false).words,
              (std::vector<WordCount>{{"STRAẞE", 1}, {"Straße", 1}}));
}

TEST(AllLanguages, NumbersAreWordsOnRequest) {
    EXPECT_EQ(CountAllLanguages(u"2024 3.14 1,000 \u0662\u0660 R2", true, true).words,
              (std::vector<WordCount>{{"1,000", 1}, {"2024", 1}, {"3.14", 1}, {"r2", 1}, {"٢٠", 1}}));
    EXPECT_EQ(CountAllLanguages(u"2024 3.14", true, true).totals.nonAsianWords, 2);
    EXPECT_EQ(CountAllLanguages(u"2024 3.14", true, false).totals.nonAsianWords, 0);
}

struct FigureCase {
    const char* name;
    std::u16string text;
    std::int64_t asianCharacters, nonAsianWords;
};

TEST(AllLanguages, AsianCharactersAndNonAsianWords) {
    const FigureCase cases[] = {
        {"Latin", u"one two three", 0, 3},
        // Each ideograph once, whatever the words: 我们/喜欢/学习/中文.
        {"Chinese", u"我们喜欢学习中文。", 8, 0},
        // Kana and the prolonged sound mark count; the full stop does not.
        {"Japanese", u"東京は日本の首都です。コーヒー", 14, 0},
        // Decomposed Hangul is composed first: two jamo are one syllable.
        {"Hangul", u"\u1100\u1161 한국어", 4, 0},
        {"IdeographBeyondTheBmp", u"\U00020000", 1, 0},
        // Latin letters before kana are a word of their own; half-width
        // kana count like the others.
        {"Mixed", u"Tシャツ and ﾃｽﾄ", 6, 2},
        // Thai, Greek and Arabic are not counted by character.
        {"OtherScripts", u"ภาษาไทย λόγος مرحبا", 0, 4},
    };
    for (const FigureCase& c : cases) {
        const Totals totals = CountAllLanguages(c.text).totals;
        EXPECT_EQ(totals.asianCharacters, c.asianCharacters) << c.name;
        EXPECT_EQ(totals.nonAsianWords, c.nonAsianWords) << c.name;
    }
}

// Characters and lines are measured exactly as in the default count, on the
// text as given (not composed); the default count gives no Asian figures.
TEST(AllLanguages, MeasuresCharactersAndLinesAsTheDefaultCount) {
    const std::u16string text = u"Cafe\u0301 \u6771\u4eac\r\nline\ttwo\u00a0x\r\n";
    Totals unicode, ascii;
    FrequencyTable unicodeTable, asciiTable;
    CountPresentationText(text, {true, true, false}, unicode, unicodeTable);
    CountPresentationText(text, {true, false, false}, ascii, asciiTable);
    EXPECT_EQ(unicode.lines, ascii.lines);
    EXPECT_EQ(unicode.charactersWithSpaces, ascii.charactersWithSpaces);
    EXPECT_EQ(unicode.charactersWithoutSpaces, ascii.charactersWithoutSpaces);
    EXPECT_EQ(ascii.asianCharacters, 0);
    EXPECT_EQ(ascii.nonAsianWords, 0);
    EXPECT_EQ(unicode.asianCharacters, 2);
}

// Composing lengthens some texts: U+FB2C stays decomposed, as three
// characters. Nothing of the composed text is lost.
TEST(AllLanguages, ComposingMayLengthenTheText) {
    const std::u16string given(40, u'\uFB2C');
    std::u16string composed;
    for (std::size_t i = 0; i < given.size(); ++i) composed += u"\u05E9\u05BC\u05C1";
    EXPECT_EQ(ComposedText(given), composed);
    EXPECT_EQ(CountAllLanguages(given).words, (std::vector<WordCount>{{Utf16ToUtf8(composed), 1}}));
}

// A long text is segmented in pieces; a piece ends at white space, so no
// word is cut and none is lost, and counting does not depend on where the
// pieces end.
TEST(AllLanguages, LongTextsLoseNoWord) {
    std::u16string text;
    while (text.size() < (std::size_t{3} << 20)) text += u"Wörter 語 cafe\u0301\u3000";
    const std::int64_t repeats = static_cast<std::int64_t>(text.size() / 15);
    const Counted counted = CountAllLanguages(text);
    EXPECT_EQ(counted.words,
              (std::vector<WordCount>{{"café", repeats}, {"wörter", repeats}, {"語", repeats}}));
    EXPECT_EQ(counted.totals.asianCharacters, repeats);
    EXPECT_EQ(counted.totals.nonAsianWords, 2 * repeats);
}

}  // namespace
}  // namespace tallyquill
