/*
 * ScrambleText shifts each byte by the key's bytes, and UnscrambleText reverses it; the shift
 * wraps so that codes stay within 1 to 255. TakeSampleSnapshot lists the files of the folder that
 * SampleFolder picks and stores them as a scrambled record. SnapshotPaths turns that record back
 * into absolute paths.
 */
#include "filelist/sample_snapshot.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tallyquill {
namespace {

TEST(Scrambling, RoundTripsEveryCodeFrom1To255) {
    std::string everyCode;
    // Code 0 is left out of the input, and the scrambled text is required to hold none either.
    for (int code = 1; code <= 255; ++code) everyCode.push_back(static_cast<char>(code));
    for (const std::string_view key :
         {kDefaultSnapshotKey, std::string_view("\xFF\x01z"), std::string_view("")}) {
        const std::string scrambled = ScrambleText(everyCode, key);
        ASSERT_EQ(scrambled.size(), everyCode.size());
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);  // codes stay within 1-255
        EXPECT_EQ(UnscrambleText(scrambled, key), everyCode);
    }
}

TEST(Scrambling, ShiftsByTheKeyAndWrapsPast255) {
    // "a" (97) + "l" (108) = 205; 200 + "a" (97) = 297, stored as 42.
    EXPECT_EQ(ScrambleText("a\xC8", "la"), "\xCD\x2A");
    EXPECT_EQ(ScrambleText("", kDefaultSnapshotKey), "");
    EXPECT_EQ(UnscrambleText("", kDefaultSnapshotKey), "");
}

TEST(SampleSnapshot, RecordsTheFilesOfTheSampleFolder) {
    test_support::TempDir program;
    program.Write("Samples/b.pptx", "x");
    program.Write("Samples/a deck.ppt", "x");
    const std::string root = program.Path().string();
    const std::string record = TakeSampleSnapshot(root, kDefaultSnapshotKey);
    // The record is not the plain list of paths, yet it decodes to the absolute paths in name
    // order.
    EXPECT_NE(record, root + "/Samples/a deck.ppt|" + root + "/Samples/b.pptx");  // scrambled
    EXPECT_EQ(SnapshotPaths(record, kDefaultSnapshotKey),
              (std::vector<std::string>{root + "/Samples/a deck.ppt", root + "/Samples/b.pptx"}));
}

TEST(SampleSnapshot, AnInstalledProgramFindsItsSamplesInItsSharedData) {
    test_support::TempDir prefix;
    prefix.Write("share/tallyquill/Samples/deck.pptx", "x");
    std::filesystem::create_directories(prefix.Path() / "bin");
    const std::string root = prefix.Path().string();
    // From a bin folder with no Samples of its own, the installed layout's
    // share/tallyquill/Samples is used.
    EXPECT_EQ(SampleFolder(root + "/bin"), root + "/share/tallyquill/Samples");
    EXPECT_EQ(SnapshotPaths(TakeSampleSnapshot(root + "/bin", kDefaultSnapshotKey), kDefaultSnapshotKey),
              std::vector<std::string>{root + "/share/tallyquill/Samples/deck.pptx"});
    // Samples beside the program, as in the build tree, come first.
    prefix.Write("bin/Samples/beside.pptx", "x");
    EXPECT_EQ(SampleFolder(root + "/bin"), root + "/bin/Samples");
}

TEST(SampleSnapshot, NothingToRecordWithoutSampleFiles) {
    test_support::TempDir program;
    // Both a missing Samples folder and an empty one give an empty record, and an empty record
    // decodes to no paths.
    EXPECT_EQ(TakeSampleSnapshot(program.Path().string(), kDefaultSnapshotKey), "");
    std::filesystem::create_directories(program.Path() / "Samples");
    EXPECT_EQ(TakeSampleSnapshot(program.Path().string(), kDefaultSnapshotKey), "");
    EXPECT_TRUE(SnapshotPaths("", kDefaultSnapshotKey).empty());
}

}  // namespace
}  // namespace tallyquill
