/*
 * Tests reading text from Office Open XML presentations built with PackageBuilder or taken from
 * fixtures, with the text compared as UTF-8. Each shape with a text frame gives one piece ending
 * in \r\n; inside it, paragraphs are separated by \r and line breaks become \v. The tests cover
 * slide order, fields, tables read column by column, shapes that give nothing, namespace prefixes
 * and alternate content. The parameterised OoxmlErrors suite and the hostile-input and path tests
 * check the exact message of each refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "error.h"
#include "extract/presentation_reader.h"
#include "support/package_builder.h"
#include "support/reading.h"
#include "support/temp_dir.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using test_support::PackageBuilder;
using test_support::TableFrame;
using test_support::TextRun;
using test_support::TextShape;
using test_support::ZipBytes;

using test_support::ErrorRead;

// The text read from a package, as UTF-8 for readable failures.
std::string TextOf(const PackageBuilder& package) {
    return test_support::TextRead(package.Build());
}

// A picture shape: it has no text frame and gives no text.
const std::string kPictureXml =
    "<p:pic><p:nvPicPr><p:cNvPr id=\"9\" name=\"Picture\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
    "<p:blipFill/><p:spPr/></p:pic>";

// The part names run opposite to the list: slide9, listed first, is read first.
TEST(OoxmlLayout, SlidesFollowTheSlideListNotThePartNames) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("first")}), "ppt/slides/slide9.xml");
    package.AddSlide(TextShape({TextRun("second")}), "ppt/slides/slide1.xml");
    EXPECT_EQ(TextOf(package), "first\r\nsecond\r\n");
}

TEST(OoxmlLayout, ParagraphsBreaksFieldsAndTabs) {
    // A date field shows the text stored; a slide-number field the number of
    // its slide, whatever was stored.
    PackageBuilder package;
    package.AddSlide(
        TextShape({TextRun("one\ttab") + "<a:br><a:rPr/></a:br>" + TextRun("two"),
                   "<a:fld id=\"{1}\" type=\"datetime1\"><a:t>5/1/2024</a:t></a:fld>" + TextRun(", page ") +
                       "<a:fld id=\"{2}\" type=\"slidenum\"><a:t>7</a:t></a:fld>",
                   ""}));
    // The line break becomes \v and paragraphs are joined with \r. The date field keeps
    // "5/1/2024", while the slide-number field shows 1 instead of the stored 7. The empty third
    // paragraph leaves a lone \r before the shape's closing \r\n.
    EXPECT_EQ(TextOf(package), "one\ttab\vtwo\r5/1/2024, page 1\r\r\n");
    package.SetPart("ppt/presentation.xml",
                    package.Parts()
                        .at("ppt/presentation.xml")
                        .replace(package.Parts().at("ppt/presentation.xml").find("<p:presentation ") + 16, 0,
                                 "firstSlideNum=\"0\" "));
    // Inserting firstSlideNum="0" right after "<p:presentation " (16 characters) makes numbering
    // start at 0, so the same field now shows 0.
    EXPECT_EQ(TextOf(package), "one\ttab\vtwo\r5/1/2024, page 0\r\r\n");
}

TEST(OoxmlLayout, WhitespaceOnlyRunsAreKept) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("a") + TextRun(" ") + TextRun("b")}));
    // A run holding only a space is kept, so the two words stay apart.
    EXPECT_EQ(TextOf(package), "a b\r\n");
}

TEST(OoxmlLayout, EveryShapeWithATextFrameGivesAPieceEvenWhenEmpty) {
    const std::string noTextBody =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Title\"/><p:cNvSpPr/><p:nvPr><p:ph "
        "type=\"title\"/></p:nvPr>"
        "</p:nvSpPr><p:spPr/></p:sp>";
    PackageBuilder package;
    package.AddSlide(noTextBody + TextShape({""}) + kPictureXml);
    // The placeholder without a text body, the empty text shape and the picture together give two
    // empty pieces.
    EXPECT_EQ(TextOf(package), "\r\n\r\n");
}

// A shape with preset geometry `preset` and the text "on it".
std::string PresetShape(const std::string& preset) {
    // Replaces the empty shape properties with ones that name the preset geometry.
    std::string shape = TextShape({TextRun("on it")});
    const std::string properties = "<p:spPr/>";
    shape.replace(shape.find(properties), properties.size(),
                  "<p:spPr><a:prstGeom prst=\"" + preset + "\"><a:avLst/></a:prstGeom></p:spPr>");
    return shape;
}

TEST(OoxmlLayout, LinesHaveNoTextFrame) {
    const struct {
        const char* preset;
        const char* text;
    } cases[] = {
        {"line", ""},
        {"lineInv", ""},
        {"straightConnector1", ""},
        {"rect", "on it\r\n"},
        {"bentConnector3", "on it\r\n"},
    };
    for (const auto& c : cases) {
        PackageBuilder package;
        package.AddSlide(PresetShape(c.preset));
        // Straight lines and straight connectors give no piece at all, while a rectangle and a
        // bent connector give their text.
        EXPECT_EQ(TextOf(package), c.text) << c.preset;
    }
}

TEST(OoxmlLayout, TablesAreReadColumnByColumnSkippingEmptyCells) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("before")}) + TableFrame({{"a", "b"}, {"c", ""}}) +
                     TextShape({TextRun("after")}));
    // The cells are read down each column before the next: a, c, then b, and the empty cell gives
    // nothing.
    EXPECT_EQ(TextOf(package), "before\r\na\r\nc\r\nb\r\nafter\r\n");
}

TEST(OoxmlLayout, TableCellParagraphsAndMergedCells) {
    // The second cell of row 1 is covered by a horizontal merge; it still
    // gives the text stored in it.
    std::string table = TableFrame({{"x\ry", "covered"}, {"", "z"}});
    const std::string covered = "<a:tc><a:txBody>";
    // The search starts 80 characters before "covered" so that it reaches the opening tags of that
    // cell rather than those of an earlier one.
    table.replace(table.find(covered, table.find("covered") - 80), covered.size(),
                  "<a:tc hMerge=\"1\"><a:txBody>");
    PackageBuilder package;
    package.AddSlide(table);
    // The \r inside the first cell's text stays in its piece, and each cell's piece ends with
    // \r\n.
    EXPECT_EQ(TextOf(package), "x\ry\r\ncovered\r\nz\r\n");
}

TEST(OoxmlLayout, GroupsPicturesConnectorsAndNotesGiveNothing) {
    const std::string group =
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/>"
        "</p:nvGrpSpPr><p:grpSpPr/>" +
        TextShape({TextRun("grouped")}) + "</p:grpSp>";
    const std::string connector =
        "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"6\" name=\"Line\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr>"
        "<p:spPr/></p:cxnSp>";
    PackageBuilder package;
    package.AddSlide(group + kPictureXml + connector + TextShape({TextRun("shown")}));
    package.SetPart("ppt/notesSlides/notesSlide1.xml", "<p:notes>not read</p:notes>");
    // Only the last, top-level shape gives text. The grouped shape, the picture and the connector
    // give nothing, and the notes part set here is not read.
    EXPECT_EQ(TextOf(package), "shown\r\n");
}

TEST(OoxmlLayout, StrictNamespacesReadLikeTransitional) {
    PackageBuilder package;
    package.Strict().AddSlide(TextShape({TextRun("strict")}) + TableFrame({{"cell"}}));
    EXPECT_EQ(TextOf(package), "strict\r\ncell\r\n");
}

TEST(OoxmlLayout, PrefixesAreTheWritersChoice) {
    const std::string slide =
        "<sld xmlns=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><cSld><spTree>"
        "<sp><txBody><d:p><d:r><d:t>own prefixes</d:t></d:r></d:p></txBody></sp>"
        "<x:sp "
        "xmlns:x=\"urn:not-presentationml\"><txBody><d:p><d:r><d:t>foreign</d:t></d:r></d:p></txBody></x:sp>"
        "</spTree></cSld></sld>";
    PackageBuilder package;
    package.AddSlide("");
    package.SetPart("ppt/slides/slide1.xml", slide);
    // The default namespace and the prefix "d" map to PresentationML and DrawingML, so "own
    // prefixes" is read. The x:sp in another namespace is skipped.
    EXPECT_EQ(TextOf(package), "own prefixes\r\n");
}

TEST(OoxmlLayout, AlternateContentShowsTheFirstUnderstoodChoice) {
    const std::string mc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    const std::string p14 = "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"";
    const std::string unknown = "xmlns:zz=\"urn:unknown:extension\"";
    auto alternate = [&](const std::string& requires_, const std::string& declarations) {
        return "<mc:AlternateContent " + mc + "><mc:Choice " + declarations + " Requires=\"" + requires_ +
               "\">" + TextShape({TextRun("choice " + requires_)}) + "</mc:Choice><mc:Fallback>" +
               TextShape({TextRun("fallback")}) + "</mc:Fallback></mc:AlternateContent>";
    };
    PackageBuilder package;
    const std::string a14 = "xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"";
    package.AddSlide(alternate("p14", p14) + alternate("zz", unknown) +
                     alternate("p14 zz", p14 + " " + unknown) +
                     alternate("\tp14\n a14\r\n", p14 + " " + a14));
    // A choice wins when every prefix its Requires names is understood: "p14" alone, and "p14 a14"
    // separated by tabs and newlines. Any unknown prefix, as in "zz" or "p14 zz", sends the reader
    // to the fallback. The text of the last choice keeps its tab and newline, and its \r\n arrives
    // as \n through XML line-end handling.
    EXPECT_EQ(TextOf(package), "choice p14\r\nfallback\r\nfallback\r\nchoice \tp14\n a14\n\r\n");
}

TEST(OoxmlLayout, HiddenSlidesCount) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("hidden")}));
    const auto parts = package.Parts();
    std::string slide = parts.at("ppt/slides/slide1.xml");
    slide.replace(slide.find("<p:sld "), 7, "<p:sld show=\"0\" ");
    package.SetPart("ppt/slides/slide1.xml", slide);
    // show="0" marks the slide as hidden, yet its text is still read.
    EXPECT_EQ(TextOf(package), "hidden\r\n");
}

TEST(OoxmlLayout, PresentationWithoutSlidesIsEmpty) {
    // A package without slides gives empty text, not an error.
    EXPECT_EQ(TextOf(PackageBuilder()), "");
}

// A deck written by LibreOffice Impress: placeholders, a bulleted outline with
// a soft line break, notes, a table with an empty cell, a group and a line.
TEST(OoxmlLayout, LibreOfficeDeck) {
    const std::string text = Utf16ToUtf8(ReadPresentationText(TALLYQUILL_FIXTURES_DIR "/layout.pptx"));
    // The soft break appears as \v and the outline's paragraphs as \r inside one piece; the table
    // gives a, c, b column by column.
    EXPECT_EQ(text,
              "Counting the Words\r\nHow Tallyquill reads a deck\r\n"
              "What counts\r\nText frames, in order\rTable cells,\vcolumn by column\r"
              "Don't count notes: e-mail R2D2 2021\r\n"
              "a\r\nc\r\nb\r\nHello world\r\n");  // the closing line has no text frame
}

// One refusal case: a name that labels the test, the file bytes, and the exact message expected.
struct ErrorCase {
    const char* name;
    std::string bytes;
    std::string message;
};

// Lets gtest print a failing parameter by its name instead of its whole byte string.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class OoxmlErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OoxmlErrors, GiveAClearMessage) {
    EXPECT_EQ(ErrorRead(GetParam().bytes), GetParam().message);
}

std::string Truncated(std::string bytes) {
    // Keeping only the first half loses the archive's central directory and its end record.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::string WithPart(const std::string& name, const std::string& content) {
    // A valid one-slide package with the named part replaced by the given content.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("x")}));
    return package.SetPart(name, content).Build();
}

// The archive's end record claims it is one disk of several.
std::string SplitOverDisks(std::string bytes) {
    // The end record follows everything else in the archive, so the last occurrence of its
    // signature is taken.
    const std::size_t end = bytes.rfind("PK\x05\x06");
    bytes[end + 4] = 1;  // number of this disk
    bytes[end + 6] = 1;  // disk where the directory starts
    return bytes;
}

std::string WordDocument() {
    // A package whose content types and root relationship point at word/document.xml, which is
    // enough to be told apart as a Word document.
    return ZipBytes(
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
          "PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "</Types>"},
         {"_rels/.rels",
          "<Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>"},
         {"word/document.xml", "<w:document/>"}});
}

// The name generator uses each case's name as the test name, so the names must stay unique and
// made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, OoxmlErrors,
    ::testing::Values(
        ErrorCase{"Empty", "", "Not a presentation: the file is empty."},
        ErrorCase{
            "PlainText", "Hello, this is not a deck",
            "Not a presentation: the file is neither a PowerPoint file nor an Office Open XML package."},
        ErrorCase{"TruncatedZip", Truncated(PackageBuilder().AddSlide("").Build()),
                  "The file is damaged: the zip archive is incomplete or inconsistent."},
        ErrorCase{
            "ZipSplitOverDisks", SplitOverDisks(PackageBuilder().AddSlide("").Build()),
            "The file is damaged: the zip archive is one piece of an archive split over several files."},
        ErrorCase{"MalformedPackageRelationships", WithPart("_rels/.rels", "<Relationships><unclosed"),
                  "The file is damaged: the XML of the package's relationships is malformed."},
        ErrorCase{"PlainZip", ZipBytes({{"readme.txt", "hello"}}),
                  "Not a presentation: the file is a zip archive but not an Office document."},
        ErrorCase{"WordDocument", WordDocument(), "Not a presentation: the file is a Word document."},
        ErrorCase{"MalformedSlide", WithPart("ppt/slides/slide1.xml", "<p:sld><unclosed"),
                  "The file is damaged: the XML of slide 1 is malformed."},
        ErrorCase{"MissingSlide", PackageBuilder().AddSlide("").RemovePart("ppt/slides/slide1.xml").Build(),
                  "The file is damaged: slide 1 is missing."}),
    [](const auto& info) { return info.param.name; });

TEST(OoxmlHostileInput, InflatedPartBeyondTheCapIsRefused) {
    // 80 MiB of blanks deflate to well under a megabyte.
    const std::string bytes = WithPart("ppt/slides/slide1.xml", std::string(80u << 20, ' '));
    EXPECT_EQ(ErrorRead(bytes), "The file is too large to read: a part inflates beyond the size limit.");
}

TEST(OoxmlHostileInput, EntitiesOfADoctypeAreNotExpanded) {
    const std::string slide =
        "<!DOCTYPE p:sld [<!ENTITY boom \"BOOM BOOM BOOM\">]><p:sld "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:cSld><p:spTree>" +
        TextShape({"<a:r><a:t>&boom;</a:t></a:r>"}) + "</p:spTree></p:cSld></p:sld>";
    PackageBuilder package;
    package.AddSlide("").SetPart("ppt/slides/slide1.xml", slide);
    // The entity declared in the doctype is left as the literal text "&boom;", not replaced by its
    // value.
    EXPECT_EQ(TextOf(package), "&boom;\r\n");
}

TEST(OoxmlHostileInput, ASlideListedOverAndOverCannotGrowTheTextWithoutBound) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun(std::string(1u << 20, 'x'))}));
    std::string presentation = package.Parts().at("ppt/presentation.xml");
    std::string ids;
    // Eighty list entries all name the same relationship to the 1 MiB slide, so reading each one
    // would give about 80 MiB of text.
    for (int i = 0; i < 80; ++i)
        ids += "<p:sldId id=\"" + std::to_string(300 + i) + "\" r:id=\"rIdSlide1\"/>";
    presentation.replace(presentation.find("</p:sldIdLst>"), 0, ids);
    package.SetPart("ppt/presentation.xml", presentation);
    EXPECT_EQ(ErrorRead(package.Build()), "The presentation holds too much text to read.");
}

TEST(OoxmlHostileInput, DeepNestingIsBoundedAndHarmless) {
    const std::string mc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    std::string nested = TextShape({TextRun("deep")});
    for (int i = 0; i < 40; ++i) {
        nested =
            "<mc:AlternateContent " + mc + "><mc:Fallback>" + nested + "</mc:Fallback></mc:AlternateContent>";
    }
    PackageBuilder package;
    package.AddSlide(nested);
    // Forty levels of AlternateContent fallbacks are refused as nested too deeply.
    EXPECT_EQ(ErrorRead(package.Build()), "The file is damaged: markup is nested too deeply.");

    std::string elements;
    for (int i = 0; i < 100000; ++i) elements += "<p:x>";
    for (int i = 0; i < 100000; ++i) elements += "</p:x>";
    PackageBuilder deep;
    deep.AddSlide(elements + TextShape({TextRun("after")}));
    // 100,000 nested unknown elements do not raise that error, and the shape after them is still
    // read.
    EXPECT_EQ(TextOf(deep), "after\r\n");
}

TEST(ReadPresentationText, PathErrors) {
    test_support::TempDir dir;
    const auto empty = dir.Write("empty.pptx", "");
    const auto expectError = [](const std::filesystem::path& path, const std::string& message) {
        try {
            ReadPresentationText(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectError(dir.Path() / "missing.pptx", "The file does not exist.");
    // A folder gets its own message, not the "does not exist" one.
    expectError(dir.Path(), "The path is a folder, not a file.");
    expectError(empty, "Not a presentation: the file is empty.");
}

TEST(ReadPresentationText, FormatIsToldByContentNotExtension) {
    test_support::TempDir dir;
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("renamed")}));
    // A file named ".ppt" that holds a zip package is read as a package.
    const auto path = dir.Write("deck.ppt", package.Build());
    EXPECT_EQ(Utf16ToUtf8(ReadPresentationText(path)), "renamed\r\n");
}

}  // namespace
}  // namespace tallyquill
