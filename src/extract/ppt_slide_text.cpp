#include "extract/ppt_slide_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "error.h"
#include "extract/field_dates.h"
#include "extract/limits.h"
#include "extract/ooxml_reader.h"
#include "extract/reader_errors.h"
#include "extract/text_layout.h"

namespace tallyquill::ppt {
namespace {

// A field of a text: the character "*" that PowerPoint shows as a value.
enum class FieldKind { SlideNumber, Header, Footer, GenericDate, CurrentDate };

struct Field {
    std::uint32_t position = 0;
    FieldKind kind = FieldKind::SlideNumber;
    std::optional<std::uint8_t> dateFormat;  // of a current date with a format ID
};

// An outline text of the slide list, with the fields it holds.
struct OutlineText {
    std::u16string text;
    std::vector<Field> fields;
};

// The values a slide's fields show, where the file says them.
struct FieldValues {
    std::u16string slideNumber;
    std::optional<std::u16string> header;
    std::optional<std::u16string> footer;
    std::optional<std::u16string> date;  // a fixed date
    // The moment current dates show, when they are to show one.
    std::optional<CalendarTime> currentDate;
};

// The list of one slide in the document's slide list: the persist id of its
// slide record and the outline texts of its placeholders.
struct SlideListEntry {
    std::uint32_t persistId = 0;
    std::uint32_t id = 0;  // slideId or notesId, 0 when the entry is cut short
    std::vector<OutlineText> outlineTexts;
};

std::u16string DecodeUtf16(const ByteView& bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::uint64_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(bytes.U16(i));
    return text;
}

std::u16string DecodeTextAtom(const Record& atom) {
    if (atom.type == kTextCharsAtom) return DecodeUtf16(atom.body);
    // Each byte is the low byte of a character whose high byte is zero.
    std::u16string text;
    text.reserve(atom.body.size());
    for (std::uint64_t i = 0; i < atom.body.size(); ++i) text.push_back(atom.body.U8(i));
    return text;
}

bool IsTextAtom(const Record& record) {
    return record.type == kTextCharsAtom || record.type == kTextBytesAtom;
}

std::optional<FieldKind> FieldKindOf(std::uint16_t recordType) {
    switch (recordType) {
        case kSlideNumberMCAtom:
            return FieldKind::SlideNumber;
        case kHeaderMCAtom:
            return FieldKind::Header;
        case kFooterMCAtom:
            return FieldKind::Footer;
        case kGenericDateMCAtom:
            return FieldKind::GenericDate;
        case kDateTimeMCAtom:
        case kRTFDateTimeMCAtom:
            return FieldKind::CurrentDate;
        default:
            return std::nullopt;
    }
}

// Adds `record` to the fields of `text` when it is a field atom.
void CollectField(const Record& record, std::vector<Field>& fields) {
    const std::optional<FieldKind> kind = FieldKindOf(record.type);
    if (!kind || record.body.size() < text_mc_atom::kSize) return;
    const std::int32_t position = record.body.I32(text_mc_atom::kPosition);
    if (position < 0) return;
    Field field{static_cast<std::uint32_t>(position), *kind, std::nullopt};
    if (record.type == kDateTimeMCAtom && record.body.size() >= date_time_mc_atom::kSize)
        field.dateFormat = record.body.U8(date_time_mc_atom::kIndex);
    fields.push_back(field);
}

std::optional<std::u16string> ValueOf(const Field& field, const FieldValues& values) {
    switch (field.kind) {
        case FieldKind::SlideNumber:
            return values.slideNumber;
        case FieldKind::Header:
            return values.header;
        case FieldKind::Footer:
            return values.footer;
        case FieldKind::GenericDate:
            return values.date;
        case FieldKind::CurrentDate:
            if (!values.currentDate || !field.dateFormat) return std::nullopt;
            return FormatDateTime(*values.currentDate, *field.dateFormat);
    }
    return std::nullopt;
}

// The text as PowerPoint shows it: each field's "*" replaced by its value;
// a field whose value is not known (today's date, unless the moment to show
// is given) keeps its "*".
std::u16string ShownText(std::u16string_view text, std::vector<Field> fields, const FieldValues& values) {
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.position < b.position; });
    std::u16string shown;
    std::size_t copied = 0;
    for (const Field& field : fields) {
        if (field.position < copied || field.position >= text.size() || text[field.position] != u'*')
            continue;
        const std::optional<std::u16string> value = ValueOf(field, values);
        if (!value) continue;
        text_layout::CheckRoomFor(shown, field.position - copied + value->size());
        shown.append(text.substr(copied, field.position - copied));
        shown.append(*value);
        copied = field.position + 1;
    }
    text_layout::CheckRoomFor(shown, text.size() - copied);
    shown.append(text.substr(copied));
    return shown;
}

