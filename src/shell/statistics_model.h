// The figures of the last run's files as a tree: one row per file, in the
// order listed, with a child row per slide.
#pragma once

#include <QAbstractItemModel>

#include <memory>

#include "shell/counting_runner.h"

namespace tallyquill {

class StatisticsModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column {
        Name,
        Slides,
        Words,
        CharactersWithSpaces,
        CharactersWithoutSpaces,
        Lines,
        SlideTextWords,
        NestedTextWords,
        NotesWords,
        CommentsWords,
        StoredWords,
        ErrorText,
        ColumnCount
    };
    // The role the table sorts by: numbers as numbers, texts without case.
    static constexpr int kSortRole = Qt::UserRole;

    explicit StatisticsModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    void SetRun(std::shared_ptr<const RunFigures> figures);
    // Whether the run read `column`'s part; true for every other column.
    bool ShowsColumn(int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant FileCell(std::size_t file, int column, int role) const;
    QVariant SlideCell(std::size_t file, std::size_t slide, int column, int role) const;

    std::shared_ptr<const RunFigures> figures_;
};

}  // namespace tallyquill
