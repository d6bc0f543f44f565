// A main window as start-up leaves it, over a scripted desktop, with the
// helpers the window tests drive it by.
#pragma once

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "scripted_desktop.h"
#include "shell/column_list_view.h"
#include "shell/file_list_model.h"
#include "shell/form1.h"
#include "shell/results_model.h"

namespace tallyquill::shell_test {

inline const QString kFixtures = QStringLiteral(TALLYQUILL_WINDOW_FIXTURES);
inline const QString kFox = kFixtures + QStringLiteral("/fox.pptx");
inline const QString kDog = kFixtures + QStringLiteral("/dog.pptx");
inline const QString kNotAPresentation = kFixtures + QStringLiteral("/not_a_presentation.pptx");

inline const QString kReportEnd =
    QStringLiteral("\r\rPlease email screenshot of this message to support@dravoniq.com");

inline int PixelsToTwips(int pixels) {
    return pixels * 15;
}

enum class Reader { Works, Missing };

// A window as start-up leaves it in `programFolder` with the settings it
// finds, over a scripted desktop. The settings are in the store before the
// window is made, as a user's are. Without a program folder of its own it
// gets an empty one.
struct Window {
    explicit Window(const QString& programFolder = {}, const QHash<QString, QString>& settings = {},
                    Reader reader = Reader::Works)
        : scripted(settings),
          form(scripted.desktop, {programFolder.isEmpty() ? emptyFolder.path() : programFolder,
                                  [reader] { return reader == Reader::Works; }}) {
        loadOutcome = form.Form_Load();
    }

    template <class T = QWidget>
    T* Control(const char* name) {
        T* control = form.findChild<T*>(QLatin1String(name));
        if (control == nullptr) qFatal("no control %s", name);
        return control;
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    ColumnListView* FileListView() { return Control<ColumnListView>("ListView1"); }
    ColumnListView* ResultsView() { return Control<ColumnListView>("ListView2"); }
    QStringList Labels() {
        return {Control<QLabel>("Label1")->text(), Control<QLabel>("Label2")->text(),
                Control<QLabel>("Label3")->text(), Control<QLabel>("Label4")->text()};
    }
    // Every row of the results list, its cells joined by "|".
    QStringList ResultRows() {
        QStringList rows;
        ResultsModel& results = form.Results();
        for (int r = 0; r < results.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < results.columnCount(); ++c) cells.append(results.Cell(r, c));
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    QStringList Headers(QHeaderView* header) {
        QStringList headers;
        for (int c = 0; c < header->model()->columnCount(); ++c) {
            headers.append(header->model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char('@') +
                           QString::number(PixelsToTwips(header->sectionSize(c))));
        }
        return headers;
    }
    void Count(const QStringList& paths) {
        form.FileList().Append(paths);
        QSignalSpy finished(&form, &Form1::countingFinished);
        Click("PushButton8");
        QVERIFY(finished.wait(20000));
    }
    void MoveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void SelectRow(ColumnListView* view, int row) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QStringList Rows() { return form.FileList().Paths(); }
    QString Record() const { return scripted.settings.values.value(QStringLiteral("Snapshot")); }

    // What the file list answered to a drag entering, moving and dropping.
    struct DropAnswers {
        bool entered, moved, dropped;
        Qt::DropAction action;
    };
    DropAnswers Drop(const QMimeData& data) {
        QWidget* target = FileListView()->viewport();
        const QPoint at(10, 10);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
        return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), drop.dropAction()};
    }
    // Drops `paths` on the file list and waits until all they hold is listed.
    void DropPaths(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QSignalSpy finished(&form, &Form1::folderWalkFinished);
        const DropAnswers answers = Drop(data);
        QVERIFY(answers.entered && answers.moved && answers.dropped);
        QVERIFY(finished.wait(10000));
    }
    // Answers the folder button's questions and waits for its walk.
    void AddFolder(const QString& extension, const QString& folder) {
        scripted.inputs.answers.push_back(extension);
        scripted.folders.answers.push_back(folder);
        QSignalSpy finished(&form, &Form1::folderWalkFinished);
        Click("PushButton5");
        QVERIFY(form.IsBusy());
        QVERIFY(finished.wait(10000));
    }

    QTemporaryDir emptyFolder;
    ScriptedDesktop scripted;
    Form1 form;
    Form1::LoadOutcome loadOutcome;
};

inline QString Report(const QString& description, const char* procedure, int label) {
    return description + QStringLiteral("\r\nin Vornetal2021/08/31.Form1.") + QLatin1String(procedure) +
           QStringLiteral(" at line ") + QString::number(label) + kReportEnd;
}

inline const QStringList kFoxAndDogRows = {"brown|1", "days|1",  "end|1",    "fox|1", "jumps|1", "lazy|1",
                                           "over|1",  "quick|1", "sleeps|1", "dog|3", "the|4"};
inline const QStringList kFoxAndDogLabels = {" Word count: 16", " Line Count: 5",
                                             " Character Count With Spaces: 74",
                                             " Character Count Without Spaces: 61"};
inline const QStringList kInitialLabels = {
    " Word Count: ", " Line Count: ", " Character Count With Spaces: ", " Character Count Without Spaces: "};

}  // namespace tallyquill::shell_test