// The slides in presentation order (or the notes pages), from the slide
// list of the document whose recInstance is `instance`.
std::vector<SlideListEntry> ReadSlideList(const Record& document, std::uint16_t instance) {
    std::vector<SlideListEntry> slides;
    for (const Record& list : Children(document)) {
        if (list.type != kSlideListWithText || list.instance != instance) continue;
        bool textOpen = false;
        OutlineText* lastText = nullptr;  // the text that field atoms belong to
        for (const Record& item : Children(list)) {
            if (item.type == kSlidePersistAtom) {
                if (slides.size() >= limits::kMaxSlides)
                    ThrowDamaged("the presentation lists too many slides");
                if (item.body.size() < slide_persist_atom::kReadSize)
                    ThrowDamaged("a slide's entry in the slide list is cut short");
                const bool withId = item.body.Contains(slide_persist_atom::kSlideId, 4);
                slides.push_back({item.body.U32(slide_persist_atom::kPersistIdRef),
                                  withId ? item.body.U32(slide_persist_atom::kSlideId) : 0,
                                  {}});
                textOpen = false;
                lastText = nullptr;
            } else if (item.type == kTextHeaderAtom && !slides.empty()) {
                slides.back().outlineTexts.emplace_back();
                textOpen = true;
                lastText = nullptr;
            } else if (IsTextAtom(item) && textOpen) {
                lastText = &slides.back().outlineTexts.back();
                lastText->text = DecodeTextAtom(item);
                textOpen = false;
            } else if (lastText != nullptr) {
                CollectField(item, lastText->fields);
            }
        }
        break;  // the first list of slides is the one in use
    }
    return slides;
}

struct Shape {
    std::uint16_t type = 0;
    std::uint32_t flags = 0;
    std::vector<Record> records;  // the children of the shape container
};

std::optional<Shape> ReadShape(const Record& container) {
    Shape shape;
    shape.records = Children(container);
    const Record* atom = FindRecord(shape.records, kOfficeArtFSP);
    if (atom == nullptr) return std::nullopt;
    if (atom->body.size() < office_art_fsp::kSize) ThrowDamaged("a shape record is cut short");
    shape.type = atom->instance;
    shape.flags = atom->body.U32(office_art_fsp::kFlags);
    return shape;
}

bool IsLineOrConnector(const Shape& shape) {
    return (shape.flags & office_art_fsp::kFConnector) != 0 || shape.type == shape_type::kLine ||
           (shape.type >= shape_type::kStraightConnector1 && shape.type <= shape_type::kCurvedConnector5);
}

// Placeholders, text boxes and all other autoshapes have a text frame, even
// when empty; pictures, lines, connectors, OLE objects, controls and groups
// do not.
bool HasTextFrame(const Shape& shape) {
    if ((shape.flags & (office_art_fsp::kFGroup | office_art_fsp::kFPatriarch | office_art_fsp::kFOleShape |
                        office_art_fsp::kFBackground)) != 0)
        return false;
    return !IsLineOrConnector(shape) && shape.type != shape_type::kPictureFrame &&
           shape.type != shape_type::kHostControl;
}

bool IsDeleted(const Shape& shape) {
    return (shape.flags & office_art_fsp::kFDeleted) != 0;
}

