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

#include "extract/ppt_records.h"

namespace tallyquill::ppt {

class PersistDirectory {
public:
    // Reads the chain of user edits. Throws Error for an encrypted document
    // ("The file is password-protected.") and for a damaged one.
    static PersistDirectory Read(std::string_view currentUserStream, std::string_view documentStream);

    // The document container: the root of the presentation's objects.
    const Record& Document() const { return document_; }
    // The newest version of the object with this persist id, or nothing.
    std::optional<Record> Object(std::uint32_t persistId) const;

private:
    ByteView stream_;
    std::unordered_map<std::uint32_t, std::uint32_t> offsets_;
    Record document_;
};

}  // namespace tallyquill::ppt
