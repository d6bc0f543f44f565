/*
 * Builds zip archives in memory for tests. For each entry, BuildZip appends a local header, the
 * name, an optional zip64 extra, the local extra, the stored or raw-deflated data and, when flag
 * bit 3 is set, a data descriptor. It collects the matching central directory headers in a
 * separate string, which goes after all the entry data. EndRecords then closes the archive with an
 * end-of-central-directory record, preceded by a zip64 end record and locator when forced or
 * needed. Field offsets come from zip_layout.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

#include "extract/zip_layout.h"
#include "support/little_endian.h"

namespace tallyquill::test_support {
namespace {

using namespace zip_layout;

std::string RawDeflate(const std::string& content) {
    z_stream stream{};
    // Window bits of -15 make zlib write raw deflate with no zlib header or checksum, which is the
    // form zip stores.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, content.size()), '\0');
    // zlib's next_in is non-const, but deflate only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t Crc32Of(const std::string& content) {
    // Starting from 0 gives the plain CRC-32 of the uncompressed content.
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

// The end-of-central-directory record, after the zip64 record and its
// locator when the counts or offsets need 64 bits.
std::string EndRecords(std::uint64_t entries, std::uint64_t directorySize, std::uint64_t directoryOffset,
                       const ZipEnd& options) {
    // A declared entry count forces zip64 because the false count is written only in the zip64
    // record. With zip64 on, the classic record below gets only sentinels.
    const bool zip64 = options.zip64 || options.declaredEntries || entries >= kZip64Count ||
                       directorySize >= kZip64Value || directoryOffset >= kZip64Value;
    entries = options.declaredEntries.value_or(entries);
    std::string records;
    if (zip64) {
        namespace record = zip64_end_of_central_directory;
        std::string end(record::kSize, '\0');
        end.replace(0, 4, record::kSignature);
        // The record-size field counts the bytes after its own first 12 (the signature and this
        // field).
        Put64(end, record::kRecordSize, record::kSize - 12);
        Put16(end, record::kVersionMadeBy, 45);
        Put16(end, record::kVersionNeeded, 45);
        Put64(end, record::kEntriesOnThisDisk, entries);
        Put64(end, record::kTotalEntries, entries);
        Put64(end, record::kCentralDirectorySize, directorySize);
        Put64(end, record::kCentralDirectoryOffset, directoryOffset);
        std::string locator(zip64_locator::kSize, '\0');
        locator.replace(0, 4, zip64_locator::kSignature);
        // The zip64 end record is written straight after the directory, so its offset is the
        // directory's offset plus its size.
        Put64(locator, zip64_locator::kRecordOffset, directoryOffset + directorySize);
        Put32(locator, zip64_locator::kTotalDisks, 1);
        records += end + locator;
    }
    // Under zip64, every classic field holds the sentinel so readers take the value from the zip64
    // record; otherwise the value is truncated to the field's width.
    const auto small16 = [&](std::uint64_t value) {
        return zip64 ? kZip64Count : static_cast<std::uint16_t>(value);
    };
    const auto small32 = [&](std::uint64_t value) {
        return zip64 ? kZip64Value : static_cast<std::uint32_t>(value);
    };
    namespace eocd = end_of_central_directory;
    std::string end(eocd::kSize, '\0');
    end.replace(0, 4, eocd::kSignature);
    Put16(end, eocd::kEntriesOnThisDisk, small16(entries));
    Put16(end, eocd::kTotalEntries, small16(entries));
    Put32(end, eocd::kCentralDirectorySize, small32(directorySize));
    Put32(end, eocd::kCentralDirectoryOffset, small32(directoryOffset));
    return records + end;
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntry>& entries, const ZipEnd& end) {
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        // Any method other than deflated stores the content verbatim. The CRC and default size
        // below still come from the uncompressed content.
        const std::string data = entry.method == kMethodDeflated ? RawDeflate(entry.content) : entry.content;
        const std::uint32_t crc = entry.crc32.value_or(Crc32Of(entry.content));
        const std::uint64_t size = entry.uncompressedSize.value_or(entry.content.size());
        const std::uint64_t offset = archive.size();
        const bool descriptor = (entry.flags & flags::kDataDescriptor) != 0;
        // 24 is the data length of the three 8-byte values: uncompressed size, compressed size and
        // local header offset. Both headers carry this same extra.
        const std::string zip64Extra = entry.zip64 ? Le16(extra_field::kZip64Tag) + Le16(24) + Le64(size) +
                                                         Le64(data.size()) + Le64(offset)
                                                   : std::string();
        const auto small = [&](std::uint64_t value) {
            return entry.zip64 ? kZip64Value : static_cast<std::uint32_t>(value);
        };

        std::string local(local_file_header::kSize, '\0');
        local.replace(0, 4, local_file_header::kSignature);
        Put16(local, local_file_header::kVersionNeeded, entry.zip64 ? 45 : 20);
        Put16(local, local_file_header::kFlags, entry.flags);
        Put16(local, local_file_header::kMethod, entry.method);
        // With a descriptor, the local header leaves the CRC and sizes at zero. The real values
        // follow the data and also appear in the central header.
        Put32(local, local_file_header::kCrc32, descriptor ? 0 : crc);
        Put32(local, local_file_header::kCompressedSize, descriptor ? 0 : small(data.size()));
        Put32(local, local_file_header::kUncompressedSize, descriptor ? 0 : small(size));
        Put16(local, local_file_header::kNameLength, static_cast<std::uint16_t>(entry.name.size()));
        Put16(local, local_file_header::kExtraLength,
              static_cast<std::uint16_t>(zip64Extra.size() + entry.localExtra.size()));
        archive += local + entry.name + zip64Extra + entry.localExtra + data;
        if (descriptor) {
            archive += "PK\x07\x08" + Le32(crc) + Le32(static_cast<std::uint32_t>(data.size())) +
                       Le32(static_cast<std::uint32_t>(size));
        }

        std::string header(central_directory_header::kSize, '\0');
        header.replace(0, 4, central_directory_header::kSignature);
        Put16(header, central_directory_header::kVersionMadeBy, 45);
        Put16(header, central_directory_header::kVersionNeeded, entry.zip64 ? 45 : 20);
        Put16(header, central_directory_header::kFlags, entry.flags);
        Put16(header, central_directory_header::kMethod, entry.method);
        Put32(header, central_directory_header::kCrc32, crc);
        Put32(header, central_directory_header::kCompressedSize, small(data.size()));
        Put32(header, central_directory_header::kUncompressedSize, small(size));
        Put16(header, central_directory_header::kNameLength, static_cast<std::uint16_t>(entry.name.size()));
        // The central header's extra length leaves out localExtra, so that field appears only in
        // the local header.
        Put16(header, central_directory_header::kExtraLength, static_cast<std::uint16_t>(zip64Extra.size()));
        Put32(header, central_directory_header::kLocalHeaderOffset, small(offset));
        directory += header + entry.name + zip64Extra;
    }

    // The directory directly follows the entry data, so archive.size() is its offset.
    return archive + directory + EndRecords(entries.size(), directory.size(), archive.size(), end);
}

}  // namespace tallyquill::test_support
