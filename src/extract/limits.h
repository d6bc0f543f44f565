// Bounds that keep a hostile or damaged file from costing unbounded memory or
// time. A file that exceeds one is refused with an error, never truncated
// silently.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tallyquill::limits {

// Largest inflated size of one XML part of a package. Real slides are a few
// hundred kilobytes; 64 MiB leaves room for generated decks.
inline constexpr std::uint64_t kMaxPartSize = 64ull << 20;
// Largest memory that the parsed tree of one XML part may take, estimated
// from its markup before parsing: an element takes 64 bytes however short its
// markup, so 60 MiB of "<x/>" would take 1 GB. The largest part of the
// real-world test decks is estimated at 2.6 MB, the relationships of a deck
// of the most slides (kMaxSlides) at 25 MB.
inline constexpr std::uint64_t kMaxPartTreeSize = 128ull << 20;
// Largest inflated size of all parts read from one package together.
inline constexpr std::uint64_t kMaxTotalInflatedSize = 1ull << 30;
// Largest number of entries in a package's central directory.
inline constexpr std::uint64_t kMaxPackageEntries = 200000;
// Largest number of slides read from one presentation.
inline constexpr std::size_t kMaxSlides = 100000;
// Most namespace declarations in scope at once in a part's XML: each name
// is looked up among them, so a part declaring millions would cost minutes.
// Real parts declare a few dozen at most.
inline constexpr std::size_t kMaxNamespacesInScope = 128;
// Deepest nesting of markup-compatibility wrappers that is followed.
inline constexpr int kMaxAlternateContentDepth = 16;
// Deepest nesting of groups, and of the elements of charts and diagrams,
// that is followed. Real decks nest a handful deep.
inline constexpr int kMaxShapeNesting = 64;
// Largest binary (compound file) presentation read.
inline constexpr std::uint64_t kMaxBinaryFileSize = 1ull << 30;
// Largest object read from a binary presentation's document stream: a
// slide, notes page or master container, a persist directory, or what is
// kept of the document container. Objects are read one at a time; the rest
// of the stream (embedded objects, sounds, pictures of the drawing group)
// is never read. The largest slide, master and document containers of the
// real-world test decks are about 70 KB; 64 MiB, as for an XML part, leaves
// room for generated decks.
inline constexpr std::uint64_t kMaxBinaryObjectSize = 64ull << 20;
// Most bytes read from a binary presentation's document stream, as a
// multiple of its size: the walk over the document container's children,
// the objects (each read once) and the search for a lost user edit each read
// it at most once, so only records that overlap or are shared over and over
// need more.
inline constexpr std::uint64_t kMaxDocumentStreamReadings = 3;
// Longest chain of user edits (incremental saves) followed in a binary
// presentation. PowerPoint rewrites the file long before a few hundred.
inline constexpr std::size_t kMaxUserEdits = 65536;
// Most text, in UTF-16 code units, read from one presentation. Shapes may
// share text, so the text is not bounded by the file size alone.
inline constexpr std::size_t kMaxPresentationText = 64ull << 20;

}  // namespace tallyquill::limits
