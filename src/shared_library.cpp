/*
 * Thin wrappers over dlopen and dlsym, plus the wording of a missing library's error.
 */
#include "shared_library.h"

#include <dlfcn.h>

namespace tallyquill {

void* OpenSharedLibrary(const char* soname) {
    // RTLD_NOW resolves every symbol at opening.
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* SymbolAddress(void* library, const char* name) {
    return dlsym(library, name);
}

Error MissingLibrary(ErrorKind kind, const std::string& failure, const char* soname) {
    return Error(kind, failure + ": the library " + soname + " is not installed.");
}

}  // namespace tallyquill
