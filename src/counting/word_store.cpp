#include "counting/word_store.h"

#include <algorithm>
#include <new>

namespace tallyquill {
namespace {

// Blocks start small, as most tables (one slide's part) hold a few words, and
// double up to the largest offset an entry reference holds.
constexpr std::size_t kFirstBlockBytes = 512;

std::size_t LengthFieldSize(std::size_t length) {
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7) ++bytes;
    return bytes;
}

char* PutLength(char* at, std::size_t length) {
    for (; length >= 0x80; length >>= 7) *at++ = static_cast<char>((length & 0x7F) | 0x80);
    *at++ = static_cast<char>(length);
    return at;
}

}  // namespace

WordStore::EntryRef WordStore::Append(std::string_view word, std::int64_t count) {
    const std::size_t entrySize = sizeof(std::int64_t) + LengthFieldSize(word.size()) + word.size();
    Block& block = BlockWithRoomFor(entrySize);
    const std::size_t offset = block.used;
    char* at = block.bytes.get() + offset;
    StoreCount(at, count);
    char* letters = PutLength(at + sizeof(std::int64_t), word.size());
    if (!word.empty()) std::memcpy(letters, word.data(), word.size());
    block.used += entrySize;
    return static_cast<EntryRef>(((blocks_.size() - 1) << kOffsetBits) | offset);
}

WordStore::Block& WordStore::BlockWithRoomFor(std::size_t entrySize) {
    if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= entrySize) return blocks_.back();
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    const std::size_t maxBlockBytes = std::size_t{1} << kOffsetBits;
    const std::size_t grown =
        blocks_.empty() ? kFirstBlockBytes : std::min(blocks_.back().capacity * 2, maxBlockBytes);
    // A word too long for a block of its own size gets one to itself: it
    // starts at offset 0, which any reference holds.
    const std::size_t capacity = std::max(grown, entrySize);
    Block block;
    block.bytes = std::make_unique_for_overwrite<char[]>(capacity);
    block.capacity = capacity;
    return blocks_.emplace_back(std::move(block));
}

std::size_t WordStore::BytesAllocated() const {
    std::size_t bytes = blocks_.capacity() * sizeof(Block);
    for (const Block& block : blocks_) bytes += block.capacity;
    return bytes;
}

}  // namespace tallyquill
