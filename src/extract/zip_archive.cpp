#include "zip_archive.h"

#include <zip.h>

#include <memory>

#include "extract/limits.h"
#include "extract/reader_errors.h"
#include "text/ascii.h"

namespace tallyquill {
namespace {

std::string LibzipMessage(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message;
}

zip* OpenSource(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) {
            ThrowDamaged("the zip archive is incomplete or inconsistent");
        }
        ThrowDamaged("the zip archive cannot be read (" + LibzipMessage(code) + ")");
    }
    zip_error_fini(&error);
    return archive;
}

}  // namespace

std::string NormalisePartName(std::string_view partName) {
    while (!partName.empty() && (partName.front() == '/' || partName.front() == '\\')) {
        partName.remove_prefix(1);
    }
    std::string name(partName);
    for (char& c : name) {
        c = ascii::ToLower(c);
        if (c == '\\') c = '/';
    }
    return name;
}

ZipArchive ZipArchive::OpenFile(const std::filesystem::path& path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    zip_error_fini(&error);
    if (source == nullptr) ThrowCannotRead(CannotRead::Open);
    return ZipArchive(OpenSource(source));
}

ZipArchive ZipArchive::OpenMemory(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) ThrowCannotRead(CannotRead::Buffer);
    return ZipArchive(OpenSource(source));
}

ZipArchive::ZipArchive(zip* archive) : archive_(archive) {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits::kMaxPackageEntries) {
        zip_discard(archive_);
        archive_ = nullptr;
        ThrowDamaged("the zip archive has too many entries");
    }
    indexByName_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr) continue;
        // The first entry of a duplicated name wins, as in most zip readers.
        indexByName_.emplace(NormalisePartName(name), static_cast<std::uint64_t>(i));
    }
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(other.archive_),
      indexByName_(std::move(other.indexByName_)),
      inflatedSoFar_(other.inflatedSoFar_) {
    other.archive_ = nullptr;
}

ZipArchive::~ZipArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
}

std::optional<std::uint64_t> ZipArchive::Find(std::string_view partName) const {
    const auto it = indexByName_.find(NormalisePartName(partName));
    if (it == indexByName_.end()) return std::nullopt;
    return it->second;
}

bool ZipArchive::Contains(std::string_view partName) const {
    return Find(partName).has_value();
}

std::optional<std::string> ZipArchive::Read(std::string_view partName) {
    const auto index = Find(partName);
    if (!index) return std::nullopt;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, *index, 0, &stat) != 0) {
        ThrowDamaged("an entry of the zip archive cannot be read");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        ThrowPasswordProtected();
    }

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, *index, 0), &zip_fclose);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD) {
            ThrowPasswordProtected();
        }
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP) {
            ThrowDamaged("a part is stored with a method that cannot be read");
        }
        ThrowDamaged("a part of the zip archive cannot be opened (" + LibzipMessage(code) + ")");
    }

    // The declared size is a hint only; the cap applies to what is inflated.
    std::string data;
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size <= limits::kMaxPartSize) {
        data.reserve(static_cast<std::size_t>(stat.size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) ThrowDamaged("a part of the zip archive is corrupt");
        if (n == 0) break;
        inflatedSoFar_ += static_cast<std::uint64_t>(n);
        if (data.size() + static_cast<std::uint64_t>(n) > limits::kMaxPartSize ||
            inflatedSoFar_ > limits::kMaxTotalInflatedSize) {
            ThrowTooLarge(TooLarge::Part);
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

}  // namespace tallyquill
