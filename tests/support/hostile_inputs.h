// Small files that cost a careless reader far more memory or time than their
// size suggests. Each generator takes the size of the case, so that tests
// build a small instance and the benchmark builds one at full size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallyquill::test_support {

// A .ppt whose one slide holds a table of `cells` cells, each referring to
// the same outline text of `outlineLength` characters ("x").
std::string PptTableSharingOneOutlineText(std::size_t cells, std::size_t outlineLength);

// A .pptx whose one slide holds a table that declares `gridColumns` columns
// and has `rows` rows; only the first row (cells "a", "b") and the last row
// (cell "c") hold cells.
std::string PptxTableWithLargeGrid(std::size_t gridColumns, std::size_t rows);

// A .pptx whose slide list names `slides` slides, all of them the one slide
// part (text "x"), whose relationships come after `otherRelationships`
// relationships that are not slides.
std::string PptxWithManySlideRelationships(std::size_t slides, std::size_t otherRelationships);

// A .pptx whose one slide holds `count` empty sibling elements.
std::string PptxSlideOfEmptyElements(std::size_t count);

// A .pptx whose one slide holds a text box ("x") that declares
// `declarations` namespaces and holds `elements` empty shape properties
// (p:spPr) besides its text: each one's name is looked up among the
// declarations.
std::string PptxShapeOfManyNamespaces(std::size_t declarations, std::size_t elements);

// A .pptx whose one slide holds one text box of `length` letters "x".
std::string PptxSlideOfLongText(std::size_t length);

// A .pptx whose one slide holds as many distinct words as fit in `length`
// bytes (every word of lower-case letters, shortest first), the largest
// result one slide can give.
std::string PptxSlideOfDistinctWords(std::size_t length);

// A .pptx of `slides` slides, each its own part with a title and a few
// lines of text, as a writer saves a very long deck.
std::string PptxOfManySlides(std::size_t slides);

// A .ppt of a few slides beside a "Pictures" stream of `pictureBytes` bytes,
// where the bulk of a large real .ppt is, and which the reader never needs.
std::string PptWithLargePictures(std::size_t pictureBytes);

// A .ppt of a few slides whose document stream holds `objectBytes` bytes of
// embedded objects besides them, where PowerPoint stores them: half as an
// embedded OLE object's storage record, half as a sound in the document's
// sound collection. The reader needs none of them.
std::string PptWithLargeEmbeddedObjects(std::size_t objectBytes);

// A .ppt of `slides` slides nested one in the next, each a container of the
// next, around a last slide of `innermostBytes` bytes, beside an embedded
// object of `objectBytes` bytes: reading each slide whole reads the nested
// ones again.
std::string PptOfNestedSlides(std::size_t slides, std::size_t innermostBytes, std::size_t objectBytes);

// A .ppt whose one slide holds, beside a text box, `count` empty records:
// each costs the reader a record of its own when the slide's records are
// listed.
std::string PptSlideOfEmptyRecords(std::size_t count);

// A zip archive of `entries` empty stored entries whose zip64 end records
// declare `declaredEntries` entries.
std::string ZipDeclaringEntries(std::size_t entries, std::uint64_t declaredEntries);

}  // namespace tallyquill::test_support
