/*
 * Runs the built tallyquill-count binary through the shell on presentations made in a temporary
 * folder, and checks its exit code, standard output and standard error byte for byte.
 * CountCommand::Run quotes every argument and lets an optional shell prefix set limits before
 * exec. It reads both streams back from files once the process has ended, and Deck builds the
 * one-slide packages most tests count. The cases cover rows and totals, separate counts at any
 * thread count, per-slide statistics, JSON, odd file names, failure kinds, folder walks, saved
 * files and failures to save or to find memory. DeepFolders builds folders too deep to name by
 * path, so a walk fails partway.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_output.h"
#include "support/binary_presentation_builder.h"
#include "support/compound_file_builder.h"
#include "support/package_builder.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using test_support::BuildCompoundFile;
using test_support::FileContent;
using test_support::PackageBuilder;
using test_support::TempDir;
using test_support::TextRun;
using test_support::TextShape;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Wraps an argument in single quotes for the shell and turns each quote inside into '\'' (close,
// escaped quote, reopen): it's becomes 'it'\''s'. Every other byte passes literally, so names with
// tabs, newlines or spaces reach the binary intact.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives `package` extended properties (docProps/app.xml) holding
// `properties`, as Office saves its statistics.
void SetExtendedProperties(PackageBuilder& package, const std::string& properties) {
    package.SetPart("_rels/.rels",
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"" +
                        test_support::RelationshipType("officeDocument") +
                        "\" Target=\"ppt/presentation.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                        test_support::RelationshipType("extended-properties") +
                        "\" Target=\"docProps/app.xml\"/></Relationships>");
    package.SetPart(
        "docProps/app.xml",
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">" +
            properties + "</Properties>");
}

class CountCommand : public ::testing::Test {
protected:
    // `prefix` is shell text run before the command, such as a limit.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& prefix = {}) {
        // exec replaces the shell with the binary, so the status returned is the binary's own.
        std::string command = prefix + "exec " + Quoted(TALLYQUILL_COUNT_BINARY);
        for (const auto& argument : arguments) command += " " + Quoted(argument);
        const auto out = dir_.Path() / "stdout", err = dir_.Path() / "stderr";
        // Both streams go to files that each run overwrites, read back only after the process has
        // ended.
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        // -1 when the process did not exit normally, for example when a signal ended it.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContent(out), FileContent(err)};
    }
    // Writes a one-slide package whose text shape holds one run per given string, at `name` under
    // the test folder, and returns its path.
    std::string Deck(const std::string& name, const std::vector<std::string>& paragraphs) {
        std::vector<std::string> runs;
        for (const auto& paragraph : paragraphs) runs.push_back(TextRun(paragraph));
        return dir_.Write(name, PackageBuilder().AddSlide(TextShape(runs)).Build()).string();
    }
    TempDir dir_;
};

TEST_F(CountCommand, RowsOnStdoutTotalsOnStderr) {
    // Rows are case-folded and sorted by default: "The" and both "the" make the\t3; one line per
    // paragraph gives Line Count: 2.
    const std::string deck = Deck("deck.pptx", {"The cat and the hat", "the end"});
    const Outcome outcome = Run({deck});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "and\t1\ncat\t1\nend\t1\nhat\t1\nthe\t3\n");
    EXPECT_EQ(outcome.err,
              " Word count: 7\n Line Count: 2\n Character Count With Spaces: 27\n"
              " Character Count Without Spaces: 21\n");
}

TEST_F(CountCommand, SeparateKeepCaseAndAnUnreadableFile) {
    const std::string a = Deck("a.pptx", {"The the"});
    const std::string missing = (dir_.Path() / "missing.pptx").string();
    const Outcome outcome = Run({"--separate", "--keep-case", a, missing});
    // A missing file makes the exit code 1, yet the readable file's rows are still written; with
    // --keep-case "The" and "the" are separate rows, "The" first.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, a + "\tThe\t1\n" + a + "\tthe\t1\n");
    // Only the first line of stderr is checked: the missing file named with its reason.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n') + 1), missing + ": The file does not exist.\n");
}

// Separate counts are written file by file as they are ready, unless a saved
// file needs every row; both ways give the same bytes, for any thread count.
TEST_F(CountCommand, SeparateRowsWrittenAsReadyMatchRowsKeptForSaving) {
    std::vector<std::string> paths;
    // Forty decks of 0, 30, 60, 90 or 120 extra words ((i % 5) * 30), and a missing path after
    // decks 4, 17 and 30 (i % 13 == 4), which makes every run exit 1.
    for (int i = 0; i < 40; ++i) {
        std::string text = "shared";
        for (int w = 0; w < (i % 5) * 30; ++w) text += " own" + std::string(i % 7 + 1, 'a' + i % 26);
        paths.push_back(Deck("d" + std::to_string(i) + ".pptx", {text, "Row " + std::to_string(i)}));
        if (i % 13 == 4) paths.push_back((dir_.Path() / ("missing" + std::to_string(i))).string());
    }
    const std::string saved = (dir_.Path() / "rows.tsv").string();
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--separate"}, {"--separate", "--json"}, {"--separate", "--stats"}}) {
        // The reference run saves a text file, so every row is kept until the end, and uses one
        // thread.
        std::vector<std::string> kept = options;
        kept.insert(kept.end(), {"--threads", "1", "--tsv", saved});
        kept.insert(kept.end(), paths.begin(), paths.end());
        const Outcome expected = Run(kept);
        ASSERT_EQ(expected.exitCode, 1) << expected.err;
        // Without a saved file the rows are written as files are ready; one and four threads must
        // both give the reference stdout and stderr byte for byte.
        for (const char* threads : {"1", "4"}) {
            std::vector<std::string> arguments = options;
            arguments.insert(arguments.end(), {"--threads", threads});
            arguments.insert(arguments.end(), paths.begin(), paths.end());
            const Outcome outcome = Run(arguments);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.out, expected.out) << options.back() << ", " << threads << " threads";
            EXPECT_EQ(outcome.err, expected.err) << options.back() << ", " << threads << " threads";
        }
    }
}

// The figures per slide and part: a deck of a slide with notes and a hidden
// slide, whose extended properties store PowerPoint's own figures.
TEST_F(CountCommand, StatisticsPerSlideAndPart) {
    // Slide 1 holds two words and a notes page of three; slide 2 is hidden and holds one word.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("Two words")}));
    package.AddSlide(TextShape({TextRun("hidden")}));
    package.HideSlide(2);
    package.RelateToSlide(1, "rIdNotes", test_support::RelationshipType("notesSlide"),
                          "ppt/notesSlides/notesSlide1.xml", test_support::NotesPart("three more words"));
    // The stored figures (6 words, 2 slides, 1 notes page, 1 hidden slide) are what the file says
    // of itself, shown beside what is counted.
    SetExtendedProperties(package,
                          "<Words>6</Words><Slides>2</Slides><Notes>1</Notes><HiddenSlides>1</HiddenSlides>");
    const std::string deck = dir_.Write("stats.pptx", package.Build()).string();

    const Outcome text = Run({"--stats", "--notes", "--skip-hidden", deck});
    EXPECT_EQ(text.exitCode, 0);
    const std::string zeros = "\t0\t0\t0\t0";
    // After the header, each slide row gives slide, hidden flag, words, characters with and
    // without spaces and lines, then groups of four for other parts, notes being 3, 16, 14, 1. The
    // hidden slide keeps its row, but the all row totals slide 1 alone, 2 words; the stored 6, 2,
    // 1, 1 fill the last four fields of the all row only.
    EXPECT_EQ(text.out.substr(text.out.find('\n') + 1),
              deck + "\t1\t0\t2\t9\t8\t1" + zeros + "\t3\t16\t14\t1" + zeros + "\t\t\t\t\n" +  //
                  deck + "\t2\t1\t1\t6\t6\t1" + zeros + zeros + zeros + "\t\t\t\t\n" +         //
                  deck + "\tall\t1\t2\t9\t8\t1" + zeros + "\t3\t16\t14\t1" + zeros + "\t6\t2\t1\t1\n");
    EXPECT_EQ(text.out.substr(0, text.out.find('\t')), "path");

    // Without --notes and --skip-hidden the JSON total counts both slides: 2 + 1 = 3 words.
    const Outcome json = Run({"--stats", "--json", deck});
    EXPECT_NE(
        json.out.find("\"stats\": {\"slide_count\": 2, \"hidden_slides\": 1, \"total\": {\"words\": 3, "),
        std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"stored\": {\"words\": 6, \"slides\": 2, \"notes\": 1, \"hidden_slides\": 1, "
                            "\"application\": null}"),
              std::string::npos);

    // Without --stats nothing of it is shown.
    EXPECT_EQ(Run({"--json", deck}).out.find("\"stats\""), std::string::npos);
}

TEST_F(CountCommand, Json) {
    // The double quote in the file name must come out escaped as \" in the JSON path.
    const std::string deck = Deck("d\"q.pptx", {"b a b"});
    const std::string missing = (dir_.Path() / "gone.pptx").string();
    const Outcome outcome = Run({"--json", deck, missing});
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string escapedDeck = (dir_.Path() / "d\\\"q.pptx").string();
    // Files appear in argument order; the readable one has null error and kind, the missing one
    // its sentence and not_found; rows are sorted, b twice.
    EXPECT_EQ(outcome.out, "{\"mode\": \"one\", \"ignore_case\": true, \"files\": [{\"path\": \"" +
                               escapedDeck + "\", \"error\": null, \"kind\": null}, {\"path\": \"" + missing +
                               "\", \"error\": \"The file does not exist.\", \"kind\": \"not_found\"}], "
                               "\"totals\": {\"words\": 3, "
                               "\"lines\": 1, \"chars_with_spaces\": 6, \"chars_without_spaces\": 3}, "
                               "\"rows\": [[\"a\", 1], [\"b\", 2]]}\n");
    // In separate mode the first row right after "rows" starts with the escaped path.
    EXPECT_EQ(Run({"--json", "--separate", deck}).out.find("\"rows\": [[\"" + escapedDeck + "\", \"a\", 1]"),
              Run({"--json", "--separate", deck}).out.find("\"rows\""));
}

// File names may hold any byte but "/" and NUL: rows keep their shape, and
// JSON still leads back to the file.
TEST_F(CountCommand, OddFileNamesKeepRowsIntactAndJsonLossless) {
    const std::string broken = Deck("tab\there\r\nline.pptx", {"word"});
    // A lone 0xE9 is not valid UTF-8; stdout writes the name's bytes as they are.
    const std::string notUtf8 = Deck("caf\xE9.pptx", {"word"});
    const std::string tsv = (dir_.Path() / "rows.txt").string();
    const Outcome rows = Run({"--separate", "--tsv", tsv, broken, notUtf8});
    EXPECT_EQ(rows.exitCode, 0);
    const std::string shown = dir_.Path().string() + "/tab?here??line.pptx";
    EXPECT_EQ(rows.out, shown + "\tword\t1\n" + notUtf8 + "\tword\t1\n");
    // The stray byte 0xE9 reads as U+FFFD, which Windows-1252 lacks: UTF-8.
    EXPECT_EQ(FileContent(tsv), "\xEF\xBB\xBF" + shown + "\tword\t1\r\n" + dir_.Path().string() +
                                    "/caf\xEF\xBF\xBD.pptx\tword\t1\r\n");

    const std::string json = Run({"--json", broken, notUtf8}).out;
    // Lowercase hex of each raw byte of the name: JSON carries it as path_hex beside the repaired
    // path, while the tab name, valid UTF-8, gets none.
    std::string hex;
    for (const unsigned char c : notUtf8) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    EXPECT_NE(
        json.find("\"path\": " + JsonString(notUtf8) + ", \"path_hex\": \"" + hex + "\", \"error\": null"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"path\": " + JsonString(broken) + ", \"error\": null"), std::string::npos) << json;
}

TEST_F(CountCommand, JsonGivesTheKindOfEachFailure) {
    // A valid package with one empty slide; cut in half it becomes the damaged file.
    const std::string deck = PackageBuilder().AddSlide("").Build();
    const std::vector<std::pair<std::string, std::string>> files{
        {dir_.Write("notes.pptx", "just some text").string(), "not_a_presentation"},
        {dir_.Write("cut.pptx", deck.substr(0, deck.size() / 2)).string(), "damaged"},
        {dir_.Write("locked.pptx",
                    BuildCompoundFile({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}).bytes)
             .string(),
         "password_protected"},
        {(dir_.Path() / "gone.pptx").string(), "not_found"},
        {dir_.Write("fine.pptx", deck).string(), ""},
    };
    std::vector<std::string> arguments{"--json"};
    for (const auto& [path, kind] : files) arguments.push_back(path);
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 1);
    for (const auto& [path, kind] : files) {
        // Each file's entry is found by its path and cut at the next '}'.
        const std::size_t entry = outcome.out.find("{\"path\": \"" + path + "\"");
        ASSERT_NE(entry, std::string::npos) << path;
        const std::string rest = outcome.out.substr(entry, outcome.out.find('}', entry) - entry);
        // The readable file's error and kind are null; each failing one ends its entry with its
        // kind.
        if (kind.empty()) {
            EXPECT_NE(rest.find("\"error\": null, \"kind\": null"), std::string::npos) << rest;
        } else {
            EXPECT_TRUE(rest.ends_with("\", \"kind\": \"" + kind + "\"")) << rest;
        }
    }
}

// Words in all languages add two totals after the four, in the text and in
// the JSON output; the default output has neither (see the tests above).
TEST_F(CountCommand, AllLanguagesAddAsianCharactersAndNonAsianWords) {
    // --unicode keeps ß and the ideographs in words and drops the number: 3 words, 2 of them
    // non-Asian, and 2 Asian characters from 東京.
    const std::string deck = Deck("deck.pptx", {"Die Straße, 2024", "東京"});
    const Outcome text = Run({"--unicode", deck});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, "die\t1\nstraße\t1\n東京\t1\n");
    EXPECT_EQ(text.err,
              " Word count: 3\n Line Count: 2\n Character Count With Spaces: 19\n"
              " Character Count Without Spaces: 16\n Asian Characters: 2\n Non-Asian Words: 2\n");

    // --numbers adds "2024": words go from 3 to 4 and non-Asian words from 2 to 3; the digits sort
    // first.
    const Outcome json = Run({"--json", "--unicode", "--numbers", deck});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.out.find("\"totals\": {\"words\": 4, \"lines\": 2, \"chars_with_spaces\": 19, "
                            "\"chars_without_spaces\": 16, \"asian_characters\": 2, \"non_asian_words\": 3}, "
                            "\"rows\": [[\"2024\", 1], [\"die\", 1], [\"straße\", 1], [\"東京\", 1]]}\n"),
              std::string::npos)
        << json.out;

    // Every character reaches the saved files.
    const auto tsv = dir_.Path() / "rows.txt";
    EXPECT_EQ(Run({"--unicode", "--tsv", tsv.string(), deck}).exitCode, 0);
    // The saved file starts with the UTF-8 byte order mark and ends each row with CR LF.
    EXPECT_EQ(FileContent(tsv),
              "\xEF\xBB\xBF"
              "die\t1\r\nstraße\t1\r\n東京\t1\r\n");
}

// Counting like PowerPoint: slide, group and whole notes page, words by
// white space with edge punctuation a word of its own, so the count equals
// the figure PowerPoint stored beside it.
TEST_F(CountCommand, LikePowerPointMatchesTheStoredWordCount) {
    // Slide text, a grouped shape and a notes page with a slide-number field together give the
    // twelve rows the preset counts, matching the stored 12.
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("They’re fun, aren’t they?")}) +
                     test_support::GroupShape(TextShape({TextRun("e-mail 2024")})));
    package.RelateToSlide(
        1, "rIdNotes", test_support::RelationshipType("notesSlide"), "ppt/notesSlides/notesSlide1.xml",
        test_support::NotesPart("Say it!",
                                TextShape({"<a:fld id=\"{1}\" type=\"slidenum\"><a:t>1</a:t></a:fld>"})));
    SetExtendedProperties(package,
                          "<Words>12</Words><Application>Microsoft Office PowerPoint</Application>"
                          "<Slides>1</Slides><Notes>1</Notes><HiddenSlides>0</HiddenSlides>");
    const std::string deck = dir_.Write("like.pptx", package.Build()).string();

    const Outcome preset = Run({"--like-powerpoint", deck});
    EXPECT_EQ(preset.exitCode, 0);
    // Edge punctuation ",", "?" and "!" counts as words of its own, while the inner hyphen and
    // apostrophes stay inside words; the field's "1" counts too.
    EXPECT_EQ(preset.out,
              "!\t1\n,\t1\n1\t1\n2024\t1\n?\t1\naren’t\t1\ne-mail\t1\nfun\t1\nit\t1\nsay\t1\nthey\t1\n"
              "they’re\t1\n");
    EXPECT_EQ(preset.err.substr(0, preset.err.find('\n')), " Word count: 12");
    const Outcome stats = Run({"--like-powerpoint", "--stats", "--json", deck});
    EXPECT_NE(stats.out.find("\"total\": {\"words\": 12, "), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("\"stored\": {\"words\": 12, \"slides\": 1, \"notes\": 1, \"hidden_slides\": 0, "
                             "\"application\": \"Microsoft Office PowerPoint\"}"),
              std::string::npos)
        << stats.out;

    // The default count of the same deck: its own rule, slide text only.
    EXPECT_EQ(Run({deck}).err.substr(0, 15), " Word count: 4\n");
    // A scope option beside the preset is a usage error, exit 2.
    EXPECT_EQ(Run({"--like-powerpoint", "--notes", deck}).exitCode, 2);
}

// A binary file is counted by the rule of the PowerPoint that saved it last,
// as its document summary names it.
TEST_F(CountCommand, LikePowerPointCountsABinaryFileByTheRuleOfItsPowerPoint) {
    struct Case {
        std::uint32_t version;  // as the document summary names it
        const char* words;
        const char* rule;
    };
    // Only the version differs between the three files, yet the same text gives 5, 4 and 5 words
    // under the rule it names.
    for (const Case& c : {
             Case{16, "5", "PowerPoint 2007 and later"},  // "(" and ")" are words
             Case{11, "4", "PowerPoint 2002 and 2003"},   // each ideograph is one
             Case{9, "5", "PowerPoint 97 and 2000"},      // "e", "mail", "3", "14", "東京"
         }) {
        test_support::BinaryDeck deck;
        deck.slides.push_back({{test_support::TextBox(u"e-mail (3.14) \u6771\u4eac")}, {}});
        // The version goes in the upper 16 bits of one integer property of the document summary.
        deck.documentSummaryInformation =
            test_support::PropertySetStream({{0x17, test_support::IntegerPropertyValue(c.version << 16)}});
        const std::string file = dir_.Write("v" + std::to_string(c.version) + ".ppt", deck.Build()).string();
        const std::string stats = Run({"--like-powerpoint", "--stats", "--json", file}).out;
        EXPECT_NE(stats.find("\"total\": {\"words\": " + std::string(c.words) + ", "), std::string::npos)
            << stats;
        EXPECT_NE(stats.find("\"word_rule\": \"" + std::string(c.rule) + "\", \"stored\""), std::string::npos)
            << stats;
        // Without the preset no rule is named.
        EXPECT_EQ(Run({"--stats", "--json", file}).out.find("word_rule"), std::string::npos);
    }
}

TEST_F(CountCommand, FolderIsWalkedForPresentations) {
    // Files are picked by extension whatever its case (.PPTM), at any depth; notes.txt, show.pps
    // and the ~$ lock file are not listed by default.
    Deck("top.pptx", {"top"});
    Deck("sub/inner.PPTM", {"inner"});
    Deck("sub/~$lock.pptx", {"lock"});
    Deck("sub/notes.txt", {"text"});
    Deck("sub/show.pps", {"show"});
    Deck("a-sub/deeper/deep.ppt", {"deep"});
    const Outcome outcome = Run({"--separate", dir_.Path().string()});
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string root = dir_.Path().string();
    EXPECT_EQ(outcome.out, root + "/top.pptx\ttop\t1\n" + root + "/sub/inner.PPTM\tinner\t1\n" + root +
                               "/a-sub/deeper/deep.ppt\tdeep\t1\n");
}

// Folders nested so deep that their path is longer than the system takes
// (PATH_MAX), built and removed through descriptors of their parents.
class DeepFolders {
public:
    // Each level is made and opened through its parent's descriptor, so no call takes a full path;
    // the loop stops early once an open returns -1.
    DeepFolders(const std::filesystem::path& root, std::size_t levels) {
        fds_.push_back(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (std::size_t i = 0; i < levels && fds_.back() >= 0; ++i) {
            ::mkdirat(fds_.back(), kName.c_str(), 0755);
            fds_.push_back(::openat(fds_.back(), kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~DeepFolders() {
        // Deepest first: each folder is closed, then removed through its parent's descriptor,
        // since only an empty folder can be removed; the root's descriptor is closed last.
        for (std::size_t i = fds_.size(); i-- > 1;) {
            ::close(fds_[i]);
            ::unlinkat(fds_[i - 1], kName.c_str(), AT_REMOVEDIR);
        }
        ::close(fds_.front());
    }
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

private:
    // 200 bytes per name, 201 with the separator.
    const std::string kName = std::string(200, 'd');
    std::vector<int> fds_;
};

TEST_F(CountCommand, FolderThatCannotBeReadIsToldAndFailsTheRun) {
    Deck("top.pptx", {"top"});
    const DeepFolders deep(dir_.Path(), 25);  // 25 x 201 bytes: beyond PATH_MAX
    const Outcome outcome = Run({dir_.Path().string()});
    EXPECT_EQ(outcome.exitCode, 1);
    // The deck beside the deep chain is still counted.
    EXPECT_EQ(outcome.out, "top\t1\n");
    EXPECT_NE(outcome.err.find(": The folder cannot be read: File name too long.\n"), std::string::npos)
        << outcome.err;
}

TEST_F(CountCommand, DumpTextIsExactlyTheTextRead) {
    const std::string deck = Deck("deck.pptx", {"caf\xC3\xA9", "two"});
    const Outcome outcome = Run({"--dump-text", deck});
    EXPECT_EQ(outcome.exitCode, 0);
    // The text as read: a CR between the paragraphs, CR LF at the end, é as its UTF-8 bytes.
    EXPECT_EQ(outcome.out, "caf\xC3\xA9\rtwo\r\n");
    // A missing file exits 1, not 2: it is no usage error.
    EXPECT_EQ(Run({"--dump-text", deck + ".missing"}).exitCode, 1);
}

TEST_F(CountCommand, SavesTextFileAndWorkbook) {
    const std::string deck = Deck("deck.pptx", {"b a b"});
    const auto tsv = dir_.Path() / "rows.txt", xlsx = dir_.Path() / "rows.xlsx";
    EXPECT_EQ(Run({"--separate", "--tsv", tsv.string(), "--xlsx", xlsx.string(), deck}).exitCode, 0);
    EXPECT_EQ(FileContent(tsv), deck + "\ta\t1\r\n" + deck + "\tb\t2\r\n");
    // The workbook is a zip archive, starting with PK; it holds a second sheet only when --stats
    // is given.
    EXPECT_EQ(FileContent(xlsx).substr(0, 2), "PK");
    EXPECT_EQ(FileContent(xlsx).find("sheet2.xml"), std::string::npos);
    EXPECT_EQ(Run({"--stats", "--xlsx", xlsx.string(), deck}).exitCode, 0);
    EXPECT_NE(FileContent(xlsx).find("sheet2.xml"), std::string::npos);  // the sheet "Files"

    // A file that cannot be saved is named as an unreadable one is.
    const std::string unwritableFile = (dir_.Path() / "no" / "such" / "folder.txt").string();
    // The parent folders do not exist, so opening the file fails with the system's reason.
    const Outcome unwritable = Run({"--tsv", unwritableFile, deck});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("\n" + unwritableFile +
                                  ": The file cannot be saved: No such file or directory.\n"),
              std::string::npos)
        << unwritable.err;
}

// Failures of the library that writes workbooks reach the user as the
// text export's do: one sentence naming the file, no lines of the library.
TEST_F(CountCommand, SaveFailuresAreOneSentenceEach) {
    const std::string deck = Deck("deck.pptx", {"b a b"});
    const std::string tsv = (dir_.Path() / "rows.txt").string(), xlsx = (dir_.Path() / "rows.xlsx").string();
    // Files may grow to 1 KiB; a write beyond fails with "File too large".
    const Outcome outcome = Run({"--tsv", tsv, "--xlsx", xlsx, deck}, "trap '' XFSZ; ulimit -f 1; ");
    // With the signal ignored by trap '' XFSZ, the oversized write fails with an error rather than
    // ending the process, and the run exits 1.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("\n" + xlsx + ": The file cannot be saved: File too large.\n"),
              std::string::npos)
        << outcome.err;
    // No line tagged [ERROR] reaches stderr, only the sentence.
    EXPECT_EQ(outcome.err.find("[ERROR]"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find(tsv), std::string::npos) << outcome.err;  // the small text file fits
}

#if !defined(__SANITIZE_ADDRESS__)
// Reading a deck whose text needs more memory than the process may have
// ends in one sentence, not in an abort. (The address sanitizer cannot run
// under a limit on the address space.)
TEST_F(CountCommand, RunningOutOfMemoryIsOneSentence) {
    std::string words;
    // 6 << 20 is 6,291,456 repetitions of "word ", 31,457,280 bytes of text.
    for (int i = 0; i < 6 << 20; ++i) words += "word ";
    const std::string deck = Deck("big.pptx", {words});
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--dump-text", deck}, std::vector<std::string>{"--threads", "1", deck}}) {
        // Far below what the text needs, well above what a start does.
        const Outcome outcome = Run(arguments, "ulimit -v 50000; ");
        // Both dumping the text and counting it with one thread end in the same sentence and exit
        // 1.
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(deck + ": There is not enough memory to read the file.\n"),
                  std::string::npos)
            << outcome.err;
    }
}
#endif

TEST_F(CountCommand, UsageErrors) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{},
                                                                       {"--bogus", "x"},
                                                                       {"--dump-text"},
                                                                       {"--dump-text", "a", "b"},
                                                                       {"--threads", "0", "x"},
                                                                       {"--numbers", "x"},
                                                                       {"--tsv", "", "x"},
                                                                       {"--xlsx", "", "x"}}) {
        const Outcome outcome = Run(arguments);
        // Every usage error exits 2, puts the usage text on stderr and writes nothing to stdout.
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.err.find("Usage: tallyquill-count"), std::string::npos);
        EXPECT_TRUE(outcome.out.empty());
    }
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
    // TALLYQUILL_VERSION is joined to the literals beside it, so it must expand to a string
    // literal.
    EXPECT_EQ(Run({"--version"}).out, "tallyquill-count " TALLYQUILL_VERSION "\n");
}

TEST(JsonString, EscapesAndRepairs) {
    EXPECT_EQ(JsonString("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
    // An invalid byte is replaced by U+FFFD's three UTF-8 bytes EF BF BD.
    EXPECT_EQ(JsonString("bad \xFF byte"), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace tallyquill
