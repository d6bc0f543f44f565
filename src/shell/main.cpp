// tallyquill: the desktop window for counting the words of presentations.
#include <QApplication>
#include <QScreen>

#include "platform/qt_desktop.h"
#include "shell/form1.h"
#include "shell/reader_check.h"
#include "shell/twips_surface.h"

int main(int argc, char** argv) {
    using namespace tallyquill;
    // The application object must exist before any widget or dialog service is made.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dravoniq"));
    QApplication::setApplicationName(QStringLiteral("Tallyquill"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.dravoniq.Tallyquill"));

    QtMessageBoxes messages;
    QtFileDialogs dialogs;
    QtClipboard clipboard;
    QtUrlOpener urls;
    QtSettingsStore settings;
    QtRandomSource random;
    QtInputBoxes inputs;
    QtFolderDialogs folders;
    QtRowLists lists;
    // Desktop holds these services by reference, and they are declared before the window, so they
    // outlive it.
    Desktop desktop{messages, dialogs, clipboard, urls, settings, random, inputs, folders, lists};

    Form1 form(desktop, {QCoreApplication::applicationDirPath(), PresentationReaderWorks});
    // When the reader check fails the program ends with status 1 without showing the window.
    if (form.Form_Load() == Form1::LoadOutcome::EndProgram) return 1;
    // The dialog services get the window as their parent only now, so the messages shown during
    // Form_Load have none.
    messages.SetParent(&form);
    dialogs.SetParent(&form);
    inputs.SetParent(&form);
    folders.SetParent(&form);
    lists.SetParent(&form);

    // Without a primary screen the window keeps the size it was given in its constructor.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        FitWindowToScreen(form, screen->availableGeometry());
    }
    form.show();
    // Named paths are added after the window is shown, skipping the program's own name.
    form.AddPathsNamedAtStart(QApplication::arguments().mid(1));
    return QApplication::exec();
}
