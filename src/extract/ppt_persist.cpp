#include "extract/ppt_persist.h"

#include <algorithm>
#include <unordered_set>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::ppt {
namespace {

// The fields of a CurrentUserAtom up to the offset of the newest edit.
struct CurrentUserAtom {
    std::uint32_t size = 0;
    std::uint32_t headerToken = 0;
    std::uint32_t offsetToCurrentEdit = 0;
};

// The fields of a UserEditAtom that lead to the objects.
struct UserEditAtom {
    std::uint8_t recVer = 0;
    std::uint32_t offsetLastEdit = 0;
    std::uint32_t offsetPersistDirectory = 0;
    std::uint32_t docPersistIdRef = 0;
    bool hasEncryptSessionPersistIdRef = false;
};

// The current-user record at the start of the "Current User" stream, or
// nothing when there is none or it is too short to hold the fields read.
std::optional<CurrentUserAtom> ReadCurrentUserAtom(ByteView stream) {
    namespace field = current_user_atom;
    const std::optional<Record> atom = RecordAt(stream, 0);
    if (!atom || atom->type != kCurrentUserAtom || atom->body.size() < field::kReadSize) return std::nullopt;
    return CurrentUserAtom{atom->body.U32(field::kSize), atom->body.U32(field::kHeaderToken),
                           atom->body.U32(field::kOffsetToCurrentEdit)};
}

// The user edit record at `offset` of the document stream, or nothing when
// there is none there or it is too short.
std::optional<UserEditAtom> ReadUserEditAtom(ByteView stream, std::uint64_t offset) {
    namespace field = user_edit_atom;
    const std::optional<Record> atom = RecordAt(stream, offset);
    if (!atom || atom->type != kUserEditAtom || atom->body.size() < field::kSize) return std::nullopt;
    return UserEditAtom{
        atom->version, atom->body.U32(field::kOffsetLastEdit), atom->body.U32(field::kOffsetPersistDirectory),
        atom->body.U32(field::kDocPersistIdRef), atom->body.size() >= field::kSizeWithEncryptSession};
}

// The offset of the newest user edit, from the "Current User" stream.
std::uint32_t NewestUserEditOffset(ByteView currentUser) {
    const std::optional<CurrentUserAtom> atom = ReadCurrentUserAtom(currentUser);
    if (!atom) {
        ThrowDamaged("the current-user record is missing");
    }
    if (atom->headerToken == current_user_atom::kEncrypted) ThrowPasswordProtected();
    if (atom->headerToken != current_user_atom::kNotEncrypted)
        ThrowDamaged("the current-user record is not valid");
    return atom->offsetToCurrentEdit;
}

UserEditAtom ReadUserEdit(ByteView stream, std::uint32_t offset) {
    const std::optional<UserEditAtom> atom = ReadUserEditAtom(stream, offset);
    if (!atom) {
        ThrowDamaged("a user edit record is missing");
    }
    // Only an encrypted document names an encryption session.
    if (atom->hasEncryptSessionPersistIdRef) ThrowPasswordProtected();
    return *atom;
}

bool IsUserEditAt(ByteView stream, std::uint64_t offset) {
    const std::optional<UserEditAtom> atom = ReadUserEditAtom(stream, offset);
    if (!atom || atom->recVer != 0) return false;
    const std::optional<Record> directory = RecordAt(stream, atom->offsetPersistDirectory);
    return directory && directory->type == kPersistDirectoryAtom;
}

// Some writers damaged the link from a user edit to the one before it (it
// points at itself or at nothing). Each save appends its objects and then
// its user edit, so the edit before is the last one stored before the
// objects of the edit that lost its link.
std::optional<std::uint32_t> FindUserEditBefore(ByteView stream, std::uint32_t limit) {
    for (std::uint64_t offset = limit; offset-- > 0;) {
        if (IsUserEditAt(stream, offset)) return static_cast<std::uint32_t>(offset);
    }
    return std::nullopt;
}

// One run of persist ids and the stream offsets of their objects.
struct PersistDirectoryEntry {
    std::uint32_t persistId = 0;  // of the first offset
    std::uint32_t cPersist = 0;
    ByteView rgPersistOffset;  // cPersist u32 offsets
};

// The persist directory entry at `position` of a PersistDirectoryAtom's body.
PersistDirectoryEntry ReadPersistDirectoryEntry(ByteView entries, std::uint64_t position) {
    namespace field = persist_directory_entry;
    const std::uint32_t idAndCount = entries.U32(position + field::kPersistIdAndCPersist);
    PersistDirectoryEntry entry;
    entry.persistId = idAndCount & field::kPersistIdMask;
    entry.cPersist = idAndCount >> field::kCPersistShift;
    const std::uint64_t offsetsStart = position + field::kRgPersistOffset;
    const std::uint64_t offsetsSize = std::uint64_t{entry.cPersist} * field::kPersistOffsetEntrySize;
    if (!entries.Contains(offsetsStart, offsetsSize)) ThrowDamaged("a persist directory is cut short");
    entry.rgPersistOffset = entries.Sub(offsetsStart, offsetsSize);
    return entry;
}

// Adds the entries of one persist directory that a newer one has not set.
// Returns the lowest object offset it lists.
std::uint32_t MergePersistDirectory(ByteView stream, std::uint32_t offset,
                                    std::unordered_map<std::uint32_t, std::uint32_t>& offsets) {
    const std::optional<Record> atom = RecordAt(stream, offset);
    if (!atom || atom->type != kPersistDirectoryAtom) ThrowDamaged("a persist directory is missing");
    const ByteView entries = atom->body;
    std::uint32_t lowest = offset;
    std::uint64_t position = 0;
    while (position < entries.size()) {
        const PersistDirectoryEntry entry = ReadPersistDirectoryEntry(entries, position);
        for (std::uint32_t i = 0; i < entry.cPersist; ++i) {
            const std::uint32_t objectOffset =
                entry.rgPersistOffset.U32(i * persist_directory_entry::kPersistOffsetEntrySize);
            offsets.try_emplace(entry.persistId + i, objectOffset);
            lowest = std::min(lowest, objectOffset);
        }
        position += persist_directory_entry::kRgPersistOffset + entry.rgPersistOffset.size();
    }
    return lowest;
}

}  // namespace

