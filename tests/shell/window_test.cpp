// The main window driven as a user drives it, with the desktop scripted.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "scripted_desktop.h"
#include "shell/column_list_view.h"
#include "shell/error_report.h"
#include "shell/file_list_model.h"
#include "shell/form1.h"
#include "shell/reader_check.h"
#include "shell/results_model.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {

// Drives the main window as a user would, against a scripted desktop: layout and captions,
// start-up, pointers, the file list, counting runs, the count options, the clipboard, and error
// report text.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsSitAtTheirPlacesWithTheirCaptions_data();
    void controlsSitAtTheirPlacesWithTheirCaptions();
    void startUpLeavesTheWindowReadyAndQuiet();
    void startUpWithoutAWorkingReaderEndsTheProgram();
    void homePageIsVisitedOnlyOnTheSeventhDraw_data();
    void homePageIsVisitedOnlyOnTheSeventhDraw();
    void failedStartUpStepIsReportedAndStartUpGoesOn();
    void skinFileRecoloursTheWindowAndStylesIt();
    void hoverShowsTheHandOverButtonsAndLeavesTheBusyPointer();
    void handPointerComesFromTheCursorFileWhenPresent();
    void helpShowsItsMessage();

    void addFilesAppendsTheDialogsSelection_data();
    void addFilesAppendsTheDialogsSelection();
    void addFilesRefusesASelectionTooLong_data();
    void addFilesRefusesASelectionTooLong();
    void fileListRemovesTheSelectedRowByDeleteOrDoubleClick();
    void fileListRemovalAndClearingAreRefusedWhileBusy();
    void draggingARowCarriesItsPathAlong();
    void draggingPastTheEdgeScrollsAndMovesOnlyTheDraggedPath();

    void countingOneCountForAllFiles();
    void countingSeparateCountsPerFile_data();
    void countingSeparateCountsPerFile();
    void countingReportsAnUnreadableFileAndGoesOn();
    void countingRefusesAnEmptyListAndASecondStart();
    void countingAgainAppendsASecondBlock();
    void countingWordsInAllLanguagesFromTheCountMenu();
    void countingLikePowerPointFromTheCountMenu();
    void closingDuringARunEndsItWithoutAWord();

    void optionsRebuildTheResultsColumnsAndClear();
    void copyPutsAlignedTextOnTheClipboard_data();
    void copyPutsAlignedTextOnTheClipboard();
    void copyOfAnEmptyListLeavesTheClipboardAlone();
    void clearingResultsResetsTheCaptions();
    void doubleClickRemovesOneResultRowUnlessBusy();

    void errorReportTextIsExact();
    void builtInReaderCheckPasses();
};

// Expected pixel geometry of each control at the default layout size of 1064x383, its caption, and
// its font size: 15 pixels for push buttons, 12 for everything else.
void WindowTest::controlsSitAtTheirPlacesWithTheirCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("Help") << "PushButton1" << QRect(8, 8, 520, 27) << "Help" << 15;
    QTest::newRow("Options") << "Frame3" << QRect(536, 6, 520, 93) << "Options" << 12;
    QTest::newRow("Ignore case") << "Check3" << QRect(16, 67, 129, 17) << "Ignore letter case" << 12;
    QTest::newRow("Separate") << "Option2" << QRect(16, 43, 281, 17)
                              << "Give separate counts for each PowerPoint file" << 12;
    QTest::newRow("One count") << "Option1" << QRect(16, 20, 305, 17)
                               << "Give one count for all PowerPoint files" << 12;
    QTest::newRow("Count") << "Frame1" << QRect(8, 316, 520, 60) << "Count" << 12;
    QTest::newRow("Label4") << "Label4" << QRect(248, 37, 256, 17)
                            << " Character Count Without Spaces: " << 12;
    QTest::newRow("Label3") << "Label3" << QRect(248, 16, 249, 17) << " Character Count With Spaces: " << 12;
    QTest::newRow("Label2") << "Label2" << QRect(16, 37, 161, 17) << " Line Count: " << 12;
    QTest::newRow("Label1") << "Label1" << QRect(16, 16, 169, 17) << " Word Count: " << 12;
    QTest::newRow("File list") << "ListView1" << QRect(8, 42, 520, 169) << "" << 12;
    QTest::newRow("Add files") << "PushButton2" << QRect(8, 217, 256, 27) << "Add PowerPoint File(s)" << 15;
    QTest::newRow("Add folder") << "PushButton5" << QRect(272, 217, 256, 27) << "Add All File(s) In Folder"
                                << 15;
    QTest::newRow("Start") << "PushButton8" << QRect(8, 285, 520, 27) << "Start Counting" << 15;
    QTest::newRow("Progress") << "ProgressBar1" << QRect(536, 349, 520, 27) << "" << 12;
    QTest::newRow("Results") << "ListView2" << QRect(536, 106, 520, 169) << "" << 12;
    QTest::newRow("Save text") << "PushButton6" << QRect(536, 281, 256, 27) << "Save Results As Text File"
                               << 15;
    QTest::newRow("Save Excel") << "PushButton7" << QRect(800, 281, 256, 27) << "Save Results As Excel File"
                                << 15;
    QTest::newRow("Clear results") << "PushButton9" << QRect(800, 315, 256, 27) << "Clear List" << 15;
    QTest::newRow("Copy") << "PushButton3" << QRect(536, 315, 256, 27) << "Copy Results To Clipboard" << 15;
    QTest::newRow("Clear files") << "PushButton4" << QRect(8, 251, 256, 27) << "Clear List" << 15;
    QTest::newRow("Samples") << "PushButton10" << QRect(272, 251, 256, 27) << "Load Sample/Example Files"
                             << 15;
}

