// The one exception type of the core. Its what() is a sentence a user can
// read; the window shows it in the error report, the command line prints it.
#pragma once

#include <stdexcept>
#include <string>

namespace tallyquill {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyquill
