// Reading a presentation held in memory, for tests: its text as UTF-8, or
// the error it gives.
#pragma once

#include <string>

#include "error.h"
#include "extract/presentation_reader.h"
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

}  // namespace tallyquill::test_support
