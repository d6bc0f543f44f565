#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "error.h"
#include "extract/presentation_reader.h"
#include "support/compound_file_builder.h"
#include "support/reading.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using test_support::BuildCompoundFile;

// ---------------------------------------------------------------------------
// Binary presentations built record by record.

std::string U8(std::uint8_t v) {
    return std::string(1, static_cast<char>(v));
}
std::string U16(std::uint16_t v) {
    return U8(v & 0xFF) + U8(v >> 8);
}
std::string U32(std::uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}

std::string Record(std::uint16_t type, const std::string& body, std::uint16_t instance = 0,
                   std::uint8_t version = 0) {
    return U16(static_cast<std::uint16_t>(instance << 4 | version)) + U16(type) +
           U32(static_cast<std::uint32_t>(body.size())) + body;
}
std::string Container(std::uint16_t type, const std::vector<std::string>& children,
                      std::uint16_t instance = 0) {
    std::string body;
    for (const std::string& child : children) body += child;
    return Record(type, body, instance, 0xF);
}
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) bytes += U16(c);
    return bytes;
}

constexpr std::uint32_t kGroup = 0x1, kPatriarch = 0x4, kDeleted = 0x8, kOle = 0x10, kHaveAnchor = 0x200,
                        kHaveShapeType = 0x800;

std::string TextChars(std::u16string_view text) {
    return Record(0x0F9F, U32(4)) + Record(0x0FA0, Utf16Le(text));
}
std::string TextBytes(const std::string& latin1) {
    return Record(0x0F9F, U32(4)) + Record(0x0FA8, latin1);
}
std::string OutlineReference(std::uint32_t index) {
    return Record(0x0F9E, U32(index));
}

// A shape of `shapeType` (the drawing's shape type number) with `flags`;
// `textbox` is the content of its client text box (none when empty).
std::string Shape(std::uint16_t shapeType, std::uint32_t flags, const std::string& textbox = {},
                  const std::string& more = {}) {
    std::vector<std::string> records = {
        Record(0xF00A, U32(1025) + U32(flags | kHaveAnchor | kHaveShapeType), shapeType, 2)};
    if (!more.empty()) records.push_back(more);
    if (!textbox.empty()) records.push_back(Container(0xF00D, {textbox}));
    return Container(0xF004, records);
}
std::string TextBox(std::u16string_view text) {
    return Shape(202, 0, TextChars(text));
}
std::string ChildAnchor(std::int32_t left, std::int32_t top) {
    return Record(0xF00F, U32(left) + U32(top) + U32(left + 100) + U32(top + 100));
}
std::string Cell(std::int32_t left, std::int32_t top, std::u16string_view text) {
    return Shape(1, 0x2, text.empty() ? std::string() : TextChars(text), ChildAnchor(left, top));
}
std::string Border(std::int32_t left, std::int32_t top) {
    return Shape(20, 0x2, {}, ChildAnchor(left, top));
}
// A group; a table when its own shape carries the table property.
std::string Group(const std::vector<std::string>& children, bool table) {
    std::string options = table ? Record(0xF122, U16(0x039F) + U32(1), 1, 3) : std::string();
    std::vector<std::string> records = {Shape(0, kGroup, {}, options)};
    records.insert(records.end(), children.begin(), children.end());
    return Container(0xF003, records);
}

std::string SlideRecord(const std::vector<std::string>& shapes) {
    std::vector<std::string> tree = {Container(
        0xF004,
        {Record(0xF009, std::string(16, '\0')), Record(0xF00A, U32(1024) + U32(kGroup | kPatriarch), 0, 2)})};
    tree.insert(tree.end(), shapes.begin(), shapes.end());
    const std::string drawing =
        Container(0x040C, {Container(0xF002, {Record(0xF008, U32(2) + U32(1025)), Container(0xF003, tree)})});
    return Container(0x03EE, {Record(0x03EF, std::string(24, '\0'), 0, 2), drawing});
}

struct Slide {
    std::vector<std::string> shapes;
    std::vector<std::u16string> outlineTexts;  // the slide list's texts for this slide
};

struct BinaryDeck {
    std::vector<Slide> slides;
    std::vector<std::size_t> order;  // slide-list order (indexes into slides); default: as listed
    std::uint32_t headerToken = 0xE391C05F;
    bool encryptedEdit = false;

    std::string DocumentRecord() const {
        std::vector<std::string> list;
        for (std::size_t n = 0; n < slides.size(); ++n) {
            const std::size_t i = order.empty() ? n : order[n];
            list.push_back(Record(0x03F3, U32(static_cast<std::uint32_t>(2 + i)) + U32(0) +
                                              U32(static_cast<std::uint32_t>(slides[i].outlineTexts.size())) +
                                              U32(256 + static_cast<std::uint32_t>(i)) + U32(0)));
            for (const std::u16string& text : slides[i].outlineTexts) list.push_back(TextChars(text));
        }
        return Container(0x03E8, {Record(0x03E9, std::string(40, '\0'), 0, 1), Container(0x0FF0, list)});
    }

