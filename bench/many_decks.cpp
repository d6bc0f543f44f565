// Writes COUNT generated decks (.pptx) into a folder for bench/many_decks.sh
// and bench/peers.sh. Each deck has slides of sentences that mix a few common
// words with words of its own, so that every deck brings a table of mostly
// distinct words, as a folder of unrelated presentations does. With a
// VOCABULARY, the words of its own are drawn from that many made-up words
// instead, as one long presentation repeats its own words. The output
// depends only on the arguments.
// Usage: many_decks FOLDER COUNT [SLIDES_PER_DECK [PARAGRAPHS_PER_SLIDE [VOCABULARY]]]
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

constexpr int kDefaultSlidesPerDeck = 8;
constexpr int kDefaultParagraphsPerSlide = 6;
constexpr int kWordsPerParagraph = 25;

struct DeckShape {
    int slides = kDefaultSlidesPerDeck;
    int paragraphsPerSlide = kDefaultParagraphsPerSlide;
    int vocabulary = 0;  // 0: every made-up word is new
};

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

// `size` made-up words, the same for every deck.
std::vector<std::string> Vocabulary(int size) {
    Sequence random(0x5EED);
    std::vector<std::string> words;
    for (int i = 0; i < size; ++i) words.push_back(MadeUpWord(random));
    return words;
}

std::string Paragraph(Sequence& random, const std::vector<std::string>& vocabulary) {
    std::string text;
    for (int w = 0; w < kWordsPerParagraph; ++w) {
        if (w != 0) text += ' ';
        if (random.Next() % 4 == 0) {
            text += kCommonWords[random.Next() % std::size(kCommonWords)];
        } else if (!vocabulary.empty()) {
            text += vocabulary[random.Next() % vocabulary.size()];
        } else {
            text += MadeUpWord(random);
        }
    }
    return text + '.';
}

std::string Deck(int index, DeckShape shape, const std::vector<std::string>& vocabulary) {
    Sequence random(static_cast<std::uint64_t>(index));
    PackageBuilder deck;
    for (int s = 0; s < shape.slides; ++s) {
        std::vector<std::string> paragraphs;
        for (int p = 0; p < shape.paragraphsPerSlide; ++p)
            paragraphs.push_back(TextRun(Paragraph(random, vocabulary)));
        deck.AddSlide(TextShape(paragraphs));
    }
    return deck.Build();
}

// A whole positive number, or 0 when `text` is not one.
int PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc >= 3 && argc <= 6 ? PositiveNumber(argv[2]) : 0;
    DeckShape shape;
    if (argc >= 4) shape.slides = PositiveNumber(argv[3]);
    if (argc >= 5) shape.paragraphsPerSlide = PositiveNumber(argv[4]);
    if (argc >= 6) shape.vocabulary = PositiveNumber(argv[5]);
    if (count == 0 || shape.slides == 0 || shape.paragraphsPerSlide == 0 ||
        (argc >= 6 && shape.vocabulary == 0)) {
        std::cerr << "usage: many_decks FOLDER COUNT [SLIDES_PER_DECK [PARAGRAPHS_PER_SLIDE [VOCABULARY]]]\n";
        return 2;
    }
    const std::vector<std::string> vocabulary = Vocabulary(shape.vocabulary);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 6 - std::min<std::size_t>(6, name.size()), '0');
        std::ofstream(folder / ("deck-" + name + ".pptx"), std::ios::binary) << Deck(i, shape, vocabulary);
    }
    std::cout << count << " decks in " << folder.string() << '\n';
    return 0;
}
