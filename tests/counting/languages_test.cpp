// Words in all languages over a deck written by LibreOffice, in both file
// formats: one slide per language, its name as the title and one text box
// (tests/fixtures/sources/languages.fodp). The counts were made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "counting/counting_run.h"
#include "extract/presentation_reader.h"
#include "support/printers.h"
#include "unicode.h"

namespace tallyquill {
namespace {

const std::filesystem::path kFixtures = TALLYQUILL_FIXTURES_DIR;

struct Language {
    const char* title;
    std::int64_t words;        // all languages, letter case ignored
    std::int64_t withNumbers;  // ... and numbers counted
    std::int64_t asianCharacters;
    std::int64_t asciiWords;      // the default count
    std::vector<WordCount> some;  // a few rows of the body's table
};

// "Straße, STRAẞE und Strasse: groß ist 2024 die Größe."
//   straße x2 (ẞ folds to ß), und, strasse (simple folding keeps ß), groß,
//   ist, die, größe: 8; "2024" is a number. Default: strae x2, und,
//   strasse, gro, ist, die, gre: 8.
// "Le café, le café et l’été à Noël : s’il vous plaît." (the second café
//   decomposed: e + U+0301)
//   le x2, café x2, et, l’été, à, noël, s’il, vous, plaît: 11. Default: le
//   x2, caf, cafe, et, lt, nol, sil, vous, plat: 10 ("à" has no ASCII letter).
// "Ο λόγος και ο ΛΌΓΟΣ: Σίσυφος."
//   ο x2, λόγοσ x2 (final sigma folds to sigma), και, σίσυφοσ: 6.
// "Ёжик в тумане, ЁЖИК в лесу: 3,14."
//   ёжик x2, в x2, тумане, лесу: 6; "3,14" is a number.
// "مرحبا بالعالم، السلام عليكم ٢٠٢٤"
//   four words; "٢٠٢٤" (Arabic-Indic digits) is a number.
// "我们喜欢学习中文。2024年"
//   我们, 喜欢, 学习, 中文, 年 (dictionary): 5 words, 9 ideographs; "2024"
//   is a number.
// "東京は日本の首都です。私はカタカナが好きです。"
//   東京, は, 日本, の, 首都, です, 私, は, カタカナ, が, 好き, です: 12 words;
//   10 + 11 Asian characters (the full stops are none).
// "ภาษาไทยง่ายมาก"
//   ภาษา, ไทย, ง่าย, มาก (dictionary): 4.
const std::vector<Language> kLanguages = {
    {"German", 8, 9, 0, 8, {{"straße", 2}, {"größe", 1}}},
    {"French", 11, 11, 0, 10, {{"café", 2}, {"l’été", 1}, {"s’il", 1}}},
    {"Greek", 6, 6, 0, 0, {{"λόγοσ", 2}, {"σίσυφοσ", 1}}},
    {"Russian", 6, 7, 0, 0, {{"ёжик", 2}, {"в", 2}}},
    {"Arabic", 4, 5, 0, 0, {{"السلام", 1}}},
    {"Chinese", 5, 6, 9, 0, {{"我们", 1}, {"中文", 1}}},
    {"Japanese", 12, 12, 21, 0, {{"東京", 1}, {"です", 2}, {"カタカナ", 1}}},
    {"Thai", 4, 4, 0, 0, {{"ภาษา", 1}, {"ง่าย", 1}}},
};

// The deck's text frames, title and body of each slide, by title.
std::map<std::string, std::u16string> BodiesByTitle(const std::filesystem::path& deck) {
    const std::u16string text = ReadPresentationText(deck);
    std::vector<std::u16string> frames;
    for (std::size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos;
         start = end + 2) {
        frames.push_back(text.substr(start, end - start));
    }
    std::map<std::string, std::u16string> bodies;
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2) bodies[Utf16ToUtf8(frames[i])] = frames[i + 1];
    return bodies;
}

struct BodyCount {
    std::int64_t words;
    Totals totals;
    std::vector<WordCount> rows;
};

BodyCount CountBody(const std::u16string& body, const WordRules& rules) {
    BodyCount count{};
    FrequencyTable table;
    CountPresentationText(body, rules, count.totals, table);
    count.words = table.Occurrences();
    count.rows = table.Sorted();
    return count;
}

class Languages : public ::testing::TestWithParam<const char*> {};

TEST_P(Languages, EachLanguageCountsAsCountedByHand) {
    const std::map<std::string, std::u16string> bodies = BodiesByTitle(kFixtures / GetParam());
    ASSERT_EQ(bodies.size(), kLanguages.size());
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.title);
        const std::u16string& body = bodies.at(language.title);
        const BodyCount all = CountBody(body, {true, true, false});
        EXPECT_EQ(all.words, language.words);
        EXPECT_EQ(all.totals.asianCharacters, language.asianCharacters);
        EXPECT_EQ(all.totals.nonAsianWords, language.asianCharacters == 0 ? language.words : 0);
        for (const WordCount& row : language.some)
            EXPECT_NE(std::ranges::find(all.rows, row), all.rows.end()) << row.word;
        EXPECT_EQ(CountBody(body, {true, true, true}).words, language.withNumbers);
        EXPECT_EQ(CountBody(body, {true, false, false}).words, language.asciiWords);
    }
}

// The whole deck through a run: the eight titles are words too.
TEST_P(Languages, RunTotalsAddTheLanguagesAndTheTitles) {
    CountOptions options;
    options.unicodeWords = true;
    const CountRun run = RunCount({(kFixtures / GetParam()).string()}, options);
    ASSERT_TRUE(run.files[0].WasRead());
    std::int64_t words = 8, asian = 0, nonAsian = 8;
    for (const Language& language : kLanguages) {
        words += language.words;
        asian += language.asianCharacters;
        if (language.asianCharacters == 0) nonAsian += language.words;
    }
    EXPECT_EQ(run.totals.words, words);             // 64
    EXPECT_EQ(run.totals.asianCharacters, asian);   // 30
    EXPECT_EQ(run.totals.nonAsianWords, nonAsian);  // 47
    EXPECT_EQ(run.files[0].totals, run.totals);
    // Characters and lines as in the default count.
    const CountRun ascii = RunCount({(kFixtures / GetParam()).string()}, {});
    EXPECT_EQ(ascii.totals,
              (Totals{26, 16, run.totals.charactersWithSpaces, run.totals.charactersWithoutSpaces}));
    EXPECT_EQ(run.totals.lines, 16);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, Languages, ::testing::Values("languages.pptx", "languages.ppt"),
                         [](const auto& info) {
                             return std::string(info.param).ends_with("x") ? "Pptx" : "Ppt";
                         });

}  // namespace
}  // namespace tallyquill
