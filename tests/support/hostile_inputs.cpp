/*
 * Builds oversized or degenerate inputs whose sizes the caller picks. Binary decks go through
 * BinaryDeck, or through hand-assembled document streams and BuildCompoundFile. XML packages go
 * through PackageBuilder, some with generated parts rewritten by string edits. The ZIP archive
 * declares an entry count of the caller's choosing.
 */
#include "support/hostile_inputs.h"

#include <string_view>
#include <vector>

#include "extract/ppt_layout.h"
#include "support/binary_presentation_builder.h"
#include "support/compound_file_builder.h"
#include "support/little_endian.h"
#include "support/package_builder.h"
#include "support/zip_builder.h"

namespace tallyquill::test_support {
namespace {

// A package of one slide whose shape tree holds `shapesXml`.
std::string OneSlidePackage(const std::string& shapesXml) {
    PackageBuilder package;
    package.AddSlide(shapesXml);
    return package.Build();
}

std::string Repeated(std::string_view piece, std::size_t count) {
    std::string text;
    // Reserving once keeps large repeats from reallocating; a count of 0 gives an empty text.
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

std::string PptTableSharingOneOutlineText(std::size_t cells, std::size_t outlineLength) {
    std::vector<std::string> shapes;
    shapes.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        // Cells sit 100 to a row, 100 units apart, so cell 250 gets left 5000 and top 200. All
        // cells refer to outline text 0, so every cell shares one text of outlineLength
        // characters.
        shapes.push_back(CellWithTextbox(static_cast<std::int32_t>(i % 100) * 100,
                                         static_cast<std::int32_t>(i / 100) * 100, OutlineReference(0)));
    }
    BinaryDeck deck;
    deck.slides.push_back({{Group(shapes, true)}, {std::u16string(outlineLength, u'x')}});
    return deck.Build();
}

std::string PptxTableWithLargeGrid(std::size_t gridColumns, std::size_t rows) {
    std::string table = TableFrame({{"a", "b"}, {"c"}});
    // The generated grid and rows are replaced: the declared grid, then the
    // first row, empty rows and the last row.
    const std::size_t gridStart = table.find("<a:tblGrid>");
    const std::size_t gridEnd = table.find("</a:tblGrid>") + std::string_view("</a:tblGrid>").size();
    table.replace(gridStart, gridEnd - gridStart,
                  "<a:tblGrid>" + Repeated("<a:gridCol w=\"1\"/>", gridColumns) + "</a:tblGrid>");
    const std::size_t lastRow = table.rfind("<a:tr ");
    // Empty rows go before the last row so the total is `rows`: 5 rows insert 3. Fewer than 2
    // insert none.
    table.insert(lastRow, Repeated("<a:tr h=\"1\"/>", rows >= 2 ? rows - 2 : 0));
    return OneSlidePackage(table);
}

std::string PptxWithManySlideRelationships(std::size_t slides, std::size_t otherRelationships) {
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("x")}));
    std::string presentation = package.Parts().at("ppt/presentation.xml");
    std::string ids;
    ids.reserve(slides * 40);
    for (std::size_t i = 0; i < slides; ++i) {
        // Slide ids count from 256, and r:id "s<i>" matches the relationships written below.
        ids += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"s" + std::to_string(i) + "\"/>";
    }
    const std::size_t listStart = presentation.find("<p:sldIdLst>") + std::string_view("<p:sldIdLst>").size();
    // Only the list's content is replaced; its tags stay.
    presentation.replace(listStart, presentation.find("</p:sldIdLst>") - listStart, ids);

    std::string relationships =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    relationships.reserve(otherRelationships * 40 + slides * 130);
    for (std::size_t i = 0; i < otherRelationships; ++i) {
        // These entries have no Type and serve only to lengthen the list searched for slide
        // relationships.
        relationships += "<Relationship Id=\"o" + std::to_string(i) + "\" Target=\"o\"/>";
    }
    for (std::size_t i = 0; i < slides; ++i) {
        relationships += "<Relationship Id=\"s" + std::to_string(i) +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "slide\" Target=\"slides/slide1.xml\"/>";
    }
    relationships += "</Relationships>";
    package.SetPart("ppt/presentation.xml", presentation);
    package.SetPart("ppt/_rels/presentation.xml.rels", relationships);
    return package.Build();
}

std::string PptxSlideOfEmptyElements(std::size_t count) {
    return OneSlidePackage(Repeated("<x/>", count));
}

std::string PptxShapeOfManyNamespaces(std::size_t declarations, std::size_t elements) {
    std::string shape = "<p:sp";
    for (std::size_t i = 0; i < declarations; ++i) {
        const std::string number = std::to_string(i);
        // Each declaration gets its own prefix and URI: n0 with urn:n0, n1 with urn:n1, and so on.
        shape.append(" xmlns:n").append(number).append("=\"urn:n").append(number).append("\"");
    }
    shape += '>';
    shape += Repeated("<p:spPr/>", elements);
    // After the empty elements comes one text body holding "x".
    shape += "<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";
    return OneSlidePackage(shape);
}

