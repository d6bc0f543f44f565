// The order of the results: ascending count, then the words in the order of
// their UTF-16 code units.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

// Words with their counts, gathered to be handed out in result order.
//
// Each word becomes a small key: its count and its first eight bytes as one
// number, which tells most words apart without reading them again. A word of
// at most eight bytes is held by its key alone; longer ones are kept in one
// buffer. The keys are sorted, never the words, and the words are then made
// in order, one after another, so that a large result is neither moved
// around in memory nor held twice.
class ResultOrder {
public:
    explicit ResultOrder(std::size_t words = 0) { keys_.reserve(words); }

    void Add(std::string_view word, std::int64_t count);

    std::size_t Size() const { return keys_.size(); }

    // Puts the words in result order, for TakeInOrder to hand out; done
    // ahead, it spares TakeInOrder the work.
    void Sort();

    // Calls take(word, count) for every word added, in result order, and
    // leaves the order empty.
    template <typename Take>
    void TakeInOrder(Take&& take) {
        Sort();
        std::array<char, 8> buffer{};
        // Long words are read in result order, which is not the order they
        // are kept in: each is fetched from memory a few keys ahead.
        constexpr std::size_t kFetchedAhead = 16;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (i + kFetchedAhead < keys_.size()) FetchLongWord(keys_[i + kFetchedAhead]);
            take(WordOf(keys_[i], buffer), keys_[i].count);
        }
        // Assigned new objects, not `{}`, which would keep their storage.
        keys_ = std::vector<Key>();
        longWords_ = std::string();
        sorted_ = false;
    }

private:
    struct Key {
        std::uint64_t prefix = 0;
        std::int64_t count = 0;
        std::uint64_t longWord = 0;  // kHeldByPrefix, or the word's place in longWords_
    };
    static constexpr std::uint64_t kHeldByPrefix = ~std::uint64_t{0};

    // Result order of two keys, by the whole comparison.
    struct KeyLess {
        const ResultOrder& order;
        bool operator()(const Key& a, const Key& b) const;
    };
    static constexpr unsigned kDigits = 16;

    void FetchLongWord(const Key& key) const {
        if (key.longWord != kHeldByPrefix) __builtin_prefetch(longWords_.data() + key.longWord);
    }
    // The word of `key`; one held by its prefix is spelt out in `buffer`.
    std::string_view WordOf(const Key& key, std::array<char, 8>& buffer) const;
    static unsigned char DigitOf(const Key& key, unsigned digit);
    // Sorts `keys`, which are alike in their digits before `digit`.
    void SortFromDigit(std::span<Key> keys, unsigned digit);
    // The same, for keys few enough to be sorted through scratch_.
    void SortThroughScratch(std::span<Key> keys, unsigned digit);
    // Sorts runs of keys alike in all their digits by the whole comparison.
    void SortAlikeRuns(std::span<Key> keys) const;

    std::vector<Key> keys_;
    std::vector<Key> scratch_;  // held only while sorting
    std::string longWords_;     // each long word as its length (8 bytes) and its bytes
    bool sorted_ = true;        // no key was added since the last sort
};

}  // namespace tallyquill
