// The narrow interfaces through which the window reaches the desktop. The
// window talks only to these; Qt implements them (qt_desktop.h) and tests
// script them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "platform/file_selection.h"

namespace tallyquill {

class MessageBoxes {
public:
    enum class Icon { None, Exclamation };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBoxes() = default;
    // Shows a modal message and waits for the answer. Line breaks in `text`
    // are CR, LF or CR LF.
    virtual Answer Show(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;
};

class InputBoxes {
public:
    virtual ~InputBoxes() = default;
    // Asks for one line of text in a modal box that shows `prompt` (line
    // breaks as in MessageBoxes::Show) above a field prefilled with
    // `prefill`. Empty when cancelled.
    virtual QString Ask(const QString& prompt, const QString& title, const QString& prefill) = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // A modal open dialog over files matching `filter` ("Name (*.pattern)"),
    // several of which may be chosen. Nothing chosen when cancelled; a
    // selection too long to hand back (see ChosenFiles) is flagged so.
    virtual FileSelection OpenFiles(const QString& title, const QString& filter) = 0;
    // A modal save dialog; `filter` lists entries separated by ";;". It asks
    // nothing about existing files (the caller does) and adds no extension.
    // The result is the chosen path, empty when cancelled.
    virtual QString SaveFile(const QString& title, const QString& filter) = 0;
};

class FolderDialogs {
public:
    virtual ~FolderDialogs() = default;
    // A modal dialog for choosing one folder, opening on `startFolder` (or
    // wherever the desktop chooses when it is empty). The chosen folder's
    // path, empty when cancelled.
    virtual QString ChooseFolder(const QString& title, const QString& startFolder) = 0;
};

class RowLists {
public:
    virtual ~RowLists() = default;
    // Shows `rows` under the column `headers`, below `text`, in a modal
    // window with a Copy button that calls `copy`, and waits until it is
    // closed.
    virtual void Show(const QString& title, const QString& text, const QStringList& headers,
                      const QList<QStringList>& rows, const std::function<void()>& copy) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    // Places `text` on the clipboard as plain text; false when it could not.
    virtual bool SetText(const QString& text) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` to the desktop's default handler; false when none took it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Whether some application of the desktop is registered to open files
    // of `mimeType`: exactly the one OpenWithApplication would start.
    virtual bool HasApplicationFor(const QString& mimeType) = 0;
    // Opens the local file `path` with the desktop's application for
    // `mimeType`; false when none could be started.
    virtual bool OpenWithApplication(const QString& path, const QString& mimeType) = 0;
};

// The per-user settings, addressed by key within the program's own section.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Read(const QString& key, const QString& defaultValue) = 0;
    virtual void Write(const QString& key, const QString& value) = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from 1 to 100, every value equally likely.
    virtual int OneToHundred() = 0;
};

// Everything of the desktop that the window uses.
struct Desktop {
    MessageBoxes& messages;
    FileDialogs& dialogs;
    Clipboard& clipboard;
    UrlOpener& urls;
    SettingsStore& settings;
    RandomSource& random;
    InputBoxes& inputs;
    FolderDialogs& folders;
    RowLists& lists;
};

}  // namespace tallyquill