// Where the text of a shape is stored: in its client text box, either as a
// text atom of its own or as a reference to an outline text of the slide
// list. Any number of shapes may refer to one outline text, so it is kept
// by reference and copied only into the presentation text, where the text
// limit applies.
struct StoredText {
    std::optional<Record> atom;
    std::u16string_view outline;
    std::vector<Field> fields;

    bool empty() const {
        if (!atom) return outline.empty();
        return atom->body.size() < (atom->type == kTextCharsAtom ? 2u : 1u);  // not one whole character
    }
};

// It is the text as shown, paragraphs separated by CR: the mark that ends the
// last paragraph is not stored (the paragraph formatting runs cover one
// character more than the text), so stored text ends with CR only when its
// last paragraph is empty.
StoredText FindShapeText(const Shape& shape, const SlideListEntry& slide) {
    const Record* textbox = FindRecord(shape.records, kOfficeArtClientTextbox);
    if (textbox == nullptr) return {};
    std::optional<std::uint32_t> outlineIndex;
    StoredText own;
    for (const Record& item : Children(*textbox)) {
        if (own.atom) {
            CollectField(item, own.fields);
        } else if (IsTextAtom(item)) {
            own.atom = item;
        } else if (item.type == kOutlineTextRefAtom && item.body.size() >= outline_text_ref_atom::kSize &&
                   !outlineIndex) {
            outlineIndex = item.body.U32(outline_text_ref_atom::kIndex);
        }
    }
    if (own.atom) return own;
    if (outlineIndex && *outlineIndex < slide.outlineTexts.size()) {
        const OutlineText& outline = slide.outlineTexts[*outlineIndex];
        return {std::nullopt, outline.text, outline.fields};
    }
    return {};
}

// Appends stored text as shown through `append` (a text_layout function),
// decoding a text atom only then.
template <typename Append>
void AppendStoredText(const StoredText& text, const FieldValues& values, std::u16string& out, Append append) {
    if (!text.fields.empty()) {
        const std::u16string stored = text.atom ? DecodeTextAtom(*text.atom) : std::u16string(text.outline);
        append(out, ShownText(stored, text.fields, values));
    } else if (text.atom) {
        append(out, DecodeTextAtom(*text.atom));
    } else {
        append(out, text.outline);
    }
}

// A property of a shape's options record: its value, and for a complex
// property its data, when the record holds it whole.
struct ShapeProperty {
    std::uint32_t value = 0;
    std::optional<ByteView> complexData;
};

std::optional<ShapeProperty> FindProperty(const Record& options, std::uint16_t wanted) {
    using namespace office_art_fopte;
    const std::uint64_t count = options.instance;
    std::uint64_t complexOffset = count * kSize;  // where the next complex property's data starts
    for (std::uint64_t i = 0; i < count && options.body.Contains(i * kSize, kSize); ++i) {
        const std::uint16_t opid = options.body.U16(i * kSize + kOpid);
        const std::uint32_t value = options.body.U32(i * kSize + kOp);
        const bool complex = (opid & kFComplex) != 0;
        if ((opid & kOpidMask) == wanted) {
            ShapeProperty property{value, std::nullopt};
            if (complex && options.body.Contains(complexOffset, value))
                property.complexData = options.body.Sub(complexOffset, value);
            return property;
        }
        if (complex) complexOffset += value;
    }
    return std::nullopt;
}

bool HasTableProperty(const Record& options) {
    const std::optional<ShapeProperty> property = FindProperty(options, office_art_fopte::kTableProperties);
    return property && (property->value & 1) != 0;
}

// A group is a table when the options of its own shape say so.
bool IsTable(const std::vector<Record>& groupChildren) {
    if (groupChildren.empty() || groupChildren.front().type != kOfficeArtSpContainer) return false;
    for (const Record& record : Children(groupChildren.front())) {
        if ((record.type == kOfficeArtFOPT || record.type == kOfficeArtTertiaryFOPT) &&
            HasTableProperty(record)) {
            return true;
        }
    }
    return false;
}

