#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "error.h"
#include "extract/field_dates.h"
#include "extract/ppt_layout.h"
#include "extract/presentation_reader.h"
#include "support/binary_presentation_builder.h"
#include "support/compound_file_builder.h"
#include "support/hostile_inputs.h"
#include "support/little_endian.h"
#include "support/reading.h"
#include "support/zip_builder.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using namespace test_support;
namespace fsp = ppt::office_art_fsp;
namespace shape_type = ppt::shape_type;
constexpr std::uint64_t kRecordHeaderSize = ppt::record_header::kSize;
constexpr std::uint32_t kNotEncrypted = ppt::current_user_atom::kNotEncrypted;

// A binary presentation of this document stream whose newest user edit is at
// `editOffset`.
std::string BinaryFile(const std::string& documentStream, std::uint32_t editOffset) {
    return BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(kNotEncrypted, editOffset)},
                              {"PowerPoint Document", documentStream}})
        .bytes;
}

TEST(PptReader, ShapesWithTextFramesInOrder) {
    BinaryDeck deck;
    deck.slides.push_back(
        {{TextBox(u"Hello\rWorld\vagain"),
          Shape(shape_type::kTextBox, 0, TextBytes("Caf\xE9")),  // 8-bit text is Latin-1
          Shape(shape_type::kRectangle, 0),                      // without text: an empty frame
          Shape(shape_type::kPictureFrame, 0),                   // a picture
          Shape(shape_type::kLine, 0),                           // a line
          Shape(shape_type::kRectangle, fsp::kFOleShape),        // an OLE object
          Shape(shape_type::kRectangle, fsp::kFDeleted, TextChars(u"deleted")),  // no longer on the slide
          Shape(shape_type::kRectangle, 0,
                OutlineReference(1)),                  // a placeholder whose text is in the slide list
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
    stream += BinaryDeck::PersistDirectory(2, {newSlide});

    for (const bool brokenLink : {false, true}) {
        std::string file = stream;
        const auto secondEdit = static_cast<std::uint32_t>(file.size());
        // A broken link points the newest edit at itself; the edit before
        // it is found again.
        file += BinaryDeck::UserEdit(brokenLink ? secondEdit : firstEdit, directory, false);
        const std::string bytes =
            BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(kNotEncrypted, secondEdit)},
                               {"PowerPoint Document", file}})
                .bytes;
        EXPECT_EQ(TextRead(bytes), "new text\r\nunchanged\r\n") << "broken link: " << brokenLink;
    }
}

// The search for the edit before a broken link passes over records that only
// look like user edits (their persist directory is none), but not without
// end: real streams hold none.
TEST(PptReader, SearchForALostUserEditPassesOverFewLookalikes) {
    BinaryDeck deck;
    deck.slides = {{{TextBox(u"old text")}, {}}};
    const std::string stream = deck.DocumentStream().first;
    // `count` look-alikes, then a new version of the slide whose user edit
    // links to itself.
    const auto withLookalikes = [&](std::size_t count) {
        std::string file = stream;
        for (std::size_t i = 0; i < count; ++i)
            file += BinaryDeck::UserEdit(0, 0, false);  // "directory": the document
        const auto newSlide = static_cast<std::uint32_t>(file.size());
        file += SlideRecord({TextBox(u"new text")});
        const auto directory = static_cast<std::uint32_t>(file.size());
        file += BinaryDeck::PersistDirectory(2, {newSlide});
        const auto edit = static_cast<std::uint32_t>(file.size());
        return BinaryFile(file + BinaryDeck::UserEdit(edit, directory, false), edit);
    };
    EXPECT_EQ(TextRead(withLookalikes(10)), "new text\r\n");
    EXPECT_EQ(ErrorRead(withLookalikes(70000)), "The file is damaged: the chain of user edits is broken.");
}

