// Which kind of failure each refused file is, as scripts and callers see it.
#include "extract/reader_errors.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "extract/presentation_reader.h"
#include "support/compound_file_builder.h"
#include "support/hostile_inputs.h"
#include "support/package_builder.h"
#include "support/reading.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using test_support::BuildCompoundFile;
using test_support::PackageBuilder;
using test_support::ReadingWithLittleMemory;
using test_support::ZipBytes;

// The kind's name, or "read" when the bytes were read.
std::string KindOfReading(const std::string& bytes) {
    // Any Error is turned into its kind's name. Other exception types are not caught here, so they
    // fail the test instead.
    try {
        ReadPresentationTextFromMemory(bytes);
    } catch (const Error& e) {
        return std::string(KindName(e.kind()));
    }
    return "read";
}

// Path overload, so missing paths and directories go through the file-opening route.
std::string KindOfReading(const std::filesystem::path& path) {
    try {
        ReadPresentationText(path);
    } catch (const Error& e) {
        return std::string(KindName(e.kind()));
    }
    return "read";
}

// Name, input bytes and the expected kind name, or "read" for input that should succeed.
struct KindCase {
    const char* name;
    std::string bytes;
    const char* kind;
};

TEST(ReaderErrorKinds, EachRefusedFileHasTheKindOfItsSentence) {
    // One slide with empty content serves both as the valid deck and as the source of the
    // cut-short zip.
    const std::string deck = PackageBuilder().AddSlide("").Build();
    // Well-formed containers without a presentation inside are not_a_presentation, not damaged.
    // The 80 MiB slide part and the 300000 declared entries are meant to pass the reader's caps.
    const KindCase cases[] = {
        {"empty", "", "not_a_presentation"},
        {"plain text", "Hello, this is not a deck", "not_a_presentation"},
        {"plain zip", ZipBytes({{"readme.txt", "hello"}}), "not_a_presentation"},
        {"Word compound file", BuildCompoundFile({{"WordDocument", "x"}}).bytes, "not_a_presentation"},
        {"cut-short zip", deck.substr(0, deck.size() / 2), "damaged"},
        {"cut-short compound file", BuildCompoundFile({{"x", "y"}}).bytes.substr(0, 600), "damaged"},
        {"encrypted package", BuildCompoundFile({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}).bytes,
         "password_protected"},
        {"part inflating beyond the cap",
         PackageBuilder().AddSlide("").SetPart("ppt/slides/slide1.xml", std::string(80u << 20, ' ')).Build(),
         "too_large"},
        {"zip declaring too many entries", test_support::ZipDeclaringEntries(1, 300000), "too_large"},
        {"slide whose XML tree would be too large", test_support::PptxSlideOfEmptyElements(3 << 20),
         "too_large"},
        {"a deck", deck, "read"},
    };
    for (const KindCase& c : cases) EXPECT_EQ(KindOfReading(c.bytes), c.kind) << c.name;
}

TEST(ReaderErrorKinds, PathsThatAreNoFile) {
    test_support::TempDir dir;
    // A missing path is not_found, while an existing directory is refused as not_a_presentation.
    EXPECT_EQ(KindOfReading(dir.Path() / "gone.pptx"), "not_found");
    EXPECT_EQ(KindOfReading(dir.Path()), "not_a_presentation");
}

TEST(ReadErrorOf, EveryFailureBecomesAnErrorOfTheFile) {
    // Wraps any thrown value, even an int, in an exception_ptr, so ReadErrorOf sees it as a caught
    // failure.
    const auto errorOf = [](auto failure) { return ReadErrorOf(std::make_exception_ptr(failure)); };
    // An Error passes through with its kind and message unchanged.
    const Error kept = errorOf(Error(ErrorKind::Damaged, "The file is damaged: x."));
    EXPECT_EQ(kept.kind(), ErrorKind::Damaged);
    EXPECT_STREQ(kept.what(), "The file is damaged: x.");

    // Memory exhaustion becomes CannotRead with a fixed sentence.
    const Error memory = errorOf(std::bad_alloc());
    EXPECT_EQ(memory.kind(), ErrorKind::CannotRead);
    EXPECT_STREQ(memory.what(), "There is not enough memory to read the file.");

    // Other standard exceptions become CannotRead, with their what() text placed inside the
    // sentence.
    const Error other = errorOf(std::length_error("basic_string::_M_create"));
    EXPECT_EQ(other.kind(), ErrorKind::CannotRead);
    EXPECT_STREQ(other.what(), "The file cannot be read: basic_string::_M_create.");

    // A thrown value that is no exception at all still maps to CannotRead.
    EXPECT_EQ(errorOf(42).kind(), ErrorKind::CannotRead);
}

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory anywhere in either reader is one more reason a file
// cannot be read, never an abort or another kind of failure.
TEST(ReaderErrorKinds, RunningOutOfMemoryIsCannotRead) {
    // The expected value is the kind name joined to the message. Each read gets a 32 MiB limit:
    // the first two inputs need more than that, the last far less.
    const std::string sentence = "cannot_read: There is not enough memory to read the file.";
    // 24 Mi characters of slide text: 48 MiB as text, more as markup.
    EXPECT_EQ(ReadingWithLittleMemory(test_support::PptxSlideOfLongText(24 << 20), 32 << 20), sentence);
    // 64 table cells sharing one text of 512 Ki characters: 64 MiB of text.
    EXPECT_EQ(ReadingWithLittleMemory(test_support::PptTableSharingOneOutlineText(64, 512 << 10), 32 << 20),
              sentence);
    // With room enough, the same readers read.
    EXPECT_EQ(ReadingWithLittleMemory(test_support::PptxSlideOfLongText(1000), 32 << 20), "read");
}
#endif

TEST(ThrowZipDamaged, EachDamageIsAPlainSentenceOfTheDamagedKind) {
    // Each ZipDamage value pairs with the one sentence ThrowZipDamaged should throw for it.
    const std::pair<ZipDamage, const char*> cases[] = {
        {ZipDamage::Inconsistent, "The file is damaged: the zip archive is incomplete or inconsistent."},
        {ZipDamage::SplitOverDisks,
         "The file is damaged: the zip archive is one piece of an archive split over several files."},
        {ZipDamage::UnusableValues,
         "The file is damaged: the zip archive's directory holds values that cannot be used."},
        {ZipDamage::Checksum, "The file is damaged: a part of the zip archive fails its checksum."},
        {ZipDamage::CorruptPart, "The file is damaged: a part of the zip archive is corrupt."},
        {ZipDamage::UnsupportedMethod,
         "The file is damaged: a part is stored with a method that cannot be read."},
    };
    // Every value is expected to throw an Error of kind Damaged, with the paired sentence as its
    // message.
    for (const auto& [damage, sentence] : cases) {
        try {
            ThrowZipDamaged(damage);
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Damaged) << sentence;
            EXPECT_STREQ(e.what(), sentence);
        }
    }
}

}  // namespace
}  // namespace tallyquill
