// Writing a file so that a failure half-way never destroys what was there.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace tallyquill {

// Calls write(temporary) to fill a new file in the folder of `target`, then
// puts it in the place of `target` in one step. If anything fails, the
// temporary file is removed, `target` keeps its old content, and Error says
// what went wrong ("<target>: The file cannot be saved: ..."). A `target` that is a symbolic link is replaced
// where the link points. An existing file keeps its permissions.
void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& temporary)>& write);

// ReplaceFile with the given bytes as the new content.
void ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tallyquill
