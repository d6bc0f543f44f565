// Libraries that only some runs call into are opened by their shared-object
// name when first needed instead of being linked: each linked library costs
// every start of the programs, the command-line tool's most of all.
#pragma once

#include <optional>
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

// The library of `soname` as a `Library` of function pointers, which
// `resolve(handle, library)` fills (false when a symbol is missing); loaded
// on the first call and kept. Throws MissingLibrary(kind, failure, soname)
// when the library or one of its symbols is not there.
template <typename Library>
const Library& LoadLibraryOnce(const char* soname, bool (*resolve)(void* handle, Library& library),
                               ErrorKind kind, const char* failure) {
    static const std::optional<Library> loaded = [&]() -> std::optional<Library> {
        void* handle = OpenSharedLibrary(soname);
        Library library{};
        if (handle == nullptr || !resolve(handle, library)) return std::nullopt;
        return library;
    }();
    if (!loaded) throw MissingLibrary(kind, failure, soname);
    return *loaded;
}

}  // namespace tallyquill
