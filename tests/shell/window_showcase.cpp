// Opens the real window, lists the presentations named on the command line
// and counts them, answering every message with OK, then stays open for a
// few seconds: long enough to take a screenshot of a finished run.
// With --statistics, View > Statistics opens at the top left once the run
// is done; with --places WORD too, on its Words page with WORD selected and
// its places listed (docs/statistics-window.png).
//   window_showcase [--separate] [--sort-by-file] [--dark] [--statistics]
//                   [--places WORD] FILE...
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

#include "dark_palette.h"
#include "platform/qt_desktop.h"
#include "shell/column_list_view.h"
#include "shell/file_list_model.h"
#include "shell/form1.h"
#include "shell/menu_bar.h"
#include "shell/reader_check.h"
#include "shell/statistics_window.h"
#include "shell/twips_surface.h"

namespace {

class AnsweringMessageBoxes : public tallyquill::MessageBoxes {
public:
    Answer Show(const QString& text, const QString& title, Icon, Buttons buttons) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyquill;
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments().mid(1);
    const bool separate = files.removeAll(QStringLiteral("--separate")) > 0;
    const bool sortByFile = files.removeAll(QStringLiteral("--sort-by-file")) > 0;
    const bool statistics = files.removeAll(QStringLiteral("--statistics")) > 0;
    QString placesOf;
    if (const qsizetype places = files.indexOf(QStringLiteral("--places"));
        places >= 0 && places + 1 < files.size()) {
        placesOf = files.takeAt(places + 1);
        files.removeAt(places);
    }
    if (files.removeAll(QStringLiteral("--dark")) > 0) QApplication::setPalette(shell_test::DarkPalette());

    AnsweringMessageBoxes messages;
    QtFileDialogs dialogs;
    QtClipboard clipboard;
    QtUrlOpener urls;
    QtSettingsStore settings;
    class NeverSeven : public RandomSource {
        int OneToHundred() override { return 1; }
    } random;
    QtInputBoxes inputs;
    QtFolderDialogs folders;
    QtRowLists lists;
    Desktop desktop{messages, dialogs, clipboard, urls, settings, random, inputs, folders, lists};

    Form1 form(desktop, {QCoreApplication::applicationDirPath(), PresentationReaderWorks});
    if (form.Form_Load() == Form1::LoadOutcome::EndProgram) return 1;
    FitWindowToScreen(form, QGuiApplication::primaryScreen()->availableGeometry());
    form.show();

    if (separate) form.findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
    form.FileList().Append(files);
    // Sorted as a click on the first column's header sorts it.
    if (sortByFile)
        form.findChild<ColumnListView*>(QStringLiteral("ListView2"))->sortByColumn(0, Qt::AscendingOrder);
    QObject::connect(&form, &Form1::countingFinished, [&form, statistics, placesOf] {
        if (statistics) {
            form.Statistics().move(0, 0);
            form.Statistics().Table()->expandAll();
            form.findChild<WindowMenuBar*>(QStringLiteral("MenuBar"))
                ->Action(WindowMenuBar::Command::Statistics)
                ->trigger();
        }
        if (statistics && !placesOf.isEmpty()) {
            QTreeView* words = form.Statistics().WordList();
            form.Statistics().findChild<QTabWidget*>()->setCurrentIndex(1);
            const QModelIndexList word = words->model()->match(words->model()->index(0, 0), Qt::DisplayRole,
                                                               placesOf, 1, Qt::MatchExactly);
            if (!word.isEmpty()) words->setCurrentIndex(word.front());
        }
        QTimer::singleShot(8000, qApp, &QApplication::quit);
    });
    QTimer::singleShot(500,
                       [&form] { form.findChild<QPushButton*>(QStringLiteral("PushButton8"))->click(); });
    return QApplication::exec();
}
