#include "counting/frequency_table.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include <algorithm>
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

TEST(FrequencyTable, MergeAddsCounts) {
    FrequencyTable a, b;
    a.Add("x");
    a.Add("y");
    b.Add("x", 5);
    a.Merge(b);
    EXPECT_EQ(a.Sorted(), (std::vector<WordCount>{{"y", 1}, {"x", 6}}));
}

TEST(FrequencyTable, MoveOutHandsEveryWordOnceAndEmptiesTheTable) {
    FrequencyTable table;
    for (const std::string word : {"b", "a", "b", "a", "a long word beyond the short-string buffer", "b"})
        table.Add(word);
    std::vector<WordCount> taken;
    table.MoveOut([&](std::string&& word, std::int64_t count) { taken.push_back({std::move(word), count}); });
    std::sort(taken.begin(), taken.end(),
              [](const WordCount& a, const WordCount& b) { return ComesBefore(a, b); });
    EXPECT_EQ(taken, (std::vector<WordCount>{
                         {"a long word beyond the short-string buffer", 1}, {"a", 2}, {"b", 3}}));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Occurrences(), 0);
    table.Add("c");
    EXPECT_EQ(table.Sorted(), (std::vector<WordCount>{{"c", 1}}));
}

// Counts beyond 32 bits are kept exactly.
TEST(FrequencyTable, CountsAre64Bit) {
    FrequencyTable table;
    table.Add("big", 3'000'000'000LL);
    table.Add("big", 3'000'000'000LL);
    EXPECT_EQ(table.Sorted().front().count, 6'000'000'000LL);
}

}  // namespace
}  // namespace tallyquill
