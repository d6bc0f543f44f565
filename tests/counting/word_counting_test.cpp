#include "counting/word_counting.h"

#include <gtest/gtest.h>

namespace tallyquill {
namespace {

TEST(WordCounting, HelloWorldTextBox) {
    Totals totals;
    FrequencyTable table;
    CountPresentationText(u"Hello world\r\n", true, totals, table);
    EXPECT_EQ(totals.charactersWithSpaces, 12);
    EXPECT_EQ(totals.charactersWithoutSpaces, 10);
    EXPECT_EQ(totals.lines, 1);
    EXPECT_EQ(table.Size(), 2u);
}

}  // namespace
}  // namespace tallyquill
