// The one-pass reading of slide XML: what it reads, that it agrees with the
// walk of the parsed tree wherever it reads, and what it leaves to the tree.
#include "extract/slide_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "error.h"
#include "extract/ooxml_reader.h"
#include "unicode.h"

namespace tallyquill {
namespace {

const std::filesystem::path kSlides = std::filesystem::path(TALLYQUILL_FIXTURES_DIR) / "slides";
constexpr std::u16string_view kBefore = u"earlier slides\r\n";

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads `xml` in one pass after some text; expects it read (or left to the
// tree, with the text as it was), and when read, the tree's text and flag.
// The text read, without what came before.
std::u16string ExpectAgreement(const std::string& xml, bool read, const std::string& name) {
    std::u16string out(kBefore);
    bool hidden = false;
    const bool scanned = ScanSlideText(xml, u"9", out, hidden);
    EXPECT_EQ(scanned, read) << name;
    if (!scanned) {
        EXPECT_EQ(out, kBefore) << name;
        return {};
    }
    bool treeHidden = false;
    try {
        EXPECT_EQ(Utf16ToUtf8(out.substr(kBefore.size())), Utf16ToUtf8(SlideTextFromTree(xml, u"9", treeHidden)))
            << name;
        EXPECT_EQ(hidden, treeHidden) << name;
    } catch (const Error& e) {
        ADD_FAILURE() << name << ": read in one pass, but the tree says: " << e.what();
    }
    return out.substr(kBefore.size());
}

TEST(SlideScanner, ReadsWhatTheTreeReads) {
    const std::u16string text = ExpectAgreement(FileText(kSlides / "powerpoint-slide.xml"), true, "PowerPoint");
    // References decoded; a line break; a slide-number field shows this
    // slide's number, other fields their text; a line shape gives nothing;
    // table cells column by column, within the grid, empty ones left out.
    EXPECT_EQ(Utf16ToUtf8(text),
              "Fish & chips \u00A9 \U0001F600\v line\ntwo \r91/2/2003\r\n"
              "A1\r\nA2\r\nB1\r\n");
    // The first understood choice, and a fallback's run.
    EXPECT_EQ(Utf16ToUtf8(ExpectAgreement(FileText(kSlides / "choices-in-text.xml"), true, "choices")),
              "first understood choice\r\nrun in a fallback\r\n");
    EXPECT_FALSE(ExpectAgreement(FileText(kSlides / "libreoffice-slide.xml"), true, "LibreOffice").empty());
}

// A slide's markup around one shape's paragraph `paragraph`.
std::string SlideWith(const std::string& paragraph, const std::string& before = {}) {
    return before +
           "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
           "<p:cSld><p:spTree><p:sp><p:txBody><a:p>" +
           paragraph + "</a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

TEST(SlideScanner, AgreesWithTheTreeOnTheMarkupItReads) {
    struct Case {
        const char* name;
        std::string xml;
        bool read;
    };
    const Case cases[] = {
        {"line ends in text", SlideWith("<a:r><a:t>one\r\ntwo\rthree\nfour</a:t></a:r>"), true},
        {"white space only", SlideWith("<a:r><a:t> \t </a:t></a:r>"), true},
        {"empty and self-closed text", SlideWith("<a:r><a:t></a:t><a:t/></a:r>"), true},
        {"attributes in single quotes, spaces before the end",
         SlideWith("<a:r ><a:rPr lang='en-US' /><a:t\n>x</a:t ></a:r>"), true},
        {"a comment between runs", SlideWith("<a:r><a:t>a</a:t></a:r><!-- a - b --><a:r><a:t>b</a:t></a:r>"), true},
        {"another default namespace",
         SlideWith("<r xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><t>default</t></r>"), true},
        {"a prefix bound to another namespace",
         SlideWith("<a:r xmlns:a=\"urn:other\"><a:t>not drawing</a:t></a:r>"), true},
        {"a declaration in another encoding", SlideWith("", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
         false},
        {"a byte order mark", SlideWith("<a:r><a:t>x</a:t></a:r>", "\xEF\xBB\xBF"), false},
        {"character data", SlideWith("<a:r><a:t><![CDATA[x]]></a:t></a:r>"), false},
        {"a comment inside text", SlideWith("<a:r><a:t>a<!-- c -->b</a:t></a:r>"), false},
        {"an element inside text", SlideWith("<a:r><a:t>a<a:x/>b</a:t></a:r>"), false},
        {"an unknown entity", SlideWith("<a:r><a:t>&nbsp;</a:t></a:r>"), false},
        {"a reference to NUL", SlideWith("<a:r><a:t>&#0;</a:t></a:r>"), false},
        {"a reference to a surrogate", SlideWith("<a:r><a:t>&#xD800;</a:t></a:r>"), false},
        {"a reference in a namespace name",
         SlideWith("<a:r xmlns:b=\"urn:a&amp;b\"><a:t>x</a:t></a:r>"), false},
        {"a choice inside a choice",
         SlideWith("<mc:AlternateContent><mc:Fallback><mc:AlternateContent><mc:Fallback><a:r><a:t>x</a:t></a:r>"
                   "</mc:Fallback></mc:AlternateContent></mc:Fallback></mc:AlternateContent>"),
         false},
        {"a NUL byte", SlideWith(std::string("<a:r><a:t>a") + '\0' + "b</a:t></a:r>"), false},
        {"a document type", SlideWith("", "<!DOCTYPE p:sld>"), false},
        {"a mismatched end tag", SlideWith("<a:r><a:t>x</a:r></a:t>"), false},
        {"an attribute without quotes", SlideWith("<a:r><a:rPr lang=en/><a:t>x</a:t></a:r>"), false},
        {"attributes run together", SlideWith("<a:r><a:rPr a=\"1\"b=\"2\"/><a:t>x</a:t></a:r>"), false},
        {"text after the root", SlideWith("<a:r><a:t>x</a:t></a:r>") + "tail", false},
        {"cut short", SlideWith("<a:r><a:t>x</a:t></a:r>").substr(0, 200), false},
        {"another root", "<p:notes xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>",
         false},
    };
    for (const Case& c : cases) ExpectAgreement(c.xml, c.read, c.name);
}

}  // namespace
}  // namespace tallyquill