void WindowTest::controlsSitAtTheirPlacesWithTheirCaptions() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    Window window;
    const QWidget* control = window.Control(name.toLatin1().constData());
    QCOMPARE(control->geometry(), pixels);
    // A group box keeps its caption in title() rather than a text property. Controls without a
    // caption, such as the lists and the progress bar, skip the text check.
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
        QCOMPARE(frame->title(), caption);
    } else if (!caption.isEmpty()) {
        QCOMPARE(control->property("text").toString(), caption);
    }
    // Every control shares the same bold Arial font; only the pixel size differs.
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QVERIFY(control->font().bold());
    QCOMPARE(control->font().pixelSize(), fontPixels);
}

void WindowTest::startUpLeavesTheWindowReadyAndQuiet() {
    Window window;
    QCOMPARE(window.loadOutcome, Form1::LoadOutcome::ShowWindow);
    QVERIFY(window.scripted.messages.shown.empty());
    QVERIFY(window.scripted.urls.opened.isEmpty());
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Tallyquill"));
    QCOMPARE(window.form.ApplicationTitleText(), QStringLiteral("Tallyquill"));
    // At start-up the layout has its base size of 1064x383, which later tests scale from.
    QCOMPARE(window.Control("Layout")->size(), QSize(1064, 383));
    QCOMPARE(window.form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!window.form.windowIcon().isNull());

    QVERIFY(window.Control<QCheckBox>("Check3")->isChecked());
    QVERIFY(window.Control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!window.Control<QRadioButton>("Option2")->isChecked());
    auto* progress = window.Control<QProgressBar>("ProgressBar1");
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->text(), QStringLiteral("Progress Bar"));

    // Headers gives each column as "caption@width". At start-up the file list has one column and
    // the results have two of equal width.
    QCOMPARE(window.Headers(window.FileListView()->header()), QStringList{"PowerPoint File(s)@7005"});
    QCOMPARE(window.Headers(window.ResultsView()->header()), (QStringList{" Word@3495", "Count@3495"}));
    QCOMPARE(window.form.FileList().rowCount(), 0);
    QCOMPARE(window.form.Results().rowCount(), 0);
    QCOMPARE(
        window.FileListView()->toolTip(),
        QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and "
                       "out of window to reveal full names."));
    QCOMPARE(
        window.ResultsView()->toolTip(),
        QStringLiteral("Double-click item to remove it. Move | line to right and out of window to reveal "
                       "full names."));
    QVERIFY(!window.form.IsBusy());
}

void WindowTest::startUpWithoutAWorkingReaderEndsTheProgram() {
    // Reader::Missing makes the reader check fail, so loading ends the program after one message,
    // and the window is never shown.
    Window window({}, {}, Reader::Missing);
    QCOMPARE(window.loadOutcome, Form1::LoadOutcome::EndProgram);
    QCOMPARE(window.scripted.messages.shown.size(), std::size_t(1));
    const ShownMessage& message = window.scripted.messages.shown.front();
    QCOMPARE(message.text, QStringLiteral("PowerPoint is not installed on this computer. You need to have it "
                                          "installed to use this software without error."));
    QCOMPARE(message.title, QStringLiteral("Tallyquill"));
    QCOMPARE(message.icon, MessageBoxes::Icon::None);
    QVERIFY(!window.form.isVisible());
}

// Only a draw of exactly 7 opens the home page; the draws next to it, and the far ones, must not.
void WindowTest::homePageIsVisitedOnlyOnTheSeventhDraw_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("visits");
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("6") << 6 << 0;
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("8") << 8 << 0;
    QTest::newRow("100") << 100 << 0;
}

void WindowTest::homePageIsVisitedOnlyOnTheSeventhDraw() {
    QFETCH(int, draw);
    QFETCH(int, visits);
    QTemporaryDir program;
    ScriptedDesktop scripted;
    scripted.dice.value = draw;
    // The form is built directly over an empty temporary program folder, with a reader check that
    // always passes, so no skin or pointer file is found.
    Form1 form(scripted.desktop, {program.path(), [] { return true; }});
    form.Form_Load();
    QCOMPARE(scripted.urls.opened.size(), visits);
    // The home page is opened over https.
    if (visits > 0) QCOMPARE(scripted.urls.opened.front().scheme(), QStringLiteral("https"));
    QVERIFY(scripted.messages.shown.empty());
}

void WindowTest::failedStartUpStepIsReportedAndStartUpGoesOn() {
    QTemporaryDir program;
    ScriptedDesktop scripted;
    scripted.dice.value = 7;
    // The scripted URL opener fails, so the home page step raises an error report.
    scripted.urls.succeeds = false;
    Form1 form(scripted.desktop, {program.path(), [] { return true; }});
    QCOMPARE(form.Form_Load(), Form1::LoadOutcome::ShowWindow);
    // The report names Form_Load and the number 104, is shown under "Application Error" with an
    // exclamation icon, and loading still returns ShowWindow.
    QCOMPARE(scripted.messages.Texts(),
             QStringList{Report("The home page could not be opened in the web browser.", "Form_Load", 104)});
    QCOMPARE(scripted.messages.shown.front().title, QStringLiteral("Application Error"));
    QCOMPARE(scripted.messages.shown.front().icon, MessageBoxes::Icon::Exclamation);
    QCOMPARE(form.windowTitle(), QStringLiteral("Tallyquill"));  // the later steps still ran
}

