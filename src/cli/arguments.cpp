/*
 * Turns the words after the program's name into a CliArguments or a UsageError. ParseArguments
 * makes one left-to-right pass: anything not starting with "--" becomes a path, the scope options
 * go through ParseScopeOption, and options that take a value consume the next word. Checks that
 * involve several options run after the pass, so the order of options on the line does not change
 * their outcome. The first error found ends parsing.
 */
#include "cli/arguments.h"

namespace tallyquill {
namespace {

// "1" to "9999".
bool IsThreadCount(std::string_view value) {
    // Digits only, one to four of them, and not all zeros: "0042" passes and gives 42, while "0",
    // "000" and "10000" fail.
    return !value.empty() && value.size() <= 4 &&
           value.find_first_not_of("0123456789") == std::string_view::npos &&
           value.find_first_not_of('0') != std::string_view::npos;
}

unsigned ToUnsigned(std::string_view digits) {
    unsigned value = 0;
    // Only called on values IsThreadCount accepted, so at most 9999 and no overflow.
    for (const char digit : digits) value = value * 10 + static_cast<unsigned>(digit - '0');
    return value;
}

// The options that choose what is read; false when `argument` is none of them.
bool ParseScopeOption(std::string_view argument, ReadScopes& scopes) {
    if (argument == "--notes") {
        scopes.notes = true;
    } else if (argument == "--skip-hidden") {
        scopes.skipHidden = true;
    } else if (argument == "--nested") {
        scopes.nested = true;
    } else if (argument == "--comments") {
        scopes.comments = true;
    } else if (argument == "--all") {
        // Replaces every scope at once, so flags set by earlier scope options are overwritten, and
        // later ones set theirs again on top.
        scopes = ReadScopes::All();
    } else {
        return false;
    }
    return true;
}

CliArguments CommandAlone(CliCommand command) {
    CliArguments arguments;
    arguments.command = command;
    return arguments;
}

}  // namespace

std::variant<CliArguments, UsageError> ParseArguments(const std::vector<std::string_view>& arguments) {
    CliArguments parsed;
    bool optionsEnded = false;
    bool likePowerPoint = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // A single-dash word or an empty word counts as a path too; after "--" even "--help" does.
        if (optionsEnded || !argument.starts_with("--")) {
            parsed.paths.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--separate") {
            parsed.options.mode = CountMode::SeparateCounts;
        } else if (argument == "--keep-case") {
            parsed.options.ignoreCase = false;
        } else if (argument == "--unicode") {
            parsed.options.unicodeWords = true;
        } else if (argument == "--numbers") {
            parsed.options.countNumbers = true;
        } else if (argument == "--json") {
            parsed.json = true;
        } else if (ParseScopeOption(argument, parsed.options.scopes)) {
            // read above
        } else if (argument == "--like-powerpoint") {
            likePowerPoint = true;
        } else if (argument == "--stats") {
            parsed.options.statistics = true;
        } else if (argument == "--threads") {
            if (!hasValue) return UsageError{"--threads needs a number"};
            // A repeated option with a value overwrites the earlier one, so the last value given
            // is kept.
            const std::string_view value = arguments[++i];
            if (!IsThreadCount(value)) return UsageError{"--threads needs a number from 1 to 9999"};
            parsed.options.threads = ToUnsigned(value);
        } else if (argument == "--ext") {
            if (!hasValue || arguments[i + 1].empty()) return UsageError{"--ext needs an EXT"};
            parsed.extension = arguments[++i];
        } else if (argument == "--tsv" || argument == "--xlsx") {
            if (!hasValue || arguments[i + 1].empty())
                return UsageError{std::string(argument) + " needs a FILE"};
            (argument == "--tsv" ? parsed.tsvFile : parsed.xlsxFile) = arguments[++i];
        } else if (argument == "--dump-text") {
            if (!hasValue) return UsageError{"--dump-text needs a FILE"};
            parsed.dumpText = arguments[++i];
        } else if (argument == "--help") {
            // Returns at once and drops everything parsed so far; an error in an earlier argument
            // has already returned, so it still wins.
            return CommandAlone(CliCommand::ShowHelp);
        } else if (argument == "--version") {
            return CommandAlone(CliCommand::ShowVersion);
        } else {
            return UsageError{"unknown option " + std::string(argument)};
        }
    }

    // Checked after the loop, so "--numbers --unicode" is accepted just as "--unicode --numbers"
    // is.
    if (parsed.options.countNumbers && !parsed.options.unicodeWords) {
        return UsageError{"--numbers needs --unicode"};
    }
    if (likePowerPoint) {
        // The preset chooses what the scopes and word options would.
        if (parsed.options.scopes != ReadScopes{} || parsed.options.unicodeWords) {
            return UsageError{"--like-powerpoint chooses the scopes and words itself; give it alone"};
        }
        parsed.options = LikePowerPoint(parsed.options);
    }
    if (!parsed.dumpText.empty()) {
        // The FILE itself was taken as the option's value, so any path on the line is one too
        // many.
        if (!parsed.paths.empty()) return UsageError{"--dump-text takes exactly one FILE"};
        parsed.command = CliCommand::DumpText;
        return parsed;
    }
    if (parsed.paths.empty()) return UsageError{"no PATH given"};
    return parsed;
}

}  // namespace tallyquill
