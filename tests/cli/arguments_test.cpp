// The command line of tallyquill-count: argument lists and what they mean.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallyquill {
namespace {

using Parsed = std::variant<CliArguments, UsageError>;

// Default arguments changed by `change`.
Parsed Args(const std::function<void(CliArguments&)>& change) {
    // Starts from default-constructed arguments, so each case spells out only what its argument
    // list changes; returning it picks the CliArguments alternative of Parsed.
    CliArguments arguments;
    change(arguments);
    return arguments;
}

// One readable line for either alternative, used only in the failure message; keep-case, unicode
// and numbers appear only when set that way, while mode, threads, extension and file names always
// appear.
std::string Describe(const Parsed& parsed) {
    if (const auto* error = std::get_if<UsageError>(&parsed)) return "usage error: " + error->message;
    const CliArguments& a = std::get<CliArguments>(parsed);
    // The command prints as its enum's integer value.
    std::string text = "command " + std::to_string(int(a.command)) +
                       (a.options.mode == CountMode::SeparateCounts ? " separate" : " one") +
                       (a.options.ignoreCase ? "" : " keep-case") +
                       (a.options.unicodeWords ? " unicode" : "") +
                       (a.options.countNumbers ? " numbers" : "") + " threads " +
                       std::to_string(a.options.threads) + (a.json ? " json" : "") + " ext " + a.extension +
                       " tsv '" + a.tsvFile + "' xlsx '" + a.xlsxFile + "' dump '" + a.dumpText + "' paths";
    for (const auto& path : a.paths) text += " '" + path + "'";
    return text;
}

// One argument list and the exact outcome expected from it: arguments that parse, or the usage
// error with its message.
struct ParseCase {
    std::vector<std::string_view> arguments;
    Parsed expected;
};

TEST(ParseArguments, ArgumentListsAndTheirMeaning) {
    // Cases that parse come first, then errors. Order matters: "--help" before "--bogus" shows the
    // help, while "--bogus" before "--help" is already an error.
    const ParseCase cases[] = {
        {{"a.pptx"}, Args([](auto& a) { a.paths = {"a.pptx"}; })},
        {{"--separate", "--keep-case", "--json", "a", "b"}, Args([](auto& a) {
             a.options.mode = CountMode::SeparateCounts;
             a.options.ignoreCase = false;
             a.json = true;
             a.paths = {"a", "b"};
         })},
        {{"--threads", "12", "--ext", "pps", "--tsv", "r.txt", "--xlsx", "r.xlsx", "dir"}, Args([](auto& a) {
             // Each of --threads, --ext, --tsv and --xlsx takes the next argument as its value;
             // the error cases below refuse a missing or empty value, and threads outside 1 to
             // 9999 (0, 10000, -1).
             a.options.threads = 12;
             a.extension = "pps";
             a.tsvFile = "r.txt";
             a.xlsxFile = "r.xlsx";
             a.paths = {"dir"};
         })},
        {{"--unicode", "a"}, Args([](auto& a) {
             a.options.unicodeWords = true;
             a.paths = {"a"};
         })},
        {{"--numbers", "--keep-case", "--unicode", "a"}, Args([](auto& a) {
             // --numbers is accepted only beside --unicode; alone it is a usage error below.
             a.options.unicodeWords = true;
             a.options.countNumbers = true;
             a.options.ignoreCase = false;
             a.paths = {"a"};
         })},
        {{"--", "--json", "-x"}, Args([](auto& a) {
             // After "--" every argument is a path, even one spelled like an option; a lone "-x"
             // is a path too.
             a.paths = {"--json", "-x"};
         })},
        {{"-x"}, Args([](auto& a) { a.paths = {"-x"}; })},
        {{"--notes", "--comments", "a"}, Args([](auto& a) {
             a.options.scopes.notes = true;
             a.options.scopes.comments = true;
             a.paths = {"a"};
         })},
        {{"--nested", "--skip-hidden", "--dump-text", "d.ppt"}, Args([](auto& a) {
             // --dump-text takes its FILE as its own value, not as a path, and scope options still
             // apply to it; a second FILE is refused.
             a.command = CliCommand::DumpText;
             a.options.scopes.nested = true;
             a.options.scopes.skipHidden = true;
             a.dumpText = "d.ppt";
         })},
        {{"--all", "a"}, Args([](auto& a) {
             // --all sets the scopes to ReadScopes::All() at once.
             a.options.scopes = ReadScopes::All();
             a.paths = {"a"};
         })},
        {{"--like-powerpoint", "--separate", "--keep-case", "a"}, Args([](auto& a) {
             a.options.mode = CountMode::SeparateCounts;
             a.options.ignoreCase = false;
             // The preset is applied to options that already hold --separate and --keep-case, so
             // those two survive it whatever their order; scope and word options beside it are
             // usage errors below.
             a.options = LikePowerPoint(a.options);
             a.paths = {"a"};
         })},
        {{"--like-powerpoint", "--dump-text", "d.ppt"}, Args([](auto& a) {
             a.command = CliCommand::DumpText;
             a.options = LikePowerPoint(a.options);
             a.dumpText = "d.ppt";
         })},
        {{"--dump-text", "deck.ppt"}, Args([](auto& a) {
             a.command = CliCommand::DumpText;
             a.dumpText = "deck.ppt";
         })},
        {{"--help", "--bogus"}, Args([](auto& a) { a.command = CliCommand::ShowHelp; })},
        {{"--version"}, Args([](auto& a) { a.command = CliCommand::ShowVersion; })},

        {{}, UsageError{"no PATH given"}},
        {{"--json"}, UsageError{"no PATH given"}},
        {{"--numbers", "a"}, UsageError{"--numbers needs --unicode"}},
        {{"--like-powerpoint", "--notes", "a"},
         UsageError{"--like-powerpoint chooses the scopes and words itself; give it alone"}},
        {{"--all", "--like-powerpoint", "a"},
         UsageError{"--like-powerpoint chooses the scopes and words itself; give it alone"}},
        {{"--like-powerpoint", "--unicode", "a"},
         UsageError{"--like-powerpoint chooses the scopes and words itself; give it alone"}},
        {{"--bogus", "--help"}, UsageError{"unknown option --bogus"}},
        {{"--threads"}, UsageError{"--threads needs a number"}},
        {{"--threads", "0", "a"}, UsageError{"--threads needs a number from 1 to 9999"}},
        {{"--threads", "10000", "a"}, UsageError{"--threads needs a number from 1 to 9999"}},
        {{"--threads", "-1", "a"}, UsageError{"--threads needs a number from 1 to 9999"}},
        {{"--ext", "", "a"}, UsageError{"--ext needs an EXT"}},
        {{"--ext"}, UsageError{"--ext needs an EXT"}},
        {{"--tsv"}, UsageError{"--tsv needs a FILE"}},
        {{"a", "--xlsx"}, UsageError{"--xlsx needs a FILE"}},
        {{"--tsv", "", "a"}, UsageError{"--tsv needs a FILE"}},
        {{"a", "--xlsx", ""}, UsageError{"--xlsx needs a FILE"}},
        {{"--dump-text"}, UsageError{"--dump-text needs a FILE"}},
        {{"--dump-text", "a", "b"}, UsageError{"--dump-text takes exactly one FILE"}},
    };
    for (const ParseCase& c : cases) {
        // The argument list joined with spaces, for the failure message only.
        std::string line;
        for (const auto argument : c.arguments) line += " " + std::string(argument);
        const Parsed parsed = ParseArguments(c.arguments);
        // Whole variants are compared, so a wrong alternative, a wrong field or a different error
        // message each fails the case; both sides are described in the message.
        EXPECT_TRUE(parsed == c.expected) << "arguments:" << line << "\n  parsed:   " << Describe(parsed)
                                          << "\n  expected: " << Describe(c.expected);
    }
}

}  // namespace
}  // namespace tallyquill
