#include "counting/result_order.h"

#include <algorithm>
#include <cstring>

#include "unicode.h"

namespace tallyquill {
namespace {

// The byte whose Utf16OrderRank is `rank`.
unsigned char ByteOfRank(unsigned char rank) {
    return rank == 0xFE || rank == 0xFF ? static_cast<unsigned char>(rank - 0x10) : rank;
}

// The ranks of the first eight bytes of `word`, the first one highest,
// filled with zeros after a shorter word's end (which sorts first, as the
// end of a word does).
std::uint64_t PrefixOf(std::string_view word) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = prefix << 8 | (i < word.size() ? Utf16OrderRank(static_cast<unsigned char>(word[i])) : 0u);
    }
    return prefix;
}

// A word its prefix spells out in full: no longer than eight bytes, and no
// NUL byte, which the prefix could not tell from its end.
bool IsHeldByPrefix(std::string_view word) {
    return word.size() <= 8 && word.find('\0') == std::string_view::npos;
}

}  // namespace

void ResultOrder::Add(std::string_view word, std::int64_t count) {
    Key key{PrefixOf(word), count, kHeldByPrefix};
    if (!IsHeldByPrefix(word)) {
        key.longWord = longWords_.size();
        const std::uint64_t length = word.size();
        longWords_.append(reinterpret_cast<const char*>(&length), sizeof length);
        longWords_.append(word);
    }
    keys_.push_back(key);
    sorted_ = false;
}

std::string_view ResultOrder::WordOf(const Key& key, std::array<char, 8>& buffer) const {
    if (key.longWord == kHeldByPrefix) {
        std::size_t length = 0;
        for (; length < 8; ++length) {
            const auto rank = static_cast<unsigned char>(key.prefix >> (56 - 8 * length));
            if (rank == 0) break;
            buffer[length] = static_cast<char>(ByteOfRank(rank));
        }
        return {buffer.data(), length};
    }
    std::uint64_t length = 0;
    std::memcpy(&length, longWords_.data() + key.longWord, sizeof length);
    return std::string_view(longWords_).substr(key.longWord + sizeof length, length);
}

void ResultOrder::Sort() {
    if (sorted_) return;
    sorted_ = true;
    std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) {
        if (a.count != b.count) return a.count < b.count;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        // Rare: the first eight bytes are the same.
        std::array<char, 8> bufferA{}, bufferB{};
        return Utf16OrderLess(WordOf(a, bufferA), WordOf(b, bufferB));
    });
}

}  // namespace tallyquill
