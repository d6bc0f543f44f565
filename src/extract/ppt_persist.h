// The live state of a binary PowerPoint document. A presentation saved
// incrementally holds several generations of its objects; the "Current User"
// stream points at the newest user edit, each user edit at the one before it
// and at a persist directory, and together the directories map each persist
// id to the offset of that object's newest version in the document stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "extract/byte_source.h"
#include "extract/ppt_records.h"

namespace tallyquill::ppt {

class PersistDirectory {
public:
    // Reads the chain of user edits and the document container; objects
    // are read from `documentStream` as they are asked for. Throws Error for
    // an encrypted document ("The file is password-protected.") and for a
    // damaged one.
    static PersistDirectory Read(std::string_view currentUserStream, ByteSource documentStream);

    // The document container, the root of the presentation's objects, with
    // only its document atom, slide lists and headers and footers: the rest
    // (sounds, embedded objects, the drawing group's pictures) can be large
    // and is never read.
    const Record& Document() const { return document_.record; }
    // The newest version of the object with this persist id when it is a
    // record of `type`, or nothing. Each call reads it from the stream (a
    // record of another type is never read). Throws Error (too large) when it
    // is larger than limits::kMaxBinaryObjectSize.
    std::optional<OwnedRecord> Object(std::uint32_t persistId, std::uint16_t type) const;

private:
    explicit PersistDirectory(ByteSource documentStream) : stream_(std::move(documentStream)) {}
    // The stream offset of that object, as above.
    std::optional<std::uint32_t> OffsetOf(std::uint32_t persistId, std::uint16_t type) const;

    RecordStream stream_;
    std::unordered_map<std::uint32_t, std::uint32_t> offsets_;
    OwnedRecord document_;
};

}  // namespace tallyquill::ppt
