// Libraries that only some runs call into are opened by their shared-object
// name when first needed instead of being linked: each linked library costs
// every start of the programs, the command-line tool's most of all.
#pragma once

#include <string>

#include "error.h"

namespace tallyquill {

// The library of the shared-object name `soname`, open for the rest of the
// process like a linked one; null when it is not installed. Opening a
// library the process has loaded already (the window's Qt links some of
// them) hands out the one loaded.
void* OpenSharedLibrary(const char* soname);

// The address of the symbol `name` of `library`; null when it has none.
void* SymbolAddress(void* library, const char* name);

// Points `function` at the symbol `name` of `library`; false when it has
// none.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SymbolAddress(library, name));
    return function != nullptr;
}

// The error of a library that is not installed: "`failure`: the library
// `soname` is not installed."
Error MissingLibrary(ErrorKind kind, const std::string& failure, const char* soname);

}  // namespace tallyquill