PersistDirectory PersistDirectory::Read(std::string_view currentUserStream, std::string_view documentStream) {
    PersistDirectory directory;
    directory.stream_ = ByteView(documentStream);
    const std::uint32_t newest = NewestUserEditOffset(ByteView(currentUserStream));

    // Newest first: an id set by a newer edit keeps that edit's offset.
    std::unordered_set<std::uint32_t> visited;
    std::unordered_set<std::uint32_t> mergedDirectories;
    bool repaired = false;
    std::uint32_t documentPersistId = 0;
    for (std::uint32_t offset = newest; offset != 0;) {
        if (!visited.insert(offset).second) ThrowDamaged("the chain of user edits runs in a loop");
        if (visited.size() > limits::kMaxUserEdits) ThrowDamaged("the chain of user edits is too long");
        const UserEditAtom edit = ReadUserEdit(directory.stream_, offset);
        if (visited.size() == 1) documentPersistId = edit.docPersistIdRef;
        std::uint32_t lowest = offset;
        if (mergedDirectories.insert(edit.offsetPersistDirectory).second) {
            lowest = std::min(lowest, MergePersistDirectory(directory.stream_, edit.offsetPersistDirectory,
                                                            directory.offsets_));
        }
        std::uint32_t previous = edit.offsetLastEdit;
        if (previous != 0 && (visited.contains(previous) || !IsUserEditAt(directory.stream_, previous))) {
            // One broken link is mended; more mean the chain is lost.
            const std::optional<std::uint32_t> found = FindUserEditBefore(directory.stream_, lowest);
            if (repaired || !found || visited.contains(*found)) {
                ThrowDamaged("the chain of user edits is broken");
            }
            repaired = true;
            previous = *found;
        }
        offset = previous;
    }

    const std::optional<Record> document = directory.Object(documentPersistId);
    if (!document || document->type != kDocument) ThrowDamaged("the document record is missing");
    directory.document_ = *document;
    return directory;
}

std::optional<Record> PersistDirectory::Object(std::uint32_t persistId) const {
    const auto found = offsets_.find(persistId);
    if (found == offsets_.end()) return std::nullopt;
    return RecordAt(stream_, found->second);
}

}  // namespace tallyquill::ppt