TEST(PptReader, RefusesWhatItCannotRead) {
    BinaryDeck encryptedToken;
    encryptedToken.headerToken = ppt::current_user_atom::kEncrypted;
    BinaryDeck encryptedEdit;
    encryptedEdit.encryptedEdit = true;

    BinaryDeck looping;
    looping.slides = {{{TextBox(u"x")}, {}}};
    auto [loopStream, loopEdit] = looping.DocumentStream();
    // The only edit points at itself.
    loopStream.replace(loopEdit + kRecordHeaderSize + ppt::user_edit_atom::kOffsetLastEdit, 4,
                       Le32(loopEdit));
    const std::string loopingBytes = BinaryFile(loopStream, loopEdit);

    BinaryDeck missingSlide;
    missingSlide.slides = {{{TextBox(u"x")}, {}}};
    auto [missingStream, missingEdit] = missingSlide.DocumentStream();
    missingStream.replace(missingEdit - 4, 4, Le32(0x7FFFFF));  // the slide's offset points nowhere
    const std::string missingBytes = BinaryFile(missingStream, missingEdit);

    // Records cut short: the current user record, the user edit and the
    // persist directory, each one byte shorter than what is read of it.
    BinaryDeck sound;
    sound.slides = {{{TextBox(u"x")}, {}}};
    const auto [soundStream, soundEdit] = sound.DocumentStream();
    const std::string shortCurrentUser =
        BuildCompoundFile(
            {{"Current User", Record(ppt::kCurrentUserAtom,
                                     BinaryDeck::CurrentUser(kNotEncrypted, soundEdit)
                                         .substr(kRecordHeaderSize, ppt::current_user_atom::kReadSize - 1))},
             {"PowerPoint Document", soundStream}})
            .bytes;
    const std::string userEdit = BinaryDeck::UserEdit(0, 0, false);
    const std::string shortUserEdit = BinaryFile(
        soundStream.substr(0, soundEdit) +
            Record(ppt::kUserEditAtom, userEdit.substr(kRecordHeaderSize, ppt::user_edit_atom::kSize - 1)),
        soundEdit);
    // A directory that announces two offsets and holds one.
    const std::string shortDirectory = [] {
        std::string stream = BinaryDeck{}.DocumentRecord();
        const auto directory = static_cast<std::uint32_t>(stream.size());
        const std::string full = BinaryDeck::PersistDirectory(1, {0, 0});
        stream += Record(ppt::kPersistDirectoryAtom,
                         full.substr(kRecordHeaderSize, full.size() - kRecordHeaderSize - 4));
        const auto edit = static_cast<std::uint32_t>(stream.size());
        return BinaryFile(stream + BinaryDeck::UserEdit(0, directory, false), edit);
    }();
    BinaryDeck unknownToken;
    unknownToken.headerToken = 0x12345678;

    const std::string ppt95 = BuildCompoundFile({{"Current User", Le32(4) + "Anna"},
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
        {"current user record cut short", shortCurrentUser,
         "The file is damaged: the current-user record is missing."},
        {"unknown header token", unknownToken.Build(),
         "The file is damaged: the current-user record is not valid."},
        {"user edit cut short", shortUserEdit, "The file is damaged: a user edit record is missing."},
        {"persist directory cut short", shortDirectory,
         "The file is damaged: a persist directory is cut short."},
        {"slides nested in one another", PptOfNestedSlides(300, 1 << 20, 0),
         "The file is damaged: the presentation's records overlap or repeat too often."},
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

// The slide-number field of slides 10 and 11: the binary file stores "*",
// the package "<number>"; both show the number.
TEST(PptReader, SlideNumberFieldsReadLikeThePptxTwin) {
    const std::string text = Utf16ToUtf8(ReadPresentationText(kFixtures / "scopes.ppt"));
    EXPECT_NE(text.find("Slide 10\r\nPage 10\r\nSlide 11\r\nPage 11\r\n"), std::string::npos) << text;
    EXPECT_EQ(text, Utf16ToUtf8(ReadPresentationText(kFixtures / "scopes.pptx")));
}

TEST(PptReader, FieldsShowTheirValues) {
    namespace hf = ppt::headers_footers;
    namespace hf_atom = ppt::headers_footers_atom;
    const std::uint16_t userDate = hf_atom::kFHasDate | hf_atom::kFHasUserDate;
    const std::uint16_t todayDate = hf_atom::kFHasDate | hf_atom::kFHasTodayDate;
    const std::string documentFooter = HeadersFooters(hf::kSlidesInstance, userDate, u"1 May", u"", u"Team");
    const struct {
        const char* name;
        std::uint16_t firstSlideNumber;
        std::vector<std::string> documentRecords;
        std::vector<std::string> slideRecords;
        std::uint16_t field;
        const char* text;
    } cases[] = {
        {"slide number", 1, {}, {}, ppt::kSlideNumberMCAtom, "Field 2 end"},
        {"numbering from 10", 10, {}, {}, ppt::kSlideNumberMCAtom, "Field 11 end"},
        {"document footer", 1, {documentFooter}, {}, ppt::kFooterMCAtom, "Field Team end"},
        {"the slide's own footer wins",
         1,
         {documentFooter},
         {HeadersFooters(hf::kPerSlideInstance, 0, u"", u"", u"Own")},
         ppt::kFooterMCAtom,
         "Field Own end"},
        {"no footer stored", 1, {}, {}, ppt::kFooterMCAtom, "Field * end"},
        {"notes header",
         1,
         {HeadersFooters(hf::kNotesInstance, 0, u"", u"Draft", u"")},
         {},
         ppt::kHeaderMCAtom,
         "Field Draft end"},
        {"fixed date", 1, {documentFooter}, {}, ppt::kGenericDateMCAtom, "Field 1 May end"},
        {"today's date cannot be known",
         1,
         {HeadersFooters(hf::kSlidesInstance, todayDate, u"1 May", u"", u"")},
         {},
         ppt::kGenericDateMCAtom,
         "Field * end"},
        {"current date field", 1, {documentFooter}, {}, ppt::kDateTimeMCAtom, "Field * end"},
    };
    for (const auto& c : cases) {
        BinaryDeck deck;
        deck.firstSlideNumber = c.firstSlideNumber;
        deck.documentRecords = c.documentRecords;
        deck.slides.push_back({{TextBox(u"first")}, {}});
        deck.slides.push_back(
            {{Shape(shape_type::kTextBox, 0, TextChars(u"Field * end") + FieldAtom(c.field, 6))}, {}});
        deck.slideRecords[1] = c.slideRecords;
        EXPECT_EQ(TextRead(deck.Build()), std::string("first\r\n") + c.text + "\r\n") << c.name;
    }
}

// With saved dates asked for, a current date field shows when the file was
// last saved, in the style its format ID names.
TEST(PptReader, SavedDatesFillCurrentDateFields) {
    constexpr std::uint64_t kTuesdayEvening = 128600176600000000;  // 2008-07-08 19:07:40
    const auto text = [](std::uint8_t formatId, const std::string& summary, ReadScopes scopes) {
        BinaryDeck deck;
        deck.summaryInformation = summary;
        deck.slides.push_back(
            {{Shape(shape_type::kTextBox, 0, TextChars(u"Field * end") + DateTimeField(6, formatId))}, {}});
        return Utf16ToUtf8(PresentationText(ReadPresentationFromMemory(deck.Build(), {scopes}), scopes));
    };
    const ReadScopes savedDates{.savedDates = true};
    const std::string saved = PropertySetStream({{0x0D, FileTimePropertyValue(kTuesdayEvening)}});
    const struct {
        std::uint8_t formatId;
        const char* shown;
    } cases[] = {
        {0, "7/8/2008"},
        {1, "Tuesday, July 08, 2008"},
        {2, "8 July 2008"},
        {3, "July 8, 2008"},
        {4, "8-Jul-08"},
        {5, "July 08"},
        {6, "Jul-08"},
        {7, "7/8/2008 7:07 PM"},
        {8, "7/8/2008 7:07:40 PM"},
        {9, "19:07"},
        {10, "19:07:40"},
        {11, "7:07 PM"},
        {12, "7:07:40 PM"},
        {13, "*"},  // no such format
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.formatId, saved, savedDates), std::string("Field ") + c.shown + " end\r\n")
            << int{c.formatId};
    }
    // Not asked for, or no time saved: the field keeps its "*".
    EXPECT_EQ(text(0, saved, {}), "Field * end\r\n");
    EXPECT_EQ(text(0, "", savedDates), "Field * end\r\n");
    EXPECT_EQ(text(0, PropertySetStream({{0x0D, IntegerPropertyValue(5)}}), savedDates), "Field * end\r\n");
}

// A shape that PowerPoint 2007 and later keep as a picture of itself for
// older readers gives, with round trips read, the text of the DrawingML shape
// kept beside it; a shape with text of its own keeps its own.
TEST(PptReader, RoundTripShapesGiveTheTextOfPictures) {
    const std::string title =
        RoundTripPackage({"<a:r><a:t>Numbered List</a:t></a:r>",
                          "<a:r><a:t>Page </a:t></a:r><a:fld type=\"slidenum\"><a:t>9</a:t></a:fld>"});
    const std::string masked = RoundTripPackage({"<a:r><a:t>____ ___</a:t></a:r>"});
    const auto text = [](const std::vector<std::string>& shapes, ReadScopes scopes) {
        BinaryDeck deck;
        deck.slides.push_back({shapes, {}});
        return Utf16ToUtf8(PresentationText(ReadPresentationFromMemory(deck.Build(), {scopes}), scopes));
    };
    const ReadScopes roundTrips{.nested = true, .roundTripShapes = true};
    const std::vector<std::string> shapes = {
        Shape(shape_type::kPictureFrame, 0, {}, RoundTripOptions(title)),
        Shape(shape_type::kTextBox, 0, TextChars(u"own text"), RoundTripOptions(masked)),
        Group({Shape(shape_type::kPictureFrame, 0, {}, RoundTripOptions(title))}, false),
    };
    EXPECT_EQ(text(shapes, roundTrips), "Numbered List\rPage 1\r\nown text\r\nNumbered List\rPage 1\r\n");
    EXPECT_EQ(text(shapes, {.nested = true}), "own text\r\n");
    // Without a shape in the package, or with a damaged one, the picture
    // gives nothing, and the slide is read.
    const auto zipOf = [](const std::string& name, const std::string& content) {
        ZipEntry part;
        part.name = name;
        part.content = content;
        return BuildZip({part});
    };
    const struct {
        const char* name;
        std::string package;
    } nothing[] = {
        {"no shape part", zipOf("drs/downrev.xml", "<a:downRevStg/>")},
        {"not a zip", "PK\x03\x04 cut short"},
        {"malformed shape", zipOf("drs/shapexml.xml", "<p:sp")},
        {"empty text body", RoundTripPackage({})},
    };
    for (const auto& c : nothing) {
        EXPECT_EQ(
            text({Shape(shape_type::kPictureFrame, 0, {}, RoundTripOptions(c.package)), TextBox(u"next")},
                 roundTrips),
            "next\r\n")
            << c.name;
    }
}

TEST(FieldDates, FileTimesAndTwelveHourClock) {
    EXPECT_EQ(FromFileTime(0), (CalendarTime{1601, 1, 1, 0, 0, 0}));
    const CalendarTime leapDayAfterMidnight = FromFileTime(133536387090000000);
    EXPECT_EQ(leapDayAfterMidnight, (CalendarTime{2024, 2, 29, 0, 5, 9}));
    EXPECT_EQ(FormatDateTime(leapDayAfterMidnight, 1), u"Thursday, February 29, 2024");
    EXPECT_EQ(FormatDateTime(leapDayAfterMidnight, 12), u"12:05:09 AM");
    EXPECT_EQ(FormatDateTime({2024, 3, 1, 12, 0, 0}, 11), u"12:00 PM");
}

TEST(PptReader, FieldsAtPlacesThatHoldNoStarAreIgnored) {
    BinaryDeck deck;
    deck.slides.push_back(
        {{Shape(shape_type::kTextBox, 0,
                TextChars(u"a * b *") + FieldAtom(ppt::kSlideNumberMCAtom, 0) +
                    FieldAtom(ppt::kSlideNumberMCAtom, 6) + FieldAtom(ppt::kSlideNumberMCAtom, 99) +
                    FieldAtom(ppt::kSlideNumberMCAtom, -1) + FieldAtom(ppt::kSlideNumberMCAtom, 2))},
         {}});
    EXPECT_EQ(TextRead(deck.Build()), "a 1 b 1\r\n");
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
