// The compound-file layer alone: any bytes opened as a compound file, every
// storage entered and every stream read, give their contents or a
// tallyquill::Error.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "error.h"
#include "extract/compound_file.h"

namespace {

// Deep enough for any real file; the fuzzer would otherwise spend its time
// on ever deeper trees of the same few entries.
constexpr int kMaxDepth = 8;

void ReadEverything(const tallyquill::CompoundFile& file, const tallyquill::CompoundFile::Storage& storage,
                    int depth) {
    for (const auto& entry : storage) {
        if (entry.isStream) {
            file.ReadStream(storage, entry.name);
        } else if (depth < kMaxDepth) {
            if (const auto inner = file.OpenStorage(storage, entry.name))
                ReadEverything(file, *inner, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto file =
            tallyquill::CompoundFile::Open(std::string_view(reinterpret_cast<const char*>(data), size));
        ReadEverything(file, file.Root(), 0);
    } catch (const tallyquill::Error&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
