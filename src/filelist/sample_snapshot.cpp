/*
 * Records which files are in the sample folder as one "|"-joined list of paths, scrambled by a
 * byte shift with a repeated key, and reads such a record back. SampleFolder prefers a Samples
 * folder beside the program. It falls back to the installed data folder only when that folder
 * exists and the first does not.
 */
#include "filelist/sample_snapshot.h"

#include <filesystem>
#include <system_error>

#include "filelist/folder_listing.h"
#include "text/split.h"

namespace tallyquill {
namespace {

constexpr char kPathSeparator = '|';
// Where an installed program's shared data lies, seen from the program's
// folder (bin/ -> share/tallyquill/).
constexpr char kInstalledDataFolder[] = TALLYQUILL_INSTALLED_DATA_FOLDER;
constexpr int kCodeRange = 255;

// Walks `text` with the key repeated beside it.
template <typename Shift>
std::string ShiftBytes(std::string_view text, std::string_view key, Shift shift) {
    std::string out(text);
    if (key.empty()) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int code = static_cast<unsigned char>(out[i]);
        const int keyCode = static_cast<unsigned char>(key[i % key.size()]);
        out[i] = static_cast<char>(shift(code, keyCode));
    }
    return out;
}

}  // namespace

std::string ScrambleText(std::string_view text, std::string_view key) {
    return ShiftBytes(text, key, [](int code, int keyCode) {
        const int sum = code + keyCode;
        // The sum wraps by subtracting 255 rather than taking it mod 256: 200 + 100 = 300 becomes
        // 45.
        return sum > kCodeRange ? sum - kCodeRange : sum;
    });
}

std::string UnscrambleText(std::string_view text, std::string_view key) {
    return ShiftBytes(text, key, [](int code, int keyCode) {
        const int difference = code - keyCode;
        // This undoes the wrap: 45 - 100 = -55 becomes 200.
        return difference < 1 ? difference + kCodeRange : difference;
    });
}

std::string SampleFolder(std::string_view programFolder) {
    const std::string beside = std::string(programFolder) + "/Samples";
    const std::string installed =
        (std::filesystem::path(programFolder) / kInstalledDataFolder / "Samples").lexically_normal().string();
    std::error_code error;
    // is_directory only sets `error` on failure, so a folder that cannot be checked counts as
    // absent.
    if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(installed, error)) {
        return installed;
    }
    return beside;
}

std::string TakeSampleSnapshot(std::string_view programFolder, std::string_view key) {
    const std::string folder = SampleFolder(programFolder);
    std::string record;
    // "*.*" matches every name, dotless ones included.
    for (const std::string& name : GetFilesInFolder(folder, "*.*")) {
        if (!record.empty()) record.push_back(kPathSeparator);
        record += folder + "/" + name;
    }
    return ScrambleText(record, key);
}

std::vector<std::string> SnapshotPaths(std::string_view record, std::string_view key) {
    // An empty record stands for an empty list rather than for one empty path.
    if (record.empty()) return {};
    const std::string plain = UnscrambleText(record, key);
    const std::vector<std::string_view> pieces = SplitAt(plain, kPathSeparator);
    return std::vector<std::string>(pieces.begin(), pieces.end());
}

}  // namespace tallyquill
