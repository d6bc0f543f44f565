// Counting and the text export over any text. The input's first byte picks
// the options, the rest is read as UTF-16 code units (unpaired surrogates
// and all); the words are counted and exported with a file-name column cut
// from the same text. Nothing may throw, every word must have a count (and be
// letters A-Z and a-z unless words of all languages are counted), the rows
// must be in their order, and every row must come out as exactly one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "counting/frequency_table.h"
#include "counting/word_counting.h"
#include "output/text_export.h"
#include "unicode.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    tallyquill::WordRules rules;
    rules.ignoreCase = (data[0] & 1) != 0;
    const bool withFileName = (data[0] & 2) != 0;
    rules.unicodeWords = (data[0] & 4) != 0;
    rules.countNumbers = (data[0] & 8) != 0;
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    tallyquill::Totals totals;
    tallyquill::FrequencyTable table;
    tallyquill::CountPresentationText(text, rules, totals, table);
    const std::vector<tallyquill::WordCount> rows = table.Sorted();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Require(!rows[i].word.empty() && rows[i].count > 0);
        if (!rules.unicodeWords) {
            for (const char c : rows[i].word) Require((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        }
        if (i > 0) Require(!tallyquill::ComesBefore(rows[i], rows[i - 1]));
    }
    Require(totals.charactersWithoutSpaces <= totals.charactersWithSpaces);

    const std::u16string fileName = text.substr(0, 64);
    const std::size_t columns = withFileName ? 3 : 2;
    std::size_t lineEnds = 0;
    tallyquill::WriteTextExport(
        rows.size(), columns,
        [&](std::size_t row, std::size_t column) -> std::u16string {
            if (withFileName && column == 0) return fileName;
            if (column + (withFileName ? 0 : 1) == 1) return tallyquill::Utf8ToUtf16(rows[row].word);
            return tallyquill::Utf8ToUtf16(std::to_string(rows[row].count));
        },
        [&](std::string_view bytes) {
            for (const char c : bytes) lineEnds += c == '\n';
        });
    Require(lineEnds == rows.size());
    return 0;
}
