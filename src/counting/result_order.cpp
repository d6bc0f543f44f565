#include "counting/result_order.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "unicode.h"

namespace tallyquill {
namespace {

// The high bit of each byte of a prefix.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The byte whose Utf16OrderRank is `rank`.
unsigned char ByteOfRank(unsigned char rank) {
    return rank == 0xFE || rank == 0xFF ? static_cast<unsigned char>(rank - 0x10) : rank;
}

// The first eight bytes of `word` as one number, the first one highest,
// filled with zeros after a shorter word's end.
std::uint64_t FirstBytes(std::string_view word) {
    std::uint64_t bytes = 0;
    if (word.size() >= sizeof bytes) {
        std::memcpy(&bytes, word.data(), sizeof bytes);
    } else {
        std::memcpy(&bytes, word.data(), word.size());
    }
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    return bytes;
}

// The ranks of the first eight bytes of `word`, the first one highest,
// filled with zeros after a shorter word's end (which sorts first, as the
// end of a word does).
std::uint64_t PrefixOf(std::string_view word) {
    // Only bytes above 0x7F can change their rank.
    const std::uint64_t first = FirstBytes(word);
    if ((first & kHighBits) == 0) return first;
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = prefix << 8 | (i < word.size() ? Utf16OrderRank(static_cast<unsigned char>(word[i])) : 0u);
    }
    return prefix;
}

// A word its prefix spells out in full: no longer than eight bytes, and no
// NUL byte, which the prefix could not tell from its end.
bool IsHeldByPrefix(std::string_view word) {
    return word.size() <= 8 && std::none_of(word.begin(), word.end(), [](char c) { return c == '\0'; });
}

}  // namespace

ResultOrder::ResultOrder(WordStore&& words, std::size_t count) : words_(std::move(words)) {
    keys_.reserve(count);
    words_.ForEach([this](WordStore::EntryRef entry, std::string_view word, std::int64_t wordCount) {
        AddKey(word, wordCount, entry);
    });
}

void ResultOrder::Add(std::string_view word, std::int64_t count) {
    AddKey(word, count, WordStore::kNoEntry);
}

void ResultOrder::AddKey(std::string_view word, std::int64_t count, WordStore::EntryRef entry) {
    const bool countFits = count >= 0 && count < kCountInStore;
    Key key{PrefixOf(word), countFits ? static_cast<std::uint32_t>(count) : kCountInStore, kHeldByPrefix};
    // A word that its key spells out is not read again, wherever it is kept;
    // any other word, or count, is read from its entry.
    if (!countFits || !IsHeldByPrefix(word)) {
        key.entry = entry != WordStore::kNoEntry ? entry : words_.Append(word, count);
    }
    countsInStore_ = countsInStore_ || !countFits;
    keys_.push_back(key);
    sorted_ = false;
}

std::string_view ResultOrder::WordOf(const Key& key, std::array<char, 8>& buffer) const {
    if (key.entry != kHeldByPrefix) return words_.Word(key.entry);
    if ((key.prefix & kHighBits) == 0) {
        // Its ranks are its bytes, and it holds no NUL: the zeros at the end
        // are the padding.
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = static_cast<char>(key.prefix >> (56 - 8 * i));
        }
        return {buffer.data(),
                key.prefix == 0 ? 0 : 8 - static_cast<std::size_t>(std::countr_zero(key.prefix)) / 8};
    }
    std::size_t length = 0;
    for (; length < 8; ++length) {
        const auto rank = static_cast<unsigned char>(key.prefix >> (56 - 8 * length));
        if (rank == 0) break;
        buffer[length] = static_cast<char>(ByteOfRank(rank));
    }
    return {buffer.data(), length};
}

bool ResultOrder::KeyLess::operator()(const Key& a, const Key& b) const {
    if (a.count != b.count || a.count == kCountInStore) {
        const std::int64_t countA = order.CountOf(a), countB = order.CountOf(b);
        if (countA != countB) return countA < countB;
    }
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // Rare: the first eight bytes are the same.
    std::array<char, 8> bufferA{}, bufferB{};
    return Utf16OrderLess(order.WordOf(a, bufferA), order.WordOf(b, bufferB));
}

// Byte `digit` of the 12 that order keys, the most significant first: the
// count's four, then the prefix's eight.
unsigned char ResultOrder::DigitOf(const Key& key, unsigned digit) {
    if (digit < kCountDigits) return static_cast<unsigned char>(key.count >> (24 - 8 * digit));
    return static_cast<unsigned char>(key.prefix >> (56 - 8 * (digit - kCountDigits)));
}

// Keys up to this many are sorted through a scratch buffer of their size,
// which a run's larger sorts share (1 MiB).
constexpr std::size_t kScratchKeys = std::size_t{1} << 16;