struct Cell {
    std::int32_t left = 0;
    std::int32_t top = 0;
    StoredText text;
};

// The top-left corner of a shape inside a group.
std::optional<std::pair<std::int32_t, std::int32_t>> ChildPosition(const Shape& shape) {
    const Record* anchor = FindRecord(shape.records, kOfficeArtChildAnchor);
    if (anchor == nullptr || anchor->body.size() < office_art_child_anchor::kSize) return std::nullopt;
    return std::pair{anchor->body.I32(office_art_child_anchor::kXLeft),
                     anchor->body.I32(office_art_child_anchor::kYTop)};
}

// The cells of a table are the autoshapes of its group (its borders are
// lines), each placed by its anchor; a merged cell is one shape that starts
// at the top-left corner of the cells it covers. Cells come out column by
// column, top to bottom.
void AppendTableText(const std::vector<Record>& groupChildren, const SlideListEntry& slide,
                     const FieldValues& values, std::u16string& out) {
    std::vector<Cell> cells;
    for (std::size_t i = 1; i < groupChildren.size(); ++i) {
        if (groupChildren[i].type != kOfficeArtSpContainer) continue;
        const std::optional<Shape> shape = ReadShape(groupChildren[i]);
        if (!shape || IsDeleted(*shape) || !HasTextFrame(*shape)) continue;
        const auto position = ChildPosition(*shape);
        if (!position) continue;
        const StoredText text = FindShapeText(*shape, slide);
        if (!text.empty()) cells.push_back({position->first, position->second, text});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    for (const Cell& cell : cells) AppendStoredText(cell.text, values, out, text_layout::AppendTableCell);
}

// The shapes of a drawing (a slide's or a notes page's): the top-level group
// of its drawing container, or nothing.
std::optional<Record> TopGroup(const std::vector<Record>& sheetChildren) {
    const Record* drawing = FindRecord(sheetChildren, kDrawing);
    if (drawing == nullptr) return std::nullopt;
    const std::vector<Record> drawingChildren = Children(*drawing);
    const Record* drawingContainer = FindRecord(drawingChildren, kOfficeArtDgContainer);
    if (drawingContainer == nullptr) return std::nullopt;
    const std::vector<Record> containerChildren = Children(*drawingContainer);
    const Record* topGroup = FindRecord(containerChildren, kOfficeArtSpgrContainer);
    if (topGroup == nullptr) return std::nullopt;
    return *topGroup;
}

// The zip package that PowerPoint 2007 and later keep in a shape's options
// with the shape as DrawingML.
std::optional<ByteView> RoundTripPackage(const Shape& shape) {
    for (const Record& record : shape.records) {
        if (record.type != kOfficeArtFOPT && record.type != kOfficeArtTertiaryFOPT) continue;
        const std::optional<ShapeProperty> blob = FindProperty(record, office_art_fopte::kMetroBlob);
        if (blob && blob->complexData) return blob->complexData;
    }
    return std::nullopt;
}

// PowerPoint 2007 and later keep a shape that older versions cannot draw as
// a picture of it, with the shape itself beside it, which they draw and
// count in its place. Only a text that is not there otherwise is read: the
// text of a shape with a text frame of its own is its own. A damaged package
// costs its text, as the picture shows without it.
void AppendRoundTripText(const Shape& shape, const FieldValues& values, std::u16string& out) {
    const std::optional<ByteView> package = RoundTripPackage(shape);
    if (!package) return;
    std::optional<std::u16string> text;
    try {
        text = RoundTripShapeText(package->Bytes(), values.slideNumber);
    } catch (const Error&) {
        return;
    }
    if (text && !text->empty()) text_layout::AppendTextFrame(out, *text);
}

// A shape container's text frame, when it has one; with round trips read, the
// text of the shape kept beside one without.
void AppendShapeText(const Record& container, const SlideListEntry& slide, const FieldValues& values,
                     const ReadScopes& scopes, std::u16string& out) {
    const std::optional<Shape> shape = ReadShape(container);
    if (!shape || IsDeleted(*shape)) return;
    if (HasTextFrame(*shape)) {
        AppendStoredText(FindShapeText(*shape, slide), values, out, text_layout::AppendTextFrame);
    } else if (scopes.roundTripShapes) {
        AppendRoundTripText(*shape, values, out);
    }
}

// The members of a group that is no table, in order, groups inside it
// descended into; tables inside it give their cells.
void AppendGroupText(const std::vector<Record>& groupChildren, const SlideListEntry& slide,
                     const FieldValues& values, const ReadScopes& scopes, std::u16string& out, int depth) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("groups are nested too deeply");
    for (std::size_t i = 1; i < groupChildren.size(); ++i) {  // the first is the group's own shape
        const Record& child = groupChildren[i];
        if (child.type == kOfficeArtSpContainer) {
            AppendShapeText(child, slide, values, scopes, out);
        } else if (child.type == kOfficeArtSpgrContainer) {
            const std::vector<Record> members = Children(child);
            if (IsTable(members)) {
                AppendTableText(members, slide, values, out);
            } else {
                AppendGroupText(members, slide, values, scopes, out, depth + 1);
            }
        }
    }
}

