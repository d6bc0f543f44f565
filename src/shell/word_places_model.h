// The places of one word, as the statistics window lists them: file, slide,
// part and context, and the files that could not be read again.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "counting/word_places.h"

namespace tallyquill {

class WordPlacesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { File, Slide, Part, Context, ColumnCount };
    // Of the context cell: where the occurrence stands in its text, as
    // QPoint(start, length) in UTF-16 code units.
    static constexpr int kWordRole = Qt::UserRole;

    explicit WordPlacesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void Clear();
    void Append(const QString& path, const std::vector<WordPlace>& places);
    // A file that could not be read: a row that says why.
    void AppendUnreadable(const QString& path, const QString& reason);
    // The places found, without the files that could not be read.
    int Places() const { return places_; }

    // Rows as TAB-separated lines, each ended by CR LF: the full path, the
    // slide, the part and the context.
    QString RowsAsText(const std::vector<int>& rows) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString path;
        QString name;   // of the file, as the list shows it
        int slide = 0;  // none for a file that could not be read
        QString part;
        QString context;  // or why the file could not be read
        int wordStart = 0;
        int wordLength = 0;
    };
    void AppendRows(std::vector<Row> rows);
    QString Cell(const Row& row, int column) const;

    std::vector<Row> rows_;
    int places_ = 0;
};

}  // namespace tallyquill