void WindowTest::skinFileRecoloursTheWindowAndStylesIt() {
    QTemporaryDir program;
    // The skin is looked up at x/o.cjs under the program folder.
    QVERIFY(QDir(program.path()).mkdir("x"));
    QFile skin(program.filePath("x/o.cjs"));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("QPushButton { color: #123456; }");
    skin.close();

    Window skinned(program.path());
    QVERIFY(skinned.scripted.messages.shown.empty());
    // With a skin present, the window background takes the application palette's Button colour and
    // the file's text becomes the style sheet. Without one, the window stays white and has no
    // sheet.
    QCOMPARE(skinned.form.palette().color(QPalette::Window),
             QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(skinned.form.styleSheet(), QStringLiteral("QPushButton { color: #123456; }"));

    Window plain;
    QCOMPARE(plain.form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(plain.form.styleSheet().isEmpty());
}

void WindowTest::hoverShowsTheHandOverButtonsAndLeavesTheBusyPointer() {
    Window window;
    window.form.show();
    // MoveOver moves the pointer onto a widget. Buttons and check boxes set the hand; Option2 sets
    // nothing, so the last pointer stays.
    window.MoveOver(window.Control("PushButton8"));
    QCOMPARE(window.form.cursor().shape(), Qt::PointingHandCursor);
    window.MoveOver(window.Control("Option2"));  // no rule of its own: the hand stays
    QCOMPARE(window.form.cursor().shape(), Qt::PointingHandCursor);
    window.MoveOver(window.Control("Frame3"));
    QCOMPARE(window.form.cursor().shape(), Qt::ArrowCursor);
    window.MoveOver(window.Control("Check3"));
    QCOMPARE(window.form.cursor().shape(), Qt::PointingHandCursor);
    // The results viewport sets the arrow, like the frame does.
    window.MoveOver(window.ResultsView()->viewport());
    QCOMPARE(window.form.cursor().shape(), Qt::ArrowCursor);

    window.form.FileList().Append({kFox});
    QSignalSpy finished(&window.form, &Form1::countingFinished);
    window.Click("PushButton8");
    QVERIFY(window.form.IsBusy());
    // While a run is busy the window shows the wait pointer, and hovering over buttons or frames
    // does not replace it.
    QCOMPARE(window.form.cursor().shape(), Qt::WaitCursor);
    window.MoveOver(window.Control("PushButton1"));
    window.MoveOver(window.Control("Frame1"));
    QCOMPARE(window.form.cursor().shape(), Qt::WaitCursor);
    QVERIFY(finished.wait(20000));
    QVERIFY(!window.form.IsBusy());
    // Once the run finishes, the wait pointer gives way to the arrow.
    QCOMPARE(window.form.cursor().shape(), Qt::ArrowCursor);
}

void WindowTest::handPointerComesFromTheCursorFileWhenPresent() {
    QTemporaryDir program;
    // A readable HAND-M.CUR in the program folder replaces the built-in hand with a bitmap pointer
    // whose hot spot, (5, 3), comes from the file.
    QVERIFY(QFile::copy(kFixtures + "/HAND-M.CUR", program.filePath("HAND-M.CUR")));
    Window window(program.path());
    QVERIFY(window.scripted.messages.shown.empty());
    window.MoveOver(window.Control("PushButton2"));
    QCOMPARE(window.form.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(window.form.cursor().hotSpot(), QPoint(5, 3));

    QFile damaged(program.filePath("HAND-M.CUR"));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a cursor");
    damaged.close();
    // A damaged file is reported once (Form_Load, number 102), and the built-in pointing hand is
    // used instead.
    Window reported(program.path());
    QCOMPARE(reported.scripted.messages.Texts(),
             QStringList{Report("The pointer file HAND-M.CUR cannot be read.", "Form_Load", 102)});
    reported.MoveOver(reported.Control("PushButton2"));
    QCOMPARE(reported.form.cursor().shape(), Qt::PointingHandCursor);
}

void WindowTest::helpShowsItsMessage() {
    Window window;
    window.Click("PushButton1");
    QCOMPARE(window.scripted.messages.shown.size(), std::size_t(1));
    const ShownMessage& message = window.scripted.messages.shown.front();
    QCOMPARE(message.text,
             QStringLiteral("This program works with PowerPoint Presentations, Shows and Templates: .ppt, "
                            ".pptx, .pptm, .pps, .ppsx, .ppsm, .pot, .potx and .potm"));
    QCOMPARE(message.title, QStringLiteral("Tallyquill"));
    QCOMPARE(message.icon, MessageBoxes::Icon::None);
    // Help shows an OK-only box with no icon.
    QCOMPARE(message.buttons, MessageBoxes::Buttons::Ok);
}

// Each inner list is what one Add Files dialog returns; an empty list stands for a cancelled
// dialog.
void WindowTest::addFilesAppendsTheDialogsSelection_data() {
    QTest::addColumn<QList<QStringList>>("dialogs");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("cancelled") << QList<QStringList>{{}} << QStringList{};
    // A single file is listed exactly as returned, with the doubled slash kept. When several files
    // are chosen, each path is cleaned.
    QTest::newRow("one file, as returned")
        << QList<QStringList>{{"/talks//deck one.pptx"}} << QStringList{"/talks//deck one.pptx"};
    QTest::newRow("three in the root") << QList<QStringList>{{"/a.pptx", "/b.ppt", "/c.pptm"}}
                                       << QStringList{"/a.pptx", "/b.ppt", "/c.pptm"};
    QTest::newRow("several, each cleaned")
        << QList<QStringList>{{"/home/ann//talks/x.pptx", "/home/ann//talks/y.pptx"}}
        << QStringList{"/home/ann/talks/x.pptx", "/home/ann/talks/y.pptx"};
    // Adding the same file twice lists it twice; duplicates are not merged.
    QTest::newRow("same file twice") << QList<QStringList>{{"/t/a.pptx"}, {"/t/a.pptx"}}
                                     << QStringList{"/t/a.pptx", "/t/a.pptx"};
}

void WindowTest::addFilesAppendsTheDialogsSelection() {
    QFETCH(QList<QStringList>, dialogs);
    QFETCH(QStringList, listed);
    Window window;
    for (const QStringList& chosen : dialogs) {
        window.scripted.dialogs.selections.push_back(chosen);
        window.Click("PushButton2");
    }
    QCOMPARE(window.form.FileList().Paths(), listed);
    QVERIFY(window.scripted.messages.shown.empty());
    // The title and filter are checked on the first dialog asked for.
    QCOMPARE(window.scripted.dialogs.titles.front(),
             QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(
        window.scripted.dialogs.filters.front(),
        QStringLiteral("PowerPoint Files (*.ppt *.pptx *.pptm *.pps *.ppsx *.ppsm *.pot *.potx *.potm)"));
}

// The selection counts as the folder and the names, NUL-separated; one file
// as its path.
void WindowTest::addFilesRefusesASelectionTooLong_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("tooLong");
    const auto twoIn = [](qsizetype selectionLength) {
        // "/ddd...d" NUL "a.pptx" NUL "b.pptx"
        const QString folder = "/" + QString(selectionLength - 1 - 14, QLatin1Char('d'));
        return QStringList{folder + "/a.pptx", folder + "/b.pptx"};
    };
    const auto one = [](qsizetype length) {
        // A lone file counts as its path: "/" plus length - 1 letters is length characters.
        return QStringList{"/" + QString(length - 1, QLatin1Char('d'))};
    };
    // The limit is 30000 characters. At 30000 the files are added; at 30001 they are refused.
    QTest::newRow("two files, just fitting") << twoIn(30000) << false;
    QTest::newRow("two files, one character over") << twoIn(30001) << true;
    QTest::newRow("one file, just fitting") << one(30000) << false;
    QTest::newRow("one file, one character over") << one(30001) << true;
}

void WindowTest::addFilesRefusesASelectionTooLong() {
    QFETCH(QStringList, chosen);
    QFETCH(bool, tooLong);
    Window window;
    window.scripted.dialogs.selections.push_back(chosen);
    window.Click("PushButton2");
    if (!tooLong) {
        QCOMPARE(window.form.FileList().Paths(), chosen);
        QVERIFY(window.scripted.messages.shown.empty());
        return;
    }
    // A refused selection adds none of its files, not even those that would fit.
    QCOMPARE(window.form.FileList().rowCount(), 0);
    QCOMPARE(window.scripted.messages.Texts(),
             QStringList{
                 "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."});
    QCOMPARE(window.scripted.messages.shown.front().title, QStringLiteral("Tallyquill"));
    QCOMPARE(window.scripted.messages.shown.front().icon, MessageBoxes::Icon::None);
}

void WindowTest::fileListRemovesTheSelectedRowByDeleteOrDoubleClick() {
    Window window;
    window.form.show();
    ColumnListView* list = window.FileListView();
    // Delete on an empty list does nothing and shows no message.
    QTest::keyClick(list, Qt::Key_Delete);  // empty list: nothing happens
    window.form.FileList().Append({"/a.pptx", "/b.pptx", "/c.pptx", "/d.pptx"});

    window.SelectRow(list, 1);
    // Backspace is not a removal key, so all four rows stay.
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(window.form.FileList().rowCount(), 4);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/a.pptx", "/c.pptx", "/d.pptx"}));

    list->setCurrentIndex({});
    list->clearSelection();
    // The double-click lands on the empty area below the rows, with the selection and current
    // index cleared beforehand.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    QCOMPARE(window.form.FileList().rowCount(), 3);  // nothing selected: nothing removed
    const QRect lastRow = list->visualRect(window.form.FileList().index(2));
    // A double-click on the last row selects it and removes it, taking out /d.pptx.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, lastRow.center());
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/a.pptx", "/c.pptx"}));

    // The file list's Clear List button empties it without asking.
    window.Click("PushButton4");
    QCOMPARE(window.form.FileList().rowCount(), 0);
    QVERIFY(window.scripted.messages.shown.empty());
}

void WindowTest::fileListRemovalAndClearingAreRefusedWhileBusy() {
    Window window;
    window.form.FileList().Append({kFox, kDog});
    QSignalSpy finished(&window.form, &Form1::countingFinished);
    window.Click("PushButton8");
    QVERIFY(window.form.IsBusy());
    // While the run is busy, Delete, a double-click on a row and Clear List are all refused, so
    // both paths stay.
    window.SelectRow(window.FileListView(), 0);
    QTest::keyClick(window.FileListView(), Qt::Key_Delete);
    QTest::mouseDClick(window.FileListView()->viewport(), Qt::LeftButton, {},
                       window.FileListView()->visualRect(window.form.FileList().index(0)).center());
    window.Click("PushButton4");
    QCOMPARE(window.form.FileList().Paths(), (QStringList{kFox, kDog}));
    QVERIFY(finished.wait(20000));
    // After the run finishes, the same Clear List click empties the list.
    window.Click("PushButton4");
    QCOMPARE(window.form.FileList().rowCount(), 0);
}

void WindowTest::draggingARowCarriesItsPathAlong() {
    QTemporaryDir program;
    // drag.ico in the program folder supplies the pointer shown while a row is held.
    QVERIFY(QFile::copy(kFixtures + "/drag.ico", program.filePath("drag.ico")));
    Window window(program.path());
    window.form.FileList().Append({"/a", "/b", "/c", "/d", "/b"});
    ColumnListView* list = window.FileListView();
    const auto rowCentre = [&](int row) {
        return list->visualRect(window.form.FileList().index(row)).center();
    };
    QWidget* viewport = list->viewport();

    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(viewport->cursor().shape(), Qt::BitmapCursor);  // the pointer from drag.ico
    // Moving onto the next row swaps the dragged path with it.
    QTest::mouseMove(viewport, rowCentre(1));
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/b", "/a", "/c", "/d", "/b"}));
    QTest::mouseMove(viewport, rowCentre(3));  // jumps over row 2: the rows passed move up by one
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/b", "/c", "/d", "/a", "/b"}));
    // The selection follows the dragged path to its new row.
    QCOMPARE(list->SelectedRow(), std::optional<int>(3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(3));
    // Releasing the button removes the viewport's own pointer, so it falls back to the window's.
    QVERIFY(!viewport->testAttribute(Qt::WA_SetCursor));  // back to the window's pointer
    QTest::mouseMove(viewport, rowCentre(0));             // no button held: no move
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/b", "/c", "/d", "/a", "/b"}));

    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(0));
    // The dragged row and the target row hold equal paths, so the list is left exactly as it was.
    QTest::mouseMove(viewport, rowCentre(4));  // the same path: nothing changes
    QCOMPARE(window.form.FileList().Paths(), (QStringList{"/b", "/c", "/d", "/a", "/b"}));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(4));
}

// Held at the list's bottom edge, the pointer makes the list scroll; the
// dragged path goes along and every other path keeps its order, and the
// release leaves the dragged path selected.
void WindowTest::draggingPastTheEdgeScrollsAndMovesOnlyTheDraggedPath() {
    Window window;
    QStringList paths;
    // Zero-padded names make every path distinct, so each one's place can be found by indexOf.
    for (int i = 0; i < 60; ++i)
        paths.append(QStringLiteral("/talks/%1.pptx").arg(i, 2, 10, QLatin1Char('0')));
    window.form.FileList().Append(paths);
    window.form.show();
    ColumnListView* list = window.FileListView();
    QWidget* viewport = list->viewport();
    const QPoint first = list->visualRect(window.form.FileList().index(0)).center();
    const int rowHeight = list->visualRect(window.form.FileList().index(0)).height();
    // Two pixels above the viewport's bottom, inside the edge zone where holding the pointer
    // scrolls the list.
    const int edge = viewport->height() - 2;

    QTest::mousePress(viewport, Qt::LeftButton, {}, first);
    for (int step = 1; step < 40; ++step) {
        // The pointer goes down one row per step until it reaches the edge. There it alternates
        // between the edge and one pixel above it, so it keeps moving while held at the edge.
        QTest::mouseMove(viewport,
                         QPoint(first.x(), std::min(first.y() + step * rowHeight, edge - step % 2)));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(first.x(), edge));

    const QStringList shown = window.form.FileList().Paths();
    const qsizetype carriedTo = shown.indexOf(paths[0]);
    // A landing row beyond the number of rows that fit in the viewport proves that the list
    // scrolled during the drag.
    QVERIFY2(carriedTo > viewport->height() / rowHeight, "the list scrolled while the path was dragged");
    // Every other path keeps its order; the dragged path is inserted where it landed.
    QStringList expected = paths.mid(1);
    expected.insert(carriedTo, paths[0]);
    QCOMPARE(shown, expected);
    QCOMPARE(list->SelectedRow(), std::optional<int>(int(carriedTo)));
}

void WindowTest::countingOneCountForAllFiles() {
    Window window;
    window.Count({kFox, kDog});
    QCOMPARE(window.ResultRows(), kFoxAndDogRows);
    QCOMPARE(window.Labels(), kFoxAndDogLabels);
    QCOMPARE(window.scripted.messages.Texts(), QStringList{"Done."});
    QCOMPARE(window.scripted.messages.shown.front().title, QStringLiteral("Tallyquill"));
    auto* progress = window.Control<QProgressBar>("ProgressBar1");
    // After the run, the bar is back at 0 with its idle caption.
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->text(), QStringLiteral("Progress Bar"));
    QVERIFY(!window.form.IsBusy());
    // The options frame, locked during the run, is available again.
    QVERIFY(window.Control("Frame3")->isEnabled());
    QCOMPARE(window.form.FileList().Paths(), (QStringList{kFox, kDog}));
}

void WindowTest::countingSeparateCountsPerFile_data() {
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QStringList>("rows");
    // Each row reads "file|word|count". The expected order is by count, then by word, with
    // capitals before small letters.
    const QString f = kFox + "|";
    const QString d = kDog + "|";
    // Ignoring case merges "The" into "the", giving 3 in the fox deck and 1 in the dog deck.
    QTest::newRow("ignoring case") << true
                                   << QStringList{f + "brown|1", f + "dog|1",  f + "end|1",    f + "fox|1",
                                                  f + "jumps|1", f + "lazy|1", f + "over|1",   f + "quick|1",
                                                  f + "the|3",   d + "days|1", d + "sleeps|1", d + "the|1",
                                                  d + "dog|2"};
    // Keeping case splits them: the fox deck has "the" once and "The" twice, and the dog deck gets
    // both "Dog" and "dog".
    QTest::newRow("keeping case") << false
                                  << QStringList{f + "brown|1", f + "dog|1",  f + "end|1",   f + "fox|1",
                                                 f + "jumps|1", f + "lazy|1", f + "over|1",  f + "quick|1",
                                                 f + "the|1",   f + "The|2",  d + "Dog|1",   d + "The|1",
                                                 d + "days|1",  d + "dog|1",  d + "sleeps|1"};
}

void WindowTest::countingSeparateCountsPerFile() {
    QFETCH(bool, ignoreCase);
    QFETCH(QStringList, rows);
    Window window;
    window.Control<QRadioButton>("Option2")->click();
    window.Control<QCheckBox>("Check3")->setChecked(ignoreCase);
    window.Count({kFox, kDog});
    QCOMPARE(window.ResultRows(), rows);
    // The totals are the same whether the counts are separate or joined.
    QCOMPARE(window.Labels(), kFoxAndDogLabels);
}

void WindowTest::countingReportsAnUnreadableFileAndGoesOn() {
    Window window;
    // The scripted message boxes are set to run pending events while a message is shown.
    window.scripted.messages.pumpEvents = true;
    window.Count({kFox, kNotAPresentation, kDog});
    // The unreadable middle file adds no rows, so rows and totals equal those of the fox and dog
    // decks alone.
    QCOMPARE(window.ResultRows(), kFoxAndDogRows);
    QCOMPARE(window.Labels(), kFoxAndDogLabels);
    const QStringList texts = window.scripted.messages.Texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith(kNotAPresentation + ": Not a presentation"), qPrintable(texts[0]));
    // The report names the Start button's handler and the number 108, and ends with the shared
    // report ending.
    QVERIFY(texts[0].endsWith("\r\nin Vornetal2021/08/31.Form1.PushButton8_Click at line 108" + kReportEnd));
    QCOMPARE(window.scripted.messages.shown[0].title, QStringLiteral("Application Error"));
    QCOMPARE(texts[1], QStringLiteral("Done."));
}

