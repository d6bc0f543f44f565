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
std::optional<UserEditAtom> ReadUserEditAtom(const RecordStream& stream, std::uint64_t offset) {
    namespace field = user_edit_atom;
    const std::optional<RecordHeader> header = stream.HeaderAt(offset);
    if (!header || header->type != kUserEditAtom || header->length < field::kSize) return std::nullopt;
    std::string buffer;
    const ByteView body(stream.Read(offset + record_header::kSize, field::kSize, buffer));
    return UserEditAtom{header->version, body.U32(field::kOffsetLastEdit),
                        body.U32(field::kOffsetPersistDirectory), body.U32(field::kDocPersistIdRef),
                        header->length >= field::kSizeWithEncryptSession};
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

UserEditAtom ReadUserEdit(const RecordStream& stream, std::uint32_t offset) {
    const std::optional<UserEditAtom> atom = ReadUserEditAtom(stream, offset);
    if (!atom) {
        ThrowDamaged("a user edit record is missing");
    }
    // Only an encrypted document names an encryption session.
    if (atom->hasEncryptSessionPersistIdRef) ThrowPasswordProtected();
    return *atom;
}

bool IsUserEditAt(const RecordStream& stream, std::uint64_t offset) {
    const std::optional<UserEditAtom> atom = ReadUserEditAtom(stream, offset);
    if (!atom || atom->recVer != 0) return false;
    const std::optional<RecordHeader> directory = stream.HeaderAt(atom->offsetPersistDirectory);
    return directory && directory->type == kPersistDirectoryAtom;
}

// Whether the header at `offset` of `piece`, which starts at `pieceStart` of
// the stream, may start a user edit: the test that passes over almost every
// other offset without a read of its own.
bool MayBeUserEditAt(const RecordStream& stream, ByteView piece, std::uint64_t pieceStart,
                     std::uint64_t offset) {
    const std::optional<RecordHeader> header = HeaderAt(piece, offset - pieceStart);
    return header && header->type == kUserEditAtom && header->version == 0 &&
           header->length >= user_edit_atom::kSize &&
           header->length <= stream.Size() - offset - record_header::kSize;
}

// Records that look like user edits but lead to no persist directory, past
// which the search for a lost edit gives up: each costs reads of its own,
// and real streams hold none (an old edit is a real one).
constexpr std::size_t kMaxUserEditLookalikes = 65536;

// Some writers damaged the link from a user edit to the one before it (it
// points at itself or at nothing). Each save appends its objects and then
// its user edit, so the edit before is the last one stored before the
// objects of the edit that lost its link. The stream is searched backwards
// a piece at a time.
std::optional<std::uint32_t> FindUserEditBefore(const RecordStream& stream, std::uint32_t limit) {
    constexpr std::uint64_t kPieceSize = 64 << 10;
    std::string buffer;
    std::size_t lookalikes = 0;
    for (std::uint64_t end = limit; end > 0;) {
        const std::uint64_t start = end > kPieceSize ? end - kPieceSize : 0;
        // With the header of a record that starts at its last offset.
        const ByteView piece(stream.Read(start, end - start + record_header::kSize - 1, buffer));
        for (std::uint64_t offset = end; offset-- > start;) {
            if (!MayBeUserEditAt(stream, piece, start, offset)) continue;
            if (IsUserEditAt(stream, offset)) return static_cast<std::uint32_t>(offset);
            if (++lookalikes > kMaxUserEditLookalikes) return std::nullopt;
        }
        end = start;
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
std::uint32_t MergePersistDirectory(const RecordStream& stream, std::uint32_t offset,
                                    std::unordered_map<std::uint32_t, std::uint32_t>& offsets) {
    const std::optional<RecordHeader> header = stream.HeaderAt(offset);
    if (!header || header->type != kPersistDirectoryAtom) ThrowDamaged("a persist directory is missing");
    const std::optional<OwnedRecord> atom = stream.ReadRecord(offset);
    const ByteView entries = atom->record.body;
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

PersistDirectory PersistDirectory::Read(std::string_view currentUserStream, ByteSource documentStream) {
    PersistDirectory directory(std::move(documentStream));
    const RecordStream& stream = directory.stream_;
    const std::uint32_t newest = NewestUserEditOffset(ByteView(currentUserStream));

    // Newest first: an id set by a newer edit keeps that edit's offset.
    std::unordered_set<std::uint32_t> visited;
    std::unordered_set<std::uint32_t> mergedDirectories;
    bool repaired = false;
    std::uint32_t documentPersistId = 0;
    for (std::uint32_t offset = newest; offset != 0;) {
        if (!visited.insert(offset).second) ThrowDamaged("the chain of user edits runs in a loop");
        if (visited.size() > limits::kMaxUserEdits) ThrowDamaged("the chain of user edits is too long");
        const UserEditAtom edit = ReadUserEdit(stream, offset);
        if (visited.size() == 1) documentPersistId = edit.docPersistIdRef;
        std::uint32_t lowest = offset;
        if (mergedDirectories.insert(edit.offsetPersistDirectory).second) {
            lowest = std::min(lowest,
                              MergePersistDirectory(stream, edit.offsetPersistDirectory, directory.offsets_));
        }
        std::uint32_t previous = edit.offsetLastEdit;
        if (previous != 0 && (visited.contains(previous) || !IsUserEditAt(stream, previous))) {
            // One broken link is mended; more mean the chain is lost.
            if (repaired) ThrowDamaged("the chain of user edits is broken");
            const std::optional<std::uint32_t> found = FindUserEditBefore(stream, lowest);
            if (!found || visited.contains(*found)) ThrowDamaged("the chain of user edits is broken");
            repaired = true;
            previous = *found;
        }
        offset = previous;
    }

    const std::optional<std::uint32_t> document = directory.OffsetOf(documentPersistId, kDocument);
    if (!document) ThrowDamaged("the document record is missing");
    // The children that the text of the slides is read from.
    constexpr std::uint16_t kDocumentChildrenRead[] = {kDocumentAtom, kSlideListWithText, kHeadersFooters};
    directory.document_ = *stream.ReadContainer(*document, kDocumentChildrenRead);
    return directory;
}

std::optional<std::uint32_t> PersistDirectory::OffsetOf(std::uint32_t persistId, std::uint16_t type) const {
    const auto found = offsets_.find(persistId);
    if (found == offsets_.end()) return std::nullopt;
    const std::optional<RecordHeader> header = stream_.HeaderAt(found->second);
    if (!header || header->type != type) return std::nullopt;
    return found->second;
}

std::optional<OwnedRecord> PersistDirectory::Object(std::uint32_t persistId, std::uint16_t type) const {
    const std::optional<std::uint32_t> offset = OffsetOf(persistId, type);
    if (!offset) return std::nullopt;
    return stream_.ReadRecord(*offset);
}

}  // namespace tallyquill::ppt
