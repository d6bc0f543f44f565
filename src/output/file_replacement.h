// Writing a file so that a failure half-way never destroys what was there.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tallyquill {

// Receives the bytes of a file piece by piece, in order.
using ByteSink = std::function<void(std::string_view bytes)>;

// Calls write(temporary) to fill a new file in the folder of `target`, then
// puts it in the place of `target` in one step. `temporary` is a path that
// opens the new file; where the file system allows it the file has no name
// until it is complete, so a save that is killed leaves nothing behind, and
// otherwise leftovers of an earlier killed save of the same target are
// removed. If anything fails, `target` keeps its old content, and Error says
// what went wrong ("<target>: The file cannot be saved: ..."). A `target`
// that is a symbolic link is written where the link points, also when that
// file does not exist yet; links that lead round in a loop are refused. An
// existing file keeps its permissions.
void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& temporary)>& write);

// ReplaceFile with the bytes that `produce` passes to its sink as the new
// content, written as they come.
void ReplaceFileWith(const std::filesystem::path& target,
                     const std::function<void(const ByteSink& write)>& produce);

// ReplaceFile with the given bytes as the new content.
void ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes);

// Why a save failed with the system's error number `error`: "The file cannot
// be saved: <the system's reason>."
std::string CannotSaveSentence(int error);

}  // namespace tallyquill
