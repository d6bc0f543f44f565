// ASCII letter tests and case mapping, for any character type. Part names,
// compound-file names, file-name patterns and words all fold only A-Z and
// a-z, whatever the locale: every other character stays as it is.
#pragma once

namespace tallyquill::ascii {

template <typename Char>
constexpr bool IsUpper(Char c) {
    return c >= Char('A') && c <= Char('Z');
}

template <typename Char>
constexpr bool IsLower(Char c) {
    return c >= Char('a') && c <= Char('z');
}

template <typename Char>
constexpr bool IsLetter(Char c) {
    return IsUpper(c) || IsLower(c);
}

template <typename Char>
constexpr Char ToLower(Char c) {
    return IsUpper(c) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr Char ToUpper(Char c) {
    return IsLower(c) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

}  // namespace tallyquill::ascii
