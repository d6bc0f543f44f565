/*
 * Builds byte images of binary presentation files for tests, from single records up to a whole
 * compound file. Record writes the header that every other helper relies on, and Container
 * concatenates already-built children into one body, so trees are assembled bottom-up as strings.
 * Shape, Group and SlideRecord produce drawing records, while the text, field and header-footer
 * helpers produce atoms that go inside them. BinaryDeck gathers slides and extra records and lays
 * out the document stream so that persist directory offsets match the persist ids written in the
 * document record. It then pairs that stream with a current-user stream inside a compound file.
 */
#include "support/binary_presentation_builder.h"

#include "extract/ppt_layout.h"
#include "support/compound_file_builder.h"
#include "support/little_endian.h"
#include "support/zip_builder.h"

namespace tallyquill::test_support {
namespace {

using namespace ppt;

// Anchors a child shape in a fixed 100 by 100 box, so left 10 and top 20 give right 110 and bottom
// 120.
std::string ChildAnchor(std::int32_t left, std::int32_t top) {
    using namespace office_art_child_anchor;
    std::string body(kSize, '\0');
    Put32(body, kXLeft, static_cast<std::uint32_t>(left));
    Put32(body, kYTop, static_cast<std::uint32_t>(top));
    Put32(body, kXRight, static_cast<std::uint32_t>(left + 100));
    Put32(body, kYBottom, static_cast<std::uint32_t>(top + 100));
    return Record(kOfficeArtChildAnchor, body);
}

}  // namespace

std::string Record(std::uint16_t type, const std::string& body, std::uint16_t instance,
                   std::uint8_t version) {
    using namespace record_header;
    std::string header(kSize, '\0');
    // The instance goes in the bits above the version, so one 16-bit field carries both; the
    // length is taken from the body, so the body must already be complete.
    Put16(header, kRecVerAndInstance, static_cast<std::uint16_t>(instance << kRecInstanceShift | version));
    Put16(header, kRecType, type);
    Put32(header, kRecLen, static_cast<std::uint32_t>(body.size()));
    return header + body;
}

// Children are concatenated in the given order, so the container length is the sum of the child
// record sizes, headers included.
std::string Container(std::uint16_t type, const std::vector<std::string>& children, std::uint16_t instance) {
    std::string body;
    for (const std::string& child : children) body += child;
    return Record(type, body, instance, record_header::kContainerRecVer);
}

// Emits two sibling records, a header atom holding 4 followed by the UTF-16LE characters, and not
// a container.
std::string TextChars(std::u16string_view text) {
    return Record(kTextHeaderAtom, Le32(4)) + Record(kTextCharsAtom, Utf16Le(text));
}

// Same pair as TextChars, but the body bytes are copied as given, one byte per character.
std::string TextBytes(const std::string& latin1) {
    return Record(kTextHeaderAtom, Le32(4)) + Record(kTextBytesAtom, latin1);
}

std::string OutlineReference(std::uint32_t index) {
    std::string body(outline_text_ref_atom::kSize, '\0');
    Put32(body, outline_text_ref_atom::kIndex, index);
    return Record(kOutlineTextRefAtom, body);
}

std::string Shape(std::uint16_t shapeType, std::uint32_t flags, const std::string& textbox,
                  const std::string& more) {
    std::string atom(office_art_fsp::kSize, '\0');
    Put32(atom, office_art_fsp::kSpid, 1025);
    // The anchor and shape-type flags are always added to the caller's flags.
    Put32(atom, office_art_fsp::kFlags, flags | office_art_fsp::kFHaveAnchor | office_art_fsp::kFHaveSpt);
    std::vector<std::string> records = {Record(kOfficeArtFSP, atom, shapeType, 2)};
    // Children are ordered as the FSP atom, then the extra records, then the client textbox; an
    // empty string skips its record.
    if (!more.empty()) records.push_back(more);
    if (!textbox.empty()) records.push_back(Container(kOfficeArtClientTextbox, {textbox}));
    return Container(kOfficeArtSpContainer, records);
}

std::string TextBox(std::u16string_view text) {
    return Shape(shape_type::kTextBox, 0, TextChars(text));
}

// Empty text yields a rectangle with no client textbox at all, not an empty text atom.
std::string Cell(std::int32_t left, std::int32_t top, std::u16string_view text) {
    return CellWithTextbox(left, top, text.empty() ? std::string() : TextChars(text));
}

std::string CellWithTextbox(std::int32_t left, std::int32_t top, const std::string& textbox) {
    return Shape(shape_type::kRectangle, office_art_fsp::kFChild, textbox, ChildAnchor(left, top));
}

std::string Border(std::int32_t left, std::int32_t top) {
    return Shape(shape_type::kLine, office_art_fsp::kFChild, {}, ChildAnchor(left, top));
}

std::string Group(const std::vector<std::string>& children, bool table) {
    std::string options;
    if (table) {
        std::string property(office_art_fopte::kSize, '\0');
        Put16(property, office_art_fopte::kOpid, office_art_fopte::kTableProperties);
        Put32(property, office_art_fopte::kOp, 1);
        // The instance of 1 matches the single property written into the body.
        options = Record(kOfficeArtTertiaryFOPT, property, 1, 3);
    }
    std::vector<std::string> records = {
        Shape(shape_type::kNotPrimitive, office_art_fsp::kFGroup, {}, options)};
    // The group's own shape must come first, ahead of its children.
    records.insert(records.end(), children.begin(), children.end());
    return Container(kOfficeArtSpgrContainer, records);
}

std::string FieldAtom(std::uint16_t type, std::int32_t position) {
    return Record(type, Le32(static_cast<std::uint32_t>(position)));
}

std::string RoundTripOptions(const std::string& package) {
    const std::string name = Utf16Le(u"Title 1");
    // The instance of 3 passed to Record below matches these three fixed property entries. The
    // complex data for the second and third entries follows the table in the same order, name then
    // package, and their op fields hold its byte length.
    std::string properties(3 * office_art_fopte::kSize, '\0');
    Put16(properties, office_art_fopte::kOpid, 0x007F);  // protection, a plain value
    Put32(properties, office_art_fopte::kOp, 0x02000000);
    Put16(properties, office_art_fopte::kSize + office_art_fopte::kOpid,
          0x0380 | office_art_fopte::kFComplex);
    Put32(properties, office_art_fopte::kSize + office_art_fopte::kOp,
          static_cast<std::uint32_t>(name.size()));
    Put16(properties, 2 * office_art_fopte::kSize + office_art_fopte::kOpid,
          office_art_fopte::kMetroBlob | office_art_fopte::kFComplex);
    Put32(properties, 2 * office_art_fopte::kSize + office_art_fopte::kOp,
          static_cast<std::uint32_t>(package.size()));
    // Complex data is appended in entry order, so the byte offsets of the name and the package
    // follow from the sizes written above.
    return Record(kOfficeArtTertiaryFOPT, properties + name + package, 3, 3);
}

std::string RoundTripPackage(const std::vector<std::string>& paragraphs) {
    std::string shape =
        "<p:sp xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:nvSpPr/><p:spPr/><p:txBody>";
    // Paragraph strings are inserted as raw markup without escaping, so each must already be a
    // valid fragment; an empty list gives a text body with no paragraphs.
    for (const std::string& paragraph : paragraphs) shape += "<a:p>" + paragraph + "</a:p>";
    shape += "</p:txBody></p:sp>";
    ZipEntry part;
    part.name = "drs/shapexml.xml";
    part.content = shape;
    return BuildZip({part});
}

std::string DateTimeField(std::int32_t position, std::uint8_t formatId) {
    std::string atom(date_time_mc_atom::kSize, '\0');
    Put32(atom, date_time_mc_atom::kPosition, static_cast<std::uint32_t>(position));
    // The format id occupies a single byte, so values above 255 cannot be expressed.
    atom[date_time_mc_atom::kIndex] = static_cast<char>(formatId);
    return Record(kDateTimeMCAtom, atom);
}

std::string HeadersFooters(std::uint16_t instance, std::uint16_t flags, std::u16string_view userDate,
                           std::u16string_view header, std::u16string_view footer) {
    std::string atom(headers_footers_atom::kSize, '\0');
    Put16(atom, headers_footers_atom::kFlags, flags);
    std::vector<std::string> records = {Record(kHeadersFootersAtom, atom)};
    const std::pair<std::uint16_t, std::u16string_view> texts[] = {
        {headers_footers::kUserDateInstance, userDate},
        {headers_footers::kHeaderInstance, header},
        {headers_footers::kFooterInstance, footer}};
    for (const auto& [textInstance, text] : texts) {
        // Texts are written in the order user date, header, footer, and each one's instance marks
        // its role; empty texts are left out, not stored as empty strings.
        if (!text.empty()) records.push_back(Record(kCString, Utf16Le(text), textInstance));
    }
    return Container(ppt::kHeadersFooters, records, instance);
}

std::string SlideRecord(const std::vector<std::string>& shapes, const std::vector<std::string>& more) {
    std::string patriarch(office_art_fsp::kSize, '\0');
    Put32(patriarch, office_art_fsp::kSpid, 1024);
    Put32(patriarch, office_art_fsp::kFlags, office_art_fsp::kFGroup | office_art_fsp::kFPatriarch);
    std::vector<std::string> tree = {
        Container(kOfficeArtSpContainer,
                  {Record(kOfficeArtFSPGR, std::string(16, '\0')), Record(kOfficeArtFSP, patriarch, 0, 2)})};
    tree.insert(tree.end(), shapes.begin(), shapes.end());
    const std::string drawing =
        Container(kDrawing, {Container(kOfficeArtDgContainer, {Record(kOfficeArtFDG, Le32(2) + Le32(1025)),
                                                               Container(kOfficeArtSpgrContainer, tree)})});
    std::vector<std::string> records = {Record(kSlideAtom, std::string(24, '\0'), 0, 2), drawing};
    records.insert(records.end(), more.begin(), more.end());
    return Container(kSlide, records);
}

// The constructor makes the current-user token default to the unencrypted value.
BinaryDeck::BinaryDeck() : headerToken(current_user_atom::kNotEncrypted) {}

std::string BinaryDeck::DocumentRecord() const {
    std::vector<std::string> list;
    for (std::size_t n = 0; n < slides.size(); ++n) {
        // When order is set, the nth list entry describes slide order[n], so order needs at least
        // slides.size() entries. Persist ids stay tied to the slide index, not to the list
        // position.
        const std::size_t i = order.empty() ? n : order[n];
        std::string persist(slide_persist_atom::kSize, '\0');
        // Persist id 2 + i matches DocumentStream, where offset 0 belongs to id 1 (this record)
        // and slide i sits at offsets[1 + i]; for slide 1 that is persist id 3 and slide id 257.
        Put32(persist, slide_persist_atom::kPersistIdRef, static_cast<std::uint32_t>(2 + i));
        Put32(persist, slide_persist_atom::kCTexts,
              static_cast<std::uint32_t>(slides[i].outlineTexts.size()));
        Put32(persist, slide_persist_atom::kSlideId, 256 + static_cast<std::uint32_t>(i));
        list.push_back(Record(kSlidePersistAtom, persist));
        for (const std::u16string& text : slides[i].outlineTexts) list.push_back(TextChars(text));
    }
    std::string atom(40, '\0');
    Put16(atom, document_atom::kFirstSlideNumber, firstSlideNumber);
    std::vector<std::string> records = {Record(kDocumentAtom, atom, 0, 1),
                                        Container(kSlideListWithText, list)};
    if (!masterRecords.empty()) {
        std::string persist(slide_persist_atom::kSize, '\0');
        // The master takes the persist id after the last slide, so with two slides it gets 4,
        // matching the offset DocumentStream pushes after the slides.
        Put32(persist, slide_persist_atom::kPersistIdRef, static_cast<std::uint32_t>(2 + slides.size()));
        records.push_back(Container(kSlideListWithText, {Record(kSlidePersistAtom, persist)},
                                    slide_list_with_text::kMastersInstance));
    }
    records.insert(records.end(), documentRecords.begin(), documentRecords.end());
    return Container(kDocument, records);
}

std::string BinaryDeck::UserEdit(std::uint32_t previous, std::uint32_t directory, bool encrypted) {
    using namespace user_edit_atom;
    // The encrypted form uses a larger body, and only that form gets the extra reference at the
    // end.
    std::string body(encrypted ? kSizeWithEncryptSession : kSize, '\0');
    Put32(body, kLastSlideIdRef, 256);
    body[kMajorVersion] = 3;
    Put32(body, kOffsetLastEdit, previous);
    Put32(body, kOffsetPersistDirectory, directory);
    // Persist id 1 points at the document record, which the directory maps to stream offset 0.
    Put32(body, kDocPersistIdRef, 1);
    Put32(body, kPersistIdSeed, 10);
    Put16(body, kLastView, 1);
    if (encrypted) Put32(body, kEncryptSessionPersistIdRef, 9);
    return Record(kUserEditAtom, body);
}

std::string BinaryDeck::CurrentUser(std::uint32_t token, std::uint32_t editOffset) {
    using namespace current_user_atom;
    std::string body(kFixedSize, '\0');
    Put32(body, kSize, kFixedSize);
    Put32(body, kHeaderToken, token);
    // The edit offset must point at the header of the user-edit record inside the document stream.
    Put32(body, kOffsetToCurrentEdit, editOffset);
    Put16(body, kDocFileVersion, 0x03F4);
    body[kMajorVersion] = 3;
    return Record(kCurrentUserAtom, body);
}

std::string BinaryDeck::PersistDirectory(std::uint32_t firstId, const std::vector<std::uint32_t>& offsets) {
    using namespace persist_directory_entry;
    std::string body(kRgPersistOffset + kPersistOffsetEntrySize * offsets.size(), '\0');
    // The first id sits in the low bits and the entry count is shifted above it, so for first id 1
    // with three offsets the word is 1 | 3 << kCPersistShift.
    Put32(body, kPersistIdAndCPersist,
          firstId | static_cast<std::uint32_t>(offsets.size()) << kCPersistShift);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        Put32(body, kRgPersistOffset + kPersistOffsetEntrySize * i, offsets[i]);
    return Record(kPersistDirectoryAtom, body);
}

std::pair<std::string, std::uint32_t> BinaryDeck::DocumentStream() const {
    std::string stream = DocumentRecord();
    for (const std::string& record : streamRecords) stream += record;
    // Entry 0 is offset 0 for the document record. The stream records appended before this point
    // get no directory entry, but they push the slide offsets further along.
    std::vector<std::uint32_t> offsets = {0};
    for (std::size_t i = 0; i < slides.size(); ++i) {
        offsets.push_back(static_cast<std::uint32_t>(stream.size()));
        const auto more = slideRecords.find(i);
        stream += SlideRecord(slides[i].shapes,
                              more == slideRecords.end() ? std::vector<std::string>{} : more->second);
    }
    if (!masterRecords.empty()) {
        offsets.push_back(static_cast<std::uint32_t>(stream.size()));
        stream += Container(kMainMaster, masterRecords);
    }
    // The offsets are taken before each append, so each points at the header of the record that
    // follows.
    const auto directoryOffset = static_cast<std::uint32_t>(stream.size());
    stream += PersistDirectory(1, offsets);
    // The offset is captured before UserEdit is appended, so it refers to the start of that
    // record; previous is 0 because this is the only edit.
    const auto editOffset = static_cast<std::uint32_t>(stream.size());
    stream += UserEdit(0, directoryOffset, encryptedEdit);
    return {stream, editOffset};
}

std::string BinaryDeck::Build() const {
    const auto [stream, editOffset] = DocumentStream();
    std::vector<std::pair<std::string, std::string>> streams = {
        {"Current User", CurrentUser(headerToken, editOffset)}, {"PowerPoint Document", stream}};
    if (!summaryInformation.empty()) streams.emplace_back("\x05SummaryInformation", summaryInformation);
    // The name is split into two literals because a hex escape written as \x05D would also consume
    // the D.
    if (!documentSummaryInformation.empty()) {
        streams.emplace_back(
            "\x05"
            "DocumentSummaryInformation",
            documentSummaryInformation);
    }
    return BuildCompoundFile(streams).bytes;
}

}  // namespace tallyquill::test_support
