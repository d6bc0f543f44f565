// The layout of the binary PowerPoint format, named after the format
// documents: the record header and record types of [MS-PPT] (2.3.1,
// 2.13.24), the atoms that lead to the live objects (CurrentUserAtom,
// UserEditAtom, PersistDirectoryAtom and its PersistDirectoryEntry), and the
// few Office Drawing ([MS-ODRAW]) fields the text of a slide depends on.
// Offsets are bytes from the start of a record's body (after its header)
// unless said otherwise; integers are little-endian. The readers and the
// test builders of binary presentations share these names, so each offset is
// written once. Only the fields that one of them reads or writes are named.
#pragma once

#include <cstdint>

namespace tallyquill::ppt {

// RecordType values ([MS-PPT] 2.13.24), without their RT_ prefix, and the
// record types of [MS-ODRAW].
enum RecordType : std::uint16_t {
    kDocument = 0x03E8,
    kDocumentAtom = 0x03E9,
    kSlide = 0x03EE,
    kSlideAtom = 0x03EF,
    kNotes = 0x03F0,
    kSlidePersistAtom = 0x03F3,
    kMainMaster = 0x03F8,
    kSlideShowSlideInfoAtom = 0x03F9,
    kDrawing = 0x040C,
    kRoundTripTheme12Atom = 0x040E,
    kSoundCollection = 0x07E4,
    kSound = 0x07E6,
    kSoundData = 0x07E7,
    kCString = 0x0FBA,
    kSlideNumberMCAtom = 0x0FD8,
    kHeadersFooters = 0x0FD9,
    kHeadersFootersAtom = 0x0FDA,
    kExOleObjStg = 0x1011,
    kPlaceholderAtom = 0x0BC3,
    kOutlineTextRefAtom = 0x0F9E,
    kTextHeaderAtom = 0x0F9F,
    kTextCharsAtom = 0x0FA0,
    kTextBytesAtom = 0x0FA8,
    kSlideListWithText = 0x0FF0,
    kUserEditAtom = 0x0FF5,
    kCurrentUserAtom = 0x0FF6,
    kDateTimeMCAtom = 0x0FF7,
    kGenericDateMCAtom = 0x0FF8,
    kHeaderMCAtom = 0x0FF9,
    kFooterMCAtom = 0x0FFA,
    kRTFDateTimeMCAtom = 0x1015,
    kProgTags = 0x1388,
    kProgBinaryTag = 0x138A,
    kBinaryTagDataBlob = 0x138B,
    kPersistDirectoryAtom = 0x1772,
    kComment10 = 0x2EE0,
    kOfficeArtDgContainer = 0xF002,
    kOfficeArtSpgrContainer = 0xF003,
    kOfficeArtSpContainer = 0xF004,
    kOfficeArtFDG = 0xF008,
    kOfficeArtFSPGR = 0xF009,
    kOfficeArtFSP = 0xF00A,
    kOfficeArtFOPT = 0xF00B,
    kOfficeArtClientTextbox = 0xF00D,
    kOfficeArtClientData = 0xF011,
    kOfficeArtChildAnchor = 0xF00F,
    kOfficeArtTertiaryFOPT = 0xF122,
};

// RecordHeader ([MS-PPT] 2.3.1; the same in [MS-ODRAW]). Offsets from the
// start of the record.
namespace record_header {
inline constexpr std::uint64_t kRecVerAndInstance = 0;  // u16: recVer (low 4 bits), recInstance (high 12)
inline constexpr std::uint64_t kRecType = 2;            // u16
inline constexpr std::uint64_t kRecLen = 4;             // u32: the length of the body
inline constexpr std::uint64_t kSize = 8;
inline constexpr std::uint16_t kRecVerMask = 0x000F;
inline constexpr unsigned kRecInstanceShift = 4;
// The recVer of a container, whose body is a sequence of records.
inline constexpr std::uint8_t kContainerRecVer = 0xF;
}  // namespace record_header

// CurrentUserAtom ([MS-PPT] 2.3.2), the record of the "Current User" stream.
namespace current_user_atom {
inline constexpr std::uint64_t kSize = 0;                 // u32: the fixed part's length, 0x14
inline constexpr std::uint64_t kHeaderToken = 4;          // u32
inline constexpr std::uint64_t kOffsetToCurrentEdit = 8;  // u32: the newest UserEditAtom
inline constexpr std::uint64_t kLenUserName = 12;         // u16
inline constexpr std::uint64_t kDocFileVersion = 14;      // u16
inline constexpr std::uint64_t kMajorVersion = 16;        // u8
inline constexpr std::uint64_t kMinorVersion = 17;        // u8
inline constexpr std::uint64_t kFixedSize = 20;           // up to ansiUserName
// The fields up to offsetToCurrentEdit, all that reading needs.
inline constexpr std::uint64_t kReadSize = 12;
// headerToken values.
inline constexpr std::uint32_t kNotEncrypted = 0xE391C05F;
inline constexpr std::uint32_t kEncrypted = 0xF3D1C4DF;
}  // namespace current_user_atom

// UserEditAtom ([MS-PPT] 2.3.3).
namespace user_edit_atom {
inline constexpr std::uint64_t kLastSlideIdRef = 0;               // u32
inline constexpr std::uint64_t kVersion = 4;                      // u16
inline constexpr std::uint64_t kMinorVersion = 6;                 // u8
inline constexpr std::uint64_t kMajorVersion = 7;                 // u8
inline constexpr std::uint64_t kOffsetLastEdit = 8;               // u32: the edit before, 0 for none
inline constexpr std::uint64_t kOffsetPersistDirectory = 12;      // u32
inline constexpr std::uint64_t kDocPersistIdRef = 16;             // u32: the DocumentContainer
inline constexpr std::uint64_t kPersistIdSeed = 20;               // u32
inline constexpr std::uint64_t kLastView = 24;                    // u16
inline constexpr std::uint64_t kEncryptSessionPersistIdRef = 28;  // u32, only when encrypted
inline constexpr std::uint64_t kSize = 28;
inline constexpr std::uint64_t kSizeWithEncryptSession = 32;
}  // namespace user_edit_atom

// PersistDirectoryEntry ([MS-PPT] 2.3.5): one after the other they make up
// the body of a PersistDirectoryAtom (2.3.4).
namespace persist_directory_entry {
inline constexpr std::uint64_t kPersistIdAndCPersist = 0;  // u32: persistId (low 20 bits), cPersist (high 12)
inline constexpr std::uint64_t kRgPersistOffset = 4;       // cPersist u32 stream offsets
inline constexpr std::uint32_t kPersistIdMask = 0x000FFFFF;
inline constexpr unsigned kCPersistShift = 20;
inline constexpr std::uint64_t kPersistOffsetEntrySize = 4;
}  // namespace persist_directory_entry

// DocumentAtom ([MS-PPT] 2.4.2).
namespace document_atom {
inline constexpr std::uint64_t kFirstSlideNumber = 32;  // u16: the number of the first slide, 0 to 9999
inline constexpr std::uint64_t kReadSize = 34;
}  // namespace document_atom

// The field atoms of a text ([MS-PPT] 2.9.x, TextContainerMeta): each marks
// the character "*" at `kPosition` as a slide number, date, header or
// footer field.
namespace text_mc_atom {
inline constexpr std::uint64_t kPosition = 0;  // i32: index of the field's character in the text
inline constexpr std::uint64_t kSize = 4;
}  // namespace text_mc_atom

// DateTimeMCAtom ([MS-PPT] 2.9.50): a field that shows the current date and
// time, in the style its format ID names.
namespace date_time_mc_atom {
inline constexpr std::uint64_t kPosition = 0;  // i32, as text_mc_atom
inline constexpr std::uint64_t kIndex = 4;     // u8: the format ID, 0 to 12
inline constexpr std::uint64_t kSize = 8;
}  // namespace date_time_mc_atom

// HeadersFootersContainer ([MS-PPT] 2.4.15.x, 2.5.16): a HeadersFootersAtom
// and CString atoms told apart by their recInstance. The container's own
// recInstance says whose headers and footers it holds.
namespace headers_footers {
inline constexpr std::uint16_t kPerSlideInstance = 0;  // inside a slide
inline constexpr std::uint16_t kSlidesInstance = 3;    // the document's, for slides
inline constexpr std::uint16_t kNotesInstance = 4;     // the document's, for notes pages
// recInstance of the CString atoms.
inline constexpr std::uint16_t kUserDateInstance = 0;
inline constexpr std::uint16_t kHeaderInstance = 1;
inline constexpr std::uint16_t kFooterInstance = 2;
}  // namespace headers_footers

// HeadersFootersAtom ([MS-PPT] 2.4.15.x).
namespace headers_footers_atom {
inline constexpr std::uint64_t kFormatId = 0;  // i16
inline constexpr std::uint64_t kFlags = 2;     // u16: the bits below
inline constexpr std::uint64_t kSize = 4;
inline constexpr std::uint16_t kFHasDate = 0x0001;
inline constexpr std::uint16_t kFHasTodayDate = 0x0002;
inline constexpr std::uint16_t kFHasUserDate = 0x0004;
}  // namespace headers_footers_atom

// SlideAtom ([MS-PPT] 2.5.10).
namespace slide_atom {
inline constexpr std::uint64_t kNotesIdRef = 16;  // u32: the notesId of the slide's notes, 0 for none
inline constexpr std::uint64_t kSize = 24;
}  // namespace slide_atom

// SlideShowSlideInfoAtom ([MS-PPT] 2.6.6).
namespace slide_show_slide_info_atom {
inline constexpr std::uint64_t kFlags = 10;  // u16: fManualAdvance, reserved, fHidden ...
inline constexpr std::uint64_t kSize = 16;
inline constexpr std::uint16_t kFHidden = 0x0004;
}  // namespace slide_show_slide_info_atom

// The recInstance of the SlideListWithTextContainer of slides, of masters
// (MasterListWithTextContainer) and of notes.
namespace slide_list_with_text {
inline constexpr std::uint16_t kSlidesInstance = 0;
inline constexpr std::uint16_t kMastersInstance = 1;
inline constexpr std::uint16_t kNotesInstance = 2;
}  // namespace slide_list_with_text

// PlaceholderAtom ([MS-PPT] 2.13.x), in a shape's client data.
namespace placeholder_atom {
inline constexpr std::uint64_t kPosition = 0;     // i32
inline constexpr std::uint64_t kPlacementId = 4;  // u8: a PlaceholderEnum value
inline constexpr std::uint64_t kSize = 8;
inline constexpr std::uint8_t kNotesBody = 0x0C;  // PT_NotesBody
}  // namespace placeholder_atom

// Comment10Container ([MS-PPT] 2.4.23.x), inside a slide's programmable tags
// (ProgTags / ProgBinaryTag / BinaryTagDataBlob): CString atoms told apart by
// their recInstance.
namespace comment10 {
inline constexpr std::uint16_t kAuthorInstance = 0;
inline constexpr std::uint16_t kTextInstance = 1;
inline constexpr std::uint16_t kInitialsInstance = 2;
}  // namespace comment10

// SlidePersistAtom ([MS-PPT]). A NotesPersistAtom has the same layout, its
// notesId where a slide has its slideId.
namespace slide_persist_atom {
inline constexpr std::uint64_t kPersistIdRef = 0;  // u32
inline constexpr std::uint64_t kCTexts = 8;        // u32
inline constexpr std::uint64_t kSlideId = 12;      // u32
inline constexpr std::uint64_t kSize = 20;
inline constexpr std::uint64_t kReadSize = 4;  // persistIdRef, all that reading needs
}  // namespace slide_persist_atom

// OutlineTextRefAtom ([MS-PPT]).
namespace outline_text_ref_atom {
inline constexpr std::uint64_t kIndex = 0;  // u32: the placeholder's text in the slide list
inline constexpr std::uint64_t kSize = 4;
}  // namespace outline_text_ref_atom

// OfficeArtFSP ([MS-ODRAW]): the shape atom. Its recInstance is the
// shape type.
namespace office_art_fsp {
inline constexpr std::uint64_t kSpid = 0;   // u32
inline constexpr std::uint64_t kFlags = 4;  // u32: the bits below
inline constexpr std::uint64_t kSize = 8;
inline constexpr std::uint32_t kFGroup = 0x0001;
inline constexpr std::uint32_t kFChild = 0x0002;
inline constexpr std::uint32_t kFPatriarch = 0x0004;
inline constexpr std::uint32_t kFDeleted = 0x0008;
inline constexpr std::uint32_t kFOleShape = 0x0010;
inline constexpr std::uint32_t kFConnector = 0x0100;
inline constexpr std::uint32_t kFHaveAnchor = 0x0200;
inline constexpr std::uint32_t kFBackground = 0x0400;
inline constexpr std::uint32_t kFHaveSpt = 0x0800;
}  // namespace office_art_fsp

// Shape types (MSOSPT, [MS-ODRAW]) named here.
namespace shape_type {
inline constexpr std::uint16_t kNotPrimitive = 0;
inline constexpr std::uint16_t kRectangle = 1;
inline constexpr std::uint16_t kLine = 20;
inline constexpr std::uint16_t kStraightConnector1 = 32;  // the first of the connectors
inline constexpr std::uint16_t kCurvedConnector5 = 40;    // the last of them
inline constexpr std::uint16_t kPictureFrame = 75;
inline constexpr std::uint16_t kHostControl = 201;
inline constexpr std::uint16_t kTextBox = 202;
}  // namespace shape_type

// OfficeArtFOPTE ([MS-ODRAW]): one property in the body of an
// OfficeArtFOPT or OfficeArtTertiaryFOPT, whose recInstance is their count.
namespace office_art_fopte {
inline constexpr std::uint64_t kOpid = 0;  // u16: property id (low 14 bits), fBid, fComplex
inline constexpr std::uint64_t kOp = 2;    // u32
inline constexpr std::uint64_t kSize = 6;
inline constexpr std::uint16_t kOpidMask = 0x3FFF;
// Set when `kOp` is the size of data that follows the properties, the data of
// the complex properties one after the other in their order.
inline constexpr std::uint16_t kFComplex = 0x8000;
// The group shape property whose lowest bit marks a group as a table.
inline constexpr std::uint16_t kTableProperties = 0x039F;
// metroBlob: a zip package holding the shape as DrawingML, for PowerPoint
// 2007 and later.
inline constexpr std::uint16_t kMetroBlob = 0x03A9;
}  // namespace office_art_fopte

// OfficeArtChildAnchor ([MS-ODRAW]): a shape's place inside a group.
namespace office_art_child_anchor {
inline constexpr std::uint64_t kXLeft = 0;     // i32
inline constexpr std::uint64_t kYTop = 4;      // i32
inline constexpr std::uint64_t kXRight = 8;    // i32
inline constexpr std::uint64_t kYBottom = 12;  // i32
inline constexpr std::uint64_t kSize = 16;
}  // namespace office_art_child_anchor

}  // namespace tallyquill::ppt
