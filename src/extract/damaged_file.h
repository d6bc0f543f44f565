// The error for a file whose structure is broken, shared by the readers.
#pragma once

#include <string>
#include <string_view>

#include "error.h"

namespace tallyquill {

// Throws "The file is damaged: <detail>." `detail` is a plain-words clause
// without the final full stop.
[[noreturn]] inline void ThrowDamaged(std::string_view detail) {
    throw Error("The file is damaged: " + std::string(detail) + ".");
}

}  // namespace tallyquill
