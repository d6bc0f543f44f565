#include "support/hostile_inputs.h"

#include <string_view>
#include <vector>

#include "extract/zip_layout.h"
#include "support/binary_presentation_builder.h"
#include "support/compound_file_builder.h"
#include "support/little_endian.h"
#include "support/package_builder.h"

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
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

std::string PptTableSharingOneOutlineText(std::size_t cells, std::size_t outlineLength) {
    std::vector<std::string> shapes;
    shapes.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) {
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
        ids += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"s" + std::to_string(i) + "\"/>";
    }
    const std::size_t listStart = presentation.find("<p:sldIdLst>") + std::string_view("<p:sldIdLst>").size();
    presentation.replace(listStart, presentation.find("</p:sldIdLst>") - listStart, ids);

    std::string relationships =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    relationships.reserve(otherRelationships * 40 + slides * 130);
    for (std::size_t i = 0; i < otherRelationships; ++i) {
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

std::string PptxSlideOfLongText(std::size_t length) {
    return OneSlidePackage(TextShape({TextRun(std::string(length, 'x'))}));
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
    const auto [document, editOffset] = deck.DocumentStream();
    return BuildCompoundFile({{"Current User", BinaryDeck::CurrentUser(deck.headerToken, editOffset)},
                              {"PowerPoint Document", document},
                              {"Pictures", std::string(pictureBytes, 'p')}})
        .bytes;
}

std::string ZipDeclaringEntries(std::size_t entries, std::uint64_t declaredEntries) {
    using namespace zip_layout;
    std::string local;
    std::string directory;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::string name = std::to_string(i);
        std::string header(local_file_header::kSize, '\0');
        header.replace(0, 4, local_file_header::kSignature);
        Put16(header, local_file_header::kVersionNeeded, 10);
        Put16(header, local_file_header::kNameLength, static_cast<std::uint16_t>(name.size()));
        std::string entry(central_directory_header::kSize, '\0');
        entry.replace(0, 4, central_directory_header::kSignature);
        Put16(entry, central_directory_header::kVersionMadeBy, 45);
        Put16(entry, central_directory_header::kVersionNeeded, 10);
        Put16(entry, central_directory_header::kNameLength, static_cast<std::uint16_t>(name.size()));
        Put32(entry, central_directory_header::kLocalHeaderOffset, static_cast<std::uint32_t>(local.size()));
        local += header + name;
        directory += entry + name;
    }

    const std::uint64_t directoryOffset = local.size();
    std::string zip64(zip64_end_of_central_directory::kSize, '\0');
    zip64.replace(0, 4, zip64_end_of_central_directory::kSignature);
    Put32(zip64, zip64_end_of_central_directory::kRecordSize,
          static_cast<std::uint32_t>(zip64_end_of_central_directory::kSize - 12));
    Put16(zip64, zip64_end_of_central_directory::kVersionMadeBy, 45);
    Put16(zip64, zip64_end_of_central_directory::kVersionNeeded, 45);
    zip64.replace(zip64_end_of_central_directory::kEntriesOnThisDisk, 8, Le64(declaredEntries));
    zip64.replace(zip64_end_of_central_directory::kTotalEntries, 8, Le64(declaredEntries));
    zip64.replace(zip64_end_of_central_directory::kCentralDirectorySize, 8, Le64(directory.size()));
    zip64.replace(zip64_end_of_central_directory::kCentralDirectoryOffset, 8, Le64(directoryOffset));

    std::string locator(zip64_locator::kSize, '\0');
    locator.replace(0, 4, zip64_locator::kSignature);
    locator.replace(zip64_locator::kRecordOffset, 8, Le64(directoryOffset + directory.size()));
    Put32(locator, zip64_locator::kTotalDisks, 1);

    namespace eocd = end_of_central_directory;
    std::string end(eocd::kSize, '\0');
    end.replace(0, 4, eocd::kSignature);
    Put16(end, eocd::kEntriesOnThisDisk, kZip64Count);
    Put16(end, eocd::kTotalEntries, kZip64Count);
    Put32(end, eocd::kCentralDirectorySize, 0xFFFFFFFF);
    Put32(end, eocd::kCentralDirectoryOffset, 0xFFFFFFFF);
    return local + directory + zip64 + locator + end;
}

}  // namespace tallyquill::test_support
