// Builds binary presentations (.ppt) record by record in memory, so that
// tests can state the exact records a rule is about, and damage one of them.
// Field offsets and record types are those of extract/ppt_layout.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyquill::test_support {

// A record: its header, then `body`. A container's body is its children.
std::string Record(std::uint16_t type, const std::string& body, std::uint16_t instance = 0,
                   std::uint8_t version = 0);
std::string Container(std::uint16_t type, const std::vector<std::string>& children,
                      std::uint16_t instance = 0);

// The text atoms of a text box: UTF-16 characters, or 8-bit characters.
std::string TextChars(std::u16string_view text);
std::string TextBytes(const std::string& latin1);
// A placeholder's reference to the slide list's outline text `index`.
std::string OutlineReference(std::uint32_t index);

// A shape of `shapeType` (an MSOSPT number) with shape-atom `flags`;
// `textbox` is the content of its client text box (none when empty) and
// `more` further records of the shape.
std::string Shape(std::uint16_t shapeType, std::uint32_t flags, const std::string& textbox = {},
                  const std::string& more = {});
std::string TextBox(std::u16string_view text);
// Table parts: a cell (an autoshape with an anchor in its group) and a border
// line.
std::string Cell(std::int32_t left, std::int32_t top, std::u16string_view text);
// A cell whose client text box holds `textbox` (see OutlineReference).
std::string CellWithTextbox(std::int32_t left, std::int32_t top, const std::string& textbox);
std::string Border(std::int32_t left, std::int32_t top);
// A group; a table when its own shape carries the table property.
std::string Group(const std::vector<std::string>& children, bool table);
// A shape's options record whose metroBlob property holds `package` (after a
// complex property of other data, as writers store them).
std::string RoundTripOptions(const std::string& package);
// A DrawingML shape package as PowerPoint keeps it in a metroBlob, the
// shape's text body holding `paragraphs` (XML of a:p content).
std::string RoundTripPackage(const std::vector<std::string>& paragraphs);
// A field atom of `type` (one of the ...MCAtom record types) at `position`.
std::string FieldAtom(std::uint16_t type, std::int32_t position);
// A current date and time field at `position` in the style of `formatId`.
std::string DateTimeField(std::int32_t position, std::uint8_t formatId);
// A headers-and-footers container; empty texts are left out.
std::string HeadersFooters(std::uint16_t instance, std::uint16_t flags, std::u16string_view userDate,
                           std::u16string_view header, std::u16string_view footer);
// A slide record whose drawing holds `shapes`; `more` are further records
// of the slide.
std::string SlideRecord(const std::vector<std::string>& shapes, const std::vector<std::string>& more = {});

struct BinarySlide {
    std::vector<std::string> shapes;
    std::vector<std::u16string> outlineTexts;  // the slide list's texts for this slide
};

struct BinaryDeck {
    std::vector<BinarySlide> slides;
    std::vector<std::size_t> order;  // slide-list order (indexes into slides); default: as listed
    std::uint32_t headerToken;       // of the current-user record; default: not encrypted
    bool encryptedEdit = false;
    std::uint16_t firstSlideNumber = 1;
    std::vector<std::string> documentRecords;  // further records of the document
    std::vector<std::string>
        streamRecords;  // further records of the stream, between the document and the slides
    std::map<std::size_t, std::vector<std::string>> slideRecords;  // further records of slide i
    // The records of one main master, listed in the document's master list;
    // none (and no master) when empty.
    std::vector<std::string> masterRecords;
    // The property set streams "\005SummaryInformation" and
    // "\005DocumentSummaryInformation"; left out when empty.
    std::string summaryInformation;
    std::string documentSummaryInformation;

    BinaryDeck();

    std::string DocumentRecord() const;
    // The "PowerPoint Document" stream and the offset of its user edit.
    std::pair<std::string, std::uint32_t> DocumentStream() const;
    // The whole file.
    std::string Build() const;

    static std::string UserEdit(std::uint32_t previous, std::uint32_t directory, bool encrypted);
    static std::string CurrentUser(std::uint32_t token, std::uint32_t editOffset);
    // A persist directory with one run of offsets from `firstId` on.
    static std::string PersistDirectory(std::uint32_t firstId, const std::vector<std::uint32_t>& offsets);
};

}  // namespace tallyquill::test_support
