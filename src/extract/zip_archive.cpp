#include "zip_archive.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "extract/byte_view.h"
#include "extract/limits.h"
#include "extract/reader_errors.h"
#include "extract/zip_layout.h"
#include "text/ascii.h"

namespace tallyquill {
namespace {

zip* OpenSource(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        ThrowZipFailure(ZipStep::OpenArchive, code);
    }
    zip_error_fini(&error);
    return archive;
}

// Reads `length` bytes at `offset` of the archive; fewer at its end.
using ReadAt = std::function<std::string(std::uint64_t offset, std::uint64_t length)>;

// The entries that the zip64 record named by the locator in `locator`
// declares, or 0 when there is no such record.
std::uint64_t Zip64DeclaredEntries(ByteView locator, std::uint64_t archiveSize, const ReadAt& read) {
    namespace record = zip_layout::zip64_end_of_central_directory;
    const std::uint64_t offset = locator.U64(zip_layout::zip64_locator::kRecordOffset);
    if (offset > archiveSize || archiveSize - offset < record::kSize) return 0;
    const std::string bytes = read(offset, record::kSize);
    if (!bytes.starts_with(record::kSignature) || bytes.size() < record::kSize) return 0;
    return ByteView(bytes).U64(record::kTotalEntries);
}

// The most entries that any end-of-central-directory record near the end of
// the archive declares (libzip weighs every one it finds there), so that an
// archive too large to read is refused before its directory is read.
std::uint64_t DeclaredEntries(std::uint64_t archiveSize, const ReadAt& read) {
    namespace eocd = zip_layout::end_of_central_directory;
    namespace locator = zip_layout::zip64_locator;
    const std::uint64_t tailSize =
        std::min<std::uint64_t>(archiveSize, locator::kSize + eocd::kSize + eocd::kMaxCommentLength);
    const std::string tailBytes = read(archiveSize - tailSize, tailSize);
    const std::string_view tail = tailBytes;
    const ByteView tailView(tail);
    std::uint64_t declared = 0;
    for (std::size_t at = tail.find(eocd::kSignature); at != std::string_view::npos;
         at = tail.find(eocd::kSignature, at + 1)) {
        if (!tailView.Contains(at, eocd::kSize)) break;
        declared = std::max<std::uint64_t>(declared, tailView.U16(at + eocd::kTotalEntries));
        if (at >= locator::kSize && tail.substr(at - locator::kSize).starts_with(locator::kSignature)) {
            declared = std::max(
                declared,
                Zip64DeclaredEntries(tailView.Sub(at - locator::kSize, locator::kSize), archiveSize, read));
        }
    }
    return declared;
}

void CheckDeclaredEntries(std::uint64_t archiveSize, const ReadAt& read) {
    if (DeclaredEntries(archiveSize, read) > limits::kMaxPackageEntries) ThrowTooLarge(TooLarge::ZipEntries);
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

void NameLocalTimeZoneOnce() {
    setenv("TZ", ":/etc/localtime", 0);
}

ZipArchive ZipArchive::OpenFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) ThrowCannotRead(CannotRead::Open);
    return OpenStream(file);
}

ZipArchive ZipArchive::OpenStream(std::FILE* file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(file, &std::fclose);
    struct stat status;
    if (fstat(fileno(file), &status) != 0) ThrowCannotRead(CannotRead::Open);
    CheckDeclaredEntries(
        static_cast<std::uint64_t>(status.st_size), [&](std::uint64_t offset, std::uint64_t length) {
            std::string bytes(length, '\0');
            const ssize_t n = pread(fileno(file), bytes.data(), length, static_cast<off_t>(offset));
            bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            return bytes;
        });
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_error_fini(&error);
    if (source == nullptr) ThrowCannotRead(CannotRead::Open);
    owned.release();  // the source closes it
    return ZipArchive(OpenSource(source));
}

ZipArchive ZipArchive::OpenMemory(std::string_view bytes) {
    CheckDeclaredEntries(bytes.size(), [&](std::uint64_t offset, std::uint64_t length) {
        return std::string(bytes.substr(offset, length));
    });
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
        ThrowZipFailure(ZipStep::OpenPart, zip_error_code_zip(zip_get_error(archive_)));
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
