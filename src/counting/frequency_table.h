// How often each word occurs, and the order in which the results show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "counting/result_order.h"
#include "counting/word_store.h"

namespace tallyquill {

struct WordCount {
    std::string word;
    std::int64_t count = 0;
    bool operator==(const WordCount&) const = default;
};

// Result order: ascending count (least frequent first), then ascending by the
// word's UTF-16 code units, so "Apple" precedes "apple" and "an" precedes
// "and". Words are UTF-8.
bool ComesBefore(const WordCount& a, const WordCount& b);

// The words of a count and their occurrences. A text at the text limit holds
// millions of distinct words, and a word is looked up once per occurrence, so
// the table is open-addressed and keeps each word once, beside its count, in
// large blocks: one slot of 8 bytes per place of the index, no allocation per
// word, and nothing allocated at all to count a word seen before.
class FrequencyTable {
public:
    FrequencyTable() = default;
    // A table moved from is left empty.
    FrequencyTable(FrequencyTable&& other) noexcept;
    FrequencyTable& operator=(FrequencyTable&& other) noexcept;

    void Add(std::string_view word, std::int64_t occurrences = 1) {
        AddHashed(word, HashOf(word), occurrences);
    }

    // The same as Add(word), for a word whose hash is known. A caller adding
    // many words can have each word's place in the index fetched from memory
    // ahead (FetchPlace), while it adds the words before it: in a large
    // table, waiting for that place is most of what adding a word costs.
    static std::uint64_t HashOf(std::string_view word);
    void FetchPlace(std::uint64_t hash) const;
    // True once the index is too large to stay in the processor's caches:
    // smaller, fetching ahead costs more than it saves.
    bool FetchingAheadPays() const { return slots_.size() * sizeof(Slot) > kCachedIndexBytes; }
    void AddHashed(std::string_view word, std::uint64_t hash, std::int64_t occurrences = 1);

    // The number of words added, counting every occurrence.
    std::int64_t Occurrences() const { return occurrences_; }

    // The number of distinct words.
    std::size_t Size() const { return size_; }

    // Every word once, in result order.
    std::vector<WordCount> Sorted() const;

    // Empties the table into an order of its words, to be handed out in
    // result order. The index is freed first, and the words are handed over
    // where they are kept, not copied, so that a large table and what is
    // made of it are not held twice.
    ResultOrder DrainIntoResultOrder();

    // The bytes the table holds allocated (the index and the words' blocks).
    std::size_t MemoryUsed() const;

private:
    // A place of the index: the high half of the word's hash (its tag), so
    // that most places that do not hold the word are passed without reading
    // it, and where the word's entry is (kNoEntry when the place is free).
    struct Slot {
        std::uint32_t tag = 0;
        WordStore::EntryRef entry = WordStore::kNoEntry;
    };

    void Grow();

    static constexpr std::size_t kCachedIndexBytes = std::size_t{256} << 10;

    std::vector<Slot> slots_;  // a power of two of them, or none
    unsigned homeShift_ = 32;  // a tag shifted right by it is the word's home place
    WordStore words_;
    std::size_t size_ = 0;
    std::int64_t occurrences_ = 0;
};

}  // namespace tallyquill
