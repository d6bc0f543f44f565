// Where a frequency table keeps its words: each distinct word once, with its
// count, packed one after another into blocks that never move, so that an
// entry is named by 32 bits and costs a few bytes beyond its letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace tallyquill {

class WordStore {
public:
    // Names an entry: the block's number in the high bits, the entry's offset
    // within the block in the low bits.
    using EntryRef = std::uint32_t;
    // No entry can start here: an entry is longer than the one byte left.
    static constexpr EntryRef kNoEntry = UINT32_MAX;

    // Stores `word` with `count`. Throws std::bad_alloc when the store is
    // full (4 GiB of words, far beyond what a count can hold in memory).
    EntryRef Append(std::string_view word, std::int64_t count);

    std::string_view Word(EntryRef entry) const { return WordAt(At(entry) + sizeof(std::int64_t)); }
    std::int64_t Count(EntryRef entry) const { return LoadCount(At(entry)); }
    void AddToCount(EntryRef entry, std::int64_t occurrences) {
        char* at = At(entry);
        StoreCount(at, LoadCount(at) + occurrences);
    }

    // Has the processor fetch `entry` from memory ahead of its use.
    void Fetch(EntryRef entry) const { __builtin_prefetch(At(entry)); }

    // Calls visit(entry, word, count) for every entry, in the order stored.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const Block& block = blocks_[b];
            for (std::size_t offset = 0; offset < block.used;) {
                const char* at = block.bytes.get() + offset;
                const std::string_view word = WordAt(at + sizeof(std::int64_t));
                visit(static_cast<EntryRef>((b << kOffsetBits) | offset), word, LoadCount(at));
                offset = static_cast<std::size_t>(word.data() + word.size() - block.bytes.get());
            }
        }
    }

    std::size_t BytesAllocated() const;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    // An entry: its count (8 bytes, unaligned), the word's length in bytes
    // (7 bits per byte, low bits first, high bit set while more follow), the
    // word's bytes.
    static std::int64_t LoadCount(const char* at) {
        std::int64_t count;
        std::memcpy(&count, at, sizeof count);
        return count;
    }
    static void StoreCount(char* at, std::int64_t count) { std::memcpy(at, &count, sizeof count); }
    static std::string_view WordAt(const char* at) {
        std::size_t length = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            length |= std::size_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) break;
        }
        return {at, length};
    }
    char* At(EntryRef entry) const {
        return blocks_[entry >> kOffsetBits].bytes.get() + (entry & kOffsetMask);
    }
    Block& BlockWithRoomFor(std::size_t entrySize);

    static constexpr unsigned kOffsetBits = 20;
    static constexpr EntryRef kOffsetMask = (EntryRef{1} << kOffsetBits) - 1;
    static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kOffsetBits);

    std::vector<Block> blocks_;  // only the last one takes new entries
};

}  // namespace tallyquill