void WindowTest::countingRefusesAnEmptyListAndASecondStart() {
    Window window;
    // Start on an empty list only shows its message; the window never becomes busy or counting,
    // and the totals stay at their start-up captions.
    window.Click("PushButton8");
    QCOMPARE(window.scripted.messages.Texts(), QStringList{"No files added."});
    QVERIFY(!window.form.IsBusy());
    QVERIFY(!window.form.IsCounting());
    QCOMPARE(window.Labels(), kInitialLabels);

    window.form.FileList().Append({kFox, kDog});
    QSignalSpy finished(&window.form, &Form1::countingFinished);
    window.Click("PushButton8");
    // The second click comes while the first run is busy and is ignored.
    window.Click("PushButton8");
    QVERIFY(finished.wait(20000));
    // A short extra wait lets a second finish signal arrive if one were sent; there must be
    // exactly one.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(window.ResultRows(), kFoxAndDogRows);
    QCOMPARE(window.scripted.messages.Texts(), (QStringList{"No files added.", "Done."}));
}

// The deck holds German, French, Greek, Russian, Arabic, Chinese, Japanese and
// Thai text; its figures are worked out by hand in the counting tests.
void WindowTest::countingWordsInAllLanguagesFromTheCountMenu() {
    Window window;
    QAction* allLanguages = nullptr;
    // The action is found among all of the window's actions by its menu text.
    for (QAction* action : window.form.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Count words in &all languages")) allLanguages = action;
    }
    QVERIFY(allLanguages != nullptr && allLanguages->isCheckable() && !allLanguages->isChecked());
    allLanguages->trigger();
    // Turning the item on stores "1" under CountAllLanguages.
    QCOMPARE(window.scripted.settings.values.value("CountAllLanguages"), QStringLiteral("1"));

    window.Count({kFixtures + "/../languages.pptx"});
    QCOMPARE(window.Labels().front(), QStringLiteral(" Word count: 64"));
    QVERIFY(window.ResultRows().contains(QStringLiteral("straße|2")));
    QVERIFY(window.ResultRows().contains(QStringLiteral("東京|1")));
    // In this mode the Count frame's tooltip splits the total into Asian characters and non-Asian
    // words.
    QCOMPARE(window.Control("Frame1")->toolTip(),
             QStringLiteral(" Asian Characters: 30\n Non-Asian Words: 47"));

    window.Click("PushButton9");  // clearing the results clears their figures
    QVERIFY(window.Control("Frame1")->toolTip().isEmpty());
    allLanguages->trigger();
    window.Count({});  // the same list again, counted the default way
    // Counted the default way, the same deck gives 26 words and leaves the tooltip empty.
    QCOMPARE(window.Labels().front(), QStringLiteral(" Word count: 26"));
    QVERIFY(window.Control("Frame1")->toolTip().isEmpty());
}

