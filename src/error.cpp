/*
 * Gives each error kind its stable name for scripts and builds the "PATH: sentence" form that
 * every message about a file uses.
 */
#include "error.h"

namespace tallyquill {

std::string_view KindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound:
            return "not_found";
        case ErrorKind::NotAPresentation:
            return "not_a_presentation";
        case ErrorKind::Damaged:
            return "damaged";
        case ErrorKind::PasswordProtected:
            return "password_protected";
        case ErrorKind::TooLarge:
            return "too_large";
        case ErrorKind::CannotRead:
            return "cannot_read";
        case ErrorKind::CannotSave:
            return "cannot_save";
        case ErrorKind::Other:
            // Other falls through to the shared return, as does a value outside the enumerators,
            // so both are named "other".
            break;
    }
    return "other";
}

std::string AboutFile(std::string_view path, std::string_view sentence) {
    std::string message(path);
    message += ": ";
    message += sentence;
    return message;
}

}  // namespace tallyquill
