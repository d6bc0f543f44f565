#include "extract/presentation_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "error.h"
#include "extract/limits.h"
#include "extract/ooxml_reader.h"
#include "extract/ppt_reader.h"
#include "extract/zip_archive.h"

namespace tallyquill {
namespace {

bool HasZipSignature(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

[[noreturn]] void ThrowUnknownFormat() {
    throw Error("Not a presentation: the file is neither a PowerPoint file nor an Office Open XML package.");
}

// Checks that `path` names a readable, non-empty regular file and returns
// its size.
std::uintmax_t CheckReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw Error("The file does not exist.");
    if (std::filesystem::is_directory(status)) throw Error("The path is a folder, not a file.");
    if (!std::filesystem::is_regular_file(status))
        throw Error("Not a presentation: the path is not a regular file.");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw Error("The file cannot be read: " + error.message() + ".");
    if (size == 0) throw Error("Not a presentation: the file is empty.");
    return size;
}

std::string ReadPrefix(std::ifstream& in, std::size_t count) {
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::u16string ReadPresentationText(const std::filesystem::path& path) {
    const std::uintmax_t size = CheckReadableFile(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(std::string("The file cannot be opened: ") + std::strerror(errno) + ".");

    const std::string signature = ReadPrefix(in, 8);
    if (HasZipSignature(signature)) {
        in.close();
        ZipArchive package = ZipArchive::OpenFile(path);
        return ReadOoxmlPresentationText(package);
    }
    if (HasCompoundFileSignature(signature)) {
        if (size > limits::kMaxBinaryFileSize) throw Error("The file is too large to read.");
        in.seekg(0);
        const std::string bytes = ReadPrefix(in, static_cast<std::size_t>(size));
        if (bytes.size() != size) throw Error("The file cannot be read completely.");
        return ReadCompoundFilePresentationText(bytes);
    }
    ThrowUnknownFormat();
}

std::u16string ReadPresentationTextFromMemory(std::string_view bytes) {
    if (bytes.empty()) throw Error("Not a presentation: the file is empty.");
    if (HasZipSignature(bytes)) {
        ZipArchive package = ZipArchive::OpenMemory(bytes);
        return ReadOoxmlPresentationText(package);
    }
    if (HasCompoundFileSignature(bytes)) return ReadCompoundFilePresentationText(bytes);
    ThrowUnknownFormat();
}

}  // namespace tallyquill