// The preset decides the parts and the words for the run; while it is
// checked, the items it decides for are unavailable.
void WindowTest::countingLikePowerPointFromTheCountMenu() {
    Window window;
    QHash<QString, QAction*> items;
    // Every action is indexed by its menu text; a missing text gives a null pointer.
    for (QAction* action : window.form.findChildren<QAction*>()) items.insert(action->text(), action);
    QAction* likePowerPoint = items.value(QStringLiteral("Count like Po&werPoint's statistics"));
    QAction* notes = items.value(QStringLiteral("Count speaker &notes"));
    QAction* allLanguages = items.value(QStringLiteral("Count words in &all languages"));
    QAction* unreadableAtEnd = items.value(QStringLiteral("&List unreadable files at the end"));
    QVERIFY(likePowerPoint != nullptr && likePowerPoint->isCheckable() && !likePowerPoint->isChecked());
    // All languages is switched on first, so the test can show that the preset overrides it.
    allLanguages->trigger();
    likePowerPoint->trigger();
    QCOMPARE(window.scripted.settings.values.value("CountLikePowerPoint"), QStringLiteral("1"));
    // The preset locks the items it decides (notes and all languages) but leaves the
    // unreadable-files item free.
    QVERIFY(!notes->isEnabled() && !allLanguages->isEnabled());
    QVERIFY(unreadableAtEnd->isEnabled());

    // The deck of the scopes tests: the titles of slides 1 to 5, the hidden
    // one among them (10 words), the notes "Say hello to everyone" (4), the
    // group's members (4), the chart's title and axis title "Sales by region"
    // and "Region" (4; not its series and categories), and slides 6 to 11
    // with their "Page" boxes (16).
    window.Count({kFixtures + "/../ppt/scopes.pptx"});
    // 10 + 4 + 4 + 4 + 16 = 38 words, the sum of the parts listed above.
    QCOMPARE(window.Labels().front(), QStringLiteral(" Word count: 38"));
    // "north" comes only from the chart's series or categories, which the preset leaves out. The
    // notes word "everyone" is counted.
    QVERIFY(!window.ResultRows().contains(QStringLiteral("north|1")));
    QVERIFY(window.ResultRows().contains(QStringLiteral("everyone|1")));
    // Although all languages was checked before, the preset decides against it, so no breakdown
    // tooltip appears.
    QVERIFY(window.Control("Frame1")->toolTip().isEmpty());  // not words in all languages
    QVERIFY(!notes->isEnabled());                            // still, after the run

    // Unchecking the preset makes the locked items available again.
    likePowerPoint->trigger();
    QVERIFY(notes->isEnabled() && allLanguages->isEnabled());
}

