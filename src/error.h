// The one exception type of the core. Its what() is a sentence a user can
// read; the window shows it in the error report, the command line prints it.
// Its kind lets a caller act on the failure without reading the sentence.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyquill {

enum class ErrorKind {
    NotFound,           // the file does not exist
    NotAPresentation,   // a folder, an empty file, another format
    Damaged,            // the file's structure is broken
    PasswordProtected,  // the file is encrypted
    TooLarge,           // a size or count beyond the readers' limits
    CannotRead,         // the system could not read it, or memory ran out
    CannotSave,         // a file could not be written
    Other,              // anything else the program refuses
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& sentence) : std::runtime_error(sentence), kind_(kind) {}
    explicit Error(const std::string& sentence) : Error(ErrorKind::Other, sentence) {}

    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

// A stable name of each kind for scripts: "not_found", "damaged" ...
std::string_view KindName(ErrorKind kind);

// How every message about one file names it: "PATH: sentence".
std::string AboutFile(std::string_view path, std::string_view sentence);

}  // namespace tallyquill
