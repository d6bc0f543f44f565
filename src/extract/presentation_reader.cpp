#include "extract/presentation_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "extract/limits.h"
#include "extract/ooxml_reader.h"
#include "extract/ppt_reader.h"
#include "extract/reader_errors.h"
#include "extract/zip_archive.h"

namespace tallyquill {
namespace {

bool HasZipSignature(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

// Checks that `path` names a readable, non-empty regular file and returns
// its size.
std::uintmax_t CheckReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) ThrowNotFound();
    if (std::filesystem::is_directory(status)) ThrowNotAPresentation(NotAPresentation::Folder);
    if (!std::filesystem::is_regular_file(status)) ThrowNotAPresentation(NotAPresentation::NotARegularFile);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) ThrowCannotRead(CannotRead::Read, error.message());
    if (size == 0) ThrowNotAPresentation(NotAPresentation::EmptyFile);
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
    if (!in) ThrowCannotRead(CannotRead::Open, std::strerror(errno));

    const std::string signature = ReadPrefix(in, 8);
    if (HasZipSignature(signature)) {
        in.close();
        ZipArchive package = ZipArchive::OpenFile(path);
        return ReadOoxmlPresentationText(package);
    }
    if (HasCompoundFileSignature(signature)) {
        if (size > limits::kMaxBinaryFileSize) ThrowTooLarge(TooLarge::File);
        in.seekg(0);
        const std::string bytes = ReadPrefix(in, static_cast<std::size_t>(size));
        if (bytes.size() != size) ThrowCannotRead(CannotRead::ReadCompletely);
        return ReadCompoundFilePresentationText(bytes);
    }
    ThrowNotAPresentation(NotAPresentation::UnknownFormat);
}

std::u16string ReadPresentationTextFromMemory(std::string_view bytes) {
    if (bytes.empty()) ThrowNotAPresentation(NotAPresentation::EmptyFile);
    if (HasZipSignature(bytes)) {
        ZipArchive package = ZipArchive::OpenMemory(bytes);
        return ReadOoxmlPresentationText(package);
    }
    if (HasCompoundFileSignature(bytes)) return ReadCompoundFilePresentationText(bytes);
    ThrowNotAPresentation(NotAPresentation::UnknownFormat);
}

}  // namespace tallyquill
