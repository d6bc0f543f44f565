#include "counting/frequency_table.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tallyquill {
namespace {

std::vector<WordCount> SortedOf(const std::vector<std::string>& words) {
    FrequencyTable table;
    for (const auto& word : words) table.Add(word);
    return table.Sorted();
}

TEST(FrequencyTable, AscendingCountThenCodeUnits) {
    EXPECT_EQ(SortedOf({"b", "a", "b"}), (std::vector<WordCount>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(SortedOf({"apple", "Apple"}), (std::vector<WordCount>{{"Apple", 1}, {"apple", 1}}));
    EXPECT_EQ(SortedOf({"and", "an", "Zebra"}),
              (std::vector<WordCount>{{"Zebra", 1}, {"an", 1}, {"and", 1}}));
}

TEST(FrequencyTable, CountsAreComparedAsNumbersNotText) {
    std::vector<std::string> words(12, "twelve");
    for (int i = 0; i < 9; ++i) words.push_back("nine");
    words.push_back("one");
    EXPECT_EQ(SortedOf(words), (std::vector<WordCount>{{"one", 1}, {"nine", 9}, {"twelve", 12}}));
}

TEST(FrequencyTable, EmptyTable) {
    EXPECT_TRUE(SortedOf({}).empty());
}

// The table is left empty: its index freed, its words handed to their order.
TEST(FrequencyTable, TakingTheWordsInResultOrderEmptiesTheTable) {
    FrequencyTable table;
    for (const std::string word : {"b", "a", "b", "a", "a long word beyond the short-string buffer", "b"})
        table.Add(word);
    std::vector<WordCount> taken;
    table.DrainIntoResultOrder().TakeInOrder([&](std::string_view word, std::int64_t count) {
        taken.push_back({std::string(word), count});
    });
    EXPECT_EQ(taken, (std::vector<WordCount>{
                         {"a long word beyond the short-string buffer", 1}, {"a", 2}, {"b", 3}}));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Occurrences(), 0);
    EXPECT_EQ(table.MemoryUsed(), 0u);
    table.Add("c");
    EXPECT_EQ(table.Sorted(), (std::vector<WordCount>{{"c", 1}}));
}

TEST(FrequencyTable, ATableMovedFromIsEmpty) {
    FrequencyTable table;
    table.Add("a", 2);
    FrequencyTable moved(std::move(table));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Occurrences(), 0);
    table.Add("b");
    EXPECT_EQ(table.Sorted(), (std::vector<WordCount>{{"b", 1}}));
    table = std::move(moved);
    EXPECT_EQ(table.Sorted(), (std::vector<WordCount>{{"a", 2}}));
}

// Counts beyond 32 bits are kept exactly.
TEST(FrequencyTable, CountsAre64Bit) {
    FrequencyTable table;
    table.Add("big", 3'000'000'000LL);
    table.Add("big", 3'000'000'000LL);
    EXPECT_EQ(table.Sorted().front().count, 6'000'000'000LL);
}

// The words of a table checked against a plain map: growth through many
// sizes, words of every length the storage lays out differently (length
// fields of one to three bytes, words longer than a block of storage), and
// enough distinct words that some share their hash's high half.
struct ContentCase {
    const char* name;
    std::size_t distinct;
    std::size_t minLength;
    std::size_t maxLength;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

using Model = std::map<std::string, std::int64_t>;

std::vector<WordCount> SortedModel(const Model& model) {
    std::vector<WordCount> sorted;
    for (const auto& [word, count] : model) sorted.push_back({word, count});
    std::sort(sorted.begin(), sorted.end(),
              [](const WordCount& a, const WordCount& b) { return ComesBefore(a, b); });
    return sorted;
}

std::int64_t OccurrencesOf(const Model& model) {
    std::int64_t occurrences = 0;
    for (const auto& entry : model) occurrences += entry.second;
    return occurrences;
}

std::vector<std::string> DistinctWords(const ContentCase& c, std::mt19937& random) {
    std::vector<std::string> words;
    Model seen;
    while (words.size() < c.distinct) {
        std::string word(c.minLength + random() % (c.maxLength - c.minLength + 1), 'a');
        for (char& letter : word)
            letter = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"[random() % 52];
        if (seen.emplace(word, 0).second) words.push_back(std::move(word));
    }
    return words;
}

class TableContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(TableContent, AddingAndTakingOutKeepEveryWordAndCount) {
    std::mt19937 random(12345);
    const std::vector<std::string> words = DistinctWords(GetParam(), random);
    FrequencyTable table;
    Model model;
    for (std::size_t round = 0; round < 3 * words.size(); ++round) {
        const std::string& word = words[random() % words.size()];
        table.Add(word, 1 + round % 4);
        model[word] += 1 + round % 4;
    }
    EXPECT_EQ(table.Size(), model.size());
    EXPECT_EQ(table.Occurrences(), OccurrencesOf(model));
    EXPECT_EQ(table.Sorted(), SortedModel(model));

    std::vector<WordCount> taken;
    table.DrainIntoResultOrder().TakeInOrder([&](std::string_view word, std::int64_t count) {
        taken.push_back({std::string(word), count});
    });
    EXPECT_EQ(taken, SortedModel(model));
    EXPECT_EQ(table.Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableContent,
                         ::testing::Values(ContentCase{"ManyShortWords", 200000, 1, 6},
                                           ContentCase{"EveryLengthToForty", 5000, 1, 40},
                                           ContentCase{"LengthFieldOfTwoAndThreeBytes", 40, 100, 20000},
                                           ContentCase{"WordsBeyondABlock", 3, (1 << 20) - 20,
                                                       (1 << 20) + 20}),
                         [](const auto& info) { return info.param.name; });

// Words that a hash reading a word in overlapping pieces could confuse: the
// same letters at every length, and one letter changed at every place.
TEST(FrequencyTable, WordsDifferingInOneLetterOrInLengthStayApart) {
    FrequencyTable table;
    std::size_t distinct = 0;
    for (std::size_t length = 1; length <= 24; ++length) {
        table.Add(std::string(length, 'a'));
        ++distinct;
        for (std::size_t place = 0; place < length; ++place) {
            std::string word(length, 'a');
            word[place] = 'b';
            table.Add(word, 2);
            ++distinct;
        }
    }
    EXPECT_EQ(table.Size(), distinct);
    for (const WordCount& entry : table.Sorted()) {
        EXPECT_EQ(entry.count, entry.word.find('b') == std::string::npos ? 1 : 2) << entry.word;
    }
}

// The order by short keys against a plain sort by the whole comparison:
// words sharing long beginnings, words of up to eight bytes and longer ones,
// characters on both sides of the place where UTF-16 and byte order part
// (U+E000 and above against U+10000 and above), NUL bytes, and counts that
// differ in each of their bytes. Counts of up to 32 bits are sorted by radix,
// few keys through a scratch buffer, many first split in place; a count
// beyond 32 bits is kept beside its word and sorts the whole order by
// comparison. The words are taken both as added one by one and as a
// frequency table hands them over.
TEST(ResultOrder, HandsWordsOutAsTheWholeComparisonSortsThem) {
    const std::vector<std::string> pieces = {"a",
                                             "B",
                                             "z",
                                             "\xC3\xA9",
                                             "\xEE\x80\x80",
                                             "\xEF\xBF\xBD",
                                             "\xF0\x9F\x98\x80",
                                             std::string(1, '\0'),
                                             "common-beginning"};
    for (const unsigned countBits : {32u, 56u}) {
        for (const std::size_t distinct : {5000u, 150000u}) {
            SCOPED_TRACE(testing::Message()
                         << distinct << " words, counts of up to " << countBits << " bits");
            std::mt19937 random(777);
            Model model;
            while (model.size() < distinct) {
                std::string word;
                for (std::size_t n = 1 + random() % 6; n > 0; --n) word += pieces[random() % pieces.size()];
                model[word] = 1 + static_cast<std::int64_t>(random() % 3);
            }
            std::int64_t large = 255;
            for (auto& entry : model) {
                if (random() % 50 == 0) entry.second = large++;
                if (random() % 500 == 0) entry.second = std::int64_t{1} << (8 + random() % (countBits - 9));
            }
            model.begin()->second = (std::int64_t{1} << (countBits - 1)) - 1;
            std::vector<WordCount> added;
            for (const auto& [word, count] : model) added.push_back({word, count});
            std::shuffle(added.begin(), added.end(), random);

            ResultOrder order;
            FrequencyTable table;
            for (const WordCount& row : added) {
                order.Add(row.word, row.count);
                table.Add(row.word, row.count);
            }
            const auto inOrder = [](ResultOrder words) {
                std::vector<WordCount> rows;
                words.TakeInOrder([&](std::string_view word, std::int64_t count) {
                    rows.push_back({std::string(word), count});
                });
                return rows;
            };
            EXPECT_EQ(inOrder(std::move(order)), SortedModel(model)) << "added one by one";
            EXPECT_EQ(inOrder(table.DrainIntoResultOrder()), SortedModel(model)) << "handed over by a table";
        }
    }
}

}  // namespace
}  // namespace tallyquill
