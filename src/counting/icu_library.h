// ICU's common library, loaded by its shared-object name when words are
// first read by Unicode's or PowerPoint's rules instead of at every start of
// the programs: the default word rule needs none of it, and the library
// with its data and the C++ runtime it brings costs a start of the
// command-line tool more than counting a small file does.
//
// Only ICU's C functions are called, through the pointers below: they hold
// no C++ types across the boundary, so the programs need not share ICU's C++
// runtime.
#pragma once

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utypes.h>

#include <cstdint>

namespace tallyquill {

struct IcuLibrary {
    // Character properties, called for each character read.
    decltype(&::u_isUWhiteSpace) isWhiteSpace;
    decltype(&::u_isalpha) isAlphabetic;
    decltype(&::u_isdigit) isDigit;
    decltype(&::u_isalnum) isAlphanumeric;
    decltype(&::u_hasBinaryProperty) hasBinaryProperty;
    decltype(&::u_charType) characterType;
    decltype(&::u_getCombiningClass) combiningClass;
    decltype(&::u_foldCase) foldCase;
    decltype(&::uscript_getScript) script;
    decltype(&::uscript_hasScript) hasScript;
    // The composed form (NFC).
    decltype(&::unorm2_getNFCInstance) composition;
    decltype(&::unorm2_normalize) normalize;
    decltype(&::unorm2_isNormalized) isNormalized;
    decltype(&::unorm2_spanQuickCheckYes) spanQuickCheckYes;
    // Word boundaries.
    decltype(&::ubrk_open) openBreaks;
    decltype(&::ubrk_setText) setBreakText;
    decltype(&::ubrk_first) firstBreak;
    decltype(&::ubrk_next) nextBreak;
    decltype(&::ubrk_close) closeBreaks;
    decltype(&::u_errorName) errorName;

    // Unicode's White_Space, of one UTF-16 unit: every such character is in
    // the BMP, and the ASCII ones are told without a call.
    bool IsWhiteSpaceUnit(char16_t unit) const {
        if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
        return isWhiteSpace(unit);
    }

    // The general category of `c` as a bit of the U_GC_*_MASK masks.
    std::uint32_t CategoryMask(UChar32 c) const { return U_MASK(characterType(c)); }
};

// The library, loaded on the first call. Throws Error naming the library
// when it is not installed.
const IcuLibrary& LoadIcu();

}  // namespace tallyquill
