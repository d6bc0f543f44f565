#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.h"
#include "text/split.h"
#include "unicode.h"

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

// Words are stored as UTF-8 and sorted as UTF-16 code units; the two
// orders part only where a character above U+FFFF meets U+E000-U+FFFF.
// Runs of ASCII of every length up to past two blocks of eight bytes, ended
// by each kind of sequence, and sequences that are not UTF-8, which become
// U+FFFD one byte at a time.
TEST(Utf8ToUtf16, DecodesEveryLengthOfSequenceAndReplacesDamage) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    const Case endings[] = {
        {"", u""},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80", u"\uFFFD"},                                // a continuation byte alone
        {"\xC3", u"\uFFFD"},                                // cut short at the end
        {"\xC3(", u"\uFFFD("},                              // cut short by ASCII
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // longer than needed
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (std::size_t run = 0; run <= 17; ++run) {
        const std::string ascii(run, 'a');
        const std::u16string wide(run, u'a');
        for (const Case& c : endings) {
            const std::string utf8 = ascii + std::string(c.utf8) + ascii;
            EXPECT_EQ(Utf8ToUtf16(utf8), wide + std::u16string(c.utf16) + wide) << utf8;
        }
    }
}

TEST(Utf16OrderLess, SortsUtf8TextAsUtf16CodeUnits) {
    struct Case {
        std::string_view a, b;
        bool less;
    };
    const Case cases[] = {
        {"an", "and", true},
        {"and", "an", false},
        {"Apple", "apple", true},
        {"same", "same", false},
        {"", "a", true},
        {"z", "\u00e9", true},           // ASCII before Latin-1
        {"\u00e9", "\u4e2d", true},      // two bytes before three
        {"\U0001D400", "\uFF21", true},  // a surrogate pair before U+FF21
        {"\uFF21", "\U0001D400", false},
        {"\U0001D400", "\uD7FB", false},          // ... but after U+D7FB
        {"x\U00020000", "x\uE000", true},         // also behind a shared prefix
        {"\U0001F600", "\U0001F601", true},       // pairs among themselves
        {"\u4e2d\u6587", "\u4e2d\u56fd", false},  // continuation bytes decide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16OrderLess(c.a, c.b), c.less) << c.a << " < " << c.b;
        const std::u16string a16 = Utf8ToUtf16(c.a), b16 = Utf8ToUtf16(c.b);
        EXPECT_EQ(a16 < b16, c.less) << "the case itself is wrong: " << c.a << " < " << c.b;
    }
}

}  // namespace
}  // namespace tallyquill