void WindowTest::countingAgainAppendsASecondBlock() {
    Window window;
    window.Count({kDog});
    // The list is cleared and the same deck is counted again, so the second block comes after the
    // first.
    window.form.FileList().Clear();
    window.Count({kDog});
    const QStringList block = {"days|1", "sleeps|1", "the|1", "dog|2"};
    QCOMPARE(window.ResultRows(), block + block);
    // The totals show the last run's 1 + 1 + 1 + 2 = 5 words, not the 10 words across both blocks.
    QCOMPARE(window.Labels().front(), QStringLiteral(" Word count: 5"));
}

void WindowTest::closingDuringARunEndsItWithoutAWord() {
    auto window = std::make_unique<Window>();
    QStringList many;
    // 400 files, alternating readable and unreadable, so a run is still going when the window
    // closes.
    for (int i = 0; i < 200; ++i) many << kFox << kNotAPresentation;
    window->form.FileList().Append(many);
    window->Click("PushButton8");
    window->form.show();
    QVERIFY(window->form.close());
    QTest::qWait(100);
    // Closing the window ends the run with no error reports, no "Done." and no rows added.
    QVERIFY(window->scripted.messages.shown.empty());
    QCOMPARE(window->form.Results().rowCount(), 0);
    window.reset();  // waits for the worker, which stops between files
}

