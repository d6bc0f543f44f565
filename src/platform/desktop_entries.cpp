/*
 * Finds the application the desktop would use for a MIME type and starts it on a file, reading
 * .desktop entries and mimeapps.list files directly. ApplicationFor first tries the Default
 * Applications lists in the configuration folders and then in the applications folders. It falls
 * back to the first visible entry whose MimeType lists the type. StartApplication turns the
 * entry's Exec line into arguments by unescaping it, splitting it into words and expanding the
 * file field codes, then starts the program detached in the file's folder.
 */
#include "platform/desktop_entries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace tallyquill {
namespace {

// The value of `key` in the [Desktop Entry] or other `group` of an ini-like
// file; empty when absent.
QString ValueIn(const QString& file, const QString& group, const QString& key) {
    QFile entry(file);
    // A missing or unreadable file reads the same as an absent key.
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream lines(&entry);
    bool inGroup = false;
    const QString prefix = key + QLatin1Char('=');
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header line switches groups, and only an exact name match counts; keys before
            // the first header are ignored.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        } else if (inGroup && line.startsWith(prefix)) {
            // The first matching line in the group wins. Because the prefix ends in "=", "Exec =x"
            // or a localised "Name[de]=" does not match.
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}

QStringList ApplicationFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// A desktop-file ID ("org.gnome.Gnumeric.desktop") names a file under an
// applications folder, where "-" may stand for a sub-folder.
std::optional<DesktopApplication> EntryById(const QString& id) {
    for (const QString& folder : ApplicationFolders()) {
        // Every dash is also tried as a folder separator: "org-foo.desktop" is looked up as itself
        // and as "org/foo.desktop".
        for (const QString& candidate : {id, QString(id).replace(QLatin1Char('-'), QLatin1Char('/'))}) {
            const QString path = QDir(folder).filePath(candidate);
            const QString exec = ValueIn(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
            // An entry without an Exec value counts as not found, and the search goes on.
            if (!exec.isEmpty()) return DesktopApplication{path, exec};
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplication> UsersDefault(const QString& mimeType) {
    QStringList lists;
    // Configuration folders come before application folders; within each, Qt lists the user's
    // writable location first.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        lists.append(QDir(folder).filePath(QStringLiteral("mimeapps.list")));
    }
    for (const QString& folder : ApplicationFolders()) {
        lists.append(QDir(folder).filePath(QStringLiteral("mimeapps.list")));
    }
    for (const QString& list : lists) {
        const QString ids = ValueIn(list, QStringLiteral("Default Applications"), mimeType);
        // IDs are tried in list order; one whose entry cannot be found is skipped, and the next
        // list is read only if none resolves.
        for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (auto application = EntryById(id.trimmed())) return application;
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplication> FirstInstalled(const QString& mimeType) {
    const QString group = QStringLiteral("Desktop Entry");
    for (const QString& folder : ApplicationFolders()) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            // The type must match one of the semicolon-separated entries exactly.
            if (!ValueIn(path, group, QStringLiteral("MimeType"))
                     .split(QLatin1Char(';'), Qt::SkipEmptyParts)
                     .contains(mimeType)) {
                continue;
            }
            const QString exec = ValueIn(path, group, QStringLiteral("Exec"));
            // Only the literal value "true" hides an entry.
            if (!exec.isEmpty() && ValueIn(path, group, QStringLiteral("Hidden")) != QLatin1String("true")) {
                return DesktopApplication{path, exec};
            }
        }
    }
    return std::nullopt;
}

// The escapes of a desktop file's string values (\s, \n, \t, \r, \\).
QString Unescaped(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A trailing lone backslash is kept as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s')) {
            text += QLatin1Char(' ');
        } else if (next == QLatin1Char('n')) {
            text += QLatin1Char('\n');
        } else if (next == QLatin1Char('t')) {
            text += QLatin1Char('\t');
        } else if (next == QLatin1Char('r')) {
            text += QLatin1Char('\r');
        } else {
            // Any other pair, a doubled backslash included, is kept whole so that the quoting
            // rules of ExecWords can still act on it.
            text += QLatin1Char('\\');
            text += next;
        }
    }
    return text;
}

// An Exec line cut into words: blanks separate, double quotes group, and
// inside quotes a backslash keeps the next character. Field codes are left
// in place; a quoted word is marked so that its percent signs stay.
struct ExecWord {
    QString text;
    bool quoted = false;
};
std::optional<std::vector<ExecWord>> ExecWords(const QString& exec) {
    std::vector<ExecWord> words;
    // The optional tells "no word started" from an empty word, so `"" a` gives the words "" and
    // "a".
    std::optional<ExecWord> word;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                // Inside quotes a backslash keeps the next character literally; a backslash at the
                // very end is kept itself.
                word->text += exec[++i];
            } else {
                word->text += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // Runs of blanks outside quotes end at most one word and never produce empty words.
            if (word) words.push_back(*std::exchange(word, std::nullopt));
        } else if (c == QLatin1Char('"')) {
            // Quoted and unquoted text can join: `a"b c"` is the single word "ab c", marked
            // quoted.
            if (!word) word = ExecWord{};
            word->quoted = true;
            inQuotes = true;
        } else {
            if (!word) word = ExecWord{};
            word->text += c;
        }
    }
    // An unclosed quote makes the whole line unusable, so ExecArguments returns nothing.
    if (inQuotes) return std::nullopt;
    if (word) words.push_back(*word);
    return words;
}

