#include "counting/frequency_table.h"

#include <algorithm>

#include "unicode.h"

namespace tallyquill {

bool ComesBefore(const WordCount& a, const WordCount& b) {
    if (a.count != b.count) return a.count < b.count;
    return Utf16OrderLess(a.word, b.word);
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
    std::sort(sorted.begin(), sorted.end(), ComesBefore);
    return sorted;
}

}  // namespace tallyquill
