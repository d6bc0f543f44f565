// Scripted stand-ins for the desktop: message boxes that answer from a
// script and remember what they showed, a file dialog that returns prepared
// selections, input boxes and folder dialogs that answer from a script, and
// recording list windows, clipboard, URL opener, settings and dice.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <optional>
#include <vector>

#include "platform/desktop.h"

namespace tallyquill::shell_test {

struct ShownMessage {
    QString text;
    QString title;
    MessageBoxes::Icon icon;
    MessageBoxes::Buttons buttons;
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    Answer Show(const QString& text, const QString& title, Icon icon, Buttons buttons) override {
        shown.push_back({text, title, icon, buttons});
        // A modal box runs its own event loop; so does this one, when asked.
        if (pumpEvents) QCoreApplication::processEvents();
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList Texts() const {
        QStringList texts;
        for (const ShownMessage& message : shown) texts.append(message.text);
        return texts;
    }

    std::vector<ShownMessage> shown;
    std::deque<Answer> answers;
    bool pumpEvents = false;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    FileSelection OpenFiles(const QString& title, const QString& filter) override {
        titles.append(title);
        filters.append(filter);
        if (selections.empty()) return {};
        const QStringList chosen = selections.front();
        selections.pop_front();
        return ChosenFiles(chosen);
    }

    QString SaveFile(const QString& title, const QString& filter) override {
        titles.append(title);
        filters.append(filter);
        if (saveNames.empty()) return {};
        const QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }

    // Each entry is the full paths chosen in one dialog; none is a cancel.
    std::deque<QStringList> selections;
    // The answers of the save dialogs; an empty name is a cancel.
    std::deque<QString> saveNames;
    QStringList titles;
    QStringList filters;
};

// What one input box or folder dialog was shown with.
struct AskedFor {
    QString prompt;  // empty for a folder dialog
    QString title;
    QString prefill;  // the start folder of a folder dialog
};

// Answers questions from a script, one entry each; an empty one cancels.
struct ScriptedAnswers {
    QString Next(AskedFor question) {
        asked.push_back(std::move(question));
        if (answers.empty()) return {};
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    std::vector<AskedFor> asked;
};

class ScriptedInputBoxes : public InputBoxes, public ScriptedAnswers {
public:
    QString Ask(const QString& prompt, const QString& title, const QString& prefill) override {
        return Next({prompt, title, prefill});
    }
};

class ScriptedFolderDialogs : public FolderDialogs, public ScriptedAnswers {
public:
    QString ChooseFolder(const QString& title, const QString& startFolder) override {
        return Next({{}, title, startFolder});
    }
};

// What one list window was shown with.
struct ShownList {
    QString title;
    QString text;
    QStringList headers;
    QList<QStringList> rows;
};

// Records each list window; presses its Copy button when told to.
class ScriptedRowLists : public RowLists {
public:
    void Show(const QString& title, const QString& text, const QStringList& headers,
              const QList<QStringList>& rows, const std::function<void()>& copy) override {
        shown.push_back({title, text, headers, rows});
        if (pressCopy) copy();
    }

    std::vector<ShownList> shown;
    bool pressCopy = false;
};

class RecordingClipboard : public Clipboard {
public:
    void Clear() override {
        text.reset();
        ++clears;
    }
    bool SetText(const QString& newText) override {
        text = newText;
        return true;
    }

    std::optional<QString> text;
    int clears = 0;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const QUrl& url) override {
        opened.append(url);
        return succeeds;
    }
    bool HasApplicationFor(const QString& mimeType) override {
        asked.append(mimeType);
        return hasApplications;
    }
    bool OpenWithApplication(const QString& path, const QString& mimeType) override {
        asked.append(mimeType);
        openedFiles.append(path);
        return hasApplications && succeeds;
    }

    QList<QUrl> opened;
    QStringList openedFiles;
    bool succeeds = true;
    QStringList asked;
    bool hasApplications = true;
};

class MemorySettings : public SettingsStore {
public:
    QString Read(const QString& key, const QString& defaultValue) override {
        return values.value(key, defaultValue);
    }
    void Write(const QString& key, const QString& value) override { values.insert(key, value); }

    QHash<QString, QString> values;
};

class FixedDice : public RandomSource {
public:
    int OneToHundred() override { return value; }
    int value = 1;
};

// All of the above, wired into one Desktop.
struct ScriptedDesktop {
    ScriptedDesktop() = default;
    // Settings the store holds before anything reads it.
    explicit ScriptedDesktop(const QHash<QString, QString>& presetSettings) {
        settings.values = presetSettings;
    }

    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    RecordingClipboard clipboard;
    RecordingUrlOpener urls;
    MemorySettings settings;
    FixedDice dice;
    ScriptedInputBoxes inputs;
    ScriptedFolderDialogs folders;
    ScriptedRowLists lists;
    Desktop desktop{messages, dialogs, clipboard, urls, settings, dice, inputs, folders, lists};
};

}  // namespace tallyquill::shell_test