// The slide's own shapes and tables go to its slide text; with nested text
// read, the members of its groups to its nested text.
void ReadSlideShapes(const std::vector<Record>& slideChildren, const SlideListEntry& slide,
                     const FieldValues& values, const ReadScopes& scopes, SlideContent& content) {
    const std::optional<Record> topGroup = TopGroup(slideChildren);
    if (!topGroup) return;
    std::u16string& out = content.Part(TextPart::Slide);
    for (const Record& child : Children(*topGroup)) {
        if (child.type == kOfficeArtSpContainer) {
            AppendShapeText(child, slide, values, scopes, out);
        } else if (child.type == kOfficeArtSpgrContainer) {
            const std::vector<Record> groupChildren = Children(child);
            if (IsTable(groupChildren)) {
                AppendTableText(groupChildren, slide, values, out);
            } else if (scopes.nested) {
                AppendGroupText(groupChildren, slide, values, scopes, content.Part(TextPart::Nested), 0);
            }
        }
    }
}

bool IsHidden(const std::vector<Record>& slideChildren) {
    const Record* info = FindRecord(slideChildren, kSlideShowSlideInfoAtom);
    return info != nullptr && info->body.size() >= slide_show_slide_info_atom::kSize &&
           (info->body.U16(slide_show_slide_info_atom::kFlags) & slide_show_slide_info_atom::kFHidden) != 0;
}

std::optional<std::uint8_t> PlaceholderType(const Shape& shape) {
    const Record* clientData = FindRecord(shape.records, kOfficeArtClientData);
    if (clientData == nullptr) return std::nullopt;
    for (const Record& item : Children(*clientData)) {
        if (item.type == kPlaceholderAtom && item.body.size() >= placeholder_atom::kSize)
            return item.body.U8(placeholder_atom::kPlacementId);
    }
    return std::nullopt;
}

// The id of the slide's notes page, or 0 when it has none.
std::uint32_t NotesIdOf(const std::vector<Record>& slideChildren) {
    const Record* slideAtom = FindRecord(slideChildren, kSlideAtom);
    if (slideAtom == nullptr || slideAtom->body.size() < slide_atom::kSize) return 0;
    return slideAtom->body.U32(slide_atom::kNotesIdRef);
}

