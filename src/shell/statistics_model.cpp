/*
 * Presents a run's RunFigures as a two-level tree, with files at the top and each file's slides
 * beneath it. index and parent encode the level in the internal id. data passes each index to
 * FileCell or SlideCell, which pick a figure and format it by role through NumberCell or TextCell.
 * kSortRole gives a sort proxy numbers and case-folded texts. SetRun swaps in new figures with one
 * model reset.
 */
#include "shell/statistics_model.h"

#include <QFileInfo>

#include <array>

namespace tallyquill {
namespace {

// Indexed by Column, so the strings must follow the enum's order.
const std::array<QString, StatisticsModel::ColumnCount> kHeaders = {
    QStringLiteral("File"),
    QStringLiteral("Slides"),
    QStringLiteral("Words"),
    QStringLiteral("Characters with spaces"),
    QStringLiteral("Characters without spaces"),
    QStringLiteral("Lines"),
    QStringLiteral("Slide text words"),
    QStringLiteral("Nested text words"),
    QStringLiteral("Notes words"),
    QStringLiteral("Comments words"),
    QStringLiteral("PowerPoint words"),
    QStringLiteral("Error"),
};

// Slide rows hold no internal id of their own; they carry their file's
// index plus one, which tells them from file rows (0).
constexpr quintptr kFileRow = 0;

// Maps the four part columns to the part they count; every other column has none, which
// ShowsColumn reads as always shown.
std::optional<TextPart> PartOf(int column) {
    switch (column) {
        case StatisticsModel::SlideTextWords:
            return TextPart::Slide;
        case StatisticsModel::NestedTextWords:
            return TextPart::Nested;
        case StatisticsModel::NotesWords:
            return TextPart::Notes;
        case StatisticsModel::CommentsWords:
            return TextPart::Comments;
        default:
            return std::nullopt;
    }
}

// The cell of a count for `role`; an absent count is blank and sorts first.
QVariant NumberCell(std::optional<std::int64_t> value, int role) {
    // -1 lies below a zero count, so in ascending order blank cells come before zeros.
    if (role == StatisticsModel::kSortRole) return qlonglong(value.value_or(-1));
    if (role == Qt::DisplayRole) return value ? QString::number(*value) : QString();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TextCell(const QString& text, int role) {
    // Folded, "Apple" and "apple" sort as equal.
    if (role == StatisticsModel::kSortRole) return text.toCaseFolded();
    if (role == Qt::DisplayRole) return text;
    return {};
}

// The figures that a column shows out of a slide's or a file's `all` parts
// together and the words of `part`.
QVariant FiguresCell(int column, const Totals& all, const std::function<Totals(TextPart)>& part, int role) {
    switch (column) {
        case StatisticsModel::Words:
            return NumberCell(all.words, role);
        case StatisticsModel::CharactersWithSpaces:
            return NumberCell(all.charactersWithSpaces, role);
        case StatisticsModel::CharactersWithoutSpaces:
            return NumberCell(all.charactersWithoutSpaces, role);
        case StatisticsModel::Lines:
            return NumberCell(all.lines, role);
        default:
            break;
    }
    if (const std::optional<TextPart> read = PartOf(column)) return NumberCell(part(*read).words, role);
    // Any column handled neither here nor by the caller is blank.
    return NumberCell(std::nullopt, role);
}

}  // namespace

void StatisticsModel::SetRun(std::shared_ptr<const RunFigures> figures) {
    // A reset, since the number of files and slides can change as a whole.
    beginResetModel();
    figures_ = std::move(figures);
    endResetModel();
}

bool StatisticsModel::ShowsColumn(int column) const {
    const std::optional<TextPart> part = PartOf(column);
    // Before any run, every column shows.
    return !part || figures_ == nullptr || figures_->options.scopes.Includes(*part);
}

QModelIndex StatisticsModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, kFileRow);
    // A slide row's id is its file's row plus one: the slides of file row 2 get id 3, and parent()
    // maps 3 back to file row 2.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex StatisticsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kFileRow) return {};
    // The parent is always given in column 0, the only column rowCount gives children.
    return createIndex(int(child.internalId() - 1), 0, kFileRow);
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    if (figures_ == nullptr) return 0;
    if (!parent.isValid()) return int(figures_->files.size());
    if (parent.internalId() != kFileRow || parent.column() != 0) return 0;
    const std::size_t file = std::size_t(parent.row());
    // A file with no statistics entry, or an empty one, has no slide rows.
    if (file >= figures_->statistics.size() || !figures_->statistics[file]) return 0;
    return int(figures_->statistics[file]->slides.size());
}

int StatisticsModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || figures_ == nullptr) return {};
    if (index.internalId() == kFileRow) return FileCell(std::size_t(index.row()), index.column(), role);
    return SlideCell(std::size_t(index.internalId() - 1), std::size_t(index.row()), index.column(), role);
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    // Only horizontal display headers in range have text; vertical ones get none.
    return kHeaders[std::size_t(section)];
}

QVariant StatisticsModel::FileCell(std::size_t file, int column, int role) const {
    const QString& path = figures_->paths.at(qsizetype(file));
    if (column == Name) {
        // The cell shows only the file name; the tooltip gives the full path.
        if (role == Qt::ToolTipRole) return path;
        return TextCell(QFileInfo(path).fileName(), role);
    }
    const std::optional<Error>& error = figures_->files[file].error;
    if (column == ErrorText) return TextCell(error ? QString::fromStdString(error->what()) : QString(), role);
    const FileStatistics* statistics = file < figures_->statistics.size() && figures_->statistics[file]
                                           ? &*figures_->statistics[file]
                                           : nullptr;
    // Without statistics, every figure column is blank, while the name and the error still show.
    if (statistics == nullptr) return NumberCell(std::nullopt, role);
    // Counts every slide entry, including hidden ones.
    if (column == Slides) return NumberCell(std::int64_t(statistics->slides.size()), role);
    if (column == StoredWords) return NumberCell(statistics->stored.words, role);
    return FiguresCell(
        column, statistics->All(), [&](TextPart part) { return statistics->Part(part); }, role);
}

QVariant StatisticsModel::SlideCell(std::size_t file, std::size_t slide, int column, int role) const {
    const SlideFigures& figures = figures_->statistics[file]->slides[slide];
    if (column == Name) {
        QString name = QStringLiteral("Slide %1").arg(slide + 1);
        if (figures.hidden)
            name += figures.counted ? QStringLiteral(" (hidden)") : QStringLiteral(" (hidden, left out)");
        // Sorted by name, slides keep the order of the show.
        if (role == kSortRole) return qlonglong(slide);
        return TextCell(name, role);
    }
    // A slide has no slide count, stored words or error of its own.
    if (column == Slides || column == StoredWords || column == ErrorText)
        return NumberCell(std::nullopt, role);
    Totals all;
    // A slide's totals are the sum of its parts.
    for (const Totals& part : figures.parts) all += part;
    return FiguresCell(
        column, all, [&](TextPart part) { return figures.Part(part); }, role);
}

}  // namespace tallyquill
