// Reading a presentation held in memory, for tests: its text as UTF-8, or
// the error it gives.
#pragma once

#include <cstddef>
#include <string>

#include "error.h"
#include "extract/presentation_reader.h"
#include "support/child_process.h"
#include "unicode.h"

namespace tallyquill::test_support {

inline std::string TextRead(const std::string& bytes) {
    return Utf16ToUtf8(ReadPresentationTextFromMemory(bytes));
}

// The error's sentence, or "(no error)" when the bytes were read.
inline std::string ErrorRead(const std::string& bytes) {
    try {
        ReadPresentationTextFromMemory(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The kind and sentence of reading `bytes` with every scope and the stored
// statistics ("damaged: The file is ..."), or "read", in a child whose
// address space may grow by only `headroom` bytes (see
// OutputWithLittleMemory: not under the address sanitizer).
inline std::string ReadingWithLittleMemory(const std::string& bytes, std::size_t headroom) {
    return OutputWithLittleMemory(headroom, [&]() -> std::string {
        try {
            ReadPresentationFromMemory(bytes, {ReadScopes::All(), true});
        } catch (const Error& e) {
            return std::string(KindName(e.kind())) + ": " + e.what();
        } catch (...) {
            return "another exception";
        }
        return "read";
    });
}

}  // namespace tallyquill::test_support
