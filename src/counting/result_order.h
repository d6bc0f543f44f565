// The order of the results: ascending count, then the words in the order of
// their UTF-16 code units.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "counting/word_store.h"

namespace tallyquill {

// Words with their counts, gathered to be handed out in result order.
//
// Each word becomes a small key: its count and its first eight bytes as one
// number, which tells most words apart without reading them again, and where
// the word is kept. A word of at most eight bytes is held by its key alone;
// longer ones stay where a frequency table kept them (or, added one by one,
// are kept in a store of the order's own). The keys are sorted, never the
// words, and the words are then handed out in order, one after another, so
// that a large result is neither moved around in memory nor held twice.
class ResultOrder {
public:
    explicit ResultOrder(std::size_t words = 0) { keys_.reserve(words); }
    // Every word of `words` (`count` of them), taken over without a copy.
    ResultOrder(WordStore&& words, std::size_t count);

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
            if (i + kFetchedAhead < keys_.size()) FetchWord(keys_[i + kFetchedAhead]);
            take(WordOf(keys_[i], buffer), CountOf(keys_[i]));
        }
        // Assigned new objects, not `{}`, which would keep their storage.
        keys_ = std::vector<Key>();
        words_ = WordStore();
        countsInStore_ = false;
        sorted_ = true;
    }

private:
    // 16 bytes, so that the sort moves as few as it can.
    struct Key {
        std::uint64_t prefix = 0;
        std::uint32_t count = 0;  // kCountInStore when it does not fit
        // kHeldByPrefix, or the word's entry in words_.
        WordStore::EntryRef entry = kHeldByPrefix;
    };
    static constexpr WordStore::EntryRef kHeldByPrefix = WordStore::kNoEntry;
    // A count this large, or below zero, is read from the word's entry.
    static constexpr std::uint32_t kCountInStore = UINT32_MAX;

    // Result order of two keys, by the whole comparison.
    struct KeyLess {
        const ResultOrder& order;
        bool operator()(const Key& a, const Key& b) const;
    };
    // The bytes that order keys: the count's four, then the prefix's eight.
    static constexpr unsigned kCountDigits = 4;
    static constexpr unsigned kDigits = kCountDigits + 8;

    // Adds the key of `word`, kept at `entry` in words_ (or nowhere yet).
    void AddKey(std::string_view word, std::int64_t count, WordStore::EntryRef entry);
    void FetchWord(const Key& key) const {
        if (key.entry != kHeldByPrefix) words_.Fetch(key.entry);
    }
    // The word of `key`; one held by its prefix is spelt out in `buffer`.
    std::string_view WordOf(const Key& key, std::array<char, 8>& buffer) const;
    std::int64_t CountOf(const Key& key) const {
        return key.count != kCountInStore ? key.count : words_.Count(key.entry);
    }
    static unsigned char DigitOf(const Key& key, unsigned digit);
    // Sorts `keys`, which are alike in their digits before `digit`.
    void SortFromDigit(std::span<Key> keys, unsigned digit);
    // The same, for keys few enough to be sorted through scratch_.
    void SortThroughScratch(std::span<Key> keys, unsigned digit);
    // Sorts runs of keys alike in all their digits by the whole comparison.
    void SortAlikeRuns(std::span<Key> keys) const;

    std::vector<Key> keys_;
    std::vector<Key> scratch_;    // held only while sorting
    WordStore words_;             // the words that their keys do not hold
    bool countsInStore_ = false;  // some count is read from its entry: no radix sort
    bool sorted_ = true;          // no key was added since the last sort
};

}  // namespace tallyquill
