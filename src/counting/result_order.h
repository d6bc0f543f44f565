// The order of the results: ascending count, then the words in the order of
// their UTF-16 code units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "unicode.h"

namespace tallyquill {

bool ComesBefore(std::int64_t countA, std::string_view wordA, std::int64_t countB, std::string_view wordB);

// Sorts rows (anything with a `count` and a UTF-8 `word`) into result order.
// Most rows are told apart by their count and the first eight bytes of their
// word, so these are sorted as small keys, the words compared whole only
// where the keys tie, and the rows moved once, each to its place.
template <typename Row>
void SortInResultOrder(std::vector<Row>& rows) {
    struct Key {
        std::uint64_t prefix;
        std::uint32_t count;
        std::uint32_t row;
    };
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    const bool keysFit = rows.size() <= kMax && std::all_of(rows.begin(), rows.end(), [](const Row& row) {
                             return row.count >= 0 && row.count <= kMax;
                         });
    if (!keysFit) {
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return ComesBefore(a.count, a.word, b.count, b.word); });
        return;
    }

    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keys.push_back({Utf16OrderPrefix(rows[i].word), static_cast<std::uint32_t>(rows[i].count),
                        static_cast<std::uint32_t>(i)});
    }
    std::sort(keys.begin(), keys.end(), [&rows](const Key& a, const Key& b) {
        if (a.count != b.count) return a.count < b.count;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return Utf16OrderLess(rows[a.row].word, rows[b.row].word);
    });

    // Place each row where its key went, cycle by cycle; a placed key is
    // marked by pointing at its own place.
    for (std::uint32_t start = 0; start < keys.size(); ++start) {
        if (keys[start].row == start) continue;
        Row carried = std::move(rows[start]);
        std::uint32_t place = start;
        for (;;) {
            const std::uint32_t from = std::exchange(keys[place].row, place);
            if (from == start) {
                rows[place] = std::move(carried);
                break;
            }
            rows[place] = std::move(rows[from]);
            place = from;
        }
    }
}

}  // namespace tallyquill