    static std::string UserEdit(std::uint32_t previous, std::uint32_t directory, bool encrypted) {
        std::string body = U32(256) + U16(0) + U8(0) + U8(3) + U32(previous) + U32(directory) + U32(1) +
                           U32(10) + U16(1) + U16(0);
        if (encrypted) body += U32(9);
        return Record(0x0FF5, body);
    }

    static std::string CurrentUser(std::uint32_t token, std::uint32_t editOffset) {
        return Record(
            0x0FF6, U32(0x14) + U32(token) + U32(editOffset) + U16(0) + U16(0x03F4) + U8(3) + U8(0) + U16(0));
    }

    // The "PowerPoint Document" stream and the offset of its user edit.
    std::pair<std::string, std::uint32_t> DocumentStream() const {
        std::string stream = DocumentRecord();
        std::vector<std::uint32_t> offsets = {0};
        for (const Slide& slide : slides) {
            offsets.push_back(static_cast<std::uint32_t>(stream.size()));
            stream += SlideRecord(slide.shapes);
        }
        std::string directory = U32(1 | static_cast<std::uint32_t>(offsets.size()) << 20);
        for (const std::uint32_t offset : offsets) directory += U32(offset);
        const auto directoryOffset = static_cast<std::uint32_t>(stream.size());
        stream += Record(0x1772, directory);
        const auto editOffset = static_cast<std::uint32_t>(stream.size());
        stream += UserEdit(0, directoryOffset, encryptedEdit);
        return {stream, editOffset};
    }

    std::string Build() const {
        const auto [stream, editOffset] = DocumentStream();
        return BuildCompoundFile(
                   {{"Current User", CurrentUser(headerToken, editOffset)}, {"PowerPoint Document", stream}})
            .bytes;
    }
};

using test_support::ErrorRead;
using test_support::TextRead;

TEST(PptReader, ShapesWithTextFramesInOrder) {
    BinaryDeck deck;
    deck.slides.push_back(
        {{TextBox(u"Hello\rWorld\vagain"), Shape(202, 0, TextBytes("Caf\xE9")),  // 8-bit text is Latin-1
          Shape(1, 0),                                 // a rectangle without text: an empty frame
          Shape(75, 0),                                // a picture
          Shape(20, 0),                                // a line
          Shape(1, kOle),                              // an OLE object
          Shape(1, kDeleted, TextChars(u"deleted")),   // no longer on the slide
          Shape(1, 0, OutlineReference(1)),            // a placeholder whose text is in the slide list
          Group({TextBox(u"inside a group")}, false),  // groups are not descended into
          TextBox(u"Two paragraphs, the last empty\r")},
         {u"Outline title", u"Outline body"}});
    EXPECT_EQ(
        TextRead(deck.Build()),
        "Hello\rWorld\vagain\r\nCaf\xC3\xA9\r\n\r\nOutline body\r\nTwo paragraphs, the last empty\r\r\n");
}

TEST(PptReader, TableCellsColumnByColumnSkippingEmptyAndMergedCells) {
    // Two columns at x = 0 and 500, three rows at y = 0, 200, 400, stored in
    // a scrambled order; the cell at (0, 200) is merged into the one above
    // it, the one at (500, 200) is empty. Borders are lines.
    BinaryDeck deck;
    deck.slides.push_back({{Group({Cell(500, 0, u"b"), Border(0, 0), Cell(0, 0, u"a"), Cell(500, 200, u""),
                                   Cell(0, 400, u"e"), Cell(500, 400, u"f")},
                                  true)},
                           {}});
    EXPECT_EQ(TextRead(deck.Build()), "a\r\ne\r\nb\r\nf\r\n");
}

TEST(PptReader, SlidesInSlideListOrder) {
    BinaryDeck deck;
    deck.slides = {{{TextBox(u"stored first")}, {}}, {{TextBox(u"stored second")}, {}}};
    deck.order = {1, 0};
    EXPECT_EQ(TextRead(deck.Build()), "stored second\r\nstored first\r\n");
    deck.slides.clear();
    deck.order.clear();
    EXPECT_EQ(TextRead(deck.Build()), "");
}

// An incremental save appends new versions of changed objects with a new
// persist directory and user edit; the newest version is the live one.
TEST(PptReader, IncrementalSavesUseTheNewestObjects) {
    BinaryDeck deck;
    deck.slides = {{{TextBox(u"old text")}, {}}, {{TextBox(u"unchanged")}, {}}};
    auto [stream, firstEdit] = deck.DocumentStream();
    const auto newSlide = static_cast<std::uint32_t>(stream.size());
    stream += SlideRecord({TextBox(u"new text")});
    const auto directory = static_cast<std::uint32_t>(stream.size());
    stream += Record(0x1772, U32(2 | 1u << 20) + U32(newSlide));

    for (const bool brokenLink : {false, true}) {
        std::string file = stream;
        const auto secondEdit = static_cast<std::uint32_t>(file.size());
        // A broken link points the newest edit at itself; the edit before
        // it is found again.
        file += BinaryDeck::UserEdit(brokenLink ? secondEdit : firstEdit, directory, false);
        const std::string bytes =
            BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(0xE391C05F, secondEdit)},
                               {"PowerPoint Document", file}})
                .bytes;
        EXPECT_EQ(TextRead(bytes), "new text\r\nunchanged\r\n") << "broken link: " << brokenLink;
    }
}

