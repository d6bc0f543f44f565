/*
 * Tests how ReadScopes widens or narrows the text read from a presentation: packages built part by
 * part with PackageBuilder, binary decks built record by record with BinaryDeck, and fixture files
 * on disk. Each test builds bytes, reads them through ReadPresentationFromMemory or
 * ReadPresentation, and compares the joined text against the order in which the reader emits
 * parts. Every piece of that text ends with CR LF. Further tests check which generation saved a
 * binary file, and the stored statistics that are read only when asked for. Parts outside the
 * active scopes are skipped, so their damage or absence throws only when a scope reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "error.h"
#include "extract/ppt_layout.h"
#include "extract/presentation_reader.h"
#include "support/binary_presentation_builder.h"
#include "support/compound_file_builder.h"
#include "support/little_endian.h"
#include "support/package_builder.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using namespace test_support;

// Reads in-memory bytes and converts the UTF-16 result to UTF-8, so expectations can be plain
// string literals. The same scopes go both to the reader and to PresentationText.
std::string TextWith(const std::string& bytes, const ReadScopes& scopes) {
    return Utf16ToUtf8(PresentationText(ReadPresentationFromMemory(bytes, {scopes}), scopes));
}

// Path-based counterpart of TextWith, used for the fixture files on disk.
std::string FileTextWith(const std::filesystem::path& path, const ReadScopes& scopes) {
    return Utf16ToUtf8(PresentationText(ReadPresentation(path, {scopes}), scopes));
}

// Two slides, the second hidden; the first holds every kind of text that a
// scope reads.
std::string EveryPartDeck() {
    // A one-cell table placed at the deepest group level, so "cell" appears only when nested
    // content is read.
    const std::string table = TableFrame({{"cell"}});
    // The chart and diagram frames refer to rIdChart and rIdData, which the RelateToSlide calls
    // below bind to parts. The diagram data names rIdDrawing in turn, so the drawn texts are read
    // and its own node texts are not.
    PackageBuilder package;
    package.AddSlide(
        TextShape({TextRun("title")}) +
        GroupShape(TextShape({TextRun("grouped")}) + GroupShape(TextShape({TextRun("deeper")}) + table)) +
        GraphicFrame("http://schemas.openxmlformats.org/drawingml/2006/chart",
                     "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                     "r:id=\"rIdChart\"/>") +
        DiagramFrame("rIdData") + TextShape({TextRun("last")}));
    package.AddSlide(TextShape({TextRun("hidden words")}));
    package.HideSlide(2);
    package.RelateToSlide(1, "rIdNotes", RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
                          NotesPart("spoken words"));
    package.RelateToSlide(1, "rIdChart", RelationshipType("chart"), "ppt/charts/chart1.xml",
                          ChartPart("Sales", "Revenue", {"North", "South"}));
    package.RelateToSlide(1, "rIdData", RelationshipType("diagramData"), "ppt/diagrams/data1.xml",
                          DiagramDataPart({"step one", "step two"}, "rIdDrawing"));
    package.RelateToSlide(1, "rIdDrawing",
                          "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
                          "ppt/diagrams/drawing1.xml", DiagramDrawingPart({"drawn one", "drawn two"}));
    package.RelateToSlide(1, "rIdComments", RelationshipType("comments"), "ppt/comments/comment1.xml",
                          LegacyCommentsPart({"first remark", "", "second remark"}));
    package.RelateToSlide(
        2, "rIdModern", "http://schemas.microsoft.com/office/2018/10/relationships/comments",
        "ppt/comments/modernComment1.xml", ModernCommentsPart("why hidden?", {"for later"}));
    return package.Build();
}

// Each flag turned on alone adds only its own part to the default text. The default reads the
// top-level shapes of every slide, the hidden one included.
TEST(PptxScopes, EachScopeAddsItsPart) {
    const std::string deck = EveryPartDeck();
    // In each expected text, a slide's extra parts follow its own shapes, in this order: nested
    // content, then notes, then comments, before the next slide begins. The empty legacy comment
    // gives no line. The All case drops slide 2 and its modern comment, so All turns skipHidden on
    // as well.
    const struct {
        const char* name;
        ReadScopes scopes;
        const char* text;
    } cases[] = {
        {"default", {}, "title\r\nlast\r\nhidden words\r\n"},
        {"notes", ReadScopes{.notes = true}, "title\r\nlast\r\nspoken words\r\nhidden words\r\n"},
        {"skip hidden", ReadScopes{.skipHidden = true}, "title\r\nlast\r\n"},
        // Groups in order and recursively, then the chart's title, series
        // name and categories, then the diagram as drawn.
        {"nested", ReadScopes{.nested = true},
         "title\r\nlast\r\ngrouped\r\ndeeper\r\ncell\r\nSales\r\nRevenue\r\nNorth\r\nSouth\r\n"
         "drawn one\r\ndrawn two\r\nhidden words\r\n"},
        {"comments", ReadScopes{.comments = true},
         "title\r\nlast\r\nfirst remark\r\nsecond remark\r\nhidden words\r\nwhy hidden?\r\nfor later\r\n"},
        {"all", ReadScopes::All(),
         "title\r\nlast\r\ngrouped\r\ndeeper\r\ncell\r\nSales\r\nRevenue\r\nNorth\r\nSouth\r\n"
         "drawn one\r\ndrawn two\r\nspoken words\r\nfirst remark\r\nsecond remark\r\n"},
    };
    // The case name is streamed into each failure, so a mismatch shows which scope produced it.
    for (const auto& c : cases) EXPECT_EQ(TextWith(deck, c.scopes), c.text) << c.name;
}

// Under All the content still holds both slides, with the second one flagged rather than removed.
// Hidden slides are therefore left out only when PresentationText joins the text, and each kind of
// text stays in its own TextPart.
TEST(PptxScopes, ContentKeepsPartsAndHiddenFlagApart) {
    const PresentationContent content = ReadPresentationFromMemory(EveryPartDeck(), {ReadScopes::All()});
    ASSERT_EQ(content.slides.size(), 2u);
    EXPECT_FALSE(content.slides[0].hidden);
    EXPECT_TRUE(content.slides[1].hidden);
    EXPECT_EQ(Utf16ToUtf8(content.slides[0].Part(TextPart::Notes)), "spoken words\r\n");
    EXPECT_EQ(Utf16ToUtf8(content.slides[1].Part(TextPart::Comments)), "why hidden?\r\nfor later\r\n");
}

// PowerPoint counts its notes pages whole: beside the notes, the page's
// slide number (the slide's own), date and footer, each a piece; an empty
// frame gives nothing.
TEST(PptxScopes, WholeNotesPagesGiveEveryFrameOfThePage) {
    // Two slides, with the notes attached to the second one only, so the slide-number field can be
    // checked against that slide's number.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("title")}));
    package.AddSlide(TextShape({TextRun("second")}));
    // The notes page's own frames: a slide-number field whose stored text is 1, an empty shape and
    // a plain run. The expected text shows 2, so the field gives the slide's own number, not its
    // stored text.
    const std::string pageShapes = TextShape({"<a:fld id=\"{1}\" type=\"slidenum\"><a:t>1</a:t></a:fld>"}) +
                                   TextShape({""}) + TextShape({TextRun("Draft")});
    package.RelateToSlide(2, "rIdNotes", RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
                          NotesPart("spoken words", pageShapes));
    const std::string deck = package.Build();
    // Notes alone give only the notes body; the page's other frames are left out.
    EXPECT_EQ(TextWith(deck, ReadScopes{.notes = true}), "title\r\nsecond\r\nspoken words\r\n");
    // The field comes out as 2 and the empty shape adds no line, so Draft follows directly.
    EXPECT_EQ(TextWith(deck, ReadScopes{.notes = true, .notesPages = true}),
              "title\r\nsecond\r\nspoken words\r\n2\r\nDraft\r\n");
    // Whole pages only widen the notes.
    EXPECT_EQ(TextWith(deck, ReadScopes{.notesPages = true}), "title\r\nsecond\r\n");
}

// As PowerPoint counts charts: the titles shown, not the series names and
// category labels; an untitled chart shows its one series' name, or "Chart
// Title" over several, unless its title was deleted.
TEST(PptxScopes, ChartTitlesAreTheTitlesAChartShows) {
    // Builds a one-slide deck whose only content is a chart frame pointing at the given chart
    // part. It reads that deck with nested and chartTitles both on.
    const auto textOf = [](const std::string& chartXml) {
        PackageBuilder package;
        package.AddSlide(
            GraphicFrame("http://schemas.openxmlformats.org/drawingml/2006/chart",
                         "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                         "r:id=\"rIdChart\"/>"));
        package.RelateToSlide(1, "rIdChart", RelationshipType("chart"), "ppt/charts/chart1.xml", chartXml);
        return TextWith(package.Build(), ReadScopes{.nested = true, .chartTitles = true});
    };
    // Wraps chart content in chartSpace and chart elements, with the chart and drawing namespaces
    // declared, so each case supplies only the inner elements.
    const auto chart = [](const std::string& content) {
        return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
               content + "</c:chart></c:chartSpace>";
    };
    // One series whose name is cached as a string reference, with one cached category, North. No
    // expected text below contains North, so chartTitles leaves categories out.
    const auto series = [](const std::string& name) {
        return "<c:ser><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt "
               "idx=\"0\">"
               "<c:v>" +
               name +
               "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:strCache>"
               "<c:pt idx=\"0\"><c:v>North</c:v></c:pt></c:strCache></c:strRef></c:cat></c:ser>";
    };
    // A value-axis title counts as a shown title too: the second case expects Euro after the
    // series name.
    const std::string axisTitle =
        "<c:valAx><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Euro</a:t></a:r></a:p></c:rich></c:tx></"
        "c:title>"
        "</c:valAx>";

    // A chart with an explicit title gives only that title. Plain nested reading of the same part
    // gives the series name and categories as well.
    EXPECT_EQ(textOf(ChartPart("Sales", "Revenue", {"North", "South"})), "Sales\r\n");
    // An empty title with autoTitleDeleted 0 over one series: the series name stands in for the
    // title, then the axis title follows.
    EXPECT_EQ(textOf(chart("<c:title/><c:autoTitleDeleted val=\"0\"/><c:plotArea><c:pieChart>" +
                           series("Revenue") + "</c:pieChart>" + axisTitle + "</c:plotArea>")),
              "Revenue\r\nEuro\r\n");
    // Two series and no autoTitleDeleted element: the generic placeholder title is read.
    EXPECT_EQ(textOf(chart("<c:title/><c:plotArea><c:barChart>" + series("Revenue") + series("Cost") +
                           "</c:barChart></c:plotArea>")),
              "Chart Title\r\n");
    // autoTitleDeleted 1 suppresses the automatic title, so the chart gives no text.
    EXPECT_EQ(textOf(chart("<c:title/><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:barChart>" +
                           series("Revenue") + "</c:barChart></c:plotArea>")),
              "");
    // Without any title element, nothing is read, even though autoTitleDeleted is 0.
    EXPECT_EQ(textOf(chart("<c:autoTitleDeleted val=\"0\"/><c:plotArea><c:barChart>" + series("Revenue") +
                           "</c:barChart></c:plotArea>")),
              "");
}

TEST(PptxScopes, DiagramWithoutADrawingGivesItsNodeTexts) {
    // The diagram data names an empty drawing relationship, so no drawing part is looked up.
    PackageBuilder package;
    package.AddSlide(DiagramFrame("rIdData"));
    package.RelateToSlide(1, "rIdData", RelationshipType("diagramData"), "ppt/diagrams/data1.xml",
                          DiagramDataPart({"node one", "node two"}, ""));
    // With no drawing to read, the data part's own node texts are read, in order.
    EXPECT_EQ(TextWith(package.Build(), ReadScopes{.nested = true}), "node one\r\nnode two\r\n");
}

// A diagram PowerPoint 2003 drew stays VML in a .pptx: the graphic frame
// names the VML shape, whose shapes name their binary text parts.
TEST(PptxScopes, LegacyDiagramsGiveTheTextOfTheirShapes) {
    // Takes the bytes of the second text part, so the same layout can be read whole or with that
    // part damaged.
    const auto deck = [](const std::string& secondText) {
        PackageBuilder package;
        package.AddSlide(TextShape({TextRun("title")}) +
                         GraphicFrame("http://schemas.openxmlformats.org/drawingml/2006/compatibility",
                                      "<com:legacyDrawing xmlns:com=\"http://schemas.openxmlformats.org/"
                                      "drawingml/2006/compatibility\" spid=\"_x0000_s2056\"/>"));
        package.RelateToSlide(
            1, "rIdVml", RelationshipType("vmlDrawing"), "ppt/drawings/vmlDrawing1.vml",
            "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
            "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:p=\"urn:schemas-microsoft-com:office:powerpoint\">"
            "<v:shape id=\"_x0000_s1025\"><p:textdata id=\"rId3\"/></v:shape>"
            "<v:group id=\"_x0000_s2056\" editas=\"orgchart\">"
            "<v:roundrect id=\"_s2057\" o:spid=\"_x0000_s2057\"><v:textbox/><p:textdata "
            "id=\"rId1\"/></v:roundrect>"
            "<v:roundrect id=\"_s2058\" o:spid=\"_x0000_s2058\"><p:textdata id=\"rId2\"/></v:roundrect>"
            "<v:roundrect id=\"_s2059\" o:spid=\"_x0000_s2059\"><v:textbox/></v:roundrect></v:group></xml>");
        // Each textdata id inside the group resolves through the VML part's own relationships
        // file, not the slide's.
        const std::string type = "http://schemas.microsoft.com/office/2006/relationships/legacyDiagramText";
        package.SetPart(
            "ppt/drawings/_rels/vmlDrawing1.vml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                type +
                "\" Target=\"legacyDiagramText1.bin\"/>"
                "<Relationship Id=\"rId2\" Type=\"" +
                type +
                "\" Target=\"legacyDiagramText2.bin\"/>"
                "<Relationship Id=\"rId3\" Type=\"" +
                type +
                "\" Target=\"legacyDiagramText3.bin\"/>"
                "</Relationships>");
        // A client-textbox container holding a text header atom before the given text atom.
        const auto textbox = [](const std::string& textAtom) {
            // The third part is named only by shape _x0000_s1025, which lies outside the group the
            // frame names, so "another shape" never appears.
            return Container(ppt::kOfficeArtClientTextbox, {Record(ppt::kTextHeaderAtom, Le32(4)), textAtom});
        };
        package.SetPart("ppt/drawings/legacyDiagramText1.bin", textbox(TextChars(u"Chief\rof staff")));
        package.SetPart("ppt/drawings/legacyDiagramText2.bin", secondText);
        package.SetPart("ppt/drawings/legacyDiagramText3.bin", textbox(TextBytes("another shape")));
        return package.Build();
    };
    const ReadScopes legacy{.nested = true, .legacyDiagrams = true};
    // Here the second part holds a text atom with no header atom before it, and it still reads as
    // Deputy. The CR inside the first part's text is kept as it stands.
    const std::string sound = deck(Container(ppt::kOfficeArtClientTextbox, {TextBytes("Deputy")}));
    EXPECT_EQ(TextWith(sound, legacy), "title\r\nChief\rof staff\r\nDeputy\r\n");
    // Legacy diagram text needs both nested and legacyDiagrams; either flag alone gives only the
    // slide's shape.
    EXPECT_EQ(TextWith(sound, ReadScopes{.nested = true}), "title\r\n");
    EXPECT_EQ(TextWith(sound, ReadScopes{.legacyDiagrams = true}), "title\r\n");
    // A text part cut short inside its record damages the file.
    const std::string damaged =
        deck(Container(ppt::kOfficeArtClientTextbox, {TextBytes("Deputy")}).substr(0, 10));
    // Without legacyDiagrams, the cut-short part is never opened, so the file still reads.
    EXPECT_EQ(TextWith(damaged, ReadScopes{.nested = true}), "title\r\n");
    // With the scope on, the truncated record surfaces as an Error rather than as partial text.
    EXPECT_THROW(TextWith(damaged, legacy), Error);
}

TEST(PptxScopes, MissingOrDamagedPartsOutsideTheScopesCostNothing) {
    // The diagram frame names a relationship the slide never defines, and the notes relationship
    // points at a part removed below.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("kept")}) + DiagramFrame("rIdMissing"));
    package.RelateToSlide(1, "rIdNotes", RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
                          "<p:notes");
    package.RemovePart("ppt/notesSlides/notesSlide1.xml");
    // Nested reading passes over the unresolved diagram frame and gives nothing for it. With notes
    // off, the missing notes part is never looked for.
    EXPECT_EQ(TextWith(package.Build(), ReadScopes{.nested = true}), "kept\r\n");
    // The notes part exists here but holds unterminated XML.
    PackageBuilder damaged;
    damaged.AddSlide(TextShape({TextRun("kept")}));
    damaged.RelateToSlide(1, "rIdNotes", RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
                          "<p:notes");
    EXPECT_EQ(TextWith(damaged.Build(), {}), "kept\r\n");
    // The same bytes throw as soon as the notes scope makes the reader parse that part.
    EXPECT_THROW(TextWith(damaged.Build(), ReadScopes{.notes = true}), Error);
}

TEST(PptxScopes, GroupsNestedBeyondTheLimitAreRefused) {
    std::string shapes = TextShape({TextRun("deep")});
    // Wraps the text shape in 100 groups, one inside the next.
    for (int i = 0; i < 100; ++i) shapes = GroupShape(shapes);
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("top")}) + shapes);
    // Default reading looks only at top-level shapes, so the depth is never walked.
    EXPECT_EQ(TextWith(package.Build(), {}), "top\r\n");
    // Nested reading refuses the depth with an Error instead of walking it.
    EXPECT_THROW(TextWith(package.Build(), ReadScopes{.nested = true}), Error);
}

// The LibreOffice deck written both ways: slide 1 has notes, slide 2 is
// hidden, slide 3 holds a group within a group, slide 4 a chart (kept in the
// binary file as an embedded object, which has no text), slide 5 a comment.
TEST(LibreOfficeScopes, BothFormatsReadEachScopeAlike) {
    // The fixture directory macro is joined to "/ppt" by string-literal concatenation at compile
    // time.
    const std::filesystem::path fixtures = TALLYQUILL_FIXTURES_DIR "/ppt";
    // Slides 6 to 11 read the same under every case here, so their text is shared as a common
    // tail.
    const std::string tail =
        "Slide 6\r\nSlide 7\r\nSlide 8\r\nSlide 9\r\nSlide 10\r\nPage 10\r\nSlide 11\r\nPage 11\r\n";
    const struct {
        const char* name;
        ReadScopes scopes;
        std::string text;
    } cases[] = {
        {"notes", ReadScopes{.notes = true},
         "Opening words\r\nSay hello to everyone\r\nHidden slide\r\nGrouped shapes\r\nA chart\r\n"
         "Reviewed slide\r\n" +
             tail},
        {"skip hidden", ReadScopes{.skipHidden = true},
         "Opening words\r\nGrouped shapes\r\nA chart\r\nReviewed slide\r\n" + tail},
        {"nested", ReadScopes{.nested = true},
         "Opening words\r\nHidden slide\r\nGrouped shapes\r\nOuter member\r\nInner member\r\nA chart\r\n"
         "Reviewed slide\r\n" +
             tail},
        {"comments", ReadScopes{.comments = true},
         "Opening words\r\nHidden slide\r\nGrouped shapes\r\nA chart\r\nReviewed slide\r\n"
         "Please check this figure\r\n" +
             tail},
    };
    // The binary file is checked for every case. The package skips the nested case, because its
    // chart adds words that the binary file's embedded object lacks; that chart text is checked
    // with find below.
    for (const auto& c : cases) {
        EXPECT_EQ(FileTextWith(fixtures / "scopes.ppt", c.scopes), c.text) << c.name;
        if (std::string(c.name) != "nested") {
            EXPECT_EQ(FileTextWith(fixtures / "scopes.pptx", c.scopes), c.text) << c.name;
        }
    }
    // The chart's words are read from the package alone.
    EXPECT_NE(FileTextWith(fixtures / "scopes.pptx", ReadScopes{.nested = true})
                  .find("A chart\r\nSales by region\r\nRevenue\r\n"
                        "North\r\nSouth\r\nRegion\r\n"),
              std::string::npos);
}

// A slide record's hidden flag, groups and comments, built record by record.
TEST(PptScopes, HiddenSlidesGroupsAndComments) {
    namespace info = ppt::slide_show_slide_info_atom;
    // A slide-show info atom of the layout's size, all zero bytes except the hidden flag.
    std::string slideShowInfo(info::kSize, '\0');
    Put16(slideShowInfo, info::kFlags, info::kFHidden);
    // Author and text are two CString records told apart by record instance; only the text appears
    // in the expected output.
    const std::string comment = Container(
        ppt::kComment10, {Record(ppt::kCString, Utf16Le(u"Ann"), ppt::comment10::kAuthorInstance),
                          Record(ppt::kCString, Utf16Le(u"Check this"), ppt::comment10::kTextInstance)});
    // The comment is reached through a binary tag whose name record reads ___PPT10, inside the
    // slide's programmable tags container.
    const std::string tags = Container(
        ppt::kProgTags, {Container(ppt::kProgBinaryTag, {Record(ppt::kCString, Utf16Le(u"___PPT10")),
                                                         Record(ppt::kBinaryTagDataBlob, comment)})});

    BinaryDeck deck;
    // Slide 1 holds a top-level box and a group containing a box and a further group, to check
    // recursive reading.
    deck.slides.push_back(
        {{TextBox(u"shown"), Group({TextBox(u"member"), Group({TextBox(u"inner")}, false)}, false)}, {}});
    deck.slides.push_back({{TextBox(u"hidden")}, {}});
    // Extra records per slide index: the tags go to slide 0, and the info atom goes to slide 1,
    // which makes that slide hidden.
    deck.slideRecords[0] = {tags};
    deck.slideRecords[1] = {Record(ppt::kSlideShowSlideInfoAtom, slideShowInfo)};
    const std::string file = deck.Build();

    // The default reads top-level boxes only, hidden slide included, and no comments.
    EXPECT_EQ(TextWith(file, {}), "shown\r\nhidden\r\n");
    EXPECT_EQ(TextWith(file, ReadScopes{.skipHidden = true}), "shown\r\n");
    EXPECT_EQ(TextWith(file, ReadScopes{.nested = true}), "shown\r\nmember\r\ninner\r\nhidden\r\n");
    EXPECT_EQ(TextWith(file, ReadScopes{.comments = true}), "shown\r\nCheck this\r\nhidden\r\n");
}

// A string property value: type, two zero bytes, a 32-bit byte count, then the bytes exactly as
// given, with no terminator added.
std::string CodePageString(const std::string& bytes) {
    return Le16(0x1E) + Le16(0) + Le32(static_cast<std::uint32_t>(bytes.size())) + bytes;  // VT_LPSTR
}

// A 16-bit property value: type, padding, the value, then two zero bytes to reach a four-byte
// boundary.
std::string CodePage(std::uint16_t codePage) {
    return Le16(2) + Le16(0) + Le16(codePage) + Le16(0);  // VT_I2
}

// The document summary names the version of the PowerPoint that saved the
// file last; files without it are told by the theme records PowerPoint 2007
// and later keep for each main master, which PowerPoint 2003 keeps too when
// it saves a file that has them.
TEST(PptGeneration, SavingVersionElseThemeRecordTellsThePowerPoint) {
    // The deck is taken by value, so each call sets its document summary on its own copy.
    const auto savedBy = [](BinaryDeck deck, const std::string& documentSummary) {
        deck.documentSummaryInformation = documentSummary;
        return ReadPresentationFromMemory(deck.Build()).savedBy;
    };
    // Packs the major version into the high 16 bits and the build into the low 16; for example 11
    // and 5606 give 0x000B15E6.
    const auto version = [](std::uint32_t major, std::uint32_t build) {
        return PropertySetStream(
            {{0x17, IntegerPropertyValue(static_cast<std::int32_t>(major << 16 | build))}});
    };
    BinaryDeck plain;
    plain.slides.push_back({{TextBox(u"one")}, {}});
    BinaryDeck themed = plain;
    // With no version given, a master holding this theme record marks the file Since2007; a master
    // with another record type does not.
    themed.masterRecords = {Record(ppt::kRoundTripTheme12Atom, "PK")};
    BinaryDeck otherRecord = plain;
    otherRecord.masterRecords = {Record(ppt::kCString, Utf16Le(u"no theme"))};

    EXPECT_EQ(savedBy(plain, ""), PowerPointGeneration::From2002To2003);
    EXPECT_EQ(savedBy(themed, ""), PowerPointGeneration::Since2007);
    EXPECT_EQ(savedBy(otherRecord, ""), PowerPointGeneration::From2002To2003);
    // A version, when present, outranks the theme record: major 11 with a theme is still
    // From2002To2003.
    EXPECT_EQ(savedBy(themed, version(11, 5606)), PowerPointGeneration::From2002To2003);
    EXPECT_EQ(savedBy(plain, version(10, 6626)), PowerPointGeneration::From2002To2003);
    // Majors 9 and 8 give Before2002, and majors 12 and 16 give Since2007.
    EXPECT_EQ(savedBy(plain, version(9, 3821)), PowerPointGeneration::Before2002);
    EXPECT_EQ(savedBy(plain, version(8, 4202)), PowerPointGeneration::Before2002);
    EXPECT_EQ(savedBy(plain, version(12, 0)), PowerPointGeneration::Since2007);
    EXPECT_EQ(savedBy(plain, version(16, 0)), PowerPointGeneration::Since2007);
    // For the Macintosh, version 10 is PowerPoint v. X, which counts as
    // PowerPoint 2000; 11 is PowerPoint 2004.
    const auto macintosh = [&](std::uint32_t major) {
        // Builds the same integer version stream, then patches only its system field.
        std::string stream = version(major, 0);
        Put16(stream, 6, 1);  // the stream's system: the Macintosh
        return stream;
    };
    EXPECT_EQ(savedBy(plain, macintosh(10)), PowerPointGeneration::Before2002);
    EXPECT_EQ(savedBy(plain, macintosh(11)), PowerPointGeneration::From2002To2003);
    EXPECT_EQ(savedBy(plain, macintosh(14)), PowerPointGeneration::Since2007);
    // No version of PowerPoint 97's format: the theme records tell.
    EXPECT_EQ(savedBy(themed, version(1, 0)), PowerPointGeneration::Since2007);
    EXPECT_EQ(savedBy(plain, PropertySetStream({{0x17, CodePageString("11.0")}})),
              PowerPointGeneration::From2002To2003);

    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("one")}));
    // A package read from memory reports Since2007 without any property sets.
    EXPECT_EQ(ReadPresentationFromMemory(package.Build()).savedBy, PowerPointGeneration::Since2007);
}

TEST(PptStoredStatistics, SummaryInformationGivesPowerPointsFigures) {
    BinaryDeck deck;
    deck.slides.push_back({{TextBox(u"one")}, {}});
    const auto file = [&](const std::string& summary, const std::string& documentSummary) {
        // Copies the one-slide deck, so each call adds only the given property sets.
        BinaryDeck withSets = deck;
        withSets.summaryInformation = summary;
        withSets.documentSummaryInformation = documentSummary;
        return withSets.Build();
    };
    // The expected StoredStatistics lists 120, then 3, 2, 1 in the order the document summary
    // gives them, then the name without its trailing NUL byte.
    const std::string stored =
        file(PropertySetStream({{0x0F, IntegerPropertyValue(120)},
                                {0x12, CodePageString(std::string("Microsoft PowerPoint\0", 21))}}),
             PropertySetStream(
                 {{7, IntegerPropertyValue(3)}, {8, IntegerPropertyValue(2)}, {9, IntegerPropertyValue(1)}}));
    // The second member turns on the reading of stored statistics, which is off by default as the
    // check below shows.
    EXPECT_EQ(ReadPresentationFromMemory(stored, {{}, true}).stored,
              (StoredStatistics{120, 3, 2, 1, "Microsoft PowerPoint"}));
    // The name in the set's code page: UTF-16, or 8-bit read as Latin-1.
    const auto application = [&](const std::vector<std::pair<std::uint32_t, std::string>>& properties) {
        return ReadPresentationFromMemory(file(PropertySetStream(properties), ""), {{}, true})
            .stored.application;
    };
    // With code page 1200 set, the name's bytes are taken as UTF-16LE.
    EXPECT_EQ(application({{1, CodePage(1200)}, {0x12, CodePageString(Utf16Le(u"Pr\u00e9sentation"))}}),
              "Pr\u00e9sentation");
    // With code page 1252 set, 0xE9 still becomes U+00E9 and the trailing 0x80 becomes U+FFFD.
    EXPECT_EQ(application({{1, CodePage(1252)}, {0x12, CodePageString("Pr\xe9sentation\x80")}}),
              "Pr\u00e9sentation\ufffd");
    // The string declares 100 bytes but holds fewer, so no name is given.
    EXPECT_EQ(application({{0x12, Le16(0x1E) + Le16(0) + Le32(100) + "cut short"}}), std::nullopt);
    // An integer where the name's string is expected gives no name.
    EXPECT_EQ(application({{0x12, IntegerPropertyValue(7)}}), std::nullopt);
    EXPECT_EQ(ReadPresentationFromMemory(stored).stored, StoredStatistics{});  // only when asked for
    // Damaged property sets cost the figures, never the text.
    const std::string damaged =
        file("\xFE\xFF", PropertySetStream({{7, IntegerPropertyValue(3)}}).substr(0, 60));
    // The summary is only two bytes and the document summary is cut to 60 bytes. Both sets are
    // dropped to empty figures while the slide text is still read.
    const PresentationContent content = ReadPresentationFromMemory(damaged, {{}, true});
    EXPECT_EQ(content.stored, StoredStatistics{});
    EXPECT_EQ(Utf16ToUtf8(content.slides.at(0).Part(TextPart::Slide)), "one\r\n");
}

}  // namespace
}  // namespace tallyquill
