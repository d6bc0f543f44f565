/*
 * Implements the program's desktop interfaces with Qt: message, input, file and folder dialogs, a
 * dialog listing rows, the clipboard, opening URLs and files, settings and a random draw. The
 * dialog classes share one pattern: each holds a parent widget that may be null, shows a modal Qt
 * dialog on it and blocks until that dialog closes. Opening a file with an application goes
 * through desktop entries on freedesktop.org desktops and through the system's file associations
 * elsewhere. On freedesktop.org desktops the check for an application and the start use the same
 * lookup, so a type found to have an application can be opened.
 */
#include "platform/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/desktop_entries.h"

namespace tallyquill {
namespace {

// Every settings key is read and written under this prefix, so a key "Width" is stored as
// "Tallyquill/Width", inside one settings group.
const QString kSettingsGroup = QStringLiteral("Tallyquill/");

// QLabel breaks lines at LF only; the program's texts also use CR.
QString WithLineFeeds(QString text) {
    // CR LF must become one LF before lone CRs are replaced: "a\r\nb" gives "a\nb", where the
    // other order would give "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

MessageBoxes::Answer QtMessageBoxes::Show(const QString& text, const QString& title, Icon icon,
                                          Buttons buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    // Plain text, so characters such as < in a message are shown as typed and never read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    // Only the exclamation icon maps to a Qt icon; any other icon value shows none.
    box.setIcon(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any result but the Yes button counts as No.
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
    // A cancelled dialog gives an empty string, whatever was typed or prefilled.
    return confirmed ? answer : QString();
}

FileSelection QtFileDialogs::OpenFiles(const QString& title, const QString& filter) {
    // A cancelled dialog gives no paths, which ChosenFiles passes on as an empty selection that is
    // not flagged too long.
    return ChosenFiles(QFileDialog::getOpenFileNames(parent_, title, QString(), filter));
}

QString QtFileDialogs::SaveFile(const QString& title, const QString& filter) {
    // The dialog itself asks nothing about replacing an existing file; an empty string means it
    // was cancelled.
    return QFileDialog::getSaveFileName(parent_, title, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFolderDialogs::ChooseFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent_, title, startFolder);
}

void QtRowLists::Show(const QString& title, const QString& text, const QStringList& headers,
                      const QList<QStringList>& rows, const std::function<void()>& copy) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(title);
    // The layout, caption, list and buttons are children of the dialog on the stack and are
    // destroyed with it when Show returns.
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new QLabel(WithLineFeeds(text), &dialog);
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);
    auto* list = new QTreeWidget(&dialog);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels(headers);
    QList<QTreeWidgetItem*> items;
    for (const QStringList& row : rows) {
        // Each cell's tooltip repeats its text, so a cell cut off by a narrow column can still be
        // read in full.
        auto* item = new QTreeWidgetItem(row);
        for (int column = 0; column < row.size(); ++column) item->setToolTip(column, row[column]);
        items.append(item);
    }
    // Items handed to the list belong to it from here on.
    list->addTopLevelItems(items);
    list->header()->resizeSections(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* copyButton = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    // The lambda holds `copy` by reference, which stays valid because exec below blocks inside
    // this call until the dialog closes; copying leaves the dialog open.
    QObject::connect(copyButton, &QPushButton::clicked, &dialog, [&copy] { copy(); });
    // Close emits rejected, which is the only way these buttons end the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // At least 640 by 360 pixels, larger when the contents ask for more.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(640, 360)));
    dialog.exec();
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

bool QtClipboard::SetText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without an application clipboard there is nothing to set, which is reported as false.
    if (clipboard == nullptr) return false;
    clipboard->setText(text);
    return true;
}

bool QtUrlOpener::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// Desktops following the freedesktop.org conventions name their
// applications in desktop entries, which the program reads itself, so that
// what it finds is what it starts, with or without an opener tool. Elsewhere
// the system's file associations are trusted to have an answer.
bool QtUrlOpener::HasApplicationFor(const QString& mimeType) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return ApplicationFor(mimeType).has_value();
#else
    Q_UNUSED(mimeType);
    return true;
#endif
}

bool QtUrlOpener::OpenWithApplication(const QString& path, const QString& mimeType) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const std::optional<DesktopApplication> application = ApplicationFor(mimeType);
    // False both when no application lists the type and when the one found fails to start.
    return application && StartApplication(*application, path);
#else
    Q_UNUSED(mimeType);
    // The file's URL goes to whatever the system associates with it; mimeType plays no part here.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

// QSettings keys its storage by an organisation name and an application name; where it is kept is
// up to the platform.
QtSettingsStore::QtSettingsStore() : settings_(QStringLiteral("Dravoniq"), QStringLiteral("Tallyquill")) {}

QString QtSettingsStore::Read(const QString& key, const QString& defaultValue) {
    return settings_.value(kSettingsGroup + key, defaultValue).toString();
}

void QtSettingsStore::Write(const QString& key, const QString& value) {
    settings_.setValue(kSettingsGroup + key, value);
}

int QtRandomSource::OneToHundred() {
    // The upper bound is exclusive, so the draw runs from 1 to 100 inclusive.
    return static_cast<int>(QRandomGenerator::global()->bounded(1, 101));
}

}  // namespace tallyquill