void WindowTest::optionsRebuildTheResultsColumnsAndClear() {
    Window window;
    window.Count({kDog});
    window.Control<QRadioButton>("Option2")->click();
    // Switching to separate counts rebuilds the columns as file, word and count, and clears both
    // the rows and the totals.
    QCOMPARE(window.Headers(window.ResultsView()->header()),
             (QStringList{"Filename@3000", "Word@1500", "Count@1500"}));
    QCOMPARE(window.form.Results().rowCount(), 0);
    QCOMPARE(window.Labels(), kInitialLabels);

    window.form.FileList().Clear();
    window.Count({kDog});
    QCOMPARE(window.form.Results().rowCount(), 4);
    window.Control<QRadioButton>("Option1")->click();
    // Switching back gives two columns of equal width. The width differs from the start-up width,
    // which only Clear List restores.
    QCOMPARE(window.Headers(window.ResultsView()->header()), (QStringList{"Word@2505", "Count@2505"}));
    QCOMPARE(window.form.Results().rowCount(), 0);
    QCOMPARE(window.Labels(), kInitialLabels);
}

void WindowTest::copyPutsAlignedTextOnTheClipboard_data() {
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QString>("text");
    // Each column but the last is padded to its widest entry. "a" becomes "a  " to match "the".
    // Cells are joined by tabs and each line ends in CRLF.
    QTest::newRow("one count") << false << QStringLiteral("the\t12\r\na  \t3\r\n");
    // "/t/a.pptx" (9 characters) gets 8 spaces to match "/t/long name.pptx" (17). The last column,
    // the counts, is not padded.
    QTest::newRow("separate counts") << true
                                     << QStringLiteral(
                                            "/t/long name.pptx\tthe\t12\r\n/t/a.pptx        \ta  \t3\r\n");
}

