#include "extract/ppt_persist.h"

#include <algorithm>
#include <unordered_set>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::ppt {
namespace {

// CurrentUserAtom.headerToken values.
constexpr std::uint32_t kPlainHeaderToken = 0xE391C05F;
constexpr std::uint32_t kEncryptedHeaderToken = 0xF3D1C4DF;
// The UserEditAtom is 28 bytes, 32 when it names the encryption session.
constexpr std::uint64_t kUserEditSize = 28;
constexpr std::uint64_t kEncryptedUserEditSize = 32;

// The offset of the newest user edit, from the "Current User" stream.
std::uint32_t NewestUserEditOffset(ByteView currentUser) {
    const std::optional<Record> atom = RecordAt(currentUser, 0);
    if (!atom || atom->type != kCurrentUserAtom || atom->body.size() < 12) {
        ThrowDamaged("the current-user record is missing");
    }
    const std::uint32_t headerToken = atom->body.U32(4);
    if (headerToken == kEncryptedHeaderToken) ThrowPasswordProtected();
    if (headerToken != kPlainHeaderToken) ThrowDamaged("the current-user record is not valid");
    return atom->body.U32(8);
}

struct UserEdit {
    std::uint32_t previousOffset;
    std::uint32_t persistDirectoryOffset;
    std::uint32_t documentPersistId;
};

UserEdit ReadUserEdit(ByteView stream, std::uint32_t offset) {
    const std::optional<Record> atom = RecordAt(stream, offset);
    if (!atom || atom->type != kUserEditAtom || atom->body.size() < kUserEditSize) {
        ThrowDamaged("a user edit record is missing");
    }
    // Only an encrypted document names an encryption session.
    if (atom->body.size() >= kEncryptedUserEditSize) ThrowPasswordProtected();
    return {atom->body.U32(8), atom->body.U32(12), atom->body.U32(16)};
}

bool IsUserEditAt(ByteView stream, std::uint64_t offset) {
    const std::optional<Record> atom = RecordAt(stream, offset);
    if (!atom || atom->type != kUserEditAtom || atom->version != 0 || atom->body.size() < kUserEditSize) {
        return false;
    }
    const std::optional<Record> directory = RecordAt(stream, atom->body.U32(12));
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
        const std::uint32_t entry = entries.U32(position);
        const std::uint32_t firstId = entry & 0xFFFFF;
        const std::uint32_t count = entry >> 20;
        position += 4;
        if (!entries.Contains(position, std::uint64_t{count} * 4))
            ThrowDamaged("a persist directory is cut short");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t objectOffset = entries.U32(position + 4 * i);
            offsets.try_emplace(firstId + i, objectOffset);
            lowest = std::min(lowest, objectOffset);
        }
        position += std::uint64_t{count} * 4;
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
        const UserEdit edit = ReadUserEdit(directory.stream_, offset);
        if (visited.size() == 1) documentPersistId = edit.documentPersistId;
        std::uint32_t lowest = offset;
        if (mergedDirectories.insert(edit.persistDirectoryOffset).second) {
            lowest = std::min(lowest, MergePersistDirectory(directory.stream_, edit.persistDirectoryOffset,
                                                            directory.offsets_));
        }
        std::uint32_t previous = edit.previousOffset;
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
