#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.h"
#include "text/split.h"

namespace tallyquill {
namespace {

TEST(SplitAt, KeepsEveryPieceIncludingEmptyOnes) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(SplitAt("a|b|c", '|'), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(SplitAt("a||b", '|'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitAt("|a|", '|'), (Pieces{"", "a", ""}));
    EXPECT_EQ(SplitAt("", '|'), (Pieces{""}));
    EXPECT_EQ(SplitAt("no separator", '|'), (Pieces{"no separator"}));
}

TEST(Ascii, FoldsOnlyTheBasicLatinLetters) {
    EXPECT_EQ(ascii::ToLower('A'), 'a');
    EXPECT_EQ(ascii::ToLower('['), '[');  // the code after Z
    EXPECT_EQ(ascii::ToUpper(u'z'), u'Z');
    EXPECT_EQ(ascii::ToUpper(u'`'), u'`');            // the code before a
    EXPECT_EQ(ascii::ToUpper(u'\u00E9'), u'\u00E9');  // no accented letters
    EXPECT_EQ(ascii::ToLower(u'\u00C9'), u'\u00C9');
    EXPECT_TRUE(ascii::IsLetter(u'q'));
    EXPECT_FALSE(ascii::IsLetter(u'\u00E9'));
    EXPECT_FALSE(ascii::IsLetter('@'));
}

}  // namespace
}  // namespace tallyquill