// One word with its field codes replaced; none when it was a field code
// that stands for nothing here.
std::optional<QString> Expanded(const ExecWord& word, const QString& path) {
    // A quoted word is passed as it is, so its percent signs are never expanded.
    if (word.quoted) return word.text;
    QString text;
    for (qsizetype i = 0; i < word.text.size(); ++i) {
        if (word.text[i] != QLatin1Char('%') || i + 1 == word.text.size()) {
            text += word.text[i];
            continue;
        }
        const QChar code = word.text[++i];
        if (code == QLatin1Char('%')) {
            text += QLatin1Char('%');
        } else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
            text += path;
        } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
            text += QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        }
    }
    // A word made only of dropped codes disappears; a word that was empty to begin with stays as
    // an empty argument.
    if (text.isEmpty() && !word.text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<DesktopApplication> ApplicationFor(const QString& mimeType) {
    if (auto application = UsersDefault(mimeType)) return application;
    return FirstInstalled(mimeType);
}

QStringList ExecArguments(const QString& exec, const QString& path) {
    const auto words = ExecWords(Unescaped(exec));
    // Bad quoting or an empty Exec line gives no arguments, so nothing is started.
    if (!words || words->empty()) return {};
    QStringList arguments;
    bool pathGiven = false;
    for (const ExecWord& word : *words) {
        const QString lower = word.text.toLower();
        // Lowercasing lets %F and %U count; quoted words are never expanded, so their codes do not
        // count.
        pathGiven =
            pathGiven ||
            (!word.quoted && (lower.contains(QLatin1String("%f")) || lower.contains(QLatin1String("%u"))));
        if (std::optional<QString> argument = Expanded(word, path)) arguments.append(*argument);
    }
    // If every word was dropped there is no program to start.
    if (arguments.isEmpty()) return {};
    // An entry that names no file code still opens what it is given.
    if (!pathGiven) arguments.append(path);
    return arguments;
}

bool StartApplication(const DesktopApplication& application, const QString& path) {
    const QStringList arguments = ExecArguments(application.exec, path);
    if (arguments.isEmpty()) return false;
    const QString program = arguments.front();
    // The first argument is the program and the rest its arguments; it runs in the file's folder,
    // and the result only says whether the process started.
    return QProcess::startDetached(program, arguments.mid(1), QFileInfo(path).absolutePath());
}

}  // namespace tallyquill