// A radix sort, most significant byte first, in place (an American flag
// sort): a comparison sort of hundreds of thousands of keys mostly waits on
// branches it cannot foretell, while a byte sends a key straight to its
// bucket. Once a bucket is small enough for the processor's caches, its
// keys go through scratch_ instead.
void ResultOrder::SortFromDigit(std::span<Key> keys, unsigned digit) {
    constexpr std::size_t kComparedRun = 16;
    if (keys.size() < kComparedRun || digit == kDigits) {
        std::sort(keys.begin(), keys.end(), KeyLess{*this});
        return;
    }
    if (keys.size() <= kScratchKeys) return SortThroughScratch(keys, digit);
    std::array<std::size_t, 256> sizes{};
    for (const Key& key : keys) ++sizes[DigitOf(key, digit)];
    if (sizes[DigitOf(keys.front(), digit)] == keys.size()) return SortFromDigit(keys, digit + 1);

    std::array<std::size_t, 256> next{}, end{};
    for (std::size_t bucket = 0, at = 0; bucket < 256; ++bucket) {
        next[bucket] = at;
        at += sizes[bucket];
        end[bucket] = at;
    }
    // Each key in the wrong bucket is swapped into the next free place of its
    // own, until the one in hand belongs where it was taken from.
    for (std::size_t bucket = 0; bucket < 256; ++bucket) {
        while (next[bucket] < end[bucket]) {
            Key inHand = keys[next[bucket]];
            for (unsigned char own = DigitOf(inHand, digit); own != bucket; own = DigitOf(inHand, digit)) {
                std::swap(inHand, keys[next[own]++]);
            }
            keys[next[bucket]++] = inHand;
        }
    }
    for (std::size_t bucket = 0, at = 0; bucket < 256; at += sizes[bucket++]) {
        if (sizes[bucket] > 1) SortFromDigit(keys.subspan(at, sizes[bucket]), digit + 1);
    }
}

// A radix sort, least significant byte first, moving the keys between
// `keys` and scratch_ once per byte that tells them apart. Unlike the
// in-place passes, no move waits on the one before, and the sizes of every
// byte are counted in one reading.
void ResultOrder::SortThroughScratch(std::span<Key> keys, unsigned digit) {
    if (scratch_.size() < keys.size()) scratch_.resize(std::min(keys_.size(), kScratchKeys));
    std::array<std::array<std::uint32_t, 256>, kDigits> sizes{};
    for (const Key& key : keys) {
        for (unsigned d = digit; d < kDigits; ++d) ++sizes[d][DigitOf(key, d)];
    }
    Key* from = keys.data();
    Key* to = scratch_.data();
    for (unsigned d = kDigits; d-- > digit;) {
        if (sizes[d][DigitOf(*from, d)] == keys.size()) continue;  // all alike in this byte
        std::array<std::uint32_t, 256> next;
        for (std::uint32_t bucket = 0, at = 0; bucket < 256; at += sizes[d][bucket++]) next[bucket] = at;
        for (const Key* key = from; key != from + keys.size(); ++key) to[next[DigitOf(*key, d)]++] = *key;
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + keys.size(), keys.data());
    SortAlikeRuns(keys);
}

void ResultOrder::SortAlikeRuns(std::span<Key> keys) const {
    for (std::size_t start = 0; start < keys.size();) {
        std::size_t end = start + 1;
        while (end < keys.size() && keys[end].count == keys[start].count &&
               keys[end].prefix == keys[start].prefix) {
            ++end;
        }
        if (end - start > 1) std::sort(keys.begin() + start, keys.begin() + end, KeyLess{*this});
        start = end;
    }
}

void ResultOrder::Sort() {
    if (sorted_) return;
    sorted_ = true;
    if (keys_.empty()) return;
    // A count beyond 32 bits (or below zero) is not in its key; only a text
    // of billions of words gives one, and it is sorted by comparison.
    if (countsInStore_) {
        std::sort(keys_.begin(), keys_.end(), KeyLess{*this});
        return;
    }
    // Most counts are small: the leading bytes that no key differs in are
    // skipped in one pass instead of one pass each.
    const Key& first = keys_.front();
    std::uint32_t countBits = 0;
    std::uint64_t prefixBits = 0;
    for (const Key& key : keys_) {
        countBits |= key.count ^ first.count;
        prefixBits |= key.prefix ^ first.prefix;
    }
    const unsigned digit = countBits != 0
                               ? static_cast<unsigned>(std::countl_zero(countBits)) / 8
                               : kCountDigits + static_cast<unsigned>(std::countl_zero(prefixBits)) / 8;
    SortFromDigit(keys_, digit);
    scratch_ = std::vector<Key>();
}

}  // namespace tallyquill
