// The record of the sample presentations installed beside the program. It is
// taken once, so files the user adds to the sample folder later are not
// loaded as samples.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

// The key the record is scrambled with unless the settings name another.
inline constexpr std::string_view kDefaultSnapshotKey = "lanterns";

// Shifts each byte (1-255) of `text` up by the byte of the key at the same
// position, the key repeated; a sum beyond 255 wraps to sum - 255. The result
// has as many bytes as the text. An empty key leaves the text as it is.
std::string ScrambleText(std::string_view text, std::string_view key);
// The inverse of ScrambleText for every byte from 1 to 255.
std::string UnscrambleText(std::string_view text, std::string_view key);

// The sample folder of a program folder: "<programFolder>/Samples", or, for
// an installed program without one, "Samples" in its shared data folder
// ("<prefix>/share/tallyquill/Samples" for "<prefix>/bin").
std::string SampleFolder(std::string_view programFolder);

// The scrambled record of the files now in the sample folder: their paths
// joined by "|". Empty when the folder has no files (or does not exist).
std::string TakeSampleSnapshot(std::string_view programFolder, std::string_view key);

// The paths of a scrambled record, in order; none for an empty record.
std::vector<std::string> SnapshotPaths(std::string_view record, std::string_view key);

}  // namespace tallyquill