std::string PptxSlideOfLongText(std::size_t length) {
    return OneSlidePackage(TextShape({TextRun(std::string(length, 'x'))}));
}

std::string PptxSlideOfDistinctWords(std::size_t length) {
    std::string text;
    text.reserve(length);
    // A word is added only if it and its space still fit, so the text never exceeds `length`.
    for (std::string word = "a"; text.size() + word.size() + 1 <= length;) {
        text += word;
        text += ' ';
        // The next word: the letters counted up as digits, one letter more
        // after the last word of a length.
        std::size_t place = word.size();
        while (place > 0 && word[place - 1] == 'z') word[--place] = 'a';
        if (place == 0) {
            word += 'a';
        } else {
            ++word[place - 1];
        }
    }
    return OneSlidePackage(TextShape({TextRun(text)}));
}

std::string PptxOfManySlides(std::size_t slides) {
    PackageBuilder package;
    for (std::size_t s = 0; s < slides; ++s) {
        const std::string number = std::to_string(s + 1);
        package.AddSlide(TextShape({TextRun("Slide " + number)}) +
                         TextShape({TextRun("The first point of slide " + number),
                                    TextRun("and the second, with a few more words")}));
    }
    return package.Build();
}

std::string PptWithLargePictures(std::size_t pictureBytes) {
    BinaryDeck deck;
    for (int s = 0; s < 3; ++s) deck.slides.push_back({{TextBox(u"A slide beside large pictures")}, {}});
    // The document stream is built on its own so that a large "Pictures" stream can sit beside it
    // in the compound file.
    const auto [document, editOffset] = deck.DocumentStream();
    return BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(deck.headerToken, editOffset)},
                              {"PowerPoint Document", document},
                              {"Pictures", std::string(pictureBytes, 'p')}})
        .bytes;
}

std::string PptWithLargeEmbeddedObjects(std::size_t objectBytes) {
    BinaryDeck deck;
    for (int s = 0; s < 3; ++s) deck.slides.push_back({{TextBox(u"A slide beside embedded objects")}, {}});
    // Half the bytes go to sound data inside the document record, and the rest to an object
    // storage record among the stream's records.
    const std::size_t soundBytes = objectBytes / 2;
    deck.documentRecords.push_back(
        Container(ppt::kSoundCollection,
                  {Container(ppt::kSound, {Record(ppt::kSoundData, std::string(soundBytes, 's'))})}));
    deck.streamRecords.push_back(Record(ppt::kExOleObjStg, std::string(objectBytes - soundBytes, 'o')));
    return deck.Build();
}

std::string PptOfNestedSlides(std::size_t slides, std::size_t innermostBytes, std::size_t objectBytes) {
    BinaryDeck deck;
    // Default slides give DocumentRecord's slide list its entries; the slide records themselves
    // are written by hand below.
    deck.slides.resize(slides);  // for the slide list; the slides are written here
    std::string stream = deck.DocumentRecord() + Record(ppt::kExOleObjStg, std::string(objectBytes, 'o'));
    const std::string innermost = Record(ppt::kSlideShowSlideInfoAtom, std::string(innermostBytes, '\0'));
    // Persist id 1 maps to the document record at offset 0, and slide i gets id i + 2.
    std::vector<std::uint32_t> offsets = {0};
    for (std::size_t i = 0; i < slides; ++i) {
        const std::size_t bodySize = (slides - 1 - i) * ppt::record_header::kSize + innermost.size();
        offsets.push_back(static_cast<std::uint32_t>(stream.size()));
        stream += Le16(ppt::record_header::kContainerRecVer) + Le16(ppt::kSlide) +
                  Le32(static_cast<std::uint32_t>(bodySize));
    }
    stream += innermost;
    const auto directory = static_cast<std::uint32_t>(stream.size());
    stream += BinaryDeck::PersistDirectory(1, offsets);
    const auto edit = static_cast<std::uint32_t>(stream.size());
    // This user edit has no previous edit and is not encrypted. The current-user record below
    // points at it.
    stream += BinaryDeck::UserEdit(0, directory, false);
    return BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(deck.headerToken, edit)},
                              {"PowerPoint Document", stream}})
        .bytes;
}

std::string PptSlideOfEmptyRecords(std::size_t count) {
    BinaryDeck deck;
    deck.slides = {{{TextBox(u"A slide of empty records")}, {}}};
    // One extra slide record string holding `count` empty string records back to back.
    deck.slideRecords[0] = {Repeated(Record(ppt::kCString, ""), count)};
    return deck.Build();
}

std::string ZipDeclaringEntries(std::size_t entries, std::uint64_t declaredEntries) {
    std::vector<ZipEntry> empty(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        empty[i].name = std::to_string(i);
        empty[i].method = 0;  // stored
    }
    // ZIP64 lets the declared count differ from the `entries` actually written.
    return BuildZip(empty, {.zip64 = true, .declaredEntries = declaredEntries});
}

}  // namespace tallyquill::test_support
