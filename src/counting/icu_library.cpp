/*
 * Loads ICU's common library and fills an IcuLibrary with pointers to the C functions the Unicode
 * and PowerPoint word rules call. The two macros turn each function name into text only after
 * ICU's headers have renamed it, so each lookup uses the versioned symbol. ResolveAll is the
 * resolver handed to LoadLibraryOnce, and LoadIcu hands callers the resulting struct.
 */
#include "counting/icu_library.h"

#include "shared_library.h"

// ICU's headers rename each function to the symbol of its version
// (u_foldCase to u_foldCase_72); the name is taken after that renaming, so
// the symbols looked up are those of the headers built with.
#define TALLYQUILL_ICU_SYMBOL(function) TALLYQUILL_ICU_SYMBOL_TEXT(function)
// Stringizing in a second macro lets the argument expand first, so the renamed symbol, not the
// plain name, becomes the string.
#define TALLYQUILL_ICU_SYMBOL_TEXT(symbol) #symbol
#define TALLYQUILL_RESOLVE_ICU(handle, function, pointer) \
    Resolve(handle, TALLYQUILL_ICU_SYMBOL(function), pointer)

namespace tallyquill {
namespace {

bool ResolveAll(void* handle, IcuLibrary& icu) {
    // The && chain stops at the first symbol that cannot be resolved and returns false, leaving
    // the pointers after it unset.
    return TALLYQUILL_RESOLVE_ICU(handle, u_isUWhiteSpace, icu.isWhiteSpace) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_isalpha, icu.isAlphabetic) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_isdigit, icu.isDigit) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_isalnum, icu.isAlphanumeric) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_hasBinaryProperty, icu.hasBinaryProperty) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_charType, icu.characterType) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_getCombiningClass, icu.combiningClass) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_foldCase, icu.foldCase) &&
           TALLYQUILL_RESOLVE_ICU(handle, uscript_getScript, icu.script) &&
           TALLYQUILL_RESOLVE_ICU(handle, uscript_hasScript, icu.hasScript) &&
           TALLYQUILL_RESOLVE_ICU(handle, unorm2_getNFCInstance, icu.composition) &&
           TALLYQUILL_RESOLVE_ICU(handle, unorm2_normalize, icu.normalize) &&
           TALLYQUILL_RESOLVE_ICU(handle, unorm2_isNormalized, icu.isNormalized) &&
           TALLYQUILL_RESOLVE_ICU(handle, unorm2_spanQuickCheckYes, icu.spanQuickCheckYes) &&
           TALLYQUILL_RESOLVE_ICU(handle, ubrk_open, icu.openBreaks) &&
           TALLYQUILL_RESOLVE_ICU(handle, ubrk_setText, icu.setBreakText) &&
           TALLYQUILL_RESOLVE_ICU(handle, ubrk_first, icu.firstBreak) &&
           TALLYQUILL_RESOLVE_ICU(handle, ubrk_next, icu.nextBreak) &&
           TALLYQUILL_RESOLVE_ICU(handle, ubrk_close, icu.closeBreaks) &&
           TALLYQUILL_RESOLVE_ICU(handle, u_errorName, icu.errorName);
}

}  // namespace

const IcuLibrary& LoadIcu() {
    // The library is looked up by the shared-object name set at build time; failure is reported as
    // ErrorKind::Other with this message.
    return LoadLibraryOnce(TALLYQUILL_ICU_SONAME, ResolveAll, ErrorKind::Other,
                           "Unicode's character data cannot be read");
}

}  // namespace tallyquill
