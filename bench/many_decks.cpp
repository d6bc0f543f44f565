// Writes COUNT generated decks (.pptx) into a folder for bench/many_decks.sh.
// Each deck has slides of sentences that mix a few common words with words
// of its own, so that every deck brings a table of mostly distinct words, as
// a folder of unrelated presentations does. The output depends only on COUNT.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/package_builder.h"

namespace {

using namespace tallyquill::test_support;

constexpr int kSlidesPerDeck = 8;
constexpr int kParagraphsPerSlide = 6;
constexpr int kWordsPerParagraph = 25;

constexpr std::string_view kCommonWords[] = {"the", "of", "and", "to", "in", "for", "with", "on"};

// A small deterministic generator, the same on every machine.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_;
};

// A pronounceable word of four to eleven letters, nearly always new.
std::string MadeUpWord(Sequence& random) {
    static constexpr std::string_view kConsonants = "bcdfghklmnprstvz";
    static constexpr std::string_view kVowels = "aeiou";
    std::string word;
    const int syllables = 2 + static_cast<int>(random.Next() % 3);
    for (int s = 0; s < syllables; ++s) {
        word += kConsonants[random.Next() % kConsonants.size()];
        word += kVowels[random.Next() % kVowels.size()];
        if (random.Next() % 2 != 0) word += kConsonants[random.Next() % kConsonants.size()];
    }
    if (random.Next() % 8 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string Paragraph(Sequence& random) {
    std::string text;
    for (int w = 0; w < kWordsPerParagraph; ++w) {
        if (w != 0) text += ' ';
        if (random.Next() % 4 == 0) {
            text += kCommonWords[random.Next() % std::size(kCommonWords)];
        } else {
            text += MadeUpWord(random);
        }
    }
    return text + '.';
}

std::string Deck(int index) {
    Sequence random(static_cast<std::uint64_t>(index));
    PackageBuilder deck;
    for (int s = 0; s < kSlidesPerDeck; ++s) {
        std::vector<std::string> paragraphs;
        for (int p = 0; p < kParagraphsPerSlide; ++p) paragraphs.push_back(TextRun(Paragraph(random)));
        deck.AddSlide(TextShape(paragraphs));
    }
    return deck.Build();
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    const std::string_view countText = argc == 3 ? argv[2] : "";
    const auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (argc != 3 || error != std::errc() || end != countText.data() + countText.size() || count < 1) {
        std::cerr << "usage: many_decks FOLDER COUNT\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 6 - std::min<std::size_t>(6, name.size()), '0');
        std::ofstream(folder / ("deck-" + name + ".pptx"), std::ios::binary) << Deck(i);
    }
    std::cout << count << " decks in " << folder.string() << '\n';
    return 0;
}
