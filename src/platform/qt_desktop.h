// The desktop interfaces implemented with Qt.
#pragma once

#include <QSettings>

#include "platform/desktop.h"

// Only pointers to widgets are held here, so a declaration is enough.
class QWidget;

namespace tallyquill {

// Each dialog class keeps a parent widget it does not own; SetParent lets a window that is made
// after the object become the parent of dialogs shown later.
class QtMessageBoxes : public MessageBoxes {
public:
    // Message boxes are centred on `parent`, which may be null.
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    Answer Show(const QString& text, const QString& title, Icon icon, Buttons buttons) override;

private:
    // Not owned: it must still exist whenever a dialog is shown with it, or be null.
    QWidget* parent_;
};

class QtInputBoxes : public InputBoxes {
public:
    explicit QtInputBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    // Affects only dialogs shown after the call.
    void SetParent(QWidget* parent) { parent_ = parent; }
    QString Ask(const QString& prompt, const QString& title, const QString& prefill) override;

private:
    QWidget* parent_;
};

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    FileSelection OpenFiles(const QString& title, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& filter) override;

private:
    QWidget* parent_;
};

class QtFolderDialogs : public FolderDialogs {
public:
    explicit QtFolderDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    QString ChooseFolder(const QString& title, const QString& startFolder) override;

private:
    QWidget* parent_;
};

class QtRowLists : public RowLists {
public:
    explicit QtRowLists(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Show(const QString& title, const QString& text, const QStringList& headers,
              const QList<QStringList>& rows, const std::function<void()>& copy) override;

private:
    QWidget* parent_;
};

// Stateless: each call goes to the application's one clipboard.
class QtClipboard : public Clipboard {
public:
    void Clear() override;
    bool SetText(const QString& text) override;
};

// Stateless; how an application is found and started depends on the platform the program is built
// for.
class QtUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const QUrl& url) override;
    bool HasApplicationFor(const QString& mimeType) override;
    bool OpenWithApplication(const QString& path, const QString& mimeType) override;
};

// QSettings("Dravoniq", "Tallyquill"), group "Tallyquill".
class QtSettingsStore : public SettingsStore {
public:
    // Opens the store under the fixed organisation and application names.
    QtSettingsStore();
    QString Read(const QString& key, const QString& defaultValue) override;
    void Write(const QString& key, const QString& value) override;

private:
    // Held for the object's lifetime; every Read and Write goes through this one object.
    QSettings settings_;
};

class QtRandomSource : public RandomSource {
public:
    // A number from 1 to 100 from Qt's shared generator.
    int OneToHundred() override;
};

}  // namespace tallyquill
