// The command line of tallyquill-count, parsed.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "counting/counting_run.h"

namespace tallyquill {

enum class CliCommand {
    Count,     // count `paths`
    DumpText,  // print the text of `dumpText`
    ShowHelp,
    ShowVersion,
};

struct CliArguments {
    CliCommand command = CliCommand::Count;
    CountOptions options;
    bool json = false;
    std::string dumpText;
    std::string tsvFile;
    std::string xlsxFile;
    std::string extension = "ppt*";
    std::vector<std::string> paths;

    bool operator==(const CliArguments&) const = default;
};

// What is wrong with a command line, in a few words ("no PATH given").
struct UsageError {
    std::string message;
    bool operator==(const UsageError&) const = default;
};

// The arguments after the program's name. "--help" and "--version" win over
// whatever follows them; "--" ends the options.
std::variant<CliArguments, UsageError> ParseArguments(const std::vector<std::string_view>& arguments);

}  // namespace tallyquill