// The speaker notes of the slide whose notes page is `notesId`: the body
// placeholder of its notes page, one piece when not empty (writers give
// every slide a notes page); with whole notes pages, every text frame of the
// page in order, each a piece.
void ReadNotes(std::uint32_t notesId, const PersistDirectory& objects,
               const std::vector<SlideListEntry>& notesList, const FieldValues& values, bool wholePage,
               SlideContent& content) {
    if (notesId == 0) return;
    const auto entry = std::find_if(notesList.begin(), notesList.end(),
                                    [&](const SlideListEntry& notes) { return notes.id == notesId; });
    if (entry == notesList.end()) return;
    const std::optional<OwnedRecord> notes = objects.Object(entry->persistId, kNotes);
    if (!notes) return;
    const std::optional<Record> topGroup = TopGroup(Children(notes->record));
    if (!topGroup) return;
    for (const Record& child : Children(*topGroup)) {
        if (child.type != kOfficeArtSpContainer) continue;
        const std::optional<Shape> shape = ReadShape(child);
        if (!shape || IsDeleted(*shape)) continue;
        if (!wholePage && PlaceholderType(*shape) != placeholder_atom::kNotesBody) continue;
        AppendStoredText(FindShapeText(*shape, *entry), values, content.Part(TextPart::Notes),
                         text_layout::AppendTableCell);
        if (!wholePage) return;
    }
}

// Comments: the text of each Comment10 container among the slide's binary
// tags, each one piece.
void ReadComments(const std::vector<Record>& slideChildren, SlideContent& content) {
    std::u16string& out = content.Part(TextPart::Comments);
    for (const Record& tags : slideChildren) {
        if (tags.type != kProgTags) continue;
        for (const Record& tag : Children(tags)) {
            if (tag.type != kProgBinaryTag) continue;
            for (const Record& blob : Children(tag)) {
                if (blob.type != kBinaryTagDataBlob) continue;
                for (const Record& comment : Children(blob)) {
                    if (comment.type != kComment10) continue;
                    for (const Record& item : Children(comment)) {
                        if (item.type == kCString && item.instance == comment10::kTextInstance)
                            text_layout::AppendTableCell(out, DecodeUtf16(item.body));
                    }
                }
            }
        }
    }
}

// What a headers-and-footers container says a slide's fields show.
struct HeadersFooters {
    std::optional<std::u16string> header;
    std::optional<std::u16string> footer;
    std::optional<std::u16string> userDate;  // only when the date shown is this fixed one
};

// Fields are shown as stored when their values cannot be read: a damaged
// container costs the values, never the text.
HeadersFooters ReadHeadersFooters(const Record& container) try {
    HeadersFooters result;
    std::optional<std::u16string> userDate;
    bool fixedDate = false;
    for (const Record& item : Children(container)) {
        if (item.type == kHeadersFootersAtom && item.body.size() >= headers_footers_atom::kSize) {
            const std::uint16_t flags = item.body.U16(headers_footers_atom::kFlags);
            fixedDate = (flags & headers_footers_atom::kFHasUserDate) != 0 &&
                        (flags & headers_footers_atom::kFHasTodayDate) == 0;
        } else if (item.type == kCString) {
            std::u16string text = DecodeUtf16(item.body);
            if (item.instance == headers_footers::kHeaderInstance) result.header = std::move(text);
            if (item.instance == headers_footers::kFooterInstance) result.footer = std::move(text);
            if (item.instance == headers_footers::kUserDateInstance) userDate = std::move(text);
        }
    }
    if (fixedDate) result.userDate = std::move(userDate);
    return result;
} catch (const Error&) {
    return {};
}

// The document-wide headers and footers of slides, and of notes pages,
// which alone have a header.
struct DocumentFields {
    std::int32_t firstSlideNumber = 1;
    std::optional<CalendarTime> currentDate;  // what current dates show, when known
    HeadersFooters slides;
    HeadersFooters notes;
};

DocumentFields ReadDocumentFields(const Record& document) {
    DocumentFields fields;
    for (const Record& item : Children(document)) {
        if (item.type == kDocumentAtom && item.body.size() >= document_atom::kReadSize) {
            fields.firstSlideNumber = item.body.U16(document_atom::kFirstSlideNumber);
        } else if (item.type == kHeadersFooters && item.instance == headers_footers::kSlidesInstance) {
            fields.slides = ReadHeadersFooters(item);
        } else if (item.type == kHeadersFooters && item.instance == headers_footers::kNotesInstance) {
            fields.notes = ReadHeadersFooters(item);
        }
    }
    return fields;
}

