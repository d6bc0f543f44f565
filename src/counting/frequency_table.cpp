#include "counting/frequency_table.h"

#include <algorithm>

#include "unicode.h"

namespace tallyquill {

bool ComesBefore(std::int64_t countA, std::string_view wordA, std::int64_t countB, std::string_view wordB) {
    if (countA != countB) return countA < countB;
    return Utf16OrderLess(wordA, wordB);
}

bool ComesBefore(const WordCount& a, const WordCount& b) {
    return ComesBefore(a.count, a.word, b.count, b.word);
}

void FrequencyTable::Add(std::string_view word, std::int64_t occurrences) {
    const auto it = counts_.find(word);
    if (it != counts_.end()) {
        it->second += occurrences;
    } else {
        counts_.emplace(std::string(word), occurrences);
    }
}

void FrequencyTable::Merge(const FrequencyTable& other) {
    for (const auto& [word, count] : other.counts_) Add(word, count);
}

std::int64_t FrequencyTable::Occurrences() const {
    std::int64_t occurrences = 0;
    for (const auto& entry : counts_) occurrences += entry.second;
    return occurrences;
}

std::vector<WordCount> FrequencyTable::Sorted() const {
    std::vector<WordCount> sorted;
    sorted.reserve(counts_.size());
    for (const auto& [word, count] : counts_) sorted.push_back({word, count});
    std::sort(sorted.begin(), sorted.end(),
              [](const WordCount& a, const WordCount& b) { return ComesBefore(a, b); });
    return sorted;
}

void FrequencyTable::MoveOut(const std::function<void(std::string&& word, std::int64_t count)>& take) {
    while (!counts_.empty()) {
        auto entry = counts_.extract(counts_.begin());
        take(std::move(entry.key()), entry.mapped());
    }
    counts_ = {};  // and its buckets
}

}  // namespace tallyquill
