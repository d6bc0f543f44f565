/*
 * Asks for the extension and the folder through the desktop's input and folder dialogs, each
 * prefilled from the settings. The Ask methods store nothing; the caller calls the matching
 * Remember once it keeps an answer.
 */
#include "shell/folder_choice.h"

#include "shell/window_messages.h"

namespace tallyquill {
namespace {

const QString kExtensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
const QString kChooseFolderTitle = QStringLiteral("Please select folder:");

const QString kExtensionKey = QStringLiteral("Extension");
// Used while the settings hold no extension.
const QString kDefaultExtension = QStringLiteral("ppt*");
const QString kLastFolderKey = QStringLiteral("LastFolder");

}  // namespace

QString FolderChoice::AskExtension() const {
    // The last extension stored under "Extension" is the prefilled answer.
    return desktop_.inputs.Ask(kExtensionPrompt, messages_.Title(),
                               desktop_.settings.Read(kExtensionKey, kDefaultExtension));
}

void FolderChoice::RememberExtension(const QString& extension) const {
    desktop_.settings.Write(kExtensionKey, extension);
}

QString FolderChoice::AskFolder() const {
    return desktop_.folders.ChooseFolder(kChooseFolderTitle, desktop_.settings.Read(kLastFolderKey, {}));
}

void FolderChoice::RememberFolder(const QString& folder) const {
    desktop_.settings.Write(kLastFolderKey, folder);
}

}  // namespace tallyquill