TEST(PptReader, RefusesWhatItCannotRead) {
    BinaryDeck encryptedToken;
    encryptedToken.headerToken = 0xF3D1C4DF;
    BinaryDeck encryptedEdit;
    encryptedEdit.encryptedEdit = true;

    BinaryDeck looping;
    looping.slides = {{{TextBox(u"x")}, {}}};
    auto [loopStream, loopEdit] = looping.DocumentStream();
    loopStream.replace(loopEdit + 16, 4, U32(loopEdit));  // the only edit points at itself
    const std::string loopingBytes =
        BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(0xE391C05F, loopEdit)},
                           {"PowerPoint Document", loopStream}})
            .bytes;

    BinaryDeck missingSlide;
    missingSlide.slides = {{{TextBox(u"x")}, {}}};
    auto [missingStream, missingEdit] = missingSlide.DocumentStream();
    missingStream.replace(missingEdit - 4, 4, U32(0x7FFFFF));  // the slide's offset points nowhere
    const std::string missingBytes =
        BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(0xE391C05F, missingEdit)},
                           {"PowerPoint Document", missingStream}})
            .bytes;

    const std::string ppt95 = BuildCompoundFile({{"Current User", U32(4) + "Anna"},
                                                 {"PowerPoint Document", std::string(100, 'x')},
                                                 {"Header", std::string(57, '\0')}})
                                  .bytes;

    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"encrypted current user", encryptedToken.Build(), "The file is password-protected."},
        {"encrypted user edit", encryptedEdit.Build(), "The file is password-protected."},
        {"encrypted Office Open XML package",
         BuildCompoundFile({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}).bytes,
         "The file is password-protected."},
        {"PowerPoint 95", ppt95, "The file was saved in a PowerPoint format older than 97."},
        {"PowerPoint 4", BuildCompoundFile({{"PP40", "x"}}).bytes,
         "The file was saved in a PowerPoint format older than 97."},
        {"Word", BuildCompoundFile({{"WordDocument", "x"}, {"1Table", "y"}}).bytes,
         "Not a presentation: the file is a Word document."},
        {"Excel", BuildCompoundFile({{"Workbook", "x"}}).bytes,
         "Not a presentation: the file is an Excel workbook."},
        {"other compound file", BuildCompoundFile({{"Contents", "x"}}).bytes,
         "Not a presentation: the file is an Office compound file but not a PowerPoint presentation."},
        {"no current user", BuildCompoundFile({{"PowerPoint Document", "x"}}).bytes,
         "The file is damaged: the \"Current User\" stream is missing."},
        {"user edits in a loop", loopingBytes, "The file is damaged: the chain of user edits is broken."},
        {"slide missing", missingBytes, "The file is damaged: slide 1 is missing."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorRead(c.bytes), c.message) << c.what;
}

// ---------------------------------------------------------------------------
// Files written by LibreOffice (see fixtures/ppt/make_fixtures.py): the .ppt
// converted from its .pptx twin reads the same.

const std::filesystem::path kFixtures = std::filesystem::path(TALLYQUILL_FIXTURES_DIR) / "ppt";

TEST(PptReader, LibreOfficeFileReadsLikeItsPptxTwin) {
    const std::string expected =
        "Quarterly Report\r\nFirst point\rSecond\vline\rThird point\r\n"  // slide 1; its notes are not read
        "\r\nResearch\r\r\n"  // an empty title; an empty last paragraph
        "Last slide\r\n"
        "Caf\xC3\xA9 cr\xC3\xA8me \xC3\xA0 5\r\nBox text\r\n\r\n"  // the oval has an empty frame
        "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"
        "5 \xC3\x97 \xCF\x80\r\n"  // no group, no connector
        "Table slide\r\na\r\nd\r\nmerged gh\r\nb\r\nc\r\nf1\rf2\r\ni\r\n"
        "tall\r\nx\r\ny\r\n";
    EXPECT_EQ(Utf16ToUtf8(ReadPresentationText(kFixtures / "features.ppt")), expected);
    EXPECT_EQ(Utf16ToUtf8(ReadPresentationText(kFixtures / "features.pptx")), expected);
}

TEST(PptReader, FormatIsToldByContentNotExtension) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tallyquill_ppt_reader_test";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kFixtures / "features.ppt", folder / "renamed.pptx",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ReadPresentationText(folder / "renamed.pptx"),
              ReadPresentationText(kFixtures / "features.ppt"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tallyquill
