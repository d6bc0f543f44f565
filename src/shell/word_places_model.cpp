/*
 * Holds a flat, append-only list of rows for one word's occurrences, filled a file at a time and
 * emptied by Clear. Append turns a file's WordPlace values into rows with the file name, part
 * label and context, adds them to places_, and inserts them under one notification; an unreadable
 * file adds a single row with slide 0 and the reason in the context column. data serves display
 * text, tooltips, alignment and the word span for the context cell, and RowsAsText turns chosen
 * rows back into copyable text.
 */
#include "shell/word_places_model.h"

#include <QFileInfo>
#include <QPoint>

#include <array>

namespace tallyquill {
namespace {

// Indexed by Column, so its order must follow File, Slide, Part, Context.
const std::array<QString, WordPlacesModel::ColumnCount> kHeaders = {
    QStringLiteral("File"),
    QStringLiteral("Slide"),
    QStringLiteral("Part"),
    QStringLiteral("Context"),
};

QString PartName(TextPart part) {
    switch (part) {
        case TextPart::Slide:
            return QStringLiteral("Slide text");
        case TextPart::Nested:
            return QStringLiteral("Nested text");
        case TextPart::Notes:
            return QStringLiteral("Notes");
        case TextPart::Comments:
            return QStringLiteral("Comments");
    }
    // Reached only for a value outside the enum, which then shows an empty part.
    return {};
}

}  // namespace

void WordPlacesModel::Clear() {
    beginResetModel();
    rows_.clear();
    places_ = 0;
    endResetModel();
}

void WordPlacesModel::Append(const QString& path, const std::vector<WordPlace>& places) {
    // The name is taken once per file; the full path stays for tooltips and copied text.
    const QString name = QFileInfo(path).fileName();
    std::vector<Row> rows;
    rows.reserve(places.size());
    for (const WordPlace& place : places) {
        rows.push_back({path, name, int(place.slide), PartName(place.part),
                        QString::fromStdU16String(place.context), int(place.wordStart),
                        int(place.wordLength)});
    }
    // Only found places are counted, so Places can be less than rowCount once unreadable rows are
    // added.
    places_ += int(places.size());
    AppendRows(std::move(rows));
}

void WordPlacesModel::AppendUnreadable(const QString& path, const QString& reason) {
    // Slide 0 marks the row as unreadable: Cell shows no slide for it and data gives no word span.
    AppendRows({{path, QFileInfo(path).fileName(), 0, QString(), reason, 0, 0}});
}

void WordPlacesModel::AppendRows(std::vector<Row> rows) {
    // An empty batch is dropped, since announcing it would give a last row before the first.
    if (rows.empty()) return;
    const int first = int(rows_.size());
    // Example: with 5 rows held and 3 new, rows 5 to 7 are announced, both inclusive.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

QString WordPlacesModel::Cell(const Row& row, int column) const {
    switch (column) {
        case File:
            return row.name;
        case Slide:
            // The unreadable row's slide 0 shows as an empty cell rather than 0.
            return row.slide > 0 ? QString::number(row.slide) : QString();
        case Part:
            return row.part;
        case Context:
            return row.context;
        default:
            return {};
    }
}

QString WordPlacesModel::RowsAsText(const std::vector<int>& rows) const {
    QString text;
    for (const int r : rows) {
        // at() throws for an index outside the list, so the rows must index this model, not a
        // sorted or filtered view of it.
        const Row& row = rows_.at(std::size_t(r));
        text += row.path;
        // Lines start with the full path instead of the shown name, then the other three cells.
        for (const int column : {Slide, Part, Context}) text += QLatin1Char('\t') + Cell(row, column);
        text += QStringLiteral("\r\n");
    }
    return text;
}

int WordPlacesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int WordPlacesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WordPlacesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return Cell(row, index.column());
        case Qt::ToolTipRole:
            if (index.column() == File) return row.path;
            if (index.column() == Context) return row.context;
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == Slide) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case kWordRole:
            // Unreadable rows give no span, so their reason is drawn as plain text.
            if (index.column() == Context && row.slide > 0) return QPoint(row.wordStart, row.wordLength);
            return {};
        default:
            return {};
    }
}

QVariant WordPlacesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display text is given, and the section is checked before indexing kHeaders.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return kHeaders[std::size_t(section)];
}

}  // namespace tallyquill