void WindowTest::copyPutsAlignedTextOnTheClipboard() {
    QFETCH(bool, separate);
    QFETCH(QString, text);
    Window window;
    if (separate) window.Control<QRadioButton>("Option2")->click();
    // A results block is its file names (empty for one count) and rows of file index, word and
    // count.
    window.form.Results().Append({separate ? QStringList{"/t/long name.pptx", "/t/a.pptx"} : QStringList{},
                                  {{0, "the", 12}, {1, "a", 3}}});
    window.Click("PushButton3");
    QCOMPARE(window.scripted.clipboard.text, std::optional<QString>(text));
    QCOMPARE(window.scripted.messages.Texts(),
             QStringList{"Results have been copied to the clipboard.\r\rClick a text area where you normally "
                         "type and press Ctrl+V to paste the clipboard."});
    QCOMPARE(window.scripted.messages.shown.front().title, QStringLiteral("Tallyquill"));
}

void WindowTest::copyOfAnEmptyListLeavesTheClipboardAlone() {
    Window window;
    window.Click("PushButton3");
    // With no results, the clipboard is neither cleared nor set, yet one message is still shown.
    QCOMPARE(window.scripted.clipboard.clears, 0);
    QVERIFY(!window.scripted.clipboard.text);
    QCOMPARE(window.scripted.messages.shown.size(), std::size_t(1));
}

void WindowTest::clearingResultsResetsTheCaptions() {
    Window window;
    window.Count({kFox, kDog});
    window.Click("PushButton9");
    QCOMPARE(window.form.Results().rowCount(), 0);
    QCOMPARE(window.Labels(), kInitialLabels);
    // Clearing the results puts the headers back to their start-up captions and widths, and leaves
    // the file list alone.
    QCOMPARE(window.Headers(window.ResultsView()->header()), (QStringList{" Word@3495", "Count@3495"}));
    QCOMPARE(window.form.FileList().rowCount(), 2);
    window.Click("PushButton9");  // an empty list: the captions are reset all the same
    QCOMPARE(window.Labels(), kInitialLabels);
}

void WindowTest::doubleClickRemovesOneResultRowUnlessBusy() {
    Window window;
    // The first run leaves four rows; a second run of the same deck is started while they are
    // shown.
    window.Count({kDog});
    ColumnListView* results = window.ResultsView();
    const auto rowCentre = [&](int row) {
        return results->visualRect(window.form.Results().index(row, 0)).center();
    };

    results->clearSelection();
    window.form.FileList().Clear();
    window.form.FileList().Append({kDog});
    QSignalSpy finished(&window.form, &Form1::countingFinished);
    window.Click("PushButton8");
    // Row 1 is "sleeps|1" of the first block. The double-click during the run is refused, so the
    // count stays at four.
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(window.form.Results().rowCount(), 4);  // busy: refused
    QVERIFY(finished.wait(20000));

    // After the run there are eight rows. Removing row 1 takes only that row from the first block.
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(window.ResultRows(),
             (QStringList{"days|1", "the|1", "dog|2", "days|1", "sleeps|1", "the|1", "dog|2"}));
    // Removing a row leaves the totals at the last run's five words.
    QCOMPARE(window.Labels().front(), QStringLiteral(" Word count: 5"));
}

void WindowTest::errorReportTextIsExact() {
    // The report is the message, CRLF, then "in" followed by the location LocationText builds from
    // the handler name and "at line" with the number, then a blank break and a closing request.
    QCOMPARE(
        ErrorReportText("The file does not exist.", LocationText("PushButton5_Click"), 104),
        QStringLiteral("The file does not exist.\r\nin Vornetal2021/08/31.Form1.PushButton5_Click at line 104"
                       "\r\rPlease email screenshot of this message to support@dravoniq.com"));
}

void WindowTest::builtInReaderCheckPasses() {
    // The built-in reader check passes here, so the real tests that use it do not end the program
    // at start-up.
    QVERIFY(PresentationReaderWorks());
}

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::WindowTest)
#include "window_test.moc"
