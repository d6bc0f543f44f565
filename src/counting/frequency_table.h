// How often each word occurs, and the order in which the results show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
bool ComesBefore(std::int64_t countA, std::string_view wordA, std::int64_t countB, std::string_view wordB);

class FrequencyTable {
public:
    void Add(std::string_view word, std::int64_t occurrences = 1);
    void Merge(const FrequencyTable& other);

    // The number of words added, counting every occurrence.
    std::int64_t Occurrences() const;

    // The number of distinct words.
    std::size_t Size() const { return counts_.size(); }

    // Every word once, in result order.
    std::vector<WordCount> Sorted() const;

    // Hands every word to `take`, in no particular order, and leaves the
    // table empty; each entry is freed as it goes, so that a large table and
    // the rows made of it are never held whole at once.
    void MoveOut(const std::function<void(std::string&& word, std::int64_t count)>& take);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> counts_;
};

}  // namespace tallyquill
