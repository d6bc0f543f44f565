#include "counting/frequency_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "unicode.h"

namespace tallyquill {
namespace {

constexpr std::size_t kFirstSlots = 16;
// An index this large has left the processor's caches: growing it reads and
// writes all of it and touches fresh memory, so from here on it grows
// fourfold, and a table of millions of words is rebuilt half as often.
constexpr std::size_t kFourfoldFromSlots = std::size_t{1} << 16;

std::uint64_t Load64(const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint32_t Load32(const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// True when the `size` bytes at `a` and `b` are equal. Words are short: a
// few loads compare them faster than a call to memcmp.
bool SameBytes(const char* a, const char* b, std::size_t size) {
    if (size >= 8) {
        for (; size > 8; size -= 8, a += 8, b += 8) {
            if (Load64(a) != Load64(b)) return false;
        }
        return Load64(a + size - 8) == Load64(b + size - 8);
    }
    if (size >= 4) return Load32(a) == Load32(b) && Load32(a + size - 4) == Load32(b + size - 4);
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The product of `a` and `b` folded to 64 bits, each bit of which depends
// on every bit of both.
std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    std::uint64_t mixed = std::rotl((a ^ 0x165667B19E3779F9ull) * b, 31) * 0xC2B2AE3D27D4EB4Full;
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDull;
    return mixed ^ (mixed >> 33);
#endif
}

}  // namespace

// A word's hash. Words are short: they are read in a few loads (the last
// ones overlapping, which the length tells apart) and mixed by one
// multiplication per 8 bytes.
std::uint64_t FrequencyTable::HashOf(std::string_view word) {
    constexpr std::uint64_t kLaneKey = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t kStateKey = 0xC2B2AE3D27D4EB4Full;
    const char* at = word.data();
    std::size_t left = word.size();
    std::uint64_t hash = 0x27D4EB2F165667C5ull ^ left;
    for (; left > 8; left -= 8, at += 8) hash = FoldedProduct(Load64(at) ^ kLaneKey, hash ^ kStateKey);
    std::uint64_t last = 0;
    if (word.size() >= 8) {
        last = Load64(word.data() + word.size() - 8);
    } else if (left >= 4) {
        last = Load32(at) | (std::uint64_t{Load32(at + left - 4)} << 32);
    } else if (left > 0) {
        last = static_cast<unsigned char>(at[0]) | (static_cast<unsigned char>(at[left / 2]) << 8) |
               (static_cast<unsigned char>(at[left - 1]) << 16);
    }
    return FoldedProduct(last ^ kLaneKey, hash ^ kStateKey);
}

bool ComesBefore(const WordCount& a, const WordCount& b) {
    if (a.count != b.count) return a.count < b.count;
    return Utf16OrderLess(a.word, b.word);
}

FrequencyTable::FrequencyTable(FrequencyTable&& other) noexcept {
    *this = std::move(other);
}

FrequencyTable& FrequencyTable::operator=(FrequencyTable&& other) noexcept {
    slots_ = std::exchange(other.slots_, {});
    homeShift_ = std::exchange(other.homeShift_, 32);
    words_ = std::exchange(other.words_, {});
    size_ = std::exchange(other.size_, 0);
    occurrences_ = std::exchange(other.occurrences_, 0);
    return *this;
}

void FrequencyTable::FetchPlace(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<std::uint32_t>(hash >> 32) >> homeShift_]);
}

void FrequencyTable::AddHashed(std::string_view word, std::uint64_t hash, std::int64_t occurrences) {
    // At most three places in four are taken, so that a search meets a free
    // place after a few steps.
    if (size_ >= slots_.size() / 4 * 3) Grow();
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t last = slots_.size() - 1;
    for (std::size_t place = tag >> homeShift_;; place = (place + 1) & last) {
        Slot& slot = slots_[place];
        if (slot.entry == WordStore::kNoEntry) {
            slot = {tag, words_.Append(word, occurrences)};
            ++size_;
            break;
        }
        if (slot.tag != tag) continue;
        const std::string_view stored = words_.Word(slot.entry);
        if (stored.size() == word.size() && SameBytes(stored.data(), word.data(), word.size())) {
            words_.AddToCount(slot.entry, occurrences);
            break;
        }
    }
    occurrences_ += occurrences;
}

// A word's home place is the top bits of its tag, so growing places every
// word again from its slot alone, without reading or hashing the word.
void FrequencyTable::Grow() {
    const std::size_t places = slots_.empty()                        ? kFirstSlots
                               : slots_.size() >= kFourfoldFromSlots ? slots_.size() * 4
                                                                     : slots_.size() * 2;
    std::vector<Slot> grown(places);
    const auto shift = static_cast<unsigned>(32 - std::countr_zero(places));
    const std::size_t last = places - 1;
    for (const Slot& slot : slots_) {
        if (slot.entry == WordStore::kNoEntry) continue;
        std::size_t place = slot.tag >> shift;
        while (grown[place].entry != WordStore::kNoEntry) place = (place + 1) & last;
        grown[place] = slot;
    }
    slots_ = std::move(grown);
    homeShift_ = shift;
}

std::vector<WordCount> FrequencyTable::Sorted() const {
    ResultOrder order(size_);
    words_.ForEach(
        [&](WordStore::EntryRef, std::string_view word, std::int64_t count) { order.Add(word, count); });
    std::vector<WordCount> sorted;
    sorted.reserve(size_);
    order.TakeInOrder([&](std::string_view word, std::int64_t count) {
        sorted.push_back({std::string(word), count});
    });
    return sorted;
}

ResultOrder FrequencyTable::DrainIntoResultOrder() {
    // The index goes before the order's keys take their room (a new vector:
    // assigning `{}` would keep its storage); the words go to the order as
    // they are.
    slots_ = std::vector<Slot>();
    occurrences_ = 0;
    return ResultOrder(std::exchange(words_, WordStore()), std::exchange(size_, 0));
}

std::size_t FrequencyTable::MemoryUsed() const {
    return slots_.capacity() * sizeof(Slot) + words_.BytesAllocated();
}

}  // namespace tallyquill
