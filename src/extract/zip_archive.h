// A read-only view of a zip package (libzip) whose reads are bounded: every
// entry is inflated with a size cap, and the total inflated by one archive is
// capped as well, so a zip bomb costs an error instead of memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct zip;

namespace tallyquill {

// libzip turns every entry's date into local time; without TZ set, the C
// library examines /etc/localtime again for each entry (dozens of system
// calls per package). Naming the same zone once keeps local time as it is.
// Changes the environment: call it at start-up, before any thread starts.
void NameLocalTimeZoneOnce();

class ZipArchive {
public:
    static ZipArchive OpenFile(const std::filesystem::path& path);
    // Reads through an open file, which the archive owns from then on (it is
    // closed even when this throws).
    static ZipArchive OpenStream(std::FILE* file);
    // `bytes` must outlive the archive.
    static ZipArchive OpenMemory(std::string_view bytes);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ~ZipArchive();

    // Part names compare case-insensitively (as package part names do) and
    // without a leading "/".
    bool Contains(std::string_view partName) const;
    // The inflated bytes of a part; nullopt when the package has no such part.
    // Throws when the part is damaged, encrypted or larger than the caps.
    std::optional<std::string> Read(std::string_view partName);

private:
    explicit ZipArchive(zip* archive);
    std::optional<std::uint64_t> Find(std::string_view partName) const;

    zip* archive_;
    std::unordered_map<std::string, std::uint64_t> indexByName_;
    std::uint64_t inflatedSoFar_ = 0;
};

// Normalises a part name for lookup: no leading "/", ASCII lower case.
std::string NormalisePartName(std::string_view partName);

}  // namespace tallyquill