std::u16string DecimalText(std::int64_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// A slide's own headers and footers win over the document's.
FieldValues SlideFieldValues(const std::vector<Record>& slideChildren, std::size_t position,
                             const DocumentFields& document) {
    HeadersFooters shown = document.slides;
    for (const Record& item : slideChildren) {
        if (item.type == kHeadersFooters && item.instance == headers_footers::kPerSlideInstance) {
            shown = ReadHeadersFooters(item);
            break;
        }
    }
    FieldValues values;
    values.slideNumber = DecimalText(static_cast<std::int64_t>(position) + document.firstSlideNumber - 1);
    values.header = shown.header ? shown.header : document.notes.header;
    values.footer = shown.footer;
    values.date = shown.userDate;
    values.currentDate = document.currentDate;
    return values;
}

// What the notes page of a slide needs from the slide.
struct SlideReading {
    FieldValues values;
    std::uint32_t notesId = 0;
};

// Reads slide `number` (its shapes, and its comments when asked for) into
// `slide`. Slides are read one at a time, and each slide's records are let
// go before its notes page is read, so that one object is held at a time.
SlideReading ReadSlide(const PersistDirectory& objects, const SlideListEntry& entry, std::size_t number,
                       const DocumentFields& documentFields, const ReadScopes& scopes,
                       std::unordered_set<std::uint64_t>& slideOffsets, SlideContent& slide) {
    const std::optional<OwnedRecord> object = objects.Object(entry.persistId, kSlide);
    if (!object) ThrowDamaged("slide " + std::to_string(number) + " is missing");
    if (!slideOffsets.insert(object->record.offset).second) {
        ThrowDamaged("slide " + std::to_string(number) + " repeats an earlier slide");
    }
    const std::vector<Record> slideChildren = Children(object->record);
    SlideReading read{SlideFieldValues(slideChildren, number, documentFields), NotesIdOf(slideChildren)};
    slide.hidden = IsHidden(slideChildren);
    ReadSlideShapes(slideChildren, entry, read.values, scopes, slide);
    if (scopes.comments) ReadComments(slideChildren, slide);
    return read;
}

}  // namespace

void ReadPresentationContent(const PersistDirectory& objects, const ReadScopes& scopes,
                             const std::optional<CalendarTime>& lastSaved, PresentationContent& content) {
    DocumentFields documentFields = ReadDocumentFields(objects.Document());
    if (scopes.savedDates) documentFields.currentDate = lastSaved;
    const std::vector<SlideListEntry> slides =
        ReadSlideList(objects.Document(), slide_list_with_text::kSlidesInstance);
    const std::vector<SlideListEntry> notesList =
        scopes.notes ? ReadSlideList(objects.Document(), slide_list_with_text::kNotesInstance)
                     : std::vector<SlideListEntry>{};
    std::unordered_set<std::uint64_t> slideOffsets;
    content.slides.resize(slides.size());
    TextBudget budget;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        SlideContent& slide = content.slides[i];
        const SlideReading read =
            ReadSlide(objects, slides[i], i + 1, documentFields, scopes, slideOffsets, slide);
        if (scopes.notes) ReadNotes(read.notesId, objects, notesList, read.values, scopes.notesPages, slide);
        budget.Spend(slide);
    }
}

std::u16string ClientTextboxText(std::string_view records) {
    const std::optional<Record> textbox = RecordAt(ByteView(records), 0);
    if (!textbox) ThrowDamaged("the text of a diagram is cut short");
    for (const Record& item : Children(*textbox)) {
        if (IsTextAtom(item)) return DecodeTextAtom(item);
    }
    return {};
}

bool HasPowerPoint2007Theme(const PersistDirectory& objects) try {
    for (const SlideListEntry& master :
         ReadSlideList(objects.Document(), slide_list_with_text::kMastersInstance)) {
        const std::optional<OwnedRecord> object = objects.Object(master.persistId, kMainMaster);
        if (object && FindRecord(Children(object->record), kRoundTripTheme12Atom) != nullptr) return true;
    }
    return false;
} catch (const Error&) {
    return false;
}

}  // namespace tallyquill::ppt
