#include "platform/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>

namespace tallyquill {
namespace {

const QString kSettingsGroup = QStringLiteral("Tallyquill/");

// QLabel breaks lines at LF only; the program's texts also use CR.
QString WithLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

MessageBoxes::Answer QtMessageBoxes::Show(const QString& text, const QString& title, Icon icon,
                                          Buttons buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    box.setIcon(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtInputBoxes::Ask(const QString& prompt, const QString& title, const QString& prefill) {
    bool confirmed = false;
    const QString answer =
        QInputDialog::getText(parent_, title, WithLineFeeds(prompt), QLineEdit::Normal, prefill, &confirmed);
    return confirmed ? answer : QString();
}

FileSelection QtFileDialogs::OpenFiles(const QString& title, const QString& filter) {
    return ChosenFiles(QFileDialog::getOpenFileNames(parent_, title, QString(), filter));
}

QString QtFileDialogs::SaveFile(const QString& title, const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, title, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFolderDialogs::ChooseFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent_, title, startFolder);
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

bool QtClipboard::SetText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->setText(text);
    return true;
}

bool QtUrlOpener::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// Desktops following the freedesktop.org conventions register applications
// in .desktop files whose MimeType line lists what they open. Elsewhere the
// system's file associations are trusted to have an answer.
bool QtUrlOpener::HasApplicationFor(const QString& mimeType) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            QFile entry(entries.next());
            if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
            QTextStream lines(&entry);
            while (!lines.atEnd()) {
                const QString line = lines.readLine();
                if (line.startsWith(QLatin1String("MimeType=")) &&
                    line.mid(9).split(QLatin1Char(';')).contains(mimeType)) {
                    return true;
                }
            }
        }
    }
    return false;
#else
    Q_UNUSED(mimeType);
    return true;
#endif
}

QtSettingsStore::QtSettingsStore() : settings_(QStringLiteral("Dravoniq"), QStringLiteral("Tallyquill")) {}

QString QtSettingsStore::Read(const QString& key, const QString& defaultValue) {
    return settings_.value(kSettingsGroup + key, defaultValue).toString();
}

void QtSettingsStore::Write(const QString& key, const QString& value) {
    settings_.setValue(kSettingsGroup + key, value);
}

int QtRandomSource::OneToHundred() {
    return static_cast<int>(QRandomGenerator::global()->bounded(1, 101));
}

}  // namespace tallyquill
